#include "shell/admin/translation.h"

#include "platform/base/text.h"
#include "platform/data/session.h"
#include "platform/ui/messages.h"
#include "routines/text.h"
#include "routines/translation.h"
#include "schema/translation.h"
#include "session/app.h"
#include "shell/admin/rights.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <set>

namespace orv::shell::admin {

using namespace ui::layout;

namespace {

constexpr int keyWidth = 200;

QString normalKey(const QString& key)
{
    return text::upper(text::trim(key)).left(keyWidth);
}

// The editor on a key; true when it opened.
bool openEditor(const QString& key)
{
    ui::FormRegistry::instance().openModal(QStringLiteral("vertaal"), {Value(key)});
    return true;
}

QString inLanguage(const QString& language, const QString& key)
{
    return routines::KiesTaal(language, key).leftJustified(keyWidth, QLatin1Char(' '), true);
}

} // namespace

// ---------------------------------------------------------------- the editor

TranslationEditor::TranslationEditor() : Dialog(QStringLiteral("vertaal"))
{
    setCaption(QStringLiteral("Vertaling"));
    build(Column {
        Widget([this](QWidget* parent) {
            grid_ = new QTableWidget(0, 2, parent);
            grid_->setObjectName(QStringLiteral("grdVertaal"));
            grid_->setHorizontalHeaderLabels({QStringLiteral("Taal"), QStringLiteral("Vertaling")});
            grid_->horizontalHeader()->setStretchLastSection(true);
            grid_->verticalHeader()->hide();
            grid_->setColumnWidth(0, 50);
            grid_->setMinimumSize(560, 170);
            grid_->setSelectionMode(QAbstractItemView::SingleSelection);
            return grid_;
        }),
        Buttons {{QStringLiteral("Ok"), [this] { accept(); }}, {QStringLiteral("Paste"), [this] { paste(); }}},
    });
    // A right click on the editor does nothing.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

bool TranslationEditor::init()
{
    if (!mayOpen(name()))
        return false;
    key_ = normalKey(parameter(0).text());
    const QString fallback = parameter(1).text();
    setCaption(QStringLiteral("Vertaling (%1)").arg(key_));
    for (const QString& language : routines::translationModes().languages) {
        const QString found = routines::KiesTaal(language, key_, true);
        Row r {language, routines::IsVertaald(found) ? found : fallback, {}};
        r.initial = r.text;
        rows_.push_back(r);
    }
    grid_->setRowCount(static_cast<int>(rows_.size()));
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
        // The language letter is read only, and Tab passes it by from one text to the next.
        auto* language = new QTableWidgetItem(rows_[static_cast<size_t>(i)].language);
        language->setFlags(Qt::NoItemFlags);
        language->setTextAlignment(Qt::AlignCenter);
        grid_->setItem(i, 0, language);
        grid_->setItem(i, 1, new QTableWidgetItem(rows_[static_cast<size_t>(i)].text));
    }
    if (!rows_.empty()) {
        grid_->setCurrentCell(0, 1);
        grid_->setFocus();
    }
    return true;
}

bool TranslationEditor::handleKey(int key, Qt::KeyboardModifiers mods)
{
    if (mods == Qt::NoModifier && (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        accept();
        return true;
    }
    return Dialog::handleKey(key, mods);
}

void TranslationEditor::readGrid()
{
    for (int i = 0; i < grid_->rowCount() && i < static_cast<int>(rows_.size()); ++i)
        if (QTableWidgetItem* item = grid_->item(i, 1))
            rows_[static_cast<size_t>(i)].text = item->text().left(keyWidth);
}

void TranslationEditor::setText(const QString& language, const QString& text)
{
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i)
        if (rows_[static_cast<size_t>(i)].language == language) {
            grid_->setCurrentCell(i, 1);
            grid_->item(i, 1)->setText(text);
        }
}

void TranslationEditor::paste()
{
    const int row = grid_->currentRow();
    if (row < 0)
        return;
    grid_->item(row, 1)->setText(QApplication::clipboard()->text());
}

void TranslationEditor::accept()
{
    if (QWidget* editor = grid_->focusWidget(); editor && editor != grid_)
        grid_->setFocus(); // closes an open cell editor, which commits its text
    readGrid();
    session::App& app = session::app();
    const schema::TranslationTable& target
        = app.translateDatabase ? static_cast<const schema::TranslationTable&>(schema::vertaal) : schema::vertaalu;
    bool wrote = false;
    if (app.hasDatabase()) {
        data::DataSession s(app.databasePtr());
        auto& a = s.select(target);
        a.setOrder(target.code);
        for (const Row& r : rows_) {
            if (r.text == r.initial)
                continue;
            if (a.seek(r.language + key_.leftJustified(keyWidth), true)) {
                a.set(target.vt_oms, r.text);
            } else {
                data::Record rec(target);
                rec.set(target.vt_taal, r.language);
                rec.set(target.vt_code, key_);
                rec.set(target.vt_oms, r.text);
                a.appendRecord(rec);
            }
            wrote = true;
        }
    }
    if (wrote)
        routines::refreshTranslations();
    requestClose();
}

// ---------------------------------------------------------------- the browser

TranslationBrowser::TranslationBrowser() : FormWindow(QStringLiteral("vertaaldb"))
{
    setCaption(QStringLiteral("Vertaalings Database"));
    const auto tree = [](QWidget* parent, const QStringList& headers, const char* name) {
        auto* t = new QTreeWidget(parent);
        t->setObjectName(QString::fromLatin1(name));
        t->setRootIsDecorated(false);
        t->setHeaderLabels(headers);
        t->setUniformRowHeights(true);
        t->setMinimumSize(720, 340);
        return t;
    };
    build(Pages {
        Page {QStringLiteral("Vertalingen"),
              Column {
                  Widget([this, tree](QWidget* parent) {
                      keys_ = tree(parent, {QStringLiteral("Sleutel"), QStringLiteral("Vertaling")}, "lstKeys");
                      keys_->setColumnWidth(0, 250);
                      QObject::connect(keys_, &QTreeWidget::itemDoubleClicked, this,
                                       [this](QTreeWidgetItem* item) { editKey(keys_->indexOfTopLevelItem(item)); });
                      return keys_;
                  }),
                  Widget([this](QWidget* parent) {
                      auto* w = new QWidget(parent);
                      auto* l = new QHBoxLayout(w);
                      l->setContentsMargins(0, 0, 0, 0);
                      filterLabel_ = new QLabel(QStringLiteral("Filter : No"), w);
                      filterLabel_->setObjectName(QStringLiteral("lblFilter"));
                      auto* b = new QPushButton(QStringLiteral("Filter"), w);
                      QObject::connect(b, &QPushButton::clicked, w, [this] { askFilter(); });
                      l->addWidget(filterLabel_, 1);
                      l->addWidget(b);
                      return w;
                  }),
              }},
        Page {QStringLiteral("Meest recente vertalingen"),
              Column {
                  Widget([this, tree](QWidget* parent) {
                      recent_ = tree(parent, {QStringLiteral("Sleutel"), QStringLiteral("Tekst")}, "lstRecent");
                      recent_->setColumnWidth(0, 250);
                      QObject::connect(recent_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
                          chooseRecent(item ? recent_->indexOfTopLevelItem(item) : -1);
                      });
                      QObject::connect(recent_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
                          editRecent(recent_->indexOfTopLevelItem(item));
                      });
                      return recent_;
                  }),
                  Widget([this](QWidget* parent) {
                      recentText_ = new QLabel(parent);
                      recentText_->setObjectName(QStringLiteral("lblRecent"));
                      recentText_->setWordWrap(true);
                      return recentText_;
                  }),
              }},
        Page {QStringLiteral("Items"), Widget([this, tree](QWidget* parent) {
                  auto* w = new QWidget(parent);
                  auto* g = new QGridLayout(w);
                  g->setContentsMargins(0, 0, 0, 0);
                  // The items on the left; on the right the language chosen and the chosen item's keys.
                  items_ = new QListWidget(w);
                  items_->setObjectName(QStringLiteral("lstItems"));
                  items_->setMinimumWidth(200);
                  language_ = new QComboBox(w);
                  language_->setObjectName(QStringLiteral("cboTaal"));
                  language_->setMinimumWidth(80);
                  auto* languageRow = new QHBoxLayout;
                  auto* languageLabel = new QLabel(QStringLiteral("Taal"), w);
                  languageLabel->setBuddy(language_);
                  languageRow->addWidget(languageLabel);
                  languageRow->addWidget(language_);
                  languageRow->addStretch(1);
                  itemKeys_ = tree(w, {QStringLiteral("Vertaalcode"), QStringLiteral("Vertaling")}, "lstItemKeys");
                  itemKeys_->setMinimumSize(500, 300);
                  itemKeys_->setColumnWidth(0, 220);
                  g->addWidget(new QLabel(QStringLiteral("Item"), w), 0, 0);
                  g->addLayout(languageRow, 0, 1);
                  g->addWidget(items_, 1, 0, 2, 1);
                  g->addWidget(new QLabel(QStringLiteral("Vertaalcode"), w), 1, 1);
                  g->addWidget(itemKeys_, 2, 1);
                  QObject::connect(items_, &QListWidget::currentRowChanged, this, [this](int row) { chooseItem(row); });
                  QObject::connect(language_, &QComboBox::currentIndexChanged, this, [this] { fillItemKeys(); });
                  QObject::connect(itemKeys_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
                      editItemKey(itemKeys_->indexOfTopLevelItem(item));
                  });
                  return w;
              })},
    });
    if (auto* tabs = findChild<QTabWidget*>(QStringLiteral("pages")))
        QObject::connect(tabs, &QTabWidget::currentChanged, this, [this](int page) {
            if (page == 2)
                showItems();
        });
}

QString TranslationBrowser::language() const
{
    return session::app().language;
}

bool TranslationBrowser::init()
{
    if (!mayOpen(name()))
        return false;
    session::App& app = session::app();
    if (!app.hasDatabase())
        return false;
    for (const QString& l : routines::translationModes().languages)
        language_->addItem(l);
    language_->setCurrentText(language());

    std::set<QString> keys;
    {
        data::DataSession s(app.databasePtr());
        // The 50 rows added last to the standard table, newest first.
        auto& v = s.select(schema::vertaal);
        v.setOrder(-1);
        v.goBottom();
        for (int i = 0; i < 50 && !v.bof() && !v.eof(); ++i, v.skip(-1))
            recentRows_.emplace_back(text::trimRight(v[schema::vertaal.vt_code]),
                                     text::trimRight(v[schema::vertaal.vt_oms]));
        for (const schema::TranslationTable* t : {static_cast<const schema::TranslationTable*>(&schema::vertaal),
                                                  static_cast<const schema::TranslationTable*>(&schema::vertaalu)}) {
            auto& a = s.select(*t);
            for (a.goTop(); !a.eof(); a.skip())
                keys.insert(text::trimRight(a[t->vt_code]));
        }
    }
    for (const auto& [key, stored] : recentRows_) {
        auto* item = new QTreeWidgetItem(recent_, {key, stored});
        (void)item;
    }
    for (const QString& k : keys)
        if (!k.isEmpty())
            all_.push_back({k, inLanguage(language(), k)});
    applyFilter({});
    return true;
}

void TranslationBrowser::fillKeys()
{
    keys_->clear();
    QList<QTreeWidgetItem*> items;
    for (size_t i : shown_)
        items << new QTreeWidgetItem({all_[i].key, text::trimRight(all_[i].text)});
    keys_->addTopLevelItems(items);
}

void TranslationBrowser::applyFilter(const QString& filter)
{
    filter_ = text::lower(text::trim(filter));
    shown_.clear();
    const QString pattern = QLatin1Char('*') + filter_ + QLatin1Char('*');
    for (size_t i = 0; i < all_.size(); ++i)
        if (filter_.isEmpty() || routines::LK(pattern, text::lower(all_[i].key))
            || routines::LK(pattern, text::lower(text::trimRight(all_[i].text))))
            shown_.push_back(i);
    filterLabel_->setText(filter_.isEmpty() ? QStringLiteral("Filter : No") : QStringLiteral("Filter : ") + filter_);
    fillKeys();
}

void TranslationBrowser::askFilter()
{
    applyFilter(ui::inputBox(QStringLiteral("Filter"), QStringLiteral("Filter"), filter_));
}

void TranslationBrowser::editKey(int row)
{
    if (row < 0 || row >= static_cast<int>(shown_.size()))
        return;
    Key& k = all_[shown_[static_cast<size_t>(row)]];
    openEditor(k.key);
    k.text = inLanguage(language(), k.key);
    if (QTreeWidgetItem* item = keys_->topLevelItem(row))
        item->setText(1, text::trimRight(k.text));
}

void TranslationBrowser::chooseRecent(int row)
{
    if (row < 0 || row >= static_cast<int>(recentRows_.size())) {
        recentText_->clear();
        return;
    }
    recentText_->setText(text::trimRight(routines::KiesTaal(language(), recentRows_[static_cast<size_t>(row)].first)));
}

void TranslationBrowser::editRecent(int row)
{
    if (row < 0 || row >= static_cast<int>(recentRows_.size()))
        return;
    openEditor(recentRows_[static_cast<size_t>(row)].first);
    chooseRecent(row);
}

void TranslationBrowser::showItems()
{
    if (itemsBuilt_)
        return;
    itemsBuilt_ = true;
    ui::notice(QStringLiteral("Selecting items, please wait ..."));
    for (const Key& k : all_) {
        const qsizetype dot = k.key.indexOf(QLatin1Char('.'));
        if (dot < 0)
            continue;
        const QString item = text::lower(k.key.left(dot)).left(40);
        byItem_[item].emplace_back(text::lower(k.key.mid(dot + 1)).left(keyWidth), k.key);
    }
    for (const auto& entry : byItem_)
        items_->addItem(entry.first);
    ui::clearNotice();
}

void TranslationBrowser::chooseItem(int /*row*/)
{
    fillItemKeys();
}

void TranslationBrowser::fillItemKeys()
{
    itemKeys_->clear();
    QListWidgetItem* chosen = items_->currentItem();
    if (!chosen)
        return;
    auto it = byItem_.find(chosen->text());
    if (it == byItem_.end())
        return;
    const QString l = language_->currentText();
    for (const auto& [code, key] : it->second) {
        auto* item = new QTreeWidgetItem(itemKeys_, {code, text::trimRight(routines::KiesTaal(l, key))});
        item->setData(0, Qt::UserRole, key);
    }
}

void TranslationBrowser::editItemKey(int row)
{
    if (QTreeWidgetItem* item = itemKeys_->topLevelItem(row))
        openEditor(item->data(0, Qt::UserRole).toString());
}

} // namespace orv::shell::admin
