/*
 * Shows the favourites as a tree kept in the table favor, with a bar of fixed shortcuts below it,
 * and holds the form for the user's settings on them. Each tree item carries only its row's key,
 * and actions on it find the row again by that key. New rows get their number from newKey, and
 * insert reports a key already taken so that the caller can try the next. While the code itself
 * fills the tree, loading_ has to be true, or the tree's change signal would be handled as a
 * rename. Both windows meet in the registry value FAVICO, kept per user.
 */
#include "shell/admin/favourites.h"

#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/ui/icons.h"
#include "platform/ui/messages.h"
#include "routines/register.h"
#include "schema/shell.h"
#include "session/app.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>
#include <QToolBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orv::shell::admin {

using namespace ui::layout;
using schema::favor;

namespace {

// Item data: the row's key is stored under this role and the picture code under the next one.
constexpr int keyRole = Qt::UserRole;

// Takes the part before the first underscore: "12_" gives 12. Text that is not a number gives 0.
int numberOf(const QString& key)
{
    return text::trim(key).section(QLatin1Char('_'), 0, 0).toInt();
}

// The reverse of numberOf: 12 gives "12_".
QString keyOf(int number)
{
    return QString::number(number) + QLatin1Char('_');
}

// Moves the shared area to the row of this key. On success the callers read, change or remove the
// row it stands on, so nothing may move the area in between. The order stays changed afterwards,
// which is why load and newKey set their own.
bool seekKey(data::Area& a, const QString& key)
{
    a.setOrder(favor.Code);
    return a.seek(text::trim(key), true);
}

// The shortcut bar: its groups, and for each entry the form it opens and the permission key that guards it.
struct Shortcut {
    // Also the name by which shortcut finds the entry, so a caption may occur only once over both
    // groups.
    const char* caption;
    const char* form;
    // Null means that the entry opens without a permission check.
    const char* permission;
    const char* icon;
};
const Shortcut firstGroup[] = {{"Klanten", "klanten", "KLANT", "customers"},
                               {"Leveranciers", "leveran", "LEVERAN", "suppliers"},
                               {"Artikels", "artikels", "ARTIKELS", "articles"}};
const Shortcut secondGroup[] = {{"Consultatie prijzen", "ConPRZ", nullptr, "quote"},
                                {"Prijsopmaak", "PrOpmaak", nullptr, "parameters"},
                                {"Orders", "order", "ORDER", "order"},
                                {"Leveringsbons", "levbon", "LEVBON", "delivery"}};

// The picture of a node: a folder for a group ("MOD"), the screen's icon for the kinds of record the program
// knows, a form for any other kind.
QIcon pictureOf(const QString& picture)
{
    // The keys are in upper case because the code is trimmed and raised before the lookup: "klt "
    // finds "KLT".
    static const std::map<QString, QString> kinds {
        {QStringLiteral("MOD"), QStringLiteral("folder")},      {QStringLiteral("KLT"), QStringLiteral("customers")},
        {QStringLiteral("KLANT"), QStringLiteral("customers")}, {QStringLiteral("LEV"), QStringLiteral("suppliers")},
        {QStringLiteral("ART"), QStringLiteral("articles")},    {QStringLiteral("OFT"), QStringLiteral("quote")},
        {QStringLiteral("ORD"), QStringLiteral("order")},       {QStringLiteral("LVB"), QStringLiteral("delivery")},
        {QStringLiteral("FAK"), QStringLiteral("invoice")},     {QStringLiteral("KDN"), QStringLiteral("invoice")}};
    const auto it = kinds.find(text::upper(text::trim(picture)));
    return ui::icon(it != kinds.end() ? it->second : QStringLiteral("form"));
}

std::optional<FavouriteObject> objectOf(const QMimeData* m)
{
    // Data in another format gives nothing, which is how the event filter tells favourites from
    // other drags.
    if (!m || !m->hasFormat(QLatin1String(favouriteMimeType)))
        return std::nullopt;
    // The parts are separated by tabs, and their order must be that of the members of
    // FavouriteObject. A missing part becomes an empty string.
    const QStringList parts = QString::fromUtf8(m->data(QLatin1String(favouriteMimeType))).split(QLatin1Char('\t'));
    return FavouriteObject {parts.value(0), parts.value(1), parts.value(2), parts.value(3)};
}

} // namespace

FavouritesWindow::FavouritesWindow() : FormWindow(QStringLiteral("favor"))
{
    setCaption(QStringLiteral("Favorieten"));
    setKeptAside(true);
    build(Column {
        Widget([this](QWidget* parent) {
            tree_ = new QTreeWidget(parent);
            tree_->setObjectName(QStringLiteral("tree"));
            tree_->setHeaderHidden(true);
            tree_->setMinimumSize(260, 300);
            // Double-click is left out of the edit triggers, because it opens the favourite.
            tree_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
            tree_->setAcceptDrops(true);
            tree_->viewport()->setAcceptDrops(true);
            tree_->setDropIndicatorShown(true);
            // Two filters are needed: key presses arrive at the tree itself, drag and drop events
            // at its viewport.
            tree_->installEventFilter(this);
            tree_->viewport()->installEventFilter(this);
            QObject::connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* i) { open(i); });
            // This signal also comes when code sets an item's text, data or icon, not just after
            // editing; renamed tells them apart by loading_.
            QObject::connect(tree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* i) { renamed(i); });
            return tree_;
        }),
        Widget([this](QWidget* parent) {
            auto* w = new QWidget(parent);
            auto* l = new QHBoxLayout(w);
            l->setContentsMargins(0, 0, 0, 0);
            auto* b = new QPushButton(QStringLiteral("Nieuwe groep"), w);
            QObject::connect(b, &QPushButton::clicked, w, [this] { newGroup(); });
            large_ = new QCheckBox(QStringLiteral("Grote Iconen"), w);
            // Uses bar_, which is made by a later part of this column, so the box may not be
            // toggled until build is done. The buttons start at 16, the size that goes with an
            // unchecked box.
            QObject::connect(large_, &QCheckBox::toggled, w, [this](bool on) {
                const int size = on ? 32 : 16;
                for (QPushButton* p : bar_->findChildren<QPushButton*>())
                    p->setIconSize(QSize(size, size));
            });
            l->addWidget(b);
            l->addWidget(large_);
            l->addStretch(1);
            return w;
        }),
        Widget([this](QWidget* parent) {
            bar_ = new QToolBox(parent);
            bar_->setObjectName(QStringLiteral("shortcuts"));
            const auto group = [this](const QString& caption, const auto& entries) {
                auto* page = new QWidget(bar_);
                auto* v = new QVBoxLayout(page);
                for (const Shortcut& s : entries) {
                    auto* b
                        = new QPushButton(ui::icon(QString::fromLatin1(s.icon)), QString::fromUtf8(s.caption), page);
                    b->setFlat(true);
                    b->setStyleSheet(QStringLiteral("text-align: left; padding: 3px 6px;"));
                    b->setIconSize(QSize(16, 16));
                    // The slot keeps the caption as its own copy and hands it to shortcut, which
                    // looks up the entry.
                    const QString captionText = QString::fromUtf8(s.caption);
                    QObject::connect(b, &QPushButton::clicked, page, [this, captionText] { shortcut(captionText); });
                    v->addWidget(b);
                }
                v->addStretch(1);
                bar_->addItem(page, caption);
            };
            group(QStringLiteral("Stamgegevens"), firstGroup);
            group(QStringLiteral("KlantenAdministratie"), secondGroup);
            bar_->setMinimumHeight(200);
            return bar_;
        }),
    });
}

bool FavouritesWindow::init()
{
    session::App& app = session::app();
    // Favourites are rows of the dossier, so without a database the window does not open.
    if (!app.hasDatabase())
        return false;
    // Checking the box fires its toggled slot, which sets the icon size of the bar. Toggling it by
    // hand later is not stored; the user's settings form does that.
    large_->setChecked(routines::RegRead(QStringLiteral("FAVICO"), app.user) == QLatin1String("OK"));
    load();
    return true;
}

QTreeWidgetItem* FavouritesWindow::nodeItem(const QString& key, const QString& text, const QString& picture,
                                            QTreeWidgetItem* parent)
{
    // The item is in the tree from here on, so each setter below raises the change signal. Callers
    // set loading_ around this call.
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
    item->setText(0, text);
    item->setData(0, keyRole, key);
    item->setData(0, keyRole + 1, picture);
    item->setIcon(0, pictureOf(picture));
    // Text can be edited in place, and any node, not just a group, can take a drop.
    item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsDropEnabled);
    return item;
}

void FavouritesWindow::load()
{
    loading_ = true;
    tree_->clear();
    std::map<QString, QTreeWidgetItem*> nodes;
    data::DataSession& s = session::app().data();
    auto& a = s.select(favor);
    // A child is attached only if its parent was read before it. In order of number this holds for
    // nodes made here, since a child is added to an existing node and gets a higher number: "7_"
    // under "3_".
    a.setOrder(favor.Nummer);
    std::vector<qint64> orphans;
    for (a.goTop(); !a.eof(); a.skip()) {
        const QString key = text::trim(a[favor.fv_key]);
        const QString parent = text::trim(a[favor.fv_parent]);
        // Every row counts, also one that is removed below, so new numbers start above all that
        // were read.
        nextnode_ = std::max(nextnode_, numberOf(key) + 1);
        if (parent.isEmpty()) {
            nodes[key] = nodeItem(key, text::trim(a[favor.fv_oms]), QStringLiteral("MOD"), nullptr);
        } else if (auto it = nodes.find(parent); it != nodes.end()) {
            nodes[key] = nodeItem(key, text::trim(a[favor.fv_oms]), text::trim(a[favor.fv_bst]), it->second);
        } else {
            // Rows whose parent is not in the tree are collected and removed after the walk, so
            // that no deletion disturbs it. An orphan is not added to nodes, so its own children
            // follow: without "3_", both "7_" under it and "9_" under "7_" go.
            orphans.push_back(a.recno());
        }
    }
    for (qint64 recno : orphans)
        if (a.goTo(recno))
            a.remove();
    tree_->expandAll();
    loading_ = false;
}

// Returns false only when the key exists already, so the caller can take another; any other error
// is passed on.
bool FavouritesWindow::insert(const QString& key, const QString& parent, const QString& text, const QString& kind,
                              const QString& code, const QString& form)
{
    data::Record r(favor);
    r.set(favor.fv_key, key);
    // The number comes from the key, so sorting by number and the highest key found by newKey
    // agree.
    r.set(favor.fv_nummer, Decimal(numberOf(key)));
    r.set(favor.fv_parent, parent);
    r.set(favor.fv_oms, text);
    r.set(favor.fv_bst, kind);
    r.set(favor.fv_code, code);
    r.set(favor.fv_form, form);
    try {
        session::app().data().select(favor).appendRecord(r);
    } catch (const Error& e) {
        if (e.kind() == ErrorKind::DuplicateKey)
            return false;
        throw;
    }
    return true;
}

QString FavouritesWindow::newKey()
{
    // Another workstation may have added nodes since this window loaded: start above the table's highest.
    auto& a = session::app().data().select(favor);
    a.setOrder(favor.Nummer);
    // In order of number the last row has the highest. With "12_" there, the result is "13_" and
    // the counter moves to 14. An empty table leaves the counter as it was.
    a.goBottom();
    if (!a.eof())
        nextnode_ = std::max(nextnode_, numberOf(a[favor.fv_key]) + 1);
    // The counter goes up on each call, also when the insert then fails, so a retry does not get
    // the same key again.
    return keyOf(nextnode_++);
}

void FavouritesWindow::newGroup()
{
    const QString text = QStringLiteral("Nieuwe waarde");
    QString key = newKey();
    // The key is the row's unique key: when another workstation took it in between, the next one is taken.
    for (int tries = 0; !insert(key, {}, text) && tries < 100; ++tries)
        key = newKey();
    // Without this the new item's text would be taken for a rename and written to the table again.
    loading_ = true;
    nodeItem(key, text, QStringLiteral("MOD"), nullptr);
    loading_ = false;
}

void FavouritesWindow::drop(QTreeWidgetItem* target, const FavouriteObject& object)
{
    // A drop beside the nodes or an object without a code is ignored.
    if (!target || text::trim(object.code).isEmpty())
        return;
    // The kind is shown behind the description: "Bolts" of kind "ART" reads "Bolts [ART]".
    const QString text = text::trim(object.description) + QStringLiteral(" [") + object.kind + QLatin1Char(']');
    const QString parent = target->data(0, keyRole).toString();
    QString key = newKey();
    for (int tries = 0; !insert(key, parent, text, object.kind, object.code, object.form) && tries < 100; ++tries)
        key = newKey();
    loading_ = true;
    nodeItem(key, text, object.kind, target);
    // Opens the branch so that the new favourite is visible at once.
    target->setExpanded(true);
    loading_ = false;
}

void FavouritesWindow::open(QTreeWidgetItem* item)
{
    if (!item)
        return;
    auto& a = session::app().data().select(favor);
    // What to open is read from the table, since the item does not hold the form or the code. If
    // the row is gone, nothing happens.
    if (!seekKey(a, item->data(0, keyRole).toString()))
        return;
    const QString kind = text::trim(a[favor.fv_bst]);
    const QString form = text::trim(a[favor.fv_form]);
    // A row without a kind or a form, such as one that only groups others, has nothing to open.
    if (kind.isEmpty() || form.isEmpty())
        return;
    routines::DoForm(form, Value(text::trim(a[favor.fv_code])));
}

void FavouritesWindow::remove(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const QString q = QStringLiteral("Wenst u zeker item '") + text::trim(item->text(0))
        + QStringLiteral("' en onderliggende items te verwijderen");
    if (ui::showMessage(q, ui::MessageType::YesNo) != ui::AnswerYes)
        return;
    auto& a = session::app().data().select(favor);
    // Only this row is deleted here. The rows below it lose their parent, and load removes them as
    // orphans the next time. A row that is already gone does not keep the item from leaving the
    // tree.
    if (seekKey(a, item->data(0, keyRole).toString()))
        a.remove();
    // Deleting the item takes it out of the tree along with its child items, so neither it nor
    // they may be used after this.
    delete item;
}

void FavouritesWindow::renamed(QTreeWidgetItem* item)
{
    // Only an edit by the user goes on to the table; changes made while the code fills the tree
    // stop here.
    if (loading_ || !item)
        return;
    auto& a = session::app().data().select(favor);
    if (seekKey(a, item->data(0, keyRole).toString()))
        a.set(favor.fv_oms, item->text(0));
}

void FavouritesWindow::shortcut(const QString& caption)
{
    // The two arrays differ in length and so in type; as pointers they fit in one list. The length
    // is lost by that, and the next line gets it back by comparing the address.
    for (const auto* group : {static_cast<const Shortcut*>(firstGroup), static_cast<const Shortcut*>(secondGroup)}) {
        const size_t n = group == firstGroup ? std::size(firstGroup) : std::size(secondGroup);
        for (size_t i = 0; i < n; ++i) {
            const Shortcut& s = group[i];
            if (caption != QString::fromUtf8(s.caption))
                continue;
            // The same permission as the menu entry that opens the form; without it nothing opens.
            if (s.permission && !routines::perCurrentUser(QString::fromLatin1(s.permission), false))
                return;
            // There may be no host, and the form may not be known to it; the click then does
            // nothing.
            routines::FormHost* host = routines::formHost();
            if (host && host->exists(QString::fromLatin1(s.form)))
                routines::DoForm(QString::fromLatin1(s.form));
            return;
        }
    }
}

bool FavouritesWindow::eventFilter(QObject* watched, QEvent* e)
{
    // While a text is edited in place, its keys go to the editor, not to the tree.
    if (watched == tree_ && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
        remove(tree_->currentItem());
        return true;
    }
    if (watched == tree_->viewport()) {
        if (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove) {
            // The enter and move events both derive from QDropEvent, so one cast serves both.
            auto* d = static_cast<QDropEvent*>(e);
            // Foreign data is left to the tree's own handling.
            if (!objectOf(d->mimeData()))
                return false;
            QTreeWidgetItem* under = tree_->itemAt(d->position().toPoint());
            // Makes the node under the pointer current, which shows where the favourite would
            // land.
            if (under)
                tree_->setCurrentItem(under);
            // Accepted only over a node, as drop needs one for a parent. Returning true below
            // keeps the tree's own drag code from deciding otherwise.
            d->setAccepted(under != nullptr);
            if (under)
                d->acceptProposedAction();
            return true;
        }
        if (e->type() == QEvent::Drop) {
            auto* d = static_cast<QDropEvent*>(e);
            if (auto object = objectOf(d->mimeData())) {
                // The position may lie beside the nodes; drop gets null then and adds nothing.
                drop(tree_->itemAt(d->position().toPoint()), *object);
                d->acceptProposedAction();
                return true;
            }
        }
    }
    return FormWindow::eventFilter(watched, e);
}

// ---------------------------------------------------------------- the user's settings

UserSettingsForm::UserSettingsForm() : FormWindow(QStringLiteral("register"))
{
    setCaption(QStringLiteral("User Instellingen"));
    build(Column {
        Widget([this](QWidget* parent) {
            auto* w = new QWidget(parent);
            auto* v = new QVBoxLayout(w);
            v->setContentsMargins(0, 0, 0, 0);
            start_ = new QCheckBox(QStringLiteral("Favorieten Automatisch opstarten"), w);
            large_ = new QCheckBox(QStringLiteral("Grote Iconen gebruiken bij favorieten"), w);
            v->addWidget(start_);
            v->addWidget(large_);
            return w;
        }),
        Buttons {{QStringLiteral("&Bewaren"), [this] { store(); }}},
    });
}

bool UserSettingsForm::init()
{
    const QString user = session::app().user;
    // "OK" means on; any other value, or none, means off.
    start_->setChecked(routines::RegRead(QStringLiteral("STARTFAV"), user) == QLatin1String("OK"));
    large_->setChecked(routines::RegRead(QStringLiteral("FAVICO"), user) == QLatin1String("OK"));
    return true;
}

void UserSettingsForm::store()
{
    const QString user = session::app().user;
    // Off is stored as an empty text, which init reads back as unchecked.
    routines::RegSet(QStringLiteral("STARTFAV"), user, start_->isChecked() ? QStringLiteral("OK") : QString());
    // The favourites window reads this value when it opens, so one that is open already keeps its
    // icon size.
    routines::RegSet(QStringLiteral("FAVICO"), user, large_->isChecked() ? QStringLiteral("OK") : QString());
    requestClose();
}

} // namespace orv::shell::admin
