// The customer form "klanten": one customer of klpx at a time, browsed in lookup-name order, with its
// pages (general, commercial and invoicing data, delivery addresses, contacts, notes, credit, dossier
// options, bookkeeping and turnover, and the optional pages that the form's switches turn on).
//
// The pages are files of their own; page.h says how a page joins the form. The form itself holds the
// life of a customer: the defaults of a new one, the checks and stamps of the save, the delete guard with
// its cascade, the copy, the action menu and the modal use by key inputs (opened with a code it shows that
// customer, with an empty code it starts a new one, and it hands back the code it shows).
//
// The same form also opens under the class's own name "kivklanten": with the class's defaults (no log page)
// and the class's action menu, which offers the interest screens, the e-mail address file (switch
// ALLOWEXPEMAIL) and, in a Dutch session, the search by phone number or contact.
#pragma once

#include "framework/dataform.h"
#include "masterdata/customers/page.h"

#include <memory>
#include <vector>

class QTabWidget;

namespace orv::framework {
class PageFrame;
}

namespace orv::masterdata::customers {

class CustomerForm : public framework::DataForm {
public:
    // The form's switches: stored properties of the form (upper-case names), off unless said here.
    struct Switches {
        bool showDossieropties2 = false; // SHOW_DOSSIEROPTIES2: page "Dossier opties2"
        bool showDossieropties3 = false; // SHOW_DOSSIEROPTIES3: page "Dossier opties 3"
        bool showTabSpecialePrijzen = false; // SHOW_TAB_SPECIALE_PRIJZEN: page "Speciale prijzen"
        bool openingsurenDetail = false; // OPENINGSUREN_DETAIL: page "Openingsuren"
        bool showTabBestanden = false; // SHOW_TAB_BESTANDEN: page "Bestanden"
        bool showTabHistoriek = false; // SHOW_TAB_HISTORIEK: page "Historiek"
        bool showTabLogging = true; // SHOW_TAB_LOGGING: page "Logging"
        bool showTaalLeveradres = false; // SHOW_TAAL_LEVERADRES: language of delivery addresses
        bool printEtiket = false; // PRINT_ETIKET: the address-label button
        bool contactenMaltern = false; // CONTACTEN_MALTERN: contacts flagged while edited, stamped at the save
        bool allowExpEmail = false; // ALLOWEXPEMAIL: the class's menu offers "Export emailadressen"
        // The stored values, with the given defaults.
        static Switches stored(ui::FormWindow& form);
        static Switches stored(ui::FormWindow& form, const Switches& defaults);
        // The defaults of the class "kivklanten": as above, without the log page.
        static Switches ofClass();
    };

    CustomerForm();
    explicit CustomerForm(const Switches& switches);
    // The class's own form "kivklanten", with its stored switches or with the given ones.
    static std::unique_ptr<CustomerForm> classForm();
    static std::unique_ptr<CustomerForm> classForm(const Switches& switches);
    ~CustomerForm() override;

    [[nodiscard]] const Switches& switches() const { return switches_; }
    // The code of the customer shown (or being created), without blanks.
    [[nodiscard]] QString code() const;
    // The customer data are kept by another application: the locked fields are read-only and no customer
    // can be created.
    [[nodiscard]] static bool keptElsewhere();
    // The page of that member name, when it exists.
    [[nodiscard]] CustomerPage* page(const QString& name) const;
    [[nodiscard]] QTabWidget* tabs() const;
    // Brings the page of that member name to the front.
    void showPage(const QString& name);

    // A key input for a code of another table (a sector, an account), for the pages.
    framework::KeySpec keyOn(ui::FieldRef field, const data::Tag& tag);

    // Copies the customer shown under a new number, with its delivery addresses and contacts; asks first.
    // Needs the right to add customers. False when nothing was copied.
    bool nvcopy(bool noQuestion = false) override;
    void perform(ui::NavAction action) override;

protected:
    bool init() override;
    void initValues() override;
    void onCreate() override;
    void afterEdit() override;
    bool beforeSave() override;
    void afterSave() override;
    void afterUndo(bool created) override;
    void recordSelected() override;
    bool beforeDelete() override;
    void deleteDetails(bool noStockUpdate) override;
    void closing() override;

private:
    struct ClassForm { };
    CustomerForm(ClassForm, const Switches* switches);
    void buildForm();
    void buildActions();
    void buildClassActions();
    void colourVatStatus();

    Switches switches_;
    framework::PageFrame* frame_ = nullptr;
    std::vector<std::pair<QString, std::unique_ptr<CustomerPage>>> pages_;
    bool classMenu_ = false;
    bool openedForNew_ = false;
    bool newUndone_ = false;
};

} // namespace orv::masterdata::customers
