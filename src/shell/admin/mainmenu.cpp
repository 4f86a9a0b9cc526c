#include "shell/admin/mainmenu.h"

#include "platform/os/paths.h"
#include "platform/ui/form.h"
#include "platform/ui/icons.h"
#include "platform/ui/mainwindow.h"
#include "platform/ui/toolbar.h"
#include "routines/printers.h"
#include "routines/register.h"
#include "session/app.h"
#include "shell/admin/formhost.h"
#include "shell/admin/permis.h"
#include "shell/admin/rights.h"
#include "shell/admin/shortcutmenu.h"
#include "shell/admin/userlog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QToolBar>

namespace orv::shell::admin {

namespace {

std::function<void()>& exitAction()
{
    static std::function<void()> f;
    return f;
}

std::function<bool()>& previewShown()
{
    static std::function<bool()> f;
    return f;
}

bool allowed(const QString& key)
{
    const session::App& app = session::app();
    return app.maker || !app.perUser || app.perUser(key, false);
}

bool registered(const QString& form)
{
    return ui::FormRegistry::instance().has(form);
}

bool isOpen(const QString& form)
{
    return ui::FormRegistry::instance().isOpen(form);
}

// The dossier's own program "special", in its program folders.
QString specialProgram()
{
    const QString dossier = session::app().dossierFolder;
    if (dossier.isEmpty())
        return {};
    for (const QString& folder : {QStringLiteral("Prog"), QString()}) {
        const QDir dir(folder.isEmpty() ? dossier : os::resolvePath(dossier, folder));
        for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Executable))
            if (f.completeBaseName().compare(QLatin1String("special"), Qt::CaseInsensitive) == 0)
                return f.absoluteFilePath();
    }
    return {};
}

class MenuBuilder {
public:
    explicit MenuBuilder(ui::MainWindow& w) : w_(w) { }

    void pad(const QString& title) { menu_ = w_.addMenu(title); }
    void separator() { w_.addSeparator(menu_); }

    // Opens the form by name; greyed while it is not part of the program, while the permission key is
    // refused, or (when asked) while a form of that name is open.
    void form(const QString& caption, const QString& form, const QKeySequence& key = {}, const QString& keyLabel = {},
              const QString& permission = {}, const QString& openForm = {}, const QString& tip = {},
              std::vector<Value> args = {})
    {
        ui::MenuEntry e;
        e.caption = caption;
        e.key = key;
        e.keyLabel = keyLabel;
        e.statusTip = tip;
        e.enabledIf = [form, permission, openForm] {
            return registered(form) && (permission.isEmpty() || allowed(permission))
                && (openForm.isEmpty() || !isOpen(openForm));
        };
        e.run = [form, args = std::move(args)] { ui::FormRegistry::instance().open(form, args); };
        w_.addEntry(menu_, std::move(e));
    }
    // Brings an open copy forward instead of opening another (DoForm).
    void doForm(const QString& caption, const QString& form)
    {
        ui::MenuEntry e;
        e.caption = caption;
        e.enabledIf = [form] { return registered(form) && !isOpen(form); };
        e.run = [form] { routines::DoForm(form); };
        w_.addEntry(menu_, std::move(e));
    }
    void nav(const QString& caption, ui::NavAction action, const QKeySequence& key, const QString& keyLabel,
             const QString& tip = {}, bool always = false)
    {
        ui::MenuEntry e;
        e.caption = caption;
        e.key = key;
        e.keyLabel = keyLabel;
        e.statusTip = tip;
        ui::MainWindow* w = &w_;
        if (!always)
            e.enabledIf = [w, action] { return ui::navStateOf(w->activeForm())[action]; };
        e.run = [w, action] { ui::performOn(w->activeForm(), action); };
        w_.addEntry(menu_, std::move(e));
    }
    void entry(ui::MenuEntry e) { w_.addEntry(menu_, std::move(e)); }

private:
    ui::MainWindow& w_;
    QMenu* menu_ = nullptr;
};

QKeySequence ctrl(Qt::Key k)
{
    return QKeySequence(QKeyCombination(Qt::ControlModifier, k));
}

// The keys of the session that no menu shows: Alt+F7 the users list, Ctrl+F11 the rights of a form, Ctrl+F12
// the advanced settings, Ctrl+R report editing on or off, Alt+P the printer set-up.
class SessionKeys final : public QObject {
public:
    explicit SessionKeys(ui::MainWindow& w) : QObject(&w), window_(&w) { qApp->installEventFilter(this); }
    ~SessionKeys() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || QApplication::activePopupWidget())
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        const auto mods = k->modifiers() & ~Qt::KeypadModifier;
        const bool usersKey = k->key() == Qt::Key_F7 && mods == Qt::AltModifier;
        const bool rightsKey = k->key() == Qt::Key_F11 && mods == Qt::ControlModifier;
        const bool reportKey = k->key() == Qt::Key_R && mods == Qt::ControlModifier;
        const bool printersKey = k->key() == Qt::Key_P && mods == Qt::AltModifier;
        const bool advancedKey = k->key() == Qt::Key_F12 && mods == Qt::ControlModifier;
        if (!usersKey && !rightsKey && !reportKey && !printersKey && !advancedKey)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w)
            return false;
        // Only the first delivery: not again while the key travels up to the parents.
        QWidget* focus = QApplication::focusWidget();
        if (focus ? w != focus : !(w->isWindow() || dynamic_cast<ui::FormWindow*>(w)))
            return false;
        if (usersKey) {
            if (!session::app().loggedIn && !session::app().maker)
                return false;
            showUsers();
            return true;
        }
        if (advancedKey) {
            if (!session::app().loggedIn && !session::app().maker)
                return false;
            if (!ui::FormRegistry::instance().isOpen(QStringLiteral("propadv")))
                ui::FormRegistry::instance().openModal(QStringLiteral("propadv"));
            return true;
        }
        if (reportKey || printersKey) {
            if (reportKey)
                routines::ModifyReport();
            else
                routines::Printers_Setup();
            return true;
        }
        ui::FormWindow* form = nullptr;
        for (QWidget* p = w; p && !form; p = p->parentWidget())
            form = dynamic_cast<ui::FormWindow*>(p);
        if (!form && window_)
            form = window_->activeForm();
        if (!form)
            return false;
        openRightsEditor(*form);
        return true;
    }

private:
    QPointer<ui::MainWindow> window_;
};

} // namespace

void setExitAction(std::function<void()> exit)
{
    exitAction() = std::move(exit);
}

void setPreviewShown(std::function<bool()> shown)
{
    previewShown() = std::move(shown);
}

void buildMainMenu(ui::MainWindow& window)
{
    installRights();
    installFormHost();
    new SessionKeys(window);
    installShortcutMenu(window);
    using ui::NavAction;
    MenuBuilder m(window);
    ui::MainWindow* w = &window;

    m.pad(QStringLiteral("&Systeem"));
    {
        ui::MenuEntry special;
        special.caption = QStringLiteral("Maatsoftware");
        special.enabledIf = [] { return !specialProgram().isEmpty(); };
        special.run = [] {
            const QString program = specialProgram();
            if (!program.isEmpty())
                QProcess::startDetached(program, {}, QFileInfo(program).absolutePath());
        };
        m.entry(std::move(special));
    }
    m.form(QStringLiteral("Instellingen"), QStringLiteral("systeem"), {}, {}, QStringLiteral("INSTEL"));
    m.form(QStringLiteral("Documenten"), QStringLiteral("instdoc2"), {}, {}, QStringLiteral("DOC"));
    m.form(QStringLiteral("E-mail instellingen"), QStringLiteral("instemail"), {}, {}, {}, QStringLiteral("instemail"));
    m.doForm(QStringLiteral("Vertalingen"), QStringLiteral("vertaaldb"));
    m.form(QStringLiteral("Leveranciers diskette"), QStringLiteral("leesdisk"), {}, {}, QStringLiteral("DISK"));
    m.form(QStringLiteral("Bestanden importeren"), QStringLiteral("kivimport"), {}, {}, {},
           QStringLiteral("kivimport"));
    m.form(QStringLiteral("Bestanden exporteren"), QStringLiteral("kivexport"), {}, {}, {},
           QStringLiteral("kivexport"));
    m.form(QStringLiteral("Aanpassen artikels"), QStringLiteral("updart"), {}, {}, QStringLiteral("UPDART"),
           QStringLiteral("updart"), QStringLiteral("Gezamelijke aanpassing van een aantal artikels"));
    m.form(QStringLiteral("Commando"), QStringLiteral("command"), {}, {}, QStringLiteral("COMMAND"));
    m.form(QStringLiteral("Wijzig rapporten"), QStringLiteral("editrap"), {}, {}, {}, QStringLiteral("editrap"));
    {
        ui::MenuEntry exit;
        exit.caption = QStringLiteral("Exit");
        exit.key = QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key_F4));
        exit.keyLabel = QStringLiteral("ALT+F4");
        exit.run = [w] {
            if (exitAction())
                exitAction()();
            else
                w->close();
        };
        m.entry(std::move(exit));
    }

    m.pad(QStringLiteral("&Beheer"));
    m.form(QStringLiteral("Basisparameters"), QStringLiteral("paramet"), ctrl(Qt::Key_F5), QStringLiteral("CTRL+F5"),
           QStringLiteral("PARAMET"), QStringLiteral("paramet"));
    m.form(QStringLiteral("Gebruikers"), QStringLiteral("users"), {}, {}, QStringLiteral("USERS"));
    m.form(QStringLiteral("Gebruikersgroepen"), QStringLiteral("usergrp"), {}, {}, {}, QStringLiteral("usergrp"));
    m.form(QStringLiteral("Rekeningplan"), QStringLiteral("impu"), {}, {}, QStringLiteral("IMPU"),
           QStringLiteral("impu"), QStringLiteral("Beheer imputatienummers"));
    m.form(QStringLiteral("Personeel"), QStringLiteral("personeel"), {}, {}, QStringLiteral("PERS"),
           QStringLiteral("personeel"), QStringLiteral("Beheer van het personeelsbestand"));
    m.form(QStringLiteral("Transporteurs"), QStringLiteral("transp"), {}, {}, {}, QStringLiteral("transp"));
    m.form(QStringLiteral("Definities stockgegevens"), QStringLiteral("kbbakdef"), {}, {}, {},
           QStringLiteral("kbbakdef"), QStringLiteral("Definities stockgegevens keyboard"));
    m.form(QStringLiteral("Routings"), QStringLiteral("routing"), {}, {}, {}, QStringLiteral("routing"));
    m.form(QStringLiteral("Sectoren"), QStringLiteral("sectors"), {}, {}, {}, QStringLiteral("sectors"));
    m.separator();
    m.form(QStringLiteral("Klanten"), QStringLiteral("klanten"), ctrl(Qt::Key_F6), QStringLiteral("CTRL+F6"),
           QStringLiteral("KLANT"), QStringLiteral("klanten"));
    m.form(QStringLiteral("Leveranciers"), QStringLiteral("leveran"), ctrl(Qt::Key_F7), QStringLiteral("CTRL+F7"),
           QStringLiteral("LEVERAN"), QStringLiteral("leveran"));
    m.separator();
    m.form(QStringLiteral("Artikelgroepen"), QStringLiteral("groepen"), {}, {}, QStringLiteral("GROEP"));
    m.form(QStringLiteral("Artikels"), QStringLiteral("artikels"), ctrl(Qt::Key_F8), QStringLiteral("CTRL+F8"),
           QStringLiteral("ARTIKELS"), QStringLiteral("artikels"));
    m.separator();
    m.form(QStringLiteral("Product types"), QStringLiteral("prodtype"), {}, {}, {}, QStringLiteral("prodtype"));
    m.form(QStringLiteral("Facturatietypes"), QStringLiteral("arttype"), {}, {}, {}, QStringLiteral("arttype"));
    m.form(QStringLiteral("Eindfabrikaten"), QStringLiteral("eindfab"), {}, {}, {}, QStringLiteral("eindfab"),
           QStringLiteral("Beheer van eindfabrikaten"));
    m.separator();
    m.form(QStringLiteral("Eigendomsvoorbehoud"), QStringLiteral("eigenvb"), {}, {}, {}, QStringLiteral("eigenvb"),
           QStringLiteral("Clausules voor eigendomsvoorbehoud"));
    m.form(QStringLiteral("Orderinformatie"), QStringLiteral("ordinfo"), {}, {}, {}, QStringLiteral("ordinfo"));

    m.pad(QStringLiteral("&KlantenAdmin"));
    m.form(QStringLiteral("&Orderbeheer"), QStringLiteral("order"), {}, {}, QStringLiteral("ORDER"),
           QStringLiteral("order"), QStringLiteral("Beheer klantenorders"));
    m.form(QStringLiteral("&Planning orders"), QStringLiteral("ordplan"), {}, {}, {}, QStringLiteral("ordplan"));
    m.form(QStringLiteral("&Leveringsbon"), QStringLiteral("levbon"), {}, {}, QStringLiteral("LEVBON"),
           QStringLiteral("levbon"), QStringLiteral("Beheer van leveringsbonnen"));
    m.form(QStringLiteral("&Factuur"), QStringLiteral("factuur"), {}, {}, QStringLiteral("FACTUUR"),
           QStringLiteral("factuur"), QStringLiteral("Beheer fakturen"), {Value(QStringLiteral("F"))});
    m.form(QStringLiteral("&Kredietnotas"), QStringLiteral("factuur"), {}, {}, QStringLiteral("FACTUUR"),
           QStringLiteral("factuur"), QStringLiteral("Beheer kredietnota's"), {Value(QStringLiteral("K"))});
    m.separator();
    m.form(QStringLiteral("&Overboeken facturen"), QStringLiteral("updboek"), {}, {}, QStringLiteral("UPDBOEK"),
           QStringLiteral("updboek"), QStringLiteral("Overboeken facturen naar de boekhouding"));
    m.form(QStringLiteral("&Historiek facturen"), QStringLiteral("prthist"), {}, {}, QStringLiteral("HIST"),
           QStringLiteral("prthist"), QStringLiteral("Afdrukken historiek van de facturen"));
    m.doForm(QStringLiteral("&Herafdruk facturen"), QStringLiteral("prtherfk"));
    m.separator();
    m.form(QStringLiteral("&Digitaal archief"), QStringLiteral("kivdigitaal_archief_zoeken"), {}, {}, {},
           QStringLiteral("kivdigitaal_archief_zoeken"), QStringLiteral("Opzoeken van gearchiveerde documenten"));
    m.separator();
    m.form(QStringLiteral("&Brieven klanten"), QStringLiteral("klantbrieven"), {}, {}, {},
           QStringLiteral("klantbrieven"), QStringLiteral("Brieven en mailings aan klanten"));
    m.form(QStringLiteral("Brieven &schadedossiers"), QStringLiteral("wrddossierauto"), {}, {}, {},
           QStringLiteral("wrddossierauto"), QStringLiteral("Brieven van de schadedossiers"));
    m.form(QStringLiteral("Herinneringsbrieven schadedossiers"), QStringLiteral("wrddossierauto"), {}, {}, {},
           QStringLiteral("wrddossierauto"), QStringLiteral("Herinneringen die vervallen zijn afdrukken of mailen"),
           {Value(QString()), Value(false), Value(true)});

    m.pad(QStringLiteral("&LeveranciersAdmin"));
    m.form(QStringLiteral("&Bestelbons"), QStringLiteral("bestel"), {}, {}, QStringLiteral("BEST"),
           QStringLiteral("bestel"), QStringLiteral("Beheer bestelbons"));
    m.form(QStringLiteral("&Goedkeuren betelbons"), QStringLiteral("bstkeur"), {}, {}, QStringLiteral("BESTKEUR"),
           QStringLiteral("bstkeur"), QStringLiteral("Goedkeuren van bestelling"));
    m.form(QStringLiteral("&Historiek bestelbons"), QStringLiteral("besthis"), {}, {}, {}, QStringLiteral("besthis"),
           QStringLiteral("Historiek van bestelbons"));
    m.form(QStringLiteral("&Consultatie bestelbons"), QStringLiteral("bestcon"), {}, {}, QStringLiteral("BESTCON"),
           QStringLiteral("bestcon"), QStringLiteral("Consultatie van openstaande bestelbons"));
    m.form(QStringLiteral("A&fboeken bestelbons"), QStringLiteral("afboek"), {}, {}, QStringLiteral("AFBOEK"),
           QStringLiteral("afboek"), QStringLiteral("Afboeken van bestelbons"));
    m.form(QStringLiteral("&Leveringstermijnen bevestigen"), QStringLiteral("bstterm"), {}, {}, {},
           QStringLiteral("bstterm"), QStringLiteral("Leveringstermijnen van bestelde goederen"));
    m.form(QStringLiteral("&Aanpassen bestelvoorstel"), QStringLiteral("bstvsupd"), {}, {}, QStringLiteral("BSTVS"),
           QStringLiteral("bstvsupd"), QStringLiteral("Aanpassen van een bestelvoorstel"));

    m.pad(QStringLiteral("&Voorraad"));
    m.form(QStringLiteral("Kontrolelijst voorraadbewegingen"), QStringLiteral("prtbew2"), {}, {},
           QStringLiteral("VOORRAAD"));
    m.form(QStringLiteral("Inventarisatie"), QStringLiteral("invent"), {}, {}, QStringLiteral("VOORRAAD"),
           QStringLiteral("invent"), QStringLiteral("Aanmaak en wijzigen inventarisatie"));
    m.form(QStringLiteral("Gebruikers voorraad"), QStringLiteral("usersst"), {}, {}, {}, QStringLiteral("usersst"));
    m.form(QStringLiteral("Aanpassen voorrraad"), QStringLiteral("vrrupdord"), {}, {}, QStringLiteral("VOORRAAD"),
           QStringLiteral("vrrupdord"), QStringLiteral("Aanpassen van voorraadsituatie"));

    m.pad(QStringLiteral("B&estand"));
    m.nav(QStringLiteral("&Zoek Record"), NavAction::Locate, QKeySequence(Qt::Key_F3), QStringLiteral("F3"),
          QStringLiteral("Opzoeken van een record"));
    m.nav(QStringLiteral("&Filter + Zoek"), NavAction::Filter, ctrl(Qt::Key_F3), QStringLiteral("CTRL+F3"),
          QStringLiteral("zoeken via opgeven van filtercriteria"));
    m.separator();
    m.nav(QStringLiteral("&Eerste Record"), NavAction::First, ctrl(Qt::Key_Home), QStringLiteral("CTRL+HOME"),
          QStringLiteral("Ga naar eerste record"));
    m.nav(QStringLiteral("&Laatste Record"), NavAction::Last, ctrl(Qt::Key_End), QStringLiteral("CTRL+END"),
          QStringLiteral("Ga naar laatste record"));
    m.nav(QStringLiteral("&Vorige Record"), NavAction::Previous, ctrl(Qt::Key_Left), QStringLiteral("CTRL+LEFTARROW"),
          QStringLiteral("Ga naar vorige record"));
    m.nav(QStringLiteral("V&olgende Record"), NavAction::Next, ctrl(Qt::Key_Right), QStringLiteral("CTRL+RIGHTARROW"),
          QStringLiteral("Ga naar volgende record"));
    m.separator();
    m.nav(QStringLiteral("&Nieuw Record"), NavAction::New, QKeySequence(Qt::Key_F5), QStringLiteral("F5"),
          QStringLiteral("Nieuw record invoegen"));
    m.nav(QStringLiteral("&Wijzig Record"), NavAction::Edit, QKeySequence(Qt::Key_F6), QStringLiteral("F6"),
          QStringLiteral("Editeer het record"));
    m.nav(QStringLiteral("&Schrap Record"), NavAction::Delete, QKeySequence(Qt::Key_F7), QStringLiteral("F7"),
          QStringLiteral("Schrap huidig record"));
    m.nav(QStringLiteral("&Bewaar Record"), NavAction::Save, QKeySequence(Qt::Key_PageDown), QStringLiteral("PGDN"),
          QStringLiteral("Bewaar huidig record"));
    m.nav(QStringLiteral("&Ongedaan maken"), NavAction::Undo, QKeySequence(Qt::Key_F8), QStringLiteral("F8"),
          QStringLiteral("Wijzigingen ongedaan maken"));
    m.separator();
    m.nav(QStringLiteral("E&xit"), NavAction::Exit, ctrl(Qt::Key_Backspace), QStringLiteral("CTRL+BACKSPACE"),
          QStringLiteral("Verlaat dit scherm"));

    m.pad(QStringLiteral("De&tail"));
    m.nav(QStringLiteral("&Nieuwe detaillijn"), NavAction::LineNew, ctrl(Qt::Key_PageUp), QStringLiteral("CTRL+PGUP"));
    m.nav(QStringLiteral("&Tussenvoegen detaillijn"), NavAction::LineInsert, ctrl(Qt::Key_Insert),
          QStringLiteral("CTRL+INS"));
    m.nav(QStringLiteral("&Schrap detaillijn"), NavAction::LineDelete, ctrl(Qt::Key_Delete),
          QStringLiteral("CTRL+DEL"));
    m.nav(QStringLiteral("&Bewaar detaillijn"), NavAction::LineSave, ctrl(Qt::Key_End), QStringLiteral("CTRL+END"));
    m.nav(QStringLiteral("&Vorige detaillijn"), NavAction::LineUp, ctrl(Qt::Key_Up), QStringLiteral("CTRL+UPARROW"));
    m.nav(QStringLiteral("V&olgende detaillijn"), NavAction::LineDown, ctrl(Qt::Key_Down),
          QStringLiteral("CTRL+DNARROW"));
    m.nav(QStringLiteral("&Opnieuw ingeven"), NavAction::LineReenter, ctrl(Qt::Key_Home), QStringLiteral("CTRL+HOME"),
          QStringLiteral("Lijn opnieuw ingeven"), true);

    m.pad(QStringLiteral("&Statistiek"));
    m.form(QStringLiteral("Artikel statistiek"), QStringLiteral("prtstat2"), {}, {}, QStringLiteral("STAT"));
    m.form(QStringLiteral("&Artikelanalyse"), QStringLiteral("prtartst"), {}, {}, QStringLiteral("STAT"));

    window.refreshMenus();
}

// ---------------------------------------------------------------- management toolbar

void buildStockTerminalMenu(ui::MainWindow& window)
{
    installRights();
    installFormHost();
    new SessionKeys(window);
    MenuBuilder m(window);
    ui::MainWindow* w = &window;
    const QString terminal = QStringLiteral("vrrupdord");
    m.pad(QStringLiteral("&Bestand"));
    m.form(QStringLiteral("Aanpassen voorraad"), terminal, QKeySequence(Qt::Key_F12), QStringLiteral("F12"), {},
           terminal);
    ui::MenuEntry exit;
    exit.caption = QStringLiteral("Exit");
    exit.run = [w] {
        if (exitAction())
            exitAction()();
        else
            w->close();
    };
    m.entry(std::move(exit));
    window.refreshMenus();
    if (registered(terminal))
        ui::FormRegistry::instance().open(terminal);
}

QToolBar* buildManagementToolbar(ui::MainWindow& window)
{
    auto* bar = new QToolBar(QStringLiteral("Beheer"), &window);
    bar->setObjectName(QStringLiteral("beheer"));
    bar->setIconSize(QSize(24, 24));
    bar->setFloatable(false);
    bar->toggleViewAction()->setVisible(false); // it cannot be closed
    window.addToolBar(Qt::TopToolBarArea, bar);
    const bool french = session::app().language == QLatin1String("F");
    const bool boek = session::app().boek;
    ui::MainWindow* w = &window;

    // A button whose screen is not part of the program is greyed (the program registers its screens first).
    auto add = [&](const char* name, const QString& icon, const QString& dutch, const QString& frenchTip,
                   std::function<void()> click, const QString& form = {}) {
        QAction* a = bar->addAction(ui::icon(icon), french && !frenchTip.isEmpty() ? frenchTip : dutch);
        a->setObjectName(QString::fromLatin1(name));
        a->setEnabled(form.isEmpty() || registered(form));
        QObject::connect(a, &QAction::triggered, bar, [click = std::move(click)] { click(); });
        return a;
    };
    // A master button brings an open copy forward, else types the menu's hot key (which obeys the menu's
    // conditions: the permission key and the open form).
    auto master = [w](const QString& form, QKeyCombination key) {
        return [w, form, key] {
            if (ui::FormRegistry::instance().isOpen(form))
                routines::DoForm(form);
            else
                w->runKey(key);
        };
    };
    // A document button opens its form through DoForm while the user holds the menu's permission key.
    auto document = [](const QString& form, const QString& permission, const Value& code = {}) {
        return [form, permission, code] {
            if (!permission.isEmpty() && !allowed(permission))
                return;
            if (!ui::FormRegistry::instance().has(form))
                return;
            routines::DoForm(form, code);
        };
    };

    bar->addSeparator();
    bar->addSeparator();
    add("parameters", QStringLiteral("parameters"), QStringLiteral("Beheer basisparameters"),
        QStringLiteral("Paramètres"),
        master(QStringLiteral("paramet"), QKeyCombination(Qt::ControlModifier, Qt::Key_F5)), QStringLiteral("paramet"));
    add("klanten", QStringLiteral("customers"), QStringLiteral("Beheer klanten "), QStringLiteral("Gestion clients"),
        master(QStringLiteral("klanten"), QKeyCombination(Qt::ControlModifier, Qt::Key_F6)), QStringLiteral("klanten"));
    add("leverancier", QStringLiteral("suppliers"), QStringLiteral("Beheer leveranciers "),
        QStringLiteral("Gestion fournisseurs"),
        master(QStringLiteral("leveran"), QKeyCombination(Qt::ControlModifier, Qt::Key_F7)), QStringLiteral("leveran"));
    if (boek)
        add(
            "artikels", QStringLiteral("articles"), QStringLiteral("Rekeningplan"), {},
            [] {
                if (ui::FormRegistry::instance().isOpen(QStringLiteral("impu")))
                    routines::DoForm(QStringLiteral("impu"));
                else if (allowed(QStringLiteral("IMPU")) && ui::FormRegistry::instance().has(QStringLiteral("impu")))
                    ui::FormRegistry::instance().open(QStringLiteral("impu"));
            },
            QStringLiteral("impu"));
    else
        add("artikels", QStringLiteral("articles"), QStringLiteral("Beheer artikels"),
            QStringLiteral("Gestion articles"),
            master(QStringLiteral("artikels"), QKeyCombination(Qt::ControlModifier, Qt::Key_F8)),
            QStringLiteral("artikels"));
    bar->addSeparator();
    if (!boek) {
        add("kassa", QStringLiteral("register"), QStringLiteral("Kassa"), {}, document(QStringLiteral("kassa"), {}),
            QStringLiteral("kassa"));
        add("offerte", QStringLiteral("quote"), QStringLiteral("Offertes"), {}, document(QStringLiteral("offerte"), {}),
            QStringLiteral("offerte"));
        add("orders", QStringLiteral("order"), QStringLiteral("orders"), {},
            document(QStringLiteral("order"), QStringLiteral("ORDER")), QStringLiteral("order"));
        add("levering", QStringLiteral("delivery"), QStringLiteral("Leveringsbons"), {},
            document(QStringLiteral("levbon"), QStringLiteral("LEVBON")), QStringLiteral("levbon"));
        add("factuur", QStringLiteral("invoice"), QStringLiteral("Facturen"), {},
            document(QStringLiteral("factuur"), QStringLiteral("FACTUUR"), Value(QStringLiteral("F"))),
            QStringLiteral("factuur"));
    }
    bar->addSeparator();
    add("afsluiten", QStringLiteral("exit"), QStringLiteral("Afsluiten programma "), QStringLiteral("Sortir"), [w] {
        if (previewShown() && previewShown()())
            return;
        w->runKey(QKeyCombination(Qt::AltModifier, Qt::Key_F4));
    });
    return bar;
}

} // namespace orv::shell::admin
