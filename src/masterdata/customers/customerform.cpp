/*
 * Edits a customer through a row of tab pages that each bring their own controls. A constructor
 * settles the switches first and then calls buildForm(), which makes the pages, the header and the
 * action menu. From then on the form passes its events on to the pages: starting values for a new
 * customer, the selection of a record, and the checks before a save. Rows in other tables that
 * hang on the customer are removed through deleteDependents() and duplicated through
 * copyDependents(), the latter in one transaction with the new customer.
 */
#include "masterdata/customers/customerform.h"
#include "masterdata/customers/interestupdate.h"

#include "framework/actionmenu.h"
#include "framework/detailgrid.h"
#include "framework/keyinput.h"
#include "framework/pageframe.h"
#include "framework/properties.h"
#include "masterdata/customers/rules.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/workarea.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "routines/checks.h"
#include "routines/scoped.h"
#include "schema/customers.h"
#include "session/app.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"

#include <QFrame>
#include <QLabel>
#include <QTabWidget>

namespace orv::masterdata::customers {

using namespace ui::layout;
using schema::klpx;

namespace {

// An empty translation is replaced by the Dutch text, so the message is never blank.
QString noRightsText()
{
    const QString t = session::app().tr(QStringLiteral("_SYSTEEM.Geen rechten"), QString());
    return t.isEmpty() ? QStringLiteral("Geen rechten") : t;
}

} // namespace

CustomerForm::Switches CustomerForm::Switches::stored(ui::FormWindow& form)
{
    return stored(form, Switches());
}

// Each switch enters formSwitch() with its default and takes back the result, so the defaults
// passed in decide what holds for a switch without a stored setting.
CustomerForm::Switches CustomerForm::Switches::stored(ui::FormWindow& form, const Switches& defaults)
{
    Switches s = defaults;
    auto read = [&form](const char* name, bool& value) {
        value = framework::formSwitch(form, QString::fromLatin1(name), value);
    };
    read("SHOW_DOSSIEROPTIES2", s.showDossieropties2);
    read("SHOW_DOSSIEROPTIES3", s.showDossieropties3);
    read("SHOW_TAB_SPECIALE_PRIJZEN", s.showTabSpecialePrijzen);
    read("OPENINGSUREN_DETAIL", s.openingsurenDetail);
    read("SHOW_TAB_BESTANDEN", s.showTabBestanden);
    read("SHOW_TAB_HISTORIEK", s.showTabHistoriek);
    read("SHOW_TAB_LOGGING", s.showTabLogging);
    read("SHOW_TAAL_LEVERADRES", s.showTaalLeveradres);
    read("PRINT_ETIKET", s.printEtiket);
    read("CONTACTEN_MALTERN", s.contactenMaltern);
    read("ALLOWEXPEMAIL", s.allowExpEmail);
    return s;
}

// Differs from the plain defaults only in the logging tab. It serves as a set of defaults, so a
// stored setting can still turn that tab on.
CustomerForm::Switches CustomerForm::Switches::ofClass()
{
    Switches s;
    s.showTabLogging = false;
    return s;
}

// The switches must be in place before buildForm(), because the conditions of the pages are asked
// there and the form is not built a second time.
CustomerForm::CustomerForm() : DataForm(QStringLiteral("klanten"), klpx, klpx.code)
{
    switches_ = Switches::stored(*this);
    buildForm();
}

// Takes the switches as given; no stored settings are read.
CustomerForm::CustomerForm(const Switches& switches)
    : DataForm(QStringLiteral("klanten"), klpx, klpx.code), switches_(switches)
{
    buildForm();
}

// classMenu_ is set in the initialiser list because buildForm() already chooses the menu by it. A
// null pointer means the stored switches, read over the defaults of ofClass().
CustomerForm::CustomerForm(ClassForm, const Switches* switches)
    : DataForm(QStringLiteral("kivklanten"), klpx, klpx.code), classMenu_(true)
{
    switches_ = switches ? *switches : Switches::stored(*this, Switches::ofClass());
    buildForm();
}

std::unique_ptr<CustomerForm> CustomerForm::classForm()
{
    return std::unique_ptr<CustomerForm>(new CustomerForm(ClassForm {}, nullptr));
}

std::unique_ptr<CustomerForm> CustomerForm::classForm(const Switches& switches)
{
    // The address is used only inside the constructor, which copies the switches, so the caller's
    // object need not live longer than this call.
    return std::unique_ptr<CustomerForm>(new CustomerForm(ClassForm {}, &switches));
}

CustomerForm::~CustomerForm() = default;

// While this holds, the form allows no new customers and the commercial page locks the payment
// terms.
bool CustomerForm::keptElsewhere()
{
    return session::sysvar()[session::sv.facturatie_net];
}

// Trimmed, so that it can be compared with the trimmed codes the pages read from other tables;
// empty when the record has no code.
QString CustomerForm::code() const
{
    return text::trim(record()[klpx.kl_cod]);
}

// The case of the name does not matter. An unknown name gives null, so callers have to test the
// result, as init() does.
CustomerPage* CustomerForm::page(const QString& name) const
{
    for (const auto& [n, p] : pages_)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

QTabWidget* CustomerForm::tabs() const
{
    return frame_ ? frame_->tabs() : nullptr;
}

// A name that matches no tab leaves the current one in front, since pages can be absent through
// their conditions.
void CustomerForm::showPage(const QString& name)
{
    QTabWidget* t = tabs();
    if (!t)
        return;
    for (int i = 0; i < t->count(); ++i)
        if (t->widget(i)->objectName().compare(name, Qt::CaseInsensitive) == 0)
            t->setCurrentIndex(i);
}

framework::KeySpec CustomerForm::keyOn(ui::FieldRef field, const data::Tag& tag)
{
    return key(field, tag);
}

// The order matters: the pages come first because they supply items for the header, build() then
// creates the controls, and only after that do the pages get built(), where they may look their
// controls up.
void CustomerForm::buildForm()
{
    setCaption(QStringLiteral("Beheer klanten"));
    navIndex = klpx.opv.index;
    lookupForm = QStringLiteral("serklt");
    filterForm = QStringLiteral("filtklant");
    printForm = QStringLiteral("prtklt2");
    allowCopy = true;
    directSearch();
    // Customers kept by another application are not created here.
    if (keptElsewhere())
        allowAdd = false;

    frame_ = &addDetail<framework::PageFrame>(*this, QStringLiteral("Data"));
    Pages pages(std::initializer_list<Page> {}, QStringLiteral("Data"));
    for (const PageEntry& entry : customerPages()) {
        // An entry without a condition is always shown; one with a condition is asked about this
        // form, whose switches are already set.
        if (entry.exists && !entry.exists(*this))
            continue;
        const QString name = QString::fromLatin1(entry.name);
        // layout() hands out callbacks that point to the page. Moving the pointer into pages_
        // below does not move the page itself, so these stay valid.
        std::unique_ptr<CustomerPage> p = entry.make(*this);
        pages.children.push_back(Page(QString::fromUtf8(entry.caption), p->layout(), name));
        // A page's lines are its own: stepping through customers behind another page reads none of them.
        if (framework::DetailGrid* lines = p->lines()) {
            lines->readWhenShown = true;
            frame_->page(name).lines(*lines);
        }
        pages_.emplace_back(name, std::move(p));
    }

    auto shape = Widget([](QWidget* parent) {
        auto* f = new QFrame(parent);
        f->setObjectName(QStringLiteral("shapeVatService"));
        f->setFixedSize(14, 14);
        f->setFrameShape(QFrame::Box);
        // Without this the frame would not paint its background, and the colour set by
        // colourVatStatus() would not be seen.
        f->setAutoFillBackground(true);
        f->setVisible(session::sysvar()[session::sv.optie_vatservice]);
        return f;
    });
    Row header {
        ui::label(QStringLiteral("KlantNummer")).name(QStringLiteral("lblKlantNummer")),
        key(klpx.kl_cod).series(QStringLiteral("KLT")).zeroFill(6),
        ui::readOnlyText(klpx.kl_nam).name(QStringLiteral("Klantnaam")),
        shape,
    };
    // The extra items follow in the order of the pages; the stretch added last keeps the whole
    // header to the left.
    for (const auto& [name, p] : pages_)
        for (Node& item : p->headerItems())
            header.children.push_back(std::move(item));
    header.children.push_back(Stretch());
    build(Column {header, pages});
    // The key input gets the same search and filter forms as the form itself. This comes after
    // build(), which turns the key in the header into a control.
    keyInput()->lookupForm = QStringLiteral("serklt");
    keyInput()->filterForm = QStringLiteral("filtklant");
    buildActions();
    for (const auto& [name, p] : pages_)
        p->built();
}

// The two menus are separate lists: an action meant for both has to be added here and in
// buildClassActions().
void CustomerForm::buildActions()
{
    if (classMenu_) {
        buildClassActions();
        return;
    }
    framework::ActionMenu& menu = actions();
    const session::App& app = session::app();
    // Shared by the entries and separators below: it is true in every state but Browse, so the
    // actions belong to a customer that is merely being viewed.
    auto notBrowsing = [this] { return state() != ui::FormState::Browse; };
    // A function and not a value, because the menu is made while the form is being built, before
    // the user has chosen a customer.
    auto withCode = [this] { return std::vector<Value> {Value(code())}; };
    auto form = [&](const char* caption, const char* name, std::function<std::vector<Value>()> args) {
        menu.addForm(QString::fromUtf8(caption), QString::fromLatin1(name), std::move(args), notBrowsing);
    };
    // The renumbering is a modal form of its own.
    auto renumbering = [&] {
        // The last argument asks whether the form is registered at all, so the action depends on
        // the program having it.
        menu.add(
            QStringLiteral("Aanpassen Nummers"),
            [] { ui::FormRegistry::instance().openModal(QStringLiteral("updklt")); }, notBrowsing,
            [] { return ui::FormRegistry::instance().has(QStringLiteral("updklt")); });
    };
    // The bookkeeping edition is tested first: with both flags set only its short list appears,
    // and with neither only the invoices entry at the end remains.
    if (app.boek) {
        menu.addSeparator(notBrowsing);
        renumbering();
    } else if (app.fact) {
        menu.addSeparator(notBrowsing);
        form("Orders", "docord", withCode);
        form("LevBons", "doclvb", withCode);
        form("facturen", "docfact", withCode);
        menu.addSeparator(notBrowsing);
        menu.addModalForm(
            QStringLiteral("Order -> Levbon "), QStringLiteral("ordvzn"),
            [this] {
                return std::vector<Value> {Value(code()), Value(text::trim(record()[klpx.kl_nam]))};
            },
            notBrowsing);
        form("lijst open vzn", "prtopvzn", withCode);
        menu.addSeparator(notBrowsing);
        renumbering();
        if (session::msys()[session::ms.ms_klantkaart])
            form("KlantenKaart", "KKaart", withCode);
    }
    menu.addSeparator(notBrowsing);
    form("Facturen ..  ", "confact", [this] { return std::vector<Value> {Value(QStringLiteral("K")), Value(code())}; });
}

// The class's list: its interest screens, e-mail address file and phone search are not on the list of
// "klanten". The status change of the bookkeeping edition and the customer discounts have no form in this
// program and are left out.
void CustomerForm::buildClassActions()
{
    framework::ActionMenu& menu = actions();
    const session::App& app = session::app();
    auto notBrowsing = [this] { return state() != ui::FormState::Browse; };
    auto withCode = [this] { return std::vector<Value> {Value(code())}; };
    auto form = [&](const char* caption, const char* name, std::function<std::vector<Value>()> args) {
        menu.addForm(QString::fromUtf8(caption), QString::fromLatin1(name), std::move(args), notBrowsing);
    };
    // The name is turned into a QString and captured by value, because both callbacks outlive this
    // function.
    auto modal = [&](const char* caption, const char* name) {
        const QString formName = QString::fromLatin1(name);
        menu.add(
            QString::fromUtf8(caption), [formName] { ui::FormRegistry::instance().openModal(formName); }, notBrowsing,
            [formName] { return ui::FormRegistry::instance().has(formName); });
    };
    if (app.boek) {
        menu.addSeparator(notBrowsing);
        modal("Aanpassen Nummers", "updklt");
    } else if (app.fact) {
        menu.addSeparator(notBrowsing);
        form("Orders", "docord", withCode);
        form("LevBons", "doclvb", withCode);
        form("Facturen", "docfact", withCode);
        menu.addSeparator(notBrowsing);
        addInterestSwitchAction(*this);
        form("Update klantprijzen", "updklprz", withCode);
        if (session::msys()[session::ms.ms_klantkaart])
            form("KlantenKaart", "KKaart", withCode);
        if (switches_.allowExpEmail)
            modal("Export emailadressen", "kivexpemail");
        addInterestListsAction(*this);
    }
    // Stands outside the choice of edition: the extended search depends on the language alone.
    if (app.language == QLatin1String("N"))
        modal("Uitgebreid zoeken", "kivsearchtel");
}

// Returning false keeps the form from opening. A key in parameter 0 skips both branches at the
// end; without one, parameter 1 asks for a new customer, and otherwise the automatic search may
// run.
bool CustomerForm::init()
{
    if (!DataForm::init())
        return false;
    if (QTabWidget* t = tabs()) {
        // Connected after the form is built, so adding the tabs does not trigger it. An index of
        // -1, when no tab is left, gives a null widget and only the refresh runs.
        QObject::connect(t, &QTabWidget::currentChanged, t, [this, t](int index) {
            if (QWidget* w = t->widget(index))
                if (CustomerPage* p = page(w->objectName()))
                    p->activated();
            refreshControls();
        });
    }
    const QString key = text::trim(parameter(0).text());
    if (key.isEmpty() && parameter(1).logical()) {
        // Opened by a key input to make a customer: a new one at once, its code handed back after the save.
        openedForNew_ = true;
        nvnew();
    } else if (key.isEmpty() && session::sysvar()[session::sv.dataform_autosearch] && !tableEmpty()) {
        // Asked only when there are customers to find; a search that fails or is given up ends the
        // opening of the form.
        if (!nvlocate())
            return false;
    }
    return true;
}

void CustomerForm::perform(ui::NavAction action)
{
    // The first tab comes forward only if New is available at this moment, so a refused action
    // does not make the user's tab jump.
    if (action == ui::NavAction::New && navState()[action])
        showPage(QStringLiteral("Page1"));
    DataForm::perform(action);
}

// Fills a new customer from fixed values and from the settings. The pages come last, so a page can
// add to these values or replace them.
void CustomerForm::initValues()
{
    // Read once, so that the creation date and the change date agree even around midnight.
    const QDate today = clock::today();
    const auto& sv = session::sv;
    const auto& ms = session::ms;
    session::Sysvar& sys = session::sysvar();
    data::Record& r = record();
    r.set(klpx.kl_datc, today);
    r.set(klpx.kl_datw, today);
    r.set(klpx.kl_mnt, session::msys()[ms.ms_munt]);
    r.set(klpx.kl_lnd, QStringLiteral("000020"));
    r.set(klpx.kl_eeg, QStringLiteral("BE"));
    r.set(klpx.kl_t, QStringLiteral("N"));
    r.set(klpx.kl_prijsgroep, session::msys()[ms.ms_klprgroep]);
    r.set(klpx.kl_cop, session::msys()[ms.ms_klcop]);
    r.set(klpx.kl_srt, sys[sv.srtklt]);
    r.set(klpx.kl_typ, sys[sv.typklt]);
    r.set(klpx.kl_bvw, sys[sv.bvwklt]);
    r.set(klpx.kl_agt, sys[sv.klant_agent]);
    r.set(klpx.kl_vznpr, sys[sv.klant_prijzen_op_lvb]);
    r.set(klpx.kl_kkon, sys[sv.klant_kkon]);
    r.set(klpx.kl_fak, sys[sv.klant_freq_facturatie]);
    r.set(klpx.kl_vznfak, sys[sv.klant_type_facturatie]);
    r.set(klpx.kl_klstatus, QStringLiteral("G"));
    for (const auto& [name, p] : pages_)
        p->initValues();
}

// The lists that depend on a customer are filled for the new, still empty one; otherwise those of
// the customer shown before would stay.
void CustomerForm::onCreate()
{
    recordSelected();
    showPage(QStringLiteral("Page1"));
}

void CustomerForm::afterEdit()
{
    showPage(QStringLiteral("Page1"));
}

// Goes from the number to the VAT check, then to the pages, and stamps the record last. The first
// refusal ends the save.
bool CustomerForm::beforeSave()
{
    data::Record& r = record();
    if (creating()) {
        // Another workstation may have stored the typed code meanwhile: the new customer is never written
        // over it, and the entries stay on the form.
        routines::PrivateArea a(dataSession(), klpx);
        a->setOrder(klpx.code);
        if (a->seek(a->keyOf(klpx.code, r), true)) {
            ui::showMessage(
                QStringLiteral("Klantnummer %1 werd intussen door een andere gebruiker aangemaakt").arg(code()),
                ui::MessageType::Warning);
            return false;
        }
    }
    routines::CustomerChecks checks = customerChecks(dataSession());
    checks.language = session::app().language;
    // The check gives a time in seconds and ui::notice() gets milliseconds: 3 seconds become 3000.
    checks.notice = [](const QString& text, int seconds) { ui::notice(text, seconds * 1000); };
    checks.message = [](const QString& text) { ui::showMessage(text, ui::MessageType::Information); };
    if (!routines::ControleBTW(r[klpx.kl_eeg], r[klpx.kl_nbtw], r[klpx.kl_cod], false, checks))
        return false;
    // Pages after the one that refuses are not asked, but those before it have already done their
    // work. A page's beforeSave() must therefore cope with being run again at the next attempt.
    for (const auto& [name, p] : pages_)
        if (!p->beforeSave())
            return false;
    // Set only after all checks have passed, so a refused save does not change the date and user
    // of the last change.
    r.set(klpx.kl_datw, clock::today());
    r.set(klpx.kl_userw, session::app().user);
    return true;
}

// A form opened modally serves a caller that waits for a customer, so the first save hands back
// the key and closes; otherwise the form stays open for further work.
void CustomerForm::afterSave()
{
    if (isModal()) {
        result = Value(shownKey());
        requestClose();
    }
}

// Closes only if the form was opened to make a customer and the undone record was that new one;
// undoing an ordinary change leaves it open. The flag is set before the close is requested because
// closing() reads it.
void CustomerForm::afterUndo(bool created)
{
    if (openedForNew_ && created) {
        // The caller gets no code: nothing was made.
        newUndone_ = true;
        requestClose();
    }
}

// Sets the result for every way of closing, also over the one from afterSave(): the key shown, or
// an empty text after an undone new customer, so that the caller does not take the customer shown
// instead.
void CustomerForm::closing()
{
    result = Value(newUndone_ ? QString() : shownKey());
    DataForm::closing();
}

// Runs for each customer shown, so the pages should do no more here than their own lists need.
void CustomerForm::recordSelected()
{
    for (const auto& [name, p] : pages_)
        p->recordSelected();
    if (session::sysvar()[session::sv.optie_vatservice])
        colourVatStatus();
}

// Status 2 gives a green label and square, status 3 a dark red one. Any other status leaves the
// colour invalid, and that puts everything back to normal; without this reset the green of one
// customer would stay on the next.
void CustomerForm::colourVatStatus()
{
    const int status = static_cast<int>(record()[klpx.kl_rvn2].toInt());
    QColor colour;
    if (status == 2)
        colour = QColor(0, 128, 0);
    else if (status == 3)
        colour = QColor(128, 0, 0);
    if (ui::Control* c = control(QStringLiteral("lblKlantNummer")); c && c->widget()) {
        QFont f = c->widget()->font();
        f.setBold(colour.isValid());
        c->widget()->setFont(f);
        QPalette p = c->widget()->palette();
        // Black is set explicitly when there is no status colour, since the palette still holds
        // the colour of the customer before.
        p.setColor(QPalette::WindowText, colour.isValid() ? colour : QColor(Qt::black));
        c->widget()->setPalette(p);
    }
    if (auto* shape = findChild<QFrame*>(QStringLiteral("shapeVatService"))) {
        QPalette p = shape->palette();
        p.setColor(QPalette::Window, colour.isValid() ? colour : palette().color(QPalette::Window));
        shape->setPalette(p);
    }
}

// deleteRefusal() returns the reason as text; an empty text means that the customer may be
// deleted.
bool CustomerForm::beforeDelete()
{
    const QString refusal = deleteRefusal(dataSession(), code(), session::msys()[session::ms.ms_lbj]);
    if (refusal.isEmpty())
        return true;
    ui::showMessage(refusal, ui::MessageType::Information);
    return false;
}

// Removes the rows that hang on the customer by its code. The flag about stock makes no difference
// here.
void CustomerForm::deleteDetails(bool noStockUpdate)
{
    (void)noStockUpdate;
    deleteDependents(dataSession(), code());
}

// Copies only from Browse and from a real record. noQuestion skips the confirmation but not the
// test of the right to add, so a call from code is bound by it as well.
bool CustomerForm::nvcopy(bool noQuestion)
{
    if (state() != ui::FormState::Browse || area().eof() || !allowCopy)
        return false;
    // A copy is a new customer: it needs the right to add one.
    if (!allowAdd) {
        ui::showMessage(noRightsText(), ui::MessageType::Warning);
        return false;
    }
    if (!noQuestion
        && ui::showMessage(QStringLiteral("Wenst u dit record te copieren"), ui::MessageType::YesNo) != ui::AnswerYes)
        return false;
    // Read before the search below moves the area away from the customer being copied.
    const QString from = code();
    // The next number of the series that no customer holds, a deleted one neither.
    QString to;
    {
        // Brings the area back to the source customer at the end of this block; the copy further
        // down is taken from record() and depends on that.
        data::SavedState keep(area());
        data::DataSession& s = dataSession();
        const bool showDeleted = s.showDeleted();
        // With deleted rows visible the seek also finds a number whose customer was deleted, which
        // would otherwise look free.
        s.setShowDeleted(true);
        area().setOrder(klpx.code);
        // Draws until a number is free: if the first one drawn is taken, "to" stays empty and the
        // next is drawn. The limit of 100000 ends the search when every number drawn is in use.
        for (int attempt = 0; attempt < 100000 && to.isEmpty(); ++attempt) {
            const QString drawn = keyInput()->draw();
            if (drawn.isEmpty())
                break;
            const QString candidate = keyInput()->normalised(drawn);
            if (!area().seek(candidate, true))
                to = candidate;
        }
        // Belongs to the session and not to the area, so SavedState is not relied on and the
        // former setting is put back by hand.
        s.setShowDeleted(showDeleted);
    }
    // No free number was found; nothing has been written yet, so the copy can simply stop.
    if (to.isEmpty())
        return false;
    // All fields are carried over except those set below: the number, both dates and the user
    // become new, and kl_datv is emptied.
    data::Record copy = record();
    copy.set(klpx.kl_cod, to);
    copy.set(klpx.kl_datc, clock::today());
    copy.set(klpx.kl_datw, clock::today());
    copy.set(klpx.kl_userw, session::app().user);
    copy.set(klpx.kl_datv, QDate());
    try {
        // The customer and its dependent rows belong together: if copyDependents() throws,
        // commit() is not reached and the new customer must not remain alone.
        data::Transaction tx(dataSession().database());
        routines::PrivateArea a(dataSession(), klpx);
        // Without buffering the customer is written at once, inside the transaction and before its
        // dependent rows.
        a->setBuffering(data::Buffering::None);
        a->appendRecord(copy);
        copyDependents(dataSession(), from, to);
        tx.commit();
    } catch (const Error& e) {
        // The number was drawn but not used, so it goes back to the series. Numbers passed over in
        // the search are not returned, because customers hold them.
        giveBackKey(to);
        ui::showMessage(e.message(), ui::MessageType::Warning);
        return false;
    }
    // Moves to the copy only after the commit, so that the form shows a customer that is really
    // stored.
    goTo(to);
    return true;
}

} // namespace orv::masterdata::customers
