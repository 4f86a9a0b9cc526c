/*
 * Two ways of choosing from lists. In the first, buttons, double clicks and callers end in one
 * shared routine that carries item texts from one list widget to the other. In the second, grid
 * row r stands for rows_[r], and the check state in column 0 is the only record of what is ticked.
 * pick() hands the old selection in as parameter 0, init() turns it into ticks through tickedBy(),
 * and accept() builds the new text with selection(). The reading and the writing of that text must
 * therefore change together.
 */
#include "platform/ui/lists.h"

#include "platform/base/text.h"
#include "platform/data/area.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

namespace orv::ui {

using namespace layout;

// ---------------------------------------------------------------- MoveList

MoveList::MoveList(QWidget* parent) : QWidget(parent), source_(new QListWidget(this)), selected_(new QListWidget(this))
{
    source_->setObjectName(QStringLiteral("Lst_Source"));
    selected_->setObjectName(QStringLiteral("lst_Selected"));
    for (QListWidget* l : {source_, selected_}) {
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        l->setMinimumSize(180, 160);
    }
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(source_, 1);
    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    const std::pair<const char*, std::function<void()>> actions[] = {
        {">", [this] { moveRight(false); }},
        {">>", [this] { moveRight(true); }},
        {"<", [this] { moveLeft(false); }},
        {"<<", [this] { moveLeft(true); }},
    };
    for (const auto& [caption, run] : actions) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setFixedWidth(44);
        // Inside a dialog a push button is auto-default unless told otherwise, and Enter could
        // then press it.
        b->setAutoDefault(false);
        // The connection keeps its own copy of run, as the array is gone once the constructor
        // ends.
        QObject::connect(b, &QPushButton::clicked, b, run);
        middle->addWidget(b);
        buttons_.push_back(b);
    }
    middle->addStretch(1);
    l->addLayout(middle);
    l->addWidget(selected_, 1);
    // Moves whatever is marked, not the item the signal names; a plain click has already marked
    // just that one.
    QObject::connect(source_, &QListWidget::itemDoubleClicked, this, [this] { moveRight(false); });
    QObject::connect(selected_, &QListWidget::itemDoubleClicked, this, [this] { moveLeft(false); });
}

// Replaces both lists. The texts are not compared, so one given in both stands in both.
void MoveList::setItems(const QStringList& available, const QStringList& chosen)
{
    source_->clear();
    selected_->clear();
    source_->addItems(available);
    selected_->addItems(chosen);
}

namespace {
QStringList textsOf(const QListWidget* l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}
} // namespace

QStringList MoveList::available() const
{
    return textsOf(source_);
}

QStringList MoveList::chosen() const
{
    return textsOf(selected_);
}

// Finds a button by its exact caption, such as ">>"; nullptr when none has it.
QPushButton* MoveList::button(const QString& caption) const
{
    for (QPushButton* b : buttons_)
        if (b->text() == caption)
            return b;
    return nullptr;
}

// Items are appended at the end of the target as new items that carry only the text. With A and B
// marked in A, B, C: A goes at i = 0, B slides to 0 and goes too, then C is unmarked, i becomes 1
// and the loop ends.
void MoveList::move(QListWidget* from, QListWidget* to, bool all)
{
    from->setUpdatesEnabled(false);
    to->setUpdatesEnabled(false);
    // In list order; after a removal the next item takes the removed one's place.
    for (int i = 0; i < from->count();) {
        if (all || from->item(i)->isSelected()) {
            to->addItem(from->item(i)->text());
            // takeItem() hands the item over to the caller, so it must be deleted here.
            delete from->takeItem(i);
        } else {
            ++i;
        }
    }
    from->setUpdatesEnabled(true);
    to->setUpdatesEnabled(true);
}

void MoveList::moveRight(bool all)
{
    move(source_, selected_, all);
}

void MoveList::moveLeft(bool all)
{
    move(selected_, source_, all);
}

// ---------------------------------------------------------------- MultiSelect

MultiSelect::MultiSelect(std::vector<Row> rows, bool listMode, const QString& caption)
    : Dialog(QStringLiteral("kivmultiselect")), rows_(std::move(rows)), listMode_(listMode)
{
    setCaption(QStringLiteral("Selectie"));
    build(Column {
        Widget([this, caption](QWidget* p) {
            grid_ = new QTableWidget(static_cast<int>(rows_.size()), 2, p);
            grid_->setObjectName(QStringLiteral("brwSelect"));
            grid_->setHorizontalHeaderLabels({QString(), caption.isEmpty() ? QStringLiteral("Omschrijving") : caption});
            grid_->verticalHeader()->hide();
            grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
            grid_->setSelectionMode(QAbstractItemView::SingleSelection);
            grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
            grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
            grid_->horizontalHeader()->setStretchLastSection(true);
            for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
                auto* tick = new QTableWidgetItem;
                tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
                tick->setCheckState(Qt::Unchecked);
                grid_->setItem(r, 0, tick);
                auto* text = new QTableWidgetItem(rows_[static_cast<size_t>(r)].description);
                text->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                grid_->setItem(r, 1, text);
            }
            grid_->setMinimumSize(380, 300);
            // "+" and the space tick the current row before the grid searches its texts.
            grid_->installEventFilter(this);
            QObject::connect(grid_, &QTableWidget::cellDoubleClicked, grid_,
                             [this](int r, int) { setTicked(r, !ticked(r)); });
            // Column 0 is left out: its check box toggles itself on a click, and a second toggle
            // would undo that.
            QObject::connect(grid_, &QTableWidget::cellClicked, grid_, [this](int r, int c) {
                if (c == 1)
                    setTicked(r, !ticked(r));
            });
            return grid_;
        }),
        okCancel(true),
    });
}

// Moves the area's own position and leaves it at the end. Codes are kept as read and trimmed
// wherever they are used.
std::vector<MultiSelect::Row> MultiSelect::rowsOf(data::Area& area, int descriptionField, int codeField)
{
    std::vector<Row> rows;
    for (area.goTop(); !area.eof(); area.skip())
        rows.push_back({text::trimRight(area.value(descriptionField).text()), area.value(codeField).text()});
    return rows;
}

std::vector<bool> MultiSelect::tickedBy(const std::vector<Row>& rows, const QString& selection, bool listMode)
{
    std::vector<bool> out(rows.size(), false);
    if (listMode) {
        // Each code stands between quotes: a code is ticked when it stands there whole.
        for (size_t i = 0; i < rows.size(); ++i) {
            const QString code = rows[i].code.trimmed();
            // The quotes keep a short code from matching inside a longer one: 'A' is not found in
            // 'A1','B'.
            out[i] = !code.isEmpty() && selection.contains(QLatin1Char('\'') + code + QLatin1Char('\''));
        }
        return out;
    }
    // The codes stand one after another: read the text as a sequence of whole codes. `from[i]` is the row
    // whose code ends at position i on the way from the start (-1: no way reaches i).
    const auto n = static_cast<int>(selection.size());
    // -2 marks a position no run of codes has reached yet; -1 stands only at 0, the start, which
    // has no row behind it.
    std::vector<int> from(static_cast<size_t>(n) + 1, -2);
    from[0] = -1;
    int furthest = 0;
    for (int pos = 0; pos < n; ++pos) {
        if (from[static_cast<size_t>(pos)] == -2)
            continue;
        for (size_t r = 0; r < rows.size(); ++r) {
            const QString code = rows[r].code.trimmed();
            const auto end = pos + static_cast<int>(code.size());
            // The length test must precede the read of from[end], which could lie past the array.
            // The first row to reach a position keeps it, so of two rows with the same code only
            // the first is ticked.
            if (code.isEmpty() || end > n || from[static_cast<size_t>(end)] != -2
                || QStringView(selection).mid(pos, code.size()) != code)
                continue;
            from[static_cast<size_t>(end)] = static_cast<int>(r);
            furthest = std::max(furthest, end);
        }
    }
    // The codes on the way to the end of the text (or as far as whole codes reach).
    for (int pos = furthest; pos > 0;) {
        const int r = from[static_cast<size_t>(pos)];
        out[static_cast<size_t>(r)] = true;
        pos -= static_cast<int>(rows[static_cast<size_t>(r)].code.trimmed().size());
    }
    return out;
}

bool MultiSelect::init()
{
    const auto on = tickedBy(rows_, parameter(0).text(), listMode_);
    for (size_t i = 0; i < on.size(); ++i)
        setTicked(static_cast<int>(i), on[i]);
    // An empty grid has no current row, which handleKey() checks for.
    if (grid_->rowCount() > 0)
        grid_->setCurrentCell(0, 1);
    grid_->setFocus(Qt::OtherFocusReason);
    return true;
}

// A row outside the grid has no item and counts as unticked.
bool MultiSelect::ticked(int row) const
{
    const QTableWidgetItem* i = grid_->item(row, 0);
    return i && i->checkState() == Qt::Checked;
}

void MultiSelect::setTicked(int row, bool on)
{
    if (QTableWidgetItem* i = grid_->item(row, 0))
        i->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Codes come in row order, not in the order of ticking. Rows A and B give 'A','B' in list mode and
// AB in table mode; no ticks give an empty text.
QString MultiSelect::selection() const
{
    QStringList codes;
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r)
        if (ticked(r)) {
            const QString code = rows_[static_cast<size_t>(r)].code.trimmed();
            codes << (listMode_ ? QLatin1Char('\'') + code + QLatin1Char('\'') : code);
        }
    return codes.join(listMode_ ? QStringLiteral(",") : QString());
}

// Returns true for a key used up here; the others go on to Dialog.
bool MultiSelect::handleKey(int key, Qt::KeyboardModifiers mods)
{
    if ((key == Qt::Key_Plus || key == Qt::Key_Space) && grid_->currentRow() >= 0) {
        setTicked(grid_->currentRow(), !ticked(grid_->currentRow()));
        return true;
    }
    return Dialog::handleKey(key, mods);
}

void MultiSelect::accept()
{
    result = Value(selection());
    requestClose();
}

void MultiSelect::cancel()
{
    // A Value without text lets pick() tell Cancel from an OK with nothing ticked.
    result = Value();
    requestClose();
}

std::optional<QString> MultiSelect::pick(std::vector<Row> rows, bool listMode, const QString& selection,
                                         const QString& caption)
{
    auto* d = new MultiSelect(std::move(rows), listMode, caption);
    d->parameters = {Value(selection)};
    // Only a dialog that did not start is deleted here; after exec() the pointer is not used
    // again.
    if (!d->start()) {
        delete d;
        return std::nullopt;
    }
    const Value r = d->exec();
    if (r.type() != ValueType::Text)
        return std::nullopt;
    return r.text();
}

} // namespace orv::ui
