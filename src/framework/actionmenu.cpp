/*
 * Builds the popup menu of a form's actions and the button that opens it. Entries are kept in
 * menu_ as closures; a click runs popup, which first calls beforePopup and then builds a fresh
 * QMenu. Form entries look up their form by name in FormRegistry, both to enable the entry and to
 * open the form.
 */
#include "framework/actionmenu.h"

#include "platform/ui/form.h"
#include "session/app.h"

#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <map>

namespace orv::framework {

namespace {

// caption() picks the member by the first letter of the language; n serves for any letter other
// than F, E and D.
struct Texts {
    const char* n;
    const char* f;
    const char* e;
    const char* d;
};

// Keys must be in capitals, because caption() puts its key in capitals before the lookup.
const std::map<QString, Texts>& builtIn()
{
    static const std::map<QString, Texts> t = {
        {"ACTIES.ACTIES", {"Acties", "Actions", "Actions", "Actions"}},
        {"ACTIES.EDITEREN", {"Wijzigen", "Editer", "Edit", "Edit"}},
        {"ACTIES.BEWAREN", {"Bewaren", "Mémoriser", "Save", "Save"}},
        {"ACTIES.OPZOEKEN", {"Opzoeken", "Rechercher", "Search", "Search"}},
        {"ACTIES.AFDRUKKEN", {"Afdrukken", "Imprimer", "Print", "Print"}},
        {"ACTIES.TOEVOEGEN", {"Toevoegen", "Ajouter", "Add", "Add"}},
        {"ACTIES.COPIEREN", {"Copieren", "Copier", "Copy", "Copy"}},
        {"ACTIES.SCHRAPPEN", {"Schrappen", "Effacer", "Delete", "Delete"}},
        {"ACTIES.WORDAUTO", {"Word Automatisatie", "Word Automatisatie", "Word Automatisation", "Word Automatisation"}},
        {"ACTIES.IMPORT/EXPORT", {"Import/Export", "Importation/Exportation", "Import/Export", "Import/Export"}},
        {"ACTIES.AFSLUITEN", {"Afsluiten", "Fermer", "Close", "Close"}},
    };
    return t;
}

} // namespace

// The language decides only which built-in text serves as fallback: "fr" gives F, so
// ACTIES.BEWAREN falls back to "Mémoriser". An unknown key goes to tr with an empty fallback.
QString ActionMenu::caption(const QString& key, const QString& language)
{
    QString fallback;
    auto it = builtIn().find(key.toUpper());
    if (it != builtIn().end()) {
        const QString l = language.left(1).toUpper();
        const char* t = l == QLatin1String("F") ? it->second.f
            : l == QLatin1String("E")           ? it->second.e
            : l == QLatin1String("D")           ? it->second.d
                                                : it->second.n;
        fallback = QString::fromUtf8(t);
    }
    return session::app().tr(key.toUpper(), fallback);
}

// The destructor does not delete the button; a parent widget owns it. The click handler holds
// this, so the ActionMenu must exist for as long as the button can be clicked.
ActionMenu::ActionMenu(QWidget* parent) : button_(new QPushButton(parent))
{
    button_->setObjectName(QStringLiteral("kivbuttonmenu1"));
    button_->setText(caption(QStringLiteral("ACTIES.ACTIES"), session::app().language));
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setMinimumWidth(96);
    QObject::connect(button_, &QPushButton::clicked, button_, [this] { popup(); });
}

ActionMenu::~ActionMenu() = default;

bool ActionMenu::add(const QString& caption, std::function<void()> run, std::function<bool()> hideIf,
                     std::function<bool()> enabledIf)
{
    return menu_.add(caption, std::move(run), std::move(hideIf), std::move(enabledIf));
}

bool ActionMenu::addSeparator(std::function<bool()> hideIf)
{
    return menu_.addSeparator(std::move(hideIf));
}

// args runs at the click, and a null args opens the form without arguments.
bool ActionMenu::addForm(const QString& caption, const QString& form, std::function<std::vector<Value>()> args,
                         std::function<bool()> hideIf)
{
    return add(
        caption,
        [form, args = std::move(args)] {
            ui::FormRegistry::instance().open(form, args ? args() : std::vector<Value> {});
        },
        std::move(hideIf), [form] { return ui::FormRegistry::instance().has(form); });
}

bool ActionMenu::addModalForm(const QString& caption, const QString& form, std::function<std::vector<Value>()> args,
                              std::function<bool()> hideIf)
{
    // args runs at the click, before the delay, so the form gets the values of that moment. The
    // button is the timer's context: if it is destroyed first, Qt drops the call.
    return add(
        caption,
        [this, form, args = std::move(args)] {
            // Once the menu has finished with its click: the modal form's own loop must not run inside it.
            QTimer::singleShot(0, button_, [form, given = args ? args() : std::vector<Value> {}] {
                (void)ui::FormRegistry::instance().openModal(form, given);
            });
        },
        std::move(hideIf), [form] { return ui::FormRegistry::instance().has(form); });
}

void ActionMenu::prepend(std::vector<Entry> entries)
{
    menu_.prepend(std::move(entries));
}

std::unique_ptr<QMenu> ActionMenu::build(bool afterClosing) const
{
    auto menu = menu_.build(button_, afterClosing);
    menu->setObjectName(QStringLiteral("acties"));
    return menu;
}

// Builds a real menu and drops it again, without running beforePopup.
QStringList ActionMenu::listed() const
{
    QStringList out;
    auto menu = build();
    for (QAction* a : menu->actions())
        out << (a->isSeparator() ? separator : a->text());
    return out;
}

void ActionMenu::popup()
{
    // This has to precede build, as hide and enabled conditions may depend on the record it finds.
    if (beforePopup)
        beforePopup();
    // QMenu::popup returns while the menu is still open, so a unique_ptr would destroy it too
    // early. WA_DeleteOnClose takes over the deletion.
    QMenu* menu = build(true).release();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(button_->mapToGlobal(QPoint(0, button_->height())));
}

} // namespace orv::framework
