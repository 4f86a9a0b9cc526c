// The bulk screens of the interests: "kivintressesupd" switches chosen interests on or off for every
// customer, "kivintressesupdate" moves customers in and out of one interest in two lists. Positions count
// from 1; a flag string shorter than a position is filled with blanks up to it.
#pragma once

#include "platform/ui/form.h"

#include <vector>

namespace orv::data {
class Cursor;
class DataSession;
} // namespace orv::data
namespace orv::ui {
class Grid;
}
namespace orv::masterdata::customers {

class CustomerForm;

// The flag string with position n set to "1" or "0".
QString setInterest(QString flags, int position, bool on);
// Every position that `on` holds "1" set, then every position that `off` holds "1" cleared.
QString switchInterests(QString flags, const QString& on, const QString& off);
// Rewrites the flag string of every customer so; each row is written, under one attempt to lock it. A
// locked row raises its error and stops the run (the rows before it stay written).
void switchInterestsOfAll(data::DataSession& s, const QString& on, const QString& off);

// "Aanpassen interessecodes".
class InterestSwitchForm : public ui::FormWindow {
public:
    InterestSwitchForm();
    QString intressesOn;
    QString intressesOff;
    // OK: the update of every customer, then the screen closes; false when it was refused.
    bool accept();
};

// "IntressesUpdate": FormState::Choosing while the interest, agent and status are chosen, Working while customers move.
class InterestListsForm : public ui::FormWindow {
public:
    InterestListsForm();
    ~InterestListsForm() override;
    struct Entry {
        QString code, name, town;
        bool update = false;
    };
    int sel_interesse = 0; // the position edited, from 1; 0: none chosen
    QString sel_agent;
    QString sel_klant_status;
    [[nodiscard]] const std::vector<Entry>& selected() const { return with_; }
    [[nodiscard]] const std::vector<Entry>& notSelected() const { return without_; }
    [[nodiscard]] ui::Grid* selectedGrid() const { return gridWith_; }
    [[nodiscard]] ui::Grid* notSelectedGrid() const { return gridWithout_; }

    void select(); // "Selecteer"
    void add(); // ">>": the current customer of "Niet geselecteerde klanten" into the interest
    void remove(); // "<<"
    void save(); // "Bewaren"
    void cancel(); // "Annuleren"

protected:
    bool init() override;

private:
    void move(std::vector<Entry>& from, ui::Grid* fromGrid, std::vector<Entry>& to);
    void show();
    void backToChoice();

    std::vector<Entry> with_, without_;
    ui::Grid* gridWith_ = nullptr;
    ui::Grid* gridWithout_ = nullptr;
    std::unique_ptr<data::DataSession> session_;
    std::unique_ptr<data::Cursor> cursorWith_, cursorWithout_;
};

// The entries "Aanpassen Intressecodes" (every customer at once; the form then reads its customer again)
// and "Interesses aanpassen" (the customers of one interest) of the class's action menu: listed while
// browsing, when the interests are in use.
void addInterestSwitchAction(CustomerForm& form);
void addInterestListsAction(CustomerForm& form);

} // namespace orv::masterdata::customers
