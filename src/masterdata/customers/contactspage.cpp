// Page "Kontakt": the customer's contact persons, a list of their names beside the fields of the one
// chosen. Every change of a contact is stamped with the moment and the user: at once, or (with the switch
// CONTACTEN_MALTERN) flagged now and stamped when the customer is saved. They are written with the
// customer as a whole set, in the save's one transaction.
#include "controls/postcode.h"
#include "framework/codecombo.h"
#include "framework/detailgrid.h"
#include "masterdata/customers/customerform.h"
#include "masterdata/customers/interests.h"
#include "masterdata/customers/lists.h"
#include "masterdata/customers/pages.h"
#include "platform/base/clock.h"
#include "platform/data/cursor.h"
#include "platform/ui/grid.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "session/app.h"
#include "session/codelists.h"

#include <QPushButton>

namespace orv::masterdata::customers {

namespace {

using namespace ui::layout;
using schema::f_kppx;

// The grid's line set holds the contacts, and the fields beside it edit the line that is current.
// The form owns the grid as one of its details; this class keeps a pointer to it and adds the
// stamping of changed contacts.
class ContactsPage : public CustomerPage {
public:
    explicit ContactsPage(CustomerForm& f) : CustomerPage(f)
    {
        lines_ = &f.addDetail<framework::DetailGrid>(f, f_kppx, QStringLiteral("vwkpersoon"));
        lines_->columns = {ui::GridColumn::of(f_kppx.kp_nam).withCaption(QStringLiteral("Kontaktpersonen"))};
        lines_->stretchColumn = 0;
        lines_->gridRows = 5;
        lines_->allowinsert = false;
        lines_->automaticEnter = false;
        auto& c = lines_->controller();
        c.codeField(f_kppx.kp_cod);
        // The customer's code is asked from the form at each call and not copied here, since the
        // page is made before any customer is shown and a new customer gets its code later.
        c.link({f_kppx.kp_ref}, [&f] { return std::vector<Value> {Value(f.code())}; });
        c.setkey = [&f](data::Record& r) { r.set(f_kppx.kp_ref, f.code()); };
    }

    // The form uses this to tie the lines to their tab, so that they are read only when the page
    // is shown.
    framework::DetailGrid* lines() override { return lines_; }

    Node layout() override
    {
        data::DataSession& s = form().dataSession();
        // Wraps a control so that each change of it ends in changed(). The postcode and the
        // mailing box are not wrapped: the first is hooked in built(), the second compares its
        // value on leaving.
        auto stamped = [this](ui::ControlSpec spec) { return spec.onChange([this] { changed(); }); };
        // Leaving the name redraws the grid, whose only column is that name; otherwise the list
        // would still show the old one.
        Form left {
            {"Naam", stamped(ui::text(f_kppx.kp_nam)).onLeave([this] { lines_->grid()->refreshGrid(); })},
            {"Straat", stamped(ui::text(f_kppx.kp_str))},
            {"Gemeente", controls::postalCode(f_kppx.kp_pnr, f_kppx.kp_gem)},
            {"Land",
             stamped(
                 ui::combo(f_kppx.kp_lnd, tableItems(s, schema::ldpx, schema::ldpx.ld_oms, schema::ldpx.ld_cod, true))
                     .allowEmpty())},
            {"Telefoon", stamped(ui::text(f_kppx.kp_tel))},
            {"Fax", stamped(ui::text(f_kppx.kp_fax))},
            {"GSM", stamped(ui::text(f_kppx.kp_gsm))},
            {"Email", stamped(ui::hyperlink(f_kppx.kp_email))},
        };
        Form right {
            {"Funktie", stamped(ui::text(f_kppx.kp_funktie))},
            {"Titel",
             stamped(ui::combo(f_kppx.kp_titel,
                               tableItems(s, schema::titels, schema::titels.ti_omn, schema::titels.ti_cod, true))
                         .allowEmpty())},
            {"Taal", stamped(framework::codeList(f_kppx.kp_taal, session::lists().talen).allowEmpty())},
            {"",
             ui::check(f_kppx.kp_mailing, QStringLiteral("Mailing"))
                 .onEnter([this] { mailingWas_ = mailing(); })
                 .onLeave([this] {
                     // Stamps only if the tick differs from the one noted on entering: a box
                     // ticked and cleared again before leaving counts as no change.
                     if (mailing() != mailingWas_)
                         changed();
                 })},
            {"Laatste mailing op", ui::date(f_kppx.kp_datmail).readOnly()},
            {"Laatst bijgewerkt op",
             Row {ui::readOnlyText(f_kppx.kp_datw), ui::label(QStringLiteral("door")),
                  ui::readOnlyText(f_kppx.kp_userw)}},
            {"Opmerking", stamped(ui::memo(f_kppx.kp_opm, 3)).configure([](ui::Control& c) {
                 // Limits the memo to the height of three text lines plus 16 pixels for its frame,
                 // so the page stays low.
                 if (QWidget* w = c.widget())
                     w->setMaximumHeight(w->fontMetrics().lineSpacing() * 3 + 16);
             })},
            {"",
             interestButton(
                 [this]() -> std::optional<QString> {
                     // With no contact on the current line there are no flags to show, which is
                     // told apart from a contact with empty flags.
                     auto& l = lines_->controller().lines();
                     if (l.eof())
                         return std::nullopt;
                     return l.current()[f_kppx.kp_interesse];
                 },
                 [this](const QString& flags) {
                     auto& l = lines_->controller().lines();
                     if (!l.eof())
                         l.set(f_kppx.kp_interesse, flags);
                     form().refreshControls();
                 })},
        };
        return lines_->layout(Row {left, right});
    }

    // Runs after the form has built its controls, because grid, buttons and postcode control do
    // not exist before. Each is tested for null before it is used.
    void built() override
    {
        // The list asks no more room than its rows: the page then fits a window of 1366x768, and grows with
        // a larger window up to twice that.
        if (ui::Grid* g = lines_->grid())
            g->setMaximumHeight(g->minimumSizeHint().height() * 2);
        if (QPushButton* b = lines_->newButton())
            b->setToolTip(QStringLiteral("Nieuw kontaktadres toevoegen (CTRL - PgUp)"));
        if (QPushButton* b = lines_->deleteButton())
            b->setToolTip(QStringLiteral("Schrap dit kontaktadres (CTRL - DEL)"));
        // The postcode stamps the contact, the town alone does not.
        if (ui::Control* code = form().control(QStringLiteral("kp_pnr"))) {
            // The control's own handler is kept and called first; replacing it outright would lose
            // the work it does on a change of postcode. The copy is captured by value because it
            // has to live as long as the new handler.
            auto before = code->onChange;
            code->onChange = [this, before] {
                if (before)
                    before();
                changed();
            };
        }
    }

    // Without the switch the contacts were already stamped as they changed, so nothing is left to
    // do. This page never refuses a save.
    bool beforeSave() override
    {
        if (!form().switches().contactenMaltern)
            return true;
        // The flagged contacts are stamped now and their flags cleared.
        data::Cursor& l = lines_->controller().lines();
        const qint64 here = l.recno();
        // Taken once before the loop, so that all contacts stamped by one save carry the same
        // moment.
        const QDateTime now = clock::now();
        for (l.goTop(); !l.eof(); l.skip()) {
            // Unflagged contacts keep the date and user of their own last change.
            if (!l.current()[f_kppx.kp_gewijzigd])
                continue;
            l.set(f_kppx.kp_datw, now);
            l.set(f_kppx.kp_userw, session::app().user);
            l.set(f_kppx.kp_gewijzigd, false);
        }
        // The loop leaves the cursor past the last contact, so it returns to the one the user was
        // on before the controls are refreshed.
        if (here > 0)
            l.goTo(here);
        form().refreshControls();
        return true;
    }

private:
    // A contact field changed: the contact is stamped, or flagged for the save.
    void changed()
    {
        // Changes outside an edit, or in search fields, say nothing about a contact and must not
        // stamp it.
        if (form().state() != ui::FormState::Edit || form().searching())
            return;
        data::Cursor& l = lines_->controller().lines();
        if (l.eof())
            return;
        // A contact changed at 10:00 and saved at 10:05 thus carries 10:05 with the switch on, and
        // 10:00 with it off.
        if (form().switches().contactenMaltern) {
            l.set(f_kppx.kp_gewijzigd, true);
        } else {
            l.set(f_kppx.kp_datw, clock::now());
            l.set(f_kppx.kp_userw, session::app().user);
        }
        form().refreshControls();
    }

    // Reads the tick of the current contact; with no contact it counts as not ticked, so entering
    // and leaving the box stamps nothing.
    [[nodiscard]] bool mailing() const
    {
        const data::Cursor& l = lines_->controller().lines();
        return !l.eof() && l.current()[f_kppx.kp_mailing];
    }

    framework::DetailGrid* lines_ = nullptr;
    // The tick as it was when the box was entered; it has meaning only until the box is left.
    bool mailingWas_ = false;
};

} // namespace

std::unique_ptr<CustomerPage> makeContactsPage(CustomerForm& form)
{
    return std::make_unique<ContactsPage>(form);
}

} // namespace orv::masterdata::customers
