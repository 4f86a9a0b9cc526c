// The dialogs over many articles: the bulk update and the approval list.
#pragma once

#include "masterdata/articles/bulkupdate.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "platform/ui/dialogs.h"

#include <memory>

namespace orv::ui {
class Grid;
}

namespace orv::masterdata {

// "Aanpassen artikelbestand": refuses to open for a user refused the key UPDART.
class BulkUpdateDialog : public ui::Dialog {
public:
    BulkUpdateDialog();
    ~BulkUpdateDialog() override;
    void accept() override;
    // What the inputs ask for.
    [[nodiscard]] BulkSelection selection() const;
    [[nodiscard]] BulkChanges changes() const;
    // The outcome of the last run.
    [[nodiscard]] const BulkResult& lastRun() const { return last_; }

protected:
    bool init() override;

private:
    [[nodiscard]] Value input(const char* name) const;
    Refusal checkAccount(const Value& v);

    std::unique_ptr<data::DataSession> session_;
    QString lev1_, lev2_; // the two supplier keys
    BulkResult last_;
};

// "Goedkeuren artikels": the articles not yet approved, each with its tick; a tick is stored when the
// user moves to another row or closes the list.
class ApprovalForm : public ui::FormWindow {
public:
    ApprovalForm();
    ~ApprovalForm() override;
    [[nodiscard]] ui::Grid* grid() const { return grid_; }
    // Ticks or clears the row the list stands on.
    void toggle();

protected:
    bool init() override;
    void closing() override;
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;

private:
    void store();

    std::unique_ptr<data::DataSession> session_;
    std::unique_ptr<data::View> view_;
    ui::Grid* grid_ = nullptr;
};

} // namespace orv::masterdata
