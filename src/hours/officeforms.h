// The office's screens on the registrations: the consultation and correction per project "rgcon", the
// cumulation "cumulrg", the material used per project module "verbruik" with its dialog "verbrart".
#pragma once

#include "platform/data/session.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"

#include <QDate>
#include <memory>

class QLabel;

namespace orv::ui {
class Grid;
}

namespace orv::hours {

class ConsultationForm : public ui::FormWindow {
public:
    ConsultationForm();
    ~ConsultationForm() override;

    [[nodiscard]] ui::Grid* grid() const { return grid_; }
    [[nodiscard]] data::DataSession& session() const { return *session_; }
    QString project;

protected:
    bool init() override;

private:
    void projectChosen();
    void cellWritten(int column, const Value& before);
    void moved();

    // The program's data session: the durations are recomputed by the routine that stored commands call,
    // which finds the registrations' area by its alias there.
    data::DataSession* session_;
    ui::Grid* grid_ = nullptr;
    QLabel* customer_ = nullptr;
    QLabel* module_ = nullptr;
};

class CumulationForm : public ui::Dialog {
public:
    CumulationForm();
    QDate upTo;
    void accept() override;

private:
    QLabel* status_ = nullptr;
};

class MaterialForm : public ui::FormWindow {
public:
    MaterialForm();
    ~MaterialForm() override;

    [[nodiscard]] ui::Grid* modules() const { return modules_; }
    [[nodiscard]] ui::Grid* lines() const { return lines_; }
    [[nodiscard]] data::DataSession& session() const { return *session_; }
    QString project;
    void addLines();
    void deleteLine();

protected:
    bool init() override;

private:
    void projectChosen();
    void moduleChosen();

    std::unique_ptr<data::DataSession> session_;
    ui::Grid* modules_ = nullptr;
    ui::Grid* lines_ = nullptr;
    QLabel* description_ = nullptr;
};

class MaterialLineDialog : public ui::Dialog {
public:
    MaterialLineDialog();
    void accept() override;
    // Appends the line as entered and starts a blank one for the same module.
    void newLine();

    QString group, article, description, invoice;
    Decimal quantity, price;

protected:
    bool init() override;

private:
    void articleChanged();
    void append();
    void blank();

    QString project_, module_;
};

} // namespace orv::hours
