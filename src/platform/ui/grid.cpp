#include "platform/ui/grid.h"

#include "platform/base/error.h"
#include "platform/ui/captions.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "platform/ui/theme.h"

#include <QApplication>
#include <QColor>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QTableView>
#include <algorithm>
#include <cmath>
#include <vector>

namespace orv::ui {

namespace {
constexpr int kPositionRange = 1000;
} // namespace

// The table view inside the grid: hands its keys and row changes to the grid.
class GridView : public QTableView {
public:
    explicit GridView(Grid& grid) : QTableView(&grid), grid_(&grid)
    {
        // Rows that come or go move only the rows below them: the table view would lay out and paint its
        // whole viewport again at each change of the row count.
        QObject::disconnect(verticalHeader(), &QHeaderView::sectionCountChanged, this, nullptr);
        QObject::connect(verticalHeader(), &QHeaderView::sectionCountChanged, this, [this] { rowCountMoved(); });
        // The lines between the cells are filled in by the grid itself (see paintEvent); a view given another
        // style of line draws them as the table view does.
        setGridStyle(Qt::NoPen);
    }
    using QTableView::updateGeometries;

    void setModel(QAbstractItemModel* model) override
    {
        QTableView::setModel(model);
        if (!model)
            return;
        // The header does not show the selection: it need not paint itself again when the row changes.
        QObject::disconnect(selectionModel(), &QItemSelectionModel::selectionChanged, horizontalHeader(), nullptr);
        // Nor the cells (a grid's columns are sized by characters or stretched, never to their contents): a
        // changed cell would make it measure every caption again at the next change of the row count. It
        // follows its captions and its columns' widths as before.
        QObject::disconnect(model, &QAbstractItemModel::dataChanged, horizontalHeader(), nullptr);
        // The first row whose place changes, noted before the header counts the rows again.
        auto from = [this](const QModelIndex& parent, int first, int) {
            if (parent.isValid())
                return;
            if (movedFrom_ < 0) {
                rowsBefore_ = this->model()->rowCount();
                offsetShown_ = verticalHeader()->offset();
            }
            movedFrom_ = movedFrom_ < 0 ? first : std::min(movedFrom_, first);
        };
        QObject::connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, from);
        QObject::connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, from);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        bool done = false;
        try {
            done = grid_->handleKey(e);
        } catch (const Error& err) {
            showMessage(err.message(), MessageType::Warning);
            done = true;
        }
        if (done) {
            e->accept();
            return;
        }
        QTableView::keyPressEvent(e);
    }
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        QTableView::currentChanged(current, previous);
        if (!grid_->adjusting_)
            grid_->rowColChanged(previous.row());
    }
    void scrollContentsBy(int dx, int dy) override
    {
        QTableView::scrollContentsBy(dx, dy);
        offsetShown_ = verticalHeader()->offset();
    }
    void paintEvent(QPaintEvent* e) override
    {
        QTableView::paintEvent(e);
        if (showGrid() && gridStyle() == Qt::NoPen)
            paintLines(e->region());
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QTableView::resizeEvent(e);
        // A taller view may show more rows than were read.
        grid_->ensureRows();
        grid_->updatePosition();
    }

private:
    // The solid lines under and beside the cells, where the table view would draw them: in each part of the
    // region painted, a line under each row and one beside each column it touches, up to the last row and
    // column. Filled as one-pixel rectangles, which costs a fraction of stroking them with a pen.
    void paintLines(const QRegion& region)
    {
        QHeaderView* across = horizontalHeader();
        QHeaderView* down = verticalHeader();
        if (across->count() == 0 || down->count() == 0 || !itemDelegate())
            return;
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        const QColor colour
            = QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
        const bool rightToLeft = isRightToLeft();
        const int lastX = across->length() - across->offset() - (rightToLeft ? 0 : 1);
        const int lastY = down->length() - down->offset() - 1;
        QPainter painter(viewport());
        for (QRect dirty : region) {
            dirty.setBottom(std::min(dirty.bottom(), lastY));
            if (rightToLeft)
                dirty.setLeft(std::max(dirty.left(), viewport()->width() - lastX));
            else
                dirty.setRight(std::min(dirty.right(), lastX));
            if (!dirty.isValid())
                continue;
            int left = across->visualIndexAt(dirty.left());
            int right = across->visualIndexAt(dirty.right());
            if (rightToLeft)
                std::swap(left, right);
            if (left == -1)
                left = 0;
            if (right == -1)
                right = across->count() - 1;
            int bottom = down->visualIndexAt(dirty.bottom());
            if (bottom == -1)
                bottom = down->count() - 1;
            const int top = down->visualIndexAt(dirty.top());
            if (top == -1 || top > bottom)
                continue;
            for (int at = top; at <= bottom; ++at) {
                const int row = down->logicalIndex(at);
                if (!down->isSectionHidden(row))
                    painter.fillRect(
                        QRect(dirty.left(), rowViewportPosition(row) + rowHeight(row) - 1, dirty.width(), 1), colour);
            }
            for (int at = left; at <= right; ++at) {
                const int column = across->logicalIndex(at);
                if (across->isSectionHidden(column))
                    continue;
                const int x = columnViewportPosition(column) + (rightToLeft ? 0 : columnWidth(column) - 1);
                painter.fillRect(QRect(x, dirty.top(), 1, dirty.height()), colour);
            }
        }
    }

    // The rows' count changed: the scroll range follows at once and the rows from the first that moved to
    // the last row there is or was are painted again; a change of count not made by rows coming or going (a
    // new model, a reset) paints all of it. The rows have one height.
    void rowCountMoved()
    {
        const int from = movedFrom_;
        movedFrom_ = -1;
        updateGeometries();
        if (from < 0 || from < rowAt(0)) {
            viewport()->update();
            return;
        }
        // The last row stands at the foot of the viewport: a count of rows that moves it moves the rows
        // shown, which are shifted where they now stand.
        const int offset = verticalHeader()->offset();
        if (offset != offsetShown_)
            viewport()->scroll(0, offsetShown_ - offset);
        const int height = verticalHeader()->defaultSectionSize();
        const int top = std::max(0, from * height - offset);
        const int bottom = std::min(viewport()->height(), std::max(model()->rowCount(), rowsBefore_) * height - offset);
        if (top < bottom)
            viewport()->update(QRect(0, top, viewport()->width(), bottom - top));
    }

    Grid* grid_;
    int movedFrom_ = -1;
    int rowsBefore_ = 0;
    int offsetShown_ = 0; // the rows' offset the viewport shows while rows come or go
};

namespace {

// A cell draws its text from a layout it keeps: a grid paints its rows again at every change of a line, and
// shaping the same texts anew each time is most of what painting a row costs. Its background is the style's
// fill of an item, without the rest of an item's drawing, which a cell of plain text does not need. Cells with
// a tick, a picture or more than one line are drawn as the item view draws them.
class CellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        constexpr auto other = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration
            | QStyleOptionViewItem::WrapText;
        if ((opt.features & other) || (opt.state & QStyle::State_Editing) || opt.text.contains(QChar::LineFeed)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        // The focused cell has the style's focus frame too, which only the whole item's drawing draws.
        const auto background = [&] {
            if (opt.state & QStyle::State_HasFocus)
                style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
            else
                style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
        };
        if (opt.text.isEmpty()) {
            background();
            return;
        }
        // The text's place, as the style gives it, less the margin the style keeps on either side. Where the
        // selection covers the whole cell that place is the cell's, whatever the text: it is asked of the
        // cell without its text, which the style would otherwise lay out only to measure it.
        const QString text = opt.text;
        if (opt.showDecorationSelected)
            opt.text.clear();
        QRect area = opt.showDecorationSelected ? placeOfText(opt, style)
                                                : style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        area.adjust(margin, 0, -margin, 0);
        opt.text.clear();
        background();

        QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
            group = QPalette::Inactive;
        // A text that needs no shaping is laid out and drawn without it.
        const QFont font = theme::needsShaping(text) ? opt.font : theme::plainFont(opt.font);
        const QStaticText& laid = layoutOf(text, font, opt.textElideMode, area.width());
        const QRect at = QStyle::alignedRect(opt.direction, opt.displayAlignment, laid.size().toSize(), area);
        painter->save();
        painter->setClipRect(opt.rect, Qt::IntersectClip);
        painter->setFont(font);
        painter->setPen(
            opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawStaticText(at.topLeft(), laid);
        painter->restore();
    }

private:
    // The place of a cell's text when it does not depend on the text: the style's, kept as the distances from
    // the cell's sides for cells of that size, state and font, which a grid has a few of.
    struct Place {
        QSize size;
        QStyle::State state;
        QStyleOptionViewItem::ViewItemFeatures features;
        Qt::Alignment alignment;
        QStyleOptionViewItem::Position decoration;
        QSize decorationSize;
        Qt::LayoutDirection direction;
        QFont font;
        const QStyle* style;
        QMargins margins;
        [[nodiscard]] bool fits(const QStyleOptionViewItem& o, const QStyle* s) const
        {
            return size == o.rect.size() && state == o.state && features == o.features
                && alignment == o.displayAlignment && decoration == o.decorationPosition
                && decorationSize == o.decorationSize && direction == o.direction && style == s && font == o.font;
        }
    };
    QRect placeOfText(const QStyleOptionViewItem& opt, const QStyle* style) const
    {
        for (const Place& p : places_)
            if (p.fits(opt, style))
                return opt.rect.marginsRemoved(p.margins);
        const QRect r = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
        if (places_.size() >= 64)
            places_.clear();
        places_.push_back(Place {opt.rect.size(), opt.state, opt.features, opt.displayAlignment, opt.decorationPosition,
                                 opt.decorationSize, opt.direction, opt.font, style,
                                 QMargins(r.left() - opt.rect.left(), r.top() - opt.rect.top(),
                                          opt.rect.right() - r.right(), opt.rect.bottom() - r.bottom())});
        return r;
    }
    mutable std::vector<Place> places_;

    // The texts laid out for one font, width and manner of cutting off: a grid has a few, one or two per column,
    // so that a text is looked up without hashing its font.
    struct Laid {
        QFont font;
        int width;
        int elide;
        QHash<QString, QStaticText> texts;
    };

    // The text laid out in `font`, cut off with an ellipsis when it is wider than the cell.
    const QStaticText& layoutOf(const QString& text, const QFont& font, Qt::TextElideMode mode, int width) const
    {
        const int elide = static_cast<int>(mode);
        auto group = std::find_if(laid_.begin(), laid_.end(), [&](const Laid& l) {
            return l.width == width && l.elide == elide && l.font == font;
        });
        if (group != laid_.end())
            if (auto it = group->texts.constFind(text); it != group->texts.constEnd())
                return *it;
        // A grid resized lays its texts out for widths it will not have again: all are forgotten now and then.
        if (++count_ > 4000 || (group == laid_.end() && laid_.size() >= 64)) {
            laid_.clear();
            count_ = 1;
            group = laid_.end();
        }
        if (group == laid_.end()) {
            laid_.push_back(Laid {font, width, elide, {}});
            group = std::prev(laid_.end());
        }
        // Laid out once: a text that fits its cell, as most do, is not measured again to be cut off.
        const auto laid = [&font](const QString& shown) {
            QStaticText s(shown);
            s.setTextFormat(Qt::PlainText);
            s.setTextWidth(-1);
            s.prepare(QTransform(), font);
            return s;
        };
        QStaticText s = laid(text);
        if (mode != Qt::ElideNone && s.size().width() > width)
            s = laid(QFontMetrics(font).elidedText(text, mode, width));
        return *group->texts.insert(text, s);
    }

    mutable std::vector<Laid> laid_;
    mutable int count_ = 0; // texts laid out since the last were forgotten
};

} // namespace

Grid::Grid(QWidget* parent) : QWidget(parent), view_(new GridView(*this)), position_(new QScrollBar(Qt::Vertical, this))
{
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(view_, 1);
    lay->addWidget(position_);
    position_->setRange(0, kPositionRange);
    position_->setPageStep(kPositionRange / 20);
    position_->setFocusPolicy(Qt::NoFocus);
    position_->hide();
    setFocusProxy(view_);

    view_->setItemDelegate(new CellDelegate(view_));
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setAlternatingRowColors(false);
    view_->setWordWrap(false);
    view_->setTabKeyNavigation(false);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->horizontalHeader()->setHighlightSections(false);
    view_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    view_->horizontalHeader()->setStretchLastSection(false);
    setRowHeight(0);

    QObject::connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (adjusting_)
            return;
        ensureRows();
        updatePosition();
    });
    QObject::connect(position_, &QScrollBar::actionTriggered, this, [this](int action) { positionAction(action); });
    QObject::connect(position_, &QScrollBar::sliderReleased, this,
                     [this] { jump(static_cast<double>(position_->value()) / kPositionRange); });
    QHeaderView* header = view_->horizontalHeader();
    header->viewport()->installEventFilter(this);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(header, &QHeaderView::sectionClicked, this, [this](int column) { sortBy(column, false); });
    QObject::connect(header, &QHeaderView::customContextMenuRequested, this, [this, header](const QPoint& at) {
        const int column = header->logicalIndexAt(at);
        if (column >= 0)
            sortBy(column, true);
    });
    QObject::connect(header, &QHeaderView::sectionDoubleClicked, this, [this](int column) { searchColumn(column); });
    QObject::connect(view_, &QTableView::clicked, this, [this](const QModelIndex& at) {
        if (selectField_ < 0 || !at.isValid())
            return;
        QHeaderView* h = view_->horizontalHeader();
        const int shown = h->visualIndex(at.column()) - h->visualIndexAt(0) + 1;
        if (selectFieldColumn == 0 || shown == selectFieldColumn)
            toggleSelected();
    });
    QObject::connect(view_, &QTableView::doubleClicked, this, [this] {
        if (onDoubleClick)
            onDoubleClick();
    });
}

Grid::~Grid()
{
    try {
        storeLayout();
    } catch (...) { // a column layout that cannot be stored (the dossier closed meanwhile) is simply not kept
    }
    // The view goes before its model.
    view_->setModel(nullptr);
}

QString Grid::headerKey(int column) const
{
    return column >= 0 && column < static_cast<int>(headerKeys_.size()) ? headerKeys_[static_cast<size_t>(column)]
                                                                        : QString();
}

void Grid::editHeader(int column)
{
    const CaptionServices& s = captionServices();
    const QString key = headerKey(column);
    if (key.isEmpty() || !model_ || !s.mode || !s.mode() || !s.edit || !s.lookup)
        return;
    const QString before = model_->column(column).caption;
    QPointer<Grid> alive(this);
    s.edit(key, before);
    if (!alive || !model_)
        return;
    // A header takes any text the key now has.
    if (const QString t = s.lookup(key, before); !t.isEmpty())
        model_->setCaption(column, t);
}

bool Grid::eventFilter(QObject* watched, QEvent* e)
{
    QHeaderView* header = view_->horizontalHeader();
    if (watched == header->viewport() && e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::MiddleButton) {
            if (const int column = header->logicalIndexAt(m->position().toPoint()); column >= 0)
                editHeader(column);
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

int Grid::displayPosition(int column) const
{
    if (!model_ || column < 0 || column >= model_->columnCount())
        return 0;
    return view_->horizontalHeader()->visualIndex(column) + 1;
}

int Grid::columnAt(int position) const
{
    if (!model_ || position < 1 || position > model_->columnCount())
        return -1;
    return view_->horizontalHeader()->logicalIndex(position - 1);
}

QString Grid::ownPath() const
{
    if (!layoutPath.isEmpty())
        return layoutPath.toUpper();
    // The names of the containers between the form and the grid (pages and their frame), outermost first.
    QStringList names {objectName()};
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* form = dynamic_cast<FormWindow*>(w)) {
            names.prepend(form->name());
            return names.join(QLatin1Char('.')).toUpper();
        }
        const QString n = w->objectName();
        if (!n.isEmpty() && !n.startsWith(QLatin1String("qt_")))
            names.prepend(n);
    }
    return names.join(QLatin1Char('.')).toUpper();
}

QString Grid::columnPath(int column) const
{
    const QString grid = path_.isEmpty() ? ownPath() : path_;
    return grid + QStringLiteral(".COLUMNS(%1)").arg(column + 1);
}

void Grid::restoreLayout()
{
    const WindowSizes& store = windowSizes();
    layoutRead_ = true;
    if (!store.read)
        return;
    QHeaderView* header = view_->horizontalHeader();
    std::vector<std::pair<int, int>> places; // display position, column
    for (int i = 0; i < model_->columnCount(); ++i) {
        try {
            const QString path = columnPath(i);
            if (const int order = store.read(path, QStringLiteral("ColumnOrder")); order > 0)
                places.emplace_back(order, i);
            // A missing value reads as -1 and changes nothing; a stored 0 is applied.
            if (const int width = store.read(path, QStringLiteral("Width")); width >= 0)
                view_->setColumnWidth(i, width);
        } catch (const Error&) {
            return; // no table to read: the design stands
        }
    }
    // Placed from the leftmost wanted position on, so that a placed column is not moved again.
    std::sort(places.begin(), places.end());
    for (const auto& [order, column] : places)
        header->moveSection(header->visualIndex(column), std::min(order, model_->columnCount()) - 1);
}

void Grid::storeLayout()
{
    const WindowSizes& store = windowSizes();
    if (!saveLayout || !layoutRead_ || !model_ || !store.write)
        return;
    layoutRead_ = false; // once
    try {
        for (int i = 0; i < model_->columnCount(); ++i) {
            store.write(columnPath(i), QStringLiteral("ColumnOrder"), displayPosition(i));
            store.write(columnPath(i), QStringLiteral("Width"), view_->columnWidth(i));
        }
    } catch (const Error&) {
        // The layout is a preference: a dossier that cannot take it keeps the previous one.
    }
}

QTableView* Grid::view() const
{
    return view_;
}

int Grid::charWidth() const
{
    return view_->fontMetrics().horizontalAdvance(QLatin1Char('0'));
}

void Grid::setRowHeight(int pixels)
{
    const int h = pixels > 0 ? pixels : view_->fontMetrics().height() + 6;
    view_->verticalHeader()->setMinimumSectionSize(std::min(h, 8));
    view_->verticalHeader()->setDefaultSectionSize(h);
}

void Grid::setColumnWidth(int column, int chars)
{
    view_->setColumnWidth(column, chars * charWidth() + 12);
}

void Grid::setSource(data::Area& area, std::vector<GridColumn> columns)
{
    headerKeys_.assign(columns.size(), QString());
    if (translatingCaptions()) {
        const QString grid = layoutPath.isEmpty() ? ownPath() : layoutPath.toUpper();
        for (size_t i = 0; i < columns.size(); ++i) {
            const auto t = translateCaption(columns[i].caption,
                                            grid + QStringLiteral(".COLUMN(%1).CAPTION.HEADER1.CAPTION").arg(i + 1));
            columns[i].caption = t.text;
            headerKeys_[i] = t.key;
        }
    }
    auto model = std::make_unique<GridModel>(area);
    model->setColumns(std::move(columns));
    model->onScreen = [view = view_] {
        const int first = std::max(0, view->rowAt(0));
        const int last = view->rowAt(view->viewport()->height() - 1);
        return std::pair {first, last < 0 ? view->model()->rowCount() - 1 : last};
    };
    view_->setModel(model.get());
    model_ = std::move(model);
    setSelectField(selectField_);
    bool editable = false;
    for (int i = 0; i < model_->columnCount(); ++i) {
        const GridColumn& c = model_->column(i);
        int chars = c.width > 0 ? c.width : (c.def ? displayWidth(*c.def) : 10);
        const int captionChars
            = (view_->horizontalHeader()->fontMetrics().horizontalAdvance(c.caption) + charWidth() - 1)
            / std::max(1, charWidth());
        setColumnWidth(i, std::max(chars, captionChars + 1));
        editable = editable || c.editable;
    }
    view_->horizontalHeader()->setSectionsMovable(saveLayout);
    if (saveLayout) {
        path_ = ownPath();
        restoreLayout();
    }
    view_->setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                                    : QAbstractItemView::NoEditTriggers);
    const bool windowed = model_->windowed();
    view_->setVerticalScrollBarPolicy(windowed ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    position_->setVisible(windowed);
    updateGeometry();
    refreshGrid();
}

QSize Grid::sizeHint() const
{
    int width = 2 * view_->frameWidth();
    if (model_)
        for (int i = 0; i < model_->columnCount(); ++i)
            width += view_->columnWidth(i);
    width += position_->isVisibleTo(this) ? position_->sizeHint().width()
                                          : view_->verticalScrollBar()->sizeHint().width();
    const int height = 2 * view_->frameWidth() + view_->horizontalHeader()->sizeHint().height()
        + rowsHint * view_->verticalHeader()->defaultSectionSize();
    return {std::min(width, 1300), height};
}

void Grid::sortBy(int column, bool descending)
{
    if (!model_ || !headerClickSort || (sortAllowed && !sortAllowed()))
        return;
    const int at = std::max(0, currentColumn());
    if (quietly([&] { return model_->sortBy(column, descending) ? 0 : -1; }) == 0)
        standOn(model_->rowCount() > 0 ? 0 : -1, at, false);
}

void Grid::searchColumn(int column)
{
    if (!model_ || !headerClickSort || (sortAllowed && !sortAllowed()))
        return;
    const data::FieldDef* def = column >= 0 && column < model_->columnCount() ? model_->column(column).def : nullptr;
    if (!def
        || (def->type != data::FieldType::Char && def->type != data::FieldType::Memo
            && def->type != data::FieldType::Numeric && def->type != data::FieldType::Integer))
        return;
    const QString wanted = inputBox(QStringLiteral("Search"), QStringLiteral("Search"));
    if (wanted.trimmed().isEmpty())
        return;
    const int row = model_->find(column, wanted);
    if (row >= 0) {
        standOn(row, column, true);
        return;
    }
    // Nothing holds it: the pointer stands after the last row.
    area()->goBottom();
    area()->skip(1);
    adjusting_ = true;
    view_->setCurrentIndex({});
    adjusting_ = false;
    if (onRowColChange)
        onRowColChange();
}

void Grid::setSelectField(int field)
{
    selectField_ = field;
    if (!model_)
        return;
    if (field < 0) {
        model_->background = nullptr;
    } else {
        model_->background = [field](const data::Record& r) {
            return QVariant(r.value(field).logical() ? QColor(128, 255, 128) : QColor(Qt::white));
        };
    }
    view_->viewport()->update();
}

void Grid::toggleSelected()
{
    const int row = currentRow();
    if (!model_ || selectField_ < 0 || row < 0)
        return;
    model_->moveArea(row);
    data::Area& a = model_->area();
    if (a.eof() || (selectOnlyIf && !selectOnlyIf()))
        return;
    try {
        a.setValue(selectField_, Value(!a.value(selectField_).logical()));
    } catch (const Error& e) {
        showMessage(e.message(), MessageType::Warning);
    }
    model_->refreshRow(row);
}

int Grid::currentRow() const
{
    return view_->currentIndex().isValid() ? view_->currentIndex().row() : -1;
}

int Grid::currentColumn() const
{
    return view_->currentIndex().isValid() ? view_->currentIndex().column() : -1;
}

bool Grid::enter(int column)
{
    if (!model_ || model_->rowCount() == 0)
        return false;
    view_->setFocus(Qt::TabFocusReason);
    setCurrentColumn(column);
    return true;
}

void Grid::setCurrentColumn(int column)
{
    if (!model_ || column < 0 || column >= model_->columnCount())
        return;
    int row = currentRow();
    if (row < 0)
        row = model_->rowCount() > 0 ? 0 : -1;
    if (row < 0) {
        if (onRowColChange)
            onRowColChange();
        return;
    }
    view_->setCurrentIndex(model_->index(row, column));
}

qint64 Grid::activeRecno() const
{
    const int row = currentRow();
    return model_ && row >= 0 && row < model_->rowCount() ? model_->recno(row) : 0;
}

void Grid::standOn(int row, int column, bool center)
{
    adjusting_ = true;
    if (row >= 0 && row < model_->rowCount()) {
        const QModelIndex at = model_->index(row, std::min(column, std::max(0, model_->columnCount() - 1)));
        // Set or scrolled to again, the same current cell is painted again.
        if (view_->currentIndex() != at)
            view_->setCurrentIndex(at);
        if (center || !view_->viewport()->rect().contains(view_->visualRect(at)))
            view_->scrollTo(at, center ? QAbstractItemView::PositionAtCenter : QAbstractItemView::EnsureVisible);
    } else {
        view_->setCurrentIndex({});
    }
    adjusting_ = false;
    model_->moveArea(row);
    ensureRows();
    updatePosition();
    if (onRowColChange)
        onRowColChange();
}

int Grid::quietly(const std::function<int()>& read)
{
    const QScopedValueRollback quiet(adjusting_, true);
    return read();
}

void Grid::refreshGrid()
{
    if (!model_)
        return;
    const int column = std::max(0, currentColumn());
    // A view on the screen reads about its own rows; one that is not laid out yet a page.
    const int rowHeight = std::max(1, view_->verticalHeader()->defaultSectionSize());
    model_->shownRows = view_->isVisible() && view_->viewport()->height() >= 2 * rowHeight ? visibleRows() : 0;
    const int row = quietly([this] { return model_->reload(); });
    // Rows that stayed in place are not scrolled to the middle: the clerk keeps the view they had.
    standOn(row, column, !model_->keptRows());
}

void Grid::refreshCurrentRow()
{
    if (model_)
        model_->refreshRow(currentRow());
}

void Grid::goTop()
{
    if (!model_)
        return;
    const int column = std::max(0, currentColumn());
    standOn(quietly([this] { return model_->top(); }), column, false);
}

void Grid::goBottom()
{
    if (!model_)
        return;
    const int column = std::max(0, currentColumn());
    standOn(quietly([this] { return model_->bottom(); }), column, false);
}

void Grid::jump(double fraction)
{
    if (!model_)
        return;
    const int column = std::max(0, currentColumn());
    standOn(quietly([this, fraction] { return model_->jumpTo(fraction); }), column, true);
}

void Grid::rowColChanged(int previousRow)
{
    if (!model_)
        return;
    // Row numbers shift while rows are fetched: the area follows the record, whatever the number says.
    (void)previousRow;
    const int row = currentRow();
    if (row >= 0) {
        try {
            model_->moveArea(row);
        } catch (const Error& e) {
            showMessage(e.message(), MessageType::Warning);
        }
    }
    ensureRows();
    updatePosition();
    if (onRowColChange)
        onRowColChange();
}

bool Grid::handleKey(QKeyEvent* e)
{
    if (onKey && onKey(e))
        return true;
    if (!model_)
        return false;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (selectField_ >= 0 && e->text() == QLatin1String("+")) {
        toggleSelected();
        return true;
    }
    if (ctrl && e->key() == Qt::Key_Home) {
        goTop();
        return true;
    }
    if (ctrl && e->key() == Qt::Key_End) {
        goBottom();
        return true;
    }
    // Left and Right go from column to column, also where the whole row is marked.
    const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
    if (plain && (e->key() == Qt::Key_Left || e->key() == Qt::Key_Right)) {
        const int column = currentColumn() + (e->key() == Qt::Key_Left ? -1 : 1);
        if (column >= 0 && column < model_->columnCount())
            setCurrentColumn(column);
        return true;
    }
    return false;
}

int Grid::visibleRows() const
{
    const int h = std::max(1, view_->verticalHeader()->defaultSectionSize());
    return std::max(1, view_->viewport()->height() / h);
}

void Grid::ensureRows()
{
    if (!model_ || !model_->windowed() || adjusting_)
        return;
    adjusting_ = true;
    QScrollBar* bar = view_->verticalScrollBar();
    // A page of rows beyond those shown, for the next Page Up or Page Down.
    const int margin = visibleRows();
    for (int round = 0; round < 4; ++round) {
        const int n = model_->rowCount();
        const int first = bar->value();
        const int current = currentRow() >= 0 ? currentRow() : first;
        const int low = std::min(first, current);
        const int high = std::max(first + visibleRows(), current);
        int shift = 0;
        if (low < margin && !model_->atStart())
            shift = model_->fetchBackward();
        else if (high > n - margin && !model_->atEnd())
            shift = model_->fetchForward();
        else
            break;
        if (shift != 0) {
            view_->updateGeometries();
            bar->setValue(first + shift);
        } else if (model_->rowCount() == n) {
            break;
        }
    }
    adjusting_ = false;
}

void Grid::updatePosition()
{
    if (!model_ || !model_->windowed())
        return;
    const int n = model_->rowCount();
    const int first = view_->verticalScrollBar()->value();
    double at = model_->position(first);
    if (model_->atEnd() && first + visibleRows() >= n)
        at = 1.0;
    if (model_->atStart() && first == 0)
        at = 0.0;
    const bool blocked = position_->blockSignals(true);
    position_->setValue(static_cast<int>(std::lround(at * kPositionRange)));
    position_->blockSignals(blocked);
}

void Grid::positionAction(int action)
{
    if (!model_)
        return;
    QScrollBar* bar = view_->verticalScrollBar();
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
    case QAbstractSlider::SliderSingleStepSub:
    case QAbstractSlider::SliderPageStepAdd:
    case QAbstractSlider::SliderPageStepSub:
        bar->triggerAction(static_cast<QAbstractSlider::SliderAction>(action));
        break;
    case QAbstractSlider::SliderToMinimum:
        goTop();
        break;
    case QAbstractSlider::SliderToMaximum:
        goBottom();
        break;
    default:
        return; // a drag: the jump follows when the slider is released
    }
    const int n = model_->rowCount();
    double at = model_->position(bar->value());
    if (model_->atEnd() && bar->value() + visibleRows() >= n)
        at = 1.0;
    position_->setSliderPosition(static_cast<int>(std::lround(at * kPositionRange)));
}

QStringList Grid::visibleTexts() const
{
    QStringList out;
    if (!model_)
        return out;
    const int first = view_->verticalScrollBar()->value();
    const int last = std::min(model_->rowCount(), first + visibleRows());
    for (int r = first; r < last; ++r) {
        QStringList cells;
        for (int c = 0; c < model_->columnCount(); ++c)
            cells << model_->data(model_->index(r, c), Qt::DisplayRole).toString();
        out << cells.join(QStringLiteral(" | "));
    }
    return out;
}

} // namespace orv::ui
