// "Inlezen Leveranciersbestanden": the layout of a supplier's price file, loaded and saved by its name, and
// the run that reads the file by the layout on screen; "Toewijzen artikel" gives a new supplier reference its
// article.
#pragma once

#include "exchange/pricefile.h"
#include "platform/ui/dialogs.h"

class QLabel;

namespace orv::exchange {

class PriceFileForm : public ui::Dialog {
public:
    PriceFileForm();
    ~PriceFileForm() override;

    // The values on screen as a layout, and a layout shown.
    [[nodiscard]] PriceLayout layout() const;
    void show(const PriceLayout& l);
    // Loads the layout of the name in the name box, when its file exists.
    void loaddata();
    void chooseLayout();
    void readFile();
    void accept() override;

    [[nodiscard]] QLabel* status() const { return status_; }
    [[nodiscard]] QLabel* progress() const { return progress_; }

private:
    [[nodiscard]] QString dataFolder() const;
    [[nodiscard]] Value value(const QString& control) const;
    void setValue(const QString& control, const Value& v);

    std::unique_ptr<data::DataSession> session_;
    QLabel* status_ = nullptr;
    QLabel* progress_ = nullptr;
};

// The outcome for one reference: an article (group + code), skip or stop.
class AssignArticleDialog : public ui::Dialog {
public:
    AssignArticleDialog(const QString& reference, const QString& description);
    void accept() override;
    void cancel() override;
    void skip();
    [[nodiscard]] const Assignment& outcome() const { return outcome_; }

private:
    Assignment outcome_;
};

} // namespace orv::exchange
