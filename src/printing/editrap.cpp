/*
 * Lists the report layouts of the system folder and the user folder, copies or creates layouts in
 * the user folder, and hands the chosen file to a replaceable editor function. Double click, Enter
 * and the create button all end in action(), which decides by the current tab what to do. A system
 * layout is normally copied to the user folder first and the copy edited; a new one starts from a
 * generated text. The folders are worked out again at each use, and fillLists() must follow a
 * change of files for the lists to show it.
 */
#include "printing/editrap.h"

#include "platform/os/paths.h"
#include "platform/ui/messages.h"
#include "printing/designer.h"
#include "printing/prepare.h"
#include "routines/files.h"
#include "session/app.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orv::printing {

using namespace ui::layout;

namespace {

// The values are the tab positions, so they must follow the order of the addTab() calls in init().
enum Page { SystemPage = 0, UserPage = 1, NewPage = 2 };

// File names with extension, sorted without regard to letter case. QDir matches the pattern in any
// case as well, and a folder that does not exist gives an empty list.
QStringList layoutsIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*") + QString::fromLatin1(reportExtension)}, QDir::Files,
                                  QDir::Name | QDir::IgnoreCase);
}

// The name of the folder's file that has this name in any letter case; empty when none has.
QString existing(const QString& folder, const QString& name)
{
    // The folder is read through because a plain test for existence depends on the file system:
    // where case matters, "LIJST.rep" would not find "lijst.REP", and a second layout of the same
    // name would appear beside it.
    for (const QString& f : QDir(folder).entryList(QDir::Files))
        if (f.compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return {};
}

// A new layout: the house style and the bands most lists have.
QString newLayoutText(const QString& name, bool houseStyle)
{
    QString t = QStringLiteral("report %1\n").arg(QFileInfo(name).completeBaseName());
    if (houseStyle)
        t += QStringLiteral("include \"common.sty\"\n");
    t += QStringLiteral("\nband pageheader 12\n"
                        "  text \"%1\" at 0,1 size 120x8 style title\n"
                        "\nband detail 5\n"
                        "\nband pagefooter 8\n"
                        "  text \"Pagina {_page} van {_pages}\" at 0,2 size 60x4 style small\n")
             .arg(QFileInfo(name).completeBaseName());
    // The styles title and small are used together with the include of common.sty. Without that
    // file the bands get their type sizes written out, so the layout does not refer to styles it
    // does not include.
    if (!houseStyle)
        t.replace(QStringLiteral(" style title"), QStringLiteral(" pt 16 bold"))
            .replace(QStringLiteral(" style small"), QStringLiteral(" pt 7"));
    return t;
}

} // namespace

LayoutEditor::LayoutEditor() : FormWindow(QStringLiteral("editrap"))
{
    setCaption(QStringLiteral("Editeren / Aanmaken rapporten"));
}

// One function for the whole program, returned by reference so that a caller can put another in
// its place. An empty function is allowed: edit() then opens nothing.
std::function<void(const QString&)>& LayoutEditor::editor()
{
    static std::function<void(const QString&)> e = [](const QString& path) { designLayout(path); };
    return e;
}

QString LayoutEditor::systemFolder() const
{
    // The dossier's own layouts (its folder REPORTS, in any letter case), else those of the program.
    const QString own = os::resolvePath(session::app().progdir(), QStringLiteral("REPORTS"));
    // The dossier's folder counts only when it holds at least one layout or label; an existing but
    // empty REPORTS falls through to the program's folder. If that does not exist either, the
    // dossier's path is returned, and the list simply stays empty.
    if (!QDir(own).entryList({QStringLiteral("*.rep"), QStringLiteral("*.lbl")}, QDir::Files).isEmpty())
        return own;
    const QString program = os::resolvePath(session::app().programFolder, QStringLiteral("reports"));
    return QDir(program).exists() ? program : own;
}

QString LayoutEditor::userFolder() const
{
    return QDir(session::app().progdir()).filePath(QStringLiteral("USER"));
}

bool LayoutEditor::init()
{
    build(Column {
        Widget([this](QWidget* p) {
            tabs_ = new QTabWidget(p);
            tabs_->setObjectName(QStringLiteral("data"));
            const auto list = [this](const QString& name) {
                auto* l = new QListWidget(tabs_);
                l->setObjectName(name);
                l->setMinimumSize(500, 280); // the three page tabs side by side
                QObject::connect(l, &QListWidget::itemDoubleClicked, this, [this] { action(); });
                return l;
            };
            sysrap_ = list(QStringLiteral("sysrap"));
            userrap_ = list(QStringLiteral("userrap"));
            tabs_->addTab(sysrap_, QStringLiteral("&Wijzig systeem rapport"));
            tabs_->addTab(userrap_, QStringLiteral("W&ijzig user rapport"));

            auto* create = new QWidget(tabs_);
            auto* v = new QVBoxLayout(create);
            auto* row = new QHBoxLayout;
            row->addWidget(new QLabel(QStringLiteral("Bestandsnaam"), create));
            selrapnew_ = new QLineEdit(create);
            selrapnew_->setObjectName(QStringLiteral("selrapnew"));
            // Counts the name without its extension, which action() adds.
            selrapnew_->setMaxLength(8);
            selrapnew_->setMaximumWidth(selrapnew_->fontMetrics().horizontalAdvance(QStringLiteral("W")) * 10 + 12);
            row->addWidget(selrapnew_);
            auto* make = new QPushButton(QStringLiteral("Aanmaken"), create);
            make->setObjectName(QStringLiteral("aanmaken"));
            QObject::connect(make, &QPushButton::clicked, this, [this] { action(); });
            QObject::connect(selrapnew_, &QLineEdit::returnPressed, this, [this] { action(); });
            row->addWidget(make);
            row->addStretch(1);
            v->addLayout(row);
            v->addStretch(1);
            tabs_->addTab(create, QStringLiteral("&Nieuw rapport"));
            return tabs_;
        }),
        Buttons {{QStringLiteral("&Ok"), [this] { requestClose(); }}},
    });
    fillLists();
    return true;
}

void LayoutEditor::fillLists()
{
    setUpdatesEnabled(false);
    for (auto [list, folder] : {std::pair {sysrap_, systemFolder()}, std::pair {userrap_, userFolder()}}) {
        // The text is copied before clear(), which deletes the items. It serves to select the same
        // layout again after refilling, in any letter case; if it is gone, the first row is taken.
        // In an empty list no item becomes current, which action() checks for.
        const QString chosen = list->currentItem() ? list->currentItem()->text() : QString();
        list->clear();
        list->addItems(layoutsIn(folder));
        const auto found = list->findItems(chosen, Qt::MatchFixedString);
        list->setCurrentRow(found.isEmpty() ? 0 : list->row(found.front()));
    }
    setUpdatesEnabled(true);
}

bool LayoutEditor::handleKey(int key, Qt::KeyboardModifiers mods)
{
    // On the two list pages Enter does the same as a double click. The page for a new layout is
    // left out, because its name box starts action() itself through returnPressed.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier && tabs_->currentIndex() != NewPage) {
        action();
        return true;
    }
    return FormWindow::handleKey(key, mods);
}

void LayoutEditor::edit(const QString& path)
{
    if (const auto& e = editor())
        e(path);
}

// copyLayout() reports failure by an empty result and puts the reason in failed. The caller
// creates the user folder beforehand, and on false must not open the copy.
bool LayoutEditor::copyToUser(const QString& name)
{
    QString failed;
    if (copyLayout(QDir(systemFolder()).filePath(name), userFolder(), &failed).isEmpty()) {
        ui::showMessage(QStringLiteral("Error tijdens kopieren rapport : ") + failed, ui::MessageType::Stop);
        return false;
    }
    return true;
}

void LayoutEditor::action()
{
    switch (tabs_->currentIndex()) {
    case SystemPage: {
        if (!sysrap_->currentItem())
            return;
        const QString name = sysrap_->currentItem()->text();
        // Answering no edits the system layout itself, in place, so the change then applies
        // wherever that layout is used.
        if (!ui::ask(QStringLiteral("Wenst u het rapport eers als user-rapport in te stellen (aanbevolen) ?"))) {
            edit(QDir(systemFolder()).filePath(name));
            return;
        }
        QDir().mkpath(userFolder());
        // The firm's own design is never replaced unasked.
        if (const QString own = existing(userFolder(), name); !own.isEmpty()) {
            if (!ui::ask(QStringLiteral("Bestand bestaat reeds, overschrijven ?"))) {
                // Refusing to overwrite still opens a layout: the firm's existing one, under the
                // spelling it has on disk, not the system layout that was selected.
                edit(QDir(userFolder()).filePath(own));
                return;
            }
            // Removes everything with the same base name, not just the layout: for "lijst.rep"
            // also the other "lijst.*" files. Otherwise side files of the old design would stay
            // with the new copy, and where letter case matters an old "lijst.rep" would remain
            // next to "LIJST.rep".
            for (const QString& f :
                 QDir(userFolder()).entryList({QFileInfo(own).completeBaseName() + QStringLiteral(".*")}, QDir::Files))
                QFile::remove(QDir(userFolder()).filePath(f));
        }
        if (!copyToUser(name))
            return;
        // Refilled before the editor opens, so that the new copy is already in the user list.
        fillLists();
        edit(QDir(userFolder()).filePath(name));
        return;
    }
    case UserPage:
        if (userrap_->currentItem())
            edit(QDir(userFolder()).filePath(userrap_->currentItem()->text()));
        return;
    case NewPage: {
        QString name = selrapnew_->text().trimmed();
        if (name.isEmpty()) {
            ui::showMessage(QStringLiteral("Vul eerst een bestandsnaam in !"), ui::MessageType::Warning);
            return;
        }
        // Only a plain name, so that the layout stays inside USER.
        routines::validFileName(name);
        // With the dots gone, the extension added below is the only one, and completeBaseName() in
        // newLayoutText() gives the whole name back as report name and title.
        name = os::safeFileName(name.remove(u'.').remove(u' '));
        const QString file = name + QString::fromLatin1(reportExtension);
        QDir().mkpath(userFolder());
        QString path = QDir(userFolder()).filePath(file);
        // An existing layout of that name is opened as it is, never overwritten with the starting
        // text; the path then takes the spelling on disk.
        if (const QString own = existing(userFolder(), file); !own.isEmpty()) {
            path = QDir(userFolder()).filePath(own);
        } else {
            // Decides two things together: whether the text includes common.sty, and whether the
            // settings file below names the folder where that include is found.
            const bool houseStyle = QFileInfo::exists(QDir(systemFolder()).filePath(QStringLiteral("common.sty")));
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly)) {
                ui::showMessage(QStringLiteral("Error tijdens aanmaken ") + path + QStringLiteral(" : ")
                                    + f.errorString(),
                                ui::MessageType::Stop);
                return;
            }
            f.write(newLayoutText(file, houseStyle).toUtf8());
            f.close();
            // Its includes and pictures are the dossier's.
            QFile settings(settingsFileOf(path));
            // The layout stands in the user folder while common.sty stands in the system folder,
            // so the FOLDER line points there. Without the house style the starting text includes
            // nothing and no settings file is written.
            if (houseStyle && settings.open(QIODevice::WriteOnly))
                settings.write(QStringLiteral("FOLDER=%1\r\n").arg(systemFolder()).toUtf8());
        }
        edit(path);
        fillLists();
        return;
    }
    default:
        return;
    }
}

} // namespace orv::printing
