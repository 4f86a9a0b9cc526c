/*
 * Keeps shortcut menus in table menu, where one kind of row holds a command and the other only
 * names a command by its code. rowsOf collects the rows of one owner and commandOf turns a code
 * into its command; the menu at the right click and both lists of the editor are built on these
 * two. One event filter remembers the last key, the other catches the right click and calls
 * showShortcutMenu, which opens the editor or the menu depending on that key. The editor loads an
 * owner's entries in init, and accept replaces them.
 */
#include "shell/admin/shortcutmenu.h"

#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/script/expression.h"
#include "platform/ui/mainwindow.h"
#include "platform/ui/messages.h"
#include "schema/shell.h"
#include "session/app.h"
#include "session/sysvar.h"
#include "shell/admin/commands.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <algorithm>

namespace orv::shell::admin {

using namespace ui::layout;
using schema::menu;

namespace {

// The key of index menucode is the owner padded to 20 followed by the code padded to 10:
// "*SYSTEEM" gets 12 blanks and a code "FAK" 7, together 30 characters. Both widths must match the
// index, or the exact seeks find nothing.
constexpr int ownerWidth = 20;
constexpr int codeWidth = 10;

// Carries the record number too, so that accept can return to the row once the walk is over.
struct Row {
    QString code;
    Decimal order;
    qint64 recno;
};

// The rows are copied out first because commandOf seeks in the same table of the same session and
// would disturb a walk still going on.
std::vector<Row> rowsOf(data::DataSession& s, const QString& owner)
{
    std::vector<Row> out;
    auto& a = s.select(menu);
    a.setOrder(menu.menucode);
    const QString key = text::padRight(text::trim(owner), ownerWidth);
    for (bool found = a.seek(key, false); found && !a.eof() && text::trim(a[menu.mn_user]) == text::trim(owner);
         a.skip())
        out.push_back({text::trimRight(a[menu.mn_code]), a[menu.mn_order], a.recno()});
    // Rows with an equal number stay in index order: A, B and C with orders 2, 1 and 2 come out as
    // B, A, C.
    std::stable_sort(out.begin(), out.end(), [](const Row& x, const Row& y) { return x.order < y.order; });
    return out;
}

// Caption, action and condition come from the "*SYSTEEM" row, also for a user's entry. Without
// such a row the result is empty and the callers leave the entry out.
std::optional<MenuCommand> commandOf(data::DataSession& s, const QString& code)
{
    auto& a = s.select(menu);
    a.setOrder(menu.menucode);
    if (!a.seek(text::padRight(QString::fromLatin1(systemOwner), ownerWidth) + text::padRight(code, codeWidth), true))
        return std::nullopt;
    return MenuCommand {text::trimRight(a[menu.mn_code]), text::trim(a[menu.mn_label]), a[menu.mn_action],
                        a[menu.mn_skipfor]};
}

// Runs a command line; a failure goes to the program's error message.
void run(const QString& action)
{
    // run is called from a Qt signal, and an exception must not travel through Qt's event loop.
    try {
        runCommands(action);
    } catch (const std::exception& e) {
        ui::showMessage(QString::fromUtf8(e.what()), ui::MessageType::Stop);
    }
}

// The last key the user pressed anywhere in the program.
class LastKey final : public QObject {
public:
    static LastKey& instance()
    {
        // Made at the first call, which therefore needs an existing QApplication; keys pressed
        // before it are not known.
        static LastKey* k = [] {
            auto* k = new LastKey;
            k->setParent(qApp);
            qApp->installEventFilter(k);
            return k;
        }();
        return *k;
    }
    // The key, 0 when it was pressed with Ctrl or Alt (Ctrl+A is no letter A).
    int key = 0;

protected:
    // Only looks at the key and lets the event go on to its control. Shift is not in the mask, so
    // Shift+A still counts as the letter A.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(e);
            key = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier) ? 0 : k->key();
        }
        return QObject::eventFilter(o, e);
    }
};

// The right click on the surface of the work area (not on a form).
class SurfaceClick final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::ContextMenu)
            return QObject::eventFilter(o, e);
        showShortcutMenu(static_cast<QContextMenuEvent*>(e)->globalPos());
        // True ends the event here, so the surface itself does nothing more with it.
        return true;
    }
};

// Splits a definition line at each ";", each field without its trailing blanks and the double quotes
// around it.
QStringList fieldsOf(const QString& line)
{
    QStringList out;
    for (QString f : line.split(QLatin1Char(';'))) {
        f = text::trimRight(f);
        // The length test keeps a field of one single quote, which both starts and ends with a
        // quote, as it is.
        if (f.size() >= 2 && f.startsWith(QLatin1Char('"')) && f.endsWith(QLatin1Char('"')))
            f = f.mid(1, f.size() - 2);
        out << f;
    }
    return out;
}

} // namespace

std::vector<MenuCommand> menuCommands(data::DataSession& s)
{
    std::vector<MenuCommand> out;
    for (const Row& r : rowsOf(s, QString::fromLatin1(systemOwner)))
        if (auto c = commandOf(s, r.code))
            out.push_back(*c);
    return out;
}

std::vector<MenuCommand> menuEntries(data::DataSession& s, const QString& owner)
{
    std::vector<MenuCommand> out;
    for (const Row& r : rowsOf(s, owner))
        if (auto c = commandOf(s, r.code))
            out.push_back(*c);
    return out;
}

// Each action keeps its own copy of the command line, as the list it came from is gone when the
// user chooses. Skip conditions are not tested here.
std::unique_ptr<QMenu> shortcutMenu(data::DataSession& s, const QString& user)
{
    auto m = std::make_unique<QMenu>();
    for (const QString& owner : {QString::fromLatin1(allUsersOwner), user})
        for (const MenuCommand& c : menuEntries(s, owner)) {
            const QString action = c.action;
            QObject::connect(m->addAction(c.caption), &QAction::triggered, m.get(), [action] { run(action); });
        }
    if (m->actions().isEmpty())
        return nullptr;
    return m;
}

// A line holds code, caption, action, skip condition and order. From fak;"Facturen";DO X;;3 come
// code FAK, caption Facturen, action DO X, no condition and order 3. Missing fields read as empty,
// and a line without code, caption, action or order is skipped.
bool importMenuDefinitions(data::DataSession& s, const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray all = f.readAll();
    qsizetype pos = 0;
    // A rest of two bytes or fewer, such as a closing line end, is not read as a line.
    while (all.size() - pos > 2) {
        qsizetype end = all.indexOf('\n', pos);
        if (end < 0)
            end = all.size();
        QString line = text::fromCp1252(all.mid(pos, end - pos)).left(800);
        pos = end + 1;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.startsWith(QLatin1Char('*')))
            continue;
        const QStringList fields = fieldsOf(line);
        const QString code = text::upper(fields.value(0)).left(codeWidth);
        // An order that is no number becomes zero, and zero makes the line be skipped just below.
        const Decimal order = Decimal::parse(text::trim(fields.value(4))).value_or(Decimal());
        if (text::trim(code).isEmpty() || fields.value(1).isEmpty() || fields.value(2).isEmpty() || order.isZero())
            continue;
        auto& a = s.select(menu);
        a.setOrder(menu.menucode);
        // A known code is changed in place. Entries that name it show the new caption and run the
        // new action, as they hold only the code.
        if (a.seek(text::padRight(QString::fromLatin1(systemOwner), ownerWidth) + text::padRight(code, codeWidth),
                   true)) {
            a.set(menu.mn_label, fields.value(1));
            a.set(menu.mn_action, fields.value(2));
            a.set(menu.mn_skipfor, fields.value(3));
            a.set(menu.mn_order, order);
        } else {
            data::Record r(menu);
            r.set(menu.mn_user, QString::fromLatin1(systemOwner));
            r.set(menu.mn_code, code);
            r.set(menu.mn_label, fields.value(1));
            r.set(menu.mn_action, fields.value(2));
            r.set(menu.mn_skipfor, fields.value(3));
            r.set(menu.mn_order, order);
            a.appendRecord(r);
        }
    }
    return true;
}

void showShortcutMenu(const QPoint& at)
{
    session::App& app = session::app();
    if (!app.hasDatabase())
        return;
    // The last key stays the last key until another is pressed, as the right click does not change it.
    const int key = LastKey::instance().key;
    if (key == Qt::Key_Space) {
        ui::FormRegistry::instance().openModal(QStringLiteral("kivmenudefine"));
        return;
    }
    if (key == Qt::Key_A) {
        ui::FormRegistry::instance().openModal(QStringLiteral("kivmenudefine"),
                                               {Value(QString::fromLatin1(allUsersOwner))});
        return;
    }
    // exec returns when the menu closes, so the menu outlives the choice made in it.
    if (auto m = shortcutMenu(app.data(), app.user))
        m->exec(at);
}

void installShortcutMenu(ui::MainWindow& window)
{
    // The key recorder starts even when the setting is off; only the right click depends on the
    // setting.
    LastKey::instance();
    if (!session::sysvar()[session::sv.shortCutMenu] || !window.workArea())
        return;
    window.workArea()->viewport()->installEventFilter(new SurfaceClick(window.workArea()));
}

// ---------------------------------------------------------------- the editor

MenuEditor::MenuEditor() : Dialog(QStringLiteral("kivmenudefine"))
{
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    build(Column {
        Widget([this](QWidget* parent) {
            auto* w = new QWidget(parent);
            auto* g = new QGridLayout(w);
            g->setContentsMargins(0, 0, 0, 0);
            g->addWidget(new QLabel(QStringLiteral("Snelmenu commando's"), w), 0, 0);
            g->addWidget(new QLabel(QStringLiteral("Persoonlijke snelmenu"), w), 0, 2);
            left_ = new QListWidget(w);
            left_->setObjectName(QStringLiteral("lstCommands"));
            right_ = new QListWidget(w);
            right_->setObjectName(QStringLiteral("lstMenu"));
            // Dragging within this list sets the order, which accept reads from the positions.
            right_->setDragDropMode(QAbstractItemView::InternalMove);
            for (QListWidget* l : {left_, right_})
                l->setMinimumSize(260, 300);
            auto* middle = new QVBoxLayout;
            auto* addButton = new QPushButton(QStringLiteral(">>"), w);
            auto* removeButton = new QPushButton(QStringLiteral("<<"), w);
            QObject::connect(addButton, &QPushButton::clicked, w, [this] { add(); });
            QObject::connect(removeButton, &QPushButton::clicked, w, [this] { removeEntry(); });
            middle->addStretch(1);
            middle->addWidget(addButton);
            middle->addWidget(removeButton);
            middle->addStretch(1);
            g->addWidget(left_, 1, 0);
            g->addLayout(middle, 1, 1);
            g->addWidget(right_, 1, 2);
            return w;
        }),
        Buttons {{QStringLiteral("Import"), [this] { importFile(); }}},
        okCancel(false),
    });
}

bool MenuEditor::init()
{
    session::App& app = session::app();
    if (!app.hasDatabase())
        return false;
    owner_ = text::trim(parameter(0).text());
    if (owner_.isEmpty())
        owner_ = text::trim(app.user);
    setCaption(QStringLiteral("Definitie snelmenu  (%1)").arg(owner_));
    data::DataSession& s = app.data();
    CommandContext context;
    for (const MenuCommand& c : menuCommands(s)) {
        bool hidden = false;
        // A condition that cannot be parsed or tested leaves hidden at false, so the command stays
        // on offer. The condition filters the left list only.
        if (!text::trim(c.skipFor).isEmpty()) {
            try {
                hidden = script::Expression::parse(c.skipFor).test(context);
            } catch (const Error&) { }
        }
        if (hidden)
            continue;
        auto* item = new QListWidgetItem(c.caption, left_);
        item->setData(Qt::UserRole, c.code);
    }
    for (const MenuCommand& c : menuEntries(s, owner_)) {
        auto* item = new QListWidgetItem(c.caption, right_);
        item->setData(Qt::UserRole, c.code);
    }
    if (left_->count() > 0)
        left_->setCurrentRow(0);
    return true;
}

// The same command may be added more than once; each item becomes a row of its own.
void MenuEditor::add()
{
    QListWidgetItem* chosen = left_->currentItem();
    if (!chosen)
        return;
    auto* item = new QListWidgetItem(chosen->text(), right_);
    item->setData(Qt::UserRole, chosen->data(Qt::UserRole));
}

void MenuEditor::removeEntry()
{
    // With no current row takeItem gets -1 and returns null, and deleting null does nothing.
    delete right_->takeItem(right_->currentRow());
}

void MenuEditor::importFile()
{
    QFileDialog dialog(this, QStringLiteral("Importbestand menudefinities"), {},
                       QStringLiteral("Tekstbestanden (*.txt);;Alle bestanden (*)"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Importeren"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString file = dialog.selectedFiles().front();
    if (!importMenuDefinitions(session::app().data(), file))
        ui::showMessage(QStringLiteral("Kan importbestand niet openen : ") + file);
}

// An entry whose command no longer exists was left out of the right list by init, so its row is
// deleted here and not written again.
void MenuEditor::accept()
{
    data::DataSession& s = session::app().data();
    // The owner's menu is replaced as a whole: never half of it.
    data::Transaction tx(s.database());
    for (const Row& r : rowsOf(s, owner_)) {
        auto& a = s.select(menu);
        if (a.goTo(r.recno))
            s.database().deleteRowForGood(menu, r.recno);
    }
    auto& a = s.select(menu);
    for (int i = 0; i < right_->count(); ++i) {
        data::Record r(menu);
        r.set(menu.mn_user, owner_);
        r.set(menu.mn_code, right_->item(i)->data(Qt::UserRole).toString());
        // The position is the order: the third item gets 3.
        r.set(menu.mn_order, Decimal(i + 1));
        a.appendRecord(r);
    }
    tx.commit();
    requestClose();
}

} // namespace orv::shell::admin
