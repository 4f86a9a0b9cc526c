// Finding intervention sheets: the lookup "Opzoeken interventiefiches" by number or customer name within a
// status, and the consultation "Consulatatie interventiefiches" by project, customer and weighing system;
// and the repair codes' lookup.
#pragma once

#include "controls/lookup.h"
#include "platform/data/cursor.h"
#include "platform/data/record.h"
#include "platform/ui/dialogs.h"

#include <memory>

class QComboBox;
class QLabel;

namespace orv::ui {
class Grid;
}

namespace orv::interventions {

// "serinvf": opens on the open sheets; the choice above the grid shows all sheets or those of one status.
class SheetLookup : public controls::LookupForm {
public:
    SheetLookup();
    [[nodiscard]] QComboBox* statusChoice() const { return status_; }
    // 0 all, else the status shown.
    void showStatus(int status);

protected:
    void initVar() override;

private:
    QComboBox* status_ = nullptr;
};

// The sheets whose project, weighing system and customer equal those given; an empty criterion matches
// every sheet. In number order, with the fields of the consultation's grid: number, project, customer name,
// start date, calibration report and status, by their names.
std::unique_ptr<data::Cursor> matchingSheets(data::DataSession& session, const QString& project, const QString& system,
                                             const QString& customer);
// The site of a sheet (if_naam, if_straat, if_wpl), standing on it; at end of file when there is no such sheet.
std::unique_ptr<data::Cursor> sheetSite(data::DataSession& session, const QString& number);

// "coninf": hands back the number of the sheet chosen, empty when cancelled.
class SheetConsultation : public ui::Dialog {
public:
    SheetConsultation();
    ~SheetConsultation() override;

    void accept() override;
    void cancel() override;
    void search();
    [[nodiscard]] ui::Grid* grid() const { return grid_; }
    [[nodiscard]] data::Cursor* found() const { return found_.get(); }

protected:
    bool init() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    void showSelected();
    std::unique_ptr<data::DataSession> session_;
    data::Record sel_;
    QString project_;
    QString customer_;
    std::unique_ptr<data::Cursor> found_;
    ui::Grid* grid_ = nullptr;
};

// The lookup of the repair codes ("serherst").
controls::LookupDef repairLookup();

} // namespace orv::interventions
