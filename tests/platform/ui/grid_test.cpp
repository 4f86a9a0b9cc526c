#include "driver.h"

#include "platform/data/cursor.h"
#include "platform/data/database.h"
#include "platform/data/session.h"
#include "platform/data/storage.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "platform/ui/gridmodel.h"
#include "platform/ui/theme.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <utility>

// Readable texts in the failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace orv;
using orv::test::Driver;

namespace {

struct Klant : data::TableDef {
    Klant() : TableDef("tst_gridklant", "Klanten") { }
    data::TextField code = text("kl_cod", 6, "Code");
    data::TextField naam = text("kl_naam", 30, "Naam");
    data::NumField saldo = number("kl_saldo", 12, 2, "Saldo");
    data::DateField datum = date("kl_dat", "Datum");
    data::Tag byCode = uniqueTag("kl_cod", {code});
    data::Tag byNaam = tag("kl_naam", {upper(naam)});
};

const Klant& klant()
{
    static const Klant k;
    return k;
}

constexpr int kRows = 20000;

// The name of row i: every number once, in an order unlike the codes.
QString nameOf(int i)
{
    return QStringLiteral("Klant %1").arg((static_cast<qint64>(i) * 7919) % kRows, 5, 10, QLatin1Char('0'));
}

class GridTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        dict = new data::Dictionary;
        dict->add(klant());
        db = data::Database::open(QStringLiteral("sqlite:") + dir->filePath(QStringLiteral("g.db")), *dict);
        db->updateAll();
        data::Transaction tx(*db);
        auto& ins = db->statement(QStringLiteral("INSERT INTO tst_gridklant (rec_deleted, kl_cod, kl_naam, kl_saldo, "
                                                 "kl_dat) VALUES (0, ?, ?, ?, '')"));
        for (int i = 0; i < kRows; ++i)
            ins.execute({QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')), nameOf(i), qint64(i * 10)});
        tx.commit();
    }
    static void TearDownTestSuite()
    {
        db.reset();
        delete dict;
        delete dir;
    }
    void SetUp() override
    {
        session = std::make_unique<data::DataSession>(db);
        grid = std::make_unique<ui::Grid>();
        grid->resize(600, 400);
        Driver::activate(*grid);
    }
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : grid->view(),
                            static_cast<Qt::Key>(key), mods);
        Driver::settle();
    }
    [[nodiscard]] QString currentName() const { return grid->area()->current()[klant().naam]; }

    static inline QTemporaryDir* dir = nullptr;
    static inline data::Dictionary* dict = nullptr;
    static inline std::shared_ptr<data::Database> db;
    std::unique_ptr<data::DataSession> session;
    std::unique_ptr<ui::Grid> grid;
    Driver drive;
};

TEST_F(GridTest, ScrollsATableInPagesAndJumpsToItsEnds)
{
    auto& a = session->select(klant());
    a.setOrder(klant().byNaam);
    a.goTop();
    grid->setSource(
        a, {ui::GridColumn::of(klant().code), ui::GridColumn::of(klant().naam), ui::GridColumn::of(klant().saldo)});
    auto* bar = grid->findChild<QScrollBar*>();
    ASSERT_TRUE(bar && bar->isVisible());
    EXPECT_EQ(currentName(), QStringLiteral("Klant 00000"));
    EXPECT_EQ(bar->value(), 0);

    // Down and Up walk the rows one by one, across every page boundary, as the area's order has them.
    for (int i = 1; i <= 450; ++i) {
        press(Qt::Key_Down);
        ASSERT_EQ(currentName(), QStringLiteral("Klant %1").arg(i, 5, 10, QLatin1Char('0')));
    }
    press(Qt::Key_PageDown, Qt::NoModifier, 40);
    press(Qt::Key_PageUp, Qt::NoModifier, 40);
    for (int i = 449; i >= 0; --i) {
        press(Qt::Key_Up);
        ASSERT_EQ(currentName(), QStringLiteral("Klant %1").arg(i, 5, 10, QLatin1Char('0')));
    }

    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(currentName(), QStringLiteral("Klant 19999"));
    EXPECT_EQ(grid->visibleTexts().last(),
              QStringLiteral("%1 | Klant 19999 | %2").arg(a[klant().code]).arg(ui::formatNumber(a[klant().saldo], 2)));
    EXPECT_EQ(bar->value(), bar->maximum());
    press(Qt::Key_Up, Qt::NoModifier, 300);
    EXPECT_EQ(currentName(), QStringLiteral("Klant 19699"));
    EXPECT_LT(bar->value(), bar->maximum());
    EXPECT_GT(bar->value(), bar->maximum() * 9 / 10);

    // The scroll bar's middle stands on a row near the middle of the order.
    bar->setSliderPosition(bar->maximum() / 2);
    emit bar->sliderReleased();
    const int middle = currentName().mid(6).toInt();
    EXPECT_GT(middle, kRows * 4 / 10);
    EXPECT_LT(middle, kRows * 6 / 10);

    press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(currentName(), QStringLiteral("Klant 00000"));
    EXPECT_EQ(bar->value(), 0);
    EXPECT_LE(grid->model()->peakRows(), grid->model()->windowSize + grid->model()->pageSize);
}

TEST_F(GridTest, ShowsFiguresAndDatesAsTheBoxesDoAndEditsTheCurrentRow)
{
    auto def = data::CursorDef::like(klant(), QStringLiteral("c"), false);
    auto cursor = std::make_unique<data::Cursor>(std::move(def), QStringLiteral("c"));
    for (auto [code, saldo, dat] : {std::tuple {"A", "1234.5", QDate(2026, 3, 1)}, {"B", "-7", QDate()}}) {
        data::Record r(cursor->table());
        r.setValue(0, Value(QString::fromLatin1(code)));
        r.setValue(2, Value(Decimal::of(saldo)));
        r.setValue(3, Value(dat));
        cursor->addRow(r);
    }
    cursor->goTop();
    const auto& t = cursor->table();
    // The figure of row A is not to be edited.
    grid->setSource(*cursor,
                    {ui::GridColumn::of({&t, 0}), ui::GridColumn::of({&t, 2}).editOnlyIf([](const data::Record& r) {
                         return r.value(0).text().trimmed() != QLatin1String("A");
                     }),
                     ui::GridColumn::of({&t, 3})});
    EXPECT_FALSE(grid->findChild<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly)->isVisible());
    EXPECT_EQ(grid->visibleTexts(), (QStringList {"A | 1.234,50 | 01/03/26", "B | -7,00 | "}));
    auto* m = grid->model();
    EXPECT_EQ(m->data(m->index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    EXPECT_EQ(m->data(m->index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
              Qt::AlignLeft);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Saldo"));
    EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m->flags(m->index(1, 1)) & Qt::ItemIsEditable);

    // Down, then typing in the figure column edits that row of the cursor.
    press(Qt::Key_Down);
    grid->setCurrentColumn(1);
    EXPECT_EQ(cursor->recno(), 2);
    press(Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("12,5"));
    press(Qt::Key_Return);
    EXPECT_EQ(cursor->rows()[1].value(2).number(), Decimal::of("12.5"));
    EXPECT_EQ(grid->visibleTexts().last(), QStringLiteral("B | 12,50 | "));

    drive.expectMessage("Ongeldig getal");
    press(Qt::Key_F2);
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("abc"));
    press(Qt::Key_Return);
    drive.verifyMessages();
    EXPECT_EQ(cursor->rows()[1].value(2).number(), Decimal::of("12.5"));
}

// Header clicks sort the rows of a cursor for the grid alone: the cursor keeps its rows, marks and
// changes, so nothing can be lost half way; a double click finds a text.
TEST_F(GridTest, HeadersSortAndSearchWithoutTouchingTheRows)
{
    auto cursor = std::make_unique<data::Cursor>(data::CursorDef::like(klant(), QStringLiteral("c"), false),
                                                 QStringLiteral("c"));
    for (auto [c, naam, saldo] : {std::tuple {"1", "Peeters", "5"}, {"2", "Aerts", "7"}, {"3", "Maes", "5"}}) {
        data::Record r(cursor->table());
        r.setValue(0, Value(QString::fromLatin1(c)));
        r.setValue(1, Value(QString::fromLatin1(naam)));
        r.setValue(2, Value(Decimal::of(saldo)));
        cursor->addRow(r);
    }
    cursor->goTop();
    const auto& t = cursor->table();
    grid->setSource(*cursor, {ui::GridColumn::of({&t, 0}), ui::GridColumn::of({&t, 1}), ui::GridColumn::of({&t, 2})});
    const auto codes = [&] {
        QStringList out;
        for (const QString& row : grid->visibleTexts())
            out << row.section(QStringLiteral(" | "), 0, 0);
        return out;
    };
    QHeaderView* header = grid->view()->horizontalHeader();
    const auto sectionAt
        = [&](int column) { return QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2); };
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, sectionAt(1));
    EXPECT_EQ(codes(), (QStringList {"1", "2", "3"})); // sorting is off
    grid->headerClickSort = true;
    bool browsing = true;
    grid->sortAllowed = [&] { return browsing; };

    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, sectionAt(1));
    EXPECT_EQ(codes(), (QStringList {"2", "3", "1"}));
    EXPECT_EQ(cursor->recno(), 2); // on the first row
    QContextMenuEvent right(QContextMenuEvent::Mouse, sectionAt(2), header->viewport()->mapToGlobal(sectionAt(2)), {});
    QApplication::sendEvent(header->viewport(), &right);
    EXPECT_EQ(codes(), (QStringList {"2", "1", "3"})); // descending, equal figures in their order
    EXPECT_FALSE(cursor->hasPending());
    EXPECT_EQ(cursor->rowCount(), 3);
    EXPECT_EQ(cursor->rows()[0][klant().naam], QStringLiteral("Peeters"));
    browsing = false;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, sectionAt(0));
    EXPECT_EQ(codes(), (QStringList {"2", "1", "3"})); // not while a record is edited
    browsing = true;

    QString answer = QStringLiteral("R");
    ui::setModalHandler([&](ui::FormWindow& f) {
        auto& box = dynamic_cast<ui::InputBox&>(f);
        box.input()->binding().write(Value(answer));
        box.accept();
    });
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, sectionAt(1));
    EXPECT_EQ(cursor->recno(), 2); // "Aerts" comes before "Peeters" in the order shown
    answer = QStringLiteral("zz");
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, sectionAt(1));
    EXPECT_TRUE(cursor->eof());
    ui::setModalHandler({});
}

// A list marks rows through a logical field: a click in its column or "+" toggles, a condition may
// refuse, and the marked rows show green.
TEST_F(GridTest, ListRowsAreSelectedByClickAndPlus)
{
    auto def = data::CursorDef::like(klant(), QStringLiteral("c"), false);
    const int pick = def->add(QStringLiteral("kies"), data::FieldType::Logical);
    auto cursor = std::make_unique<data::Cursor>(std::move(def), QStringLiteral("c"));
    for (const char* c : {"1", "2", "3"}) {
        data::Record r(cursor->table());
        r.setValue(0, Value(QString::fromLatin1(c)));
        cursor->addRow(r);
    }
    cursor->goTop();
    const auto& t = cursor->table();
    grid->setSelectField(pick);
    grid->selectFieldColumn = 2;
    grid->selectOnlyIf = [&] { return cursor->value(0).text() != QLatin1String("3"); };
    grid->setSource(*cursor, {ui::GridColumn::of({&t, 0}), ui::GridColumn::of({&t, pick})});
    const auto picked = [&] {
        QStringList out;
        for (const auto& r : cursor->rows())
            if (r.value(pick).logical())
                out << r.value(0).text();
        return out;
    };
    QTableView* v = grid->view();
    const auto cell = [&](int row, int column) { return v->visualRect(grid->model()->index(row, column)).center(); };
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell(0, 0)); // not the select column
    EXPECT_EQ(picked(), QStringList());
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell(1, 1));
    EXPECT_EQ(picked(), QStringList {"2"});
    EXPECT_EQ(grid->model()->data(grid->model()->index(1, 0), Qt::BackgroundRole).value<QColor>(),
              QColor(128, 255, 128));
    press(Qt::Key_Plus);
    EXPECT_EQ(picked(), QStringList());
    press(Qt::Key_Down);
    press(Qt::Key_Plus); // the condition refuses the third row
    EXPECT_EQ(picked(), QStringList());
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    press(Qt::Key_Plus);
    EXPECT_EQ(picked(), QStringList {"1"});
}

} // namespace

namespace {

// The part of a widget painted since the last look.
class PaintedArea : public QObject {
public:
    explicit PaintedArea(QWidget* w) { w->installEventFilter(this); }
    QRegion region;
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            region += static_cast<QPaintEvent*>(e)->region();
            ++paints;
        }
        return false;
    }
    QRegion take()
    {
        // The view paints some changes a moment later.
        QTest::qWait(30);
        Driver::settle();
        return std::exchange(region, QRegion());
    }
};

} // namespace

// A grid shown again after a change of its lines keeps its rows: only the cells that changed are painted,
// a line added after the last is added, and what it shows is always what the lines hold.
// The grid's cells look as the item view's own drawing draws them: texts that fit and texts cut off, empty
// cells, a coloured column, the selected row, a disabled grid, the focused cell.
TEST_F(GridTest, CellsArePaintedAsTheItemViewPaintsThem)
{
    auto cursor = std::make_unique<data::Cursor>(data::CursorDef::like(klant(), QStringLiteral("c"), false),
                                                 QStringLiteral("c"));
    const auto add = [&](const QString& code, const QString& naam, qint64 saldo) {
        data::Record r(cursor->table());
        r.setValue(0, Value(code));
        r.setValue(1, Value(naam));
        r.setValue(2, Value(Decimal(saldo)));
        cursor->addRow(r);
    };
    add(QStringLiteral("1"), QStringLiteral("Peeters"), 1250);
    add(QStringLiteral("2"), QStringLiteral("Aerts & Zonen, groothandel in bouwmaterialen en sanitair"), -3);
    add(QString(), QString(), 0);
    add(QStringLiteral("4"), QStringLiteral("Maes"), 123456789);
    add(QStringLiteral("5"), QStringLiteral("مرحبا بكم"), 7);
    cursor->goTo(2);
    const auto& t = cursor->table();
    ui::GridColumn coloured = ui::GridColumn::of({&t, 0});
    coloured.background = 0xffeedd;
    ui::GridColumn figures = ui::GridColumn::of({&t, 2});
    figures.alignment = Qt::AlignLeft;
    grid->setSource(*cursor, {coloured, ui::GridColumn::of({&t, 1}), figures});
    QTableView* view = grid->view();
    view->setColumnWidth(1, 140);
    // The whole grid, and parts of its cells painted alone (a cell, a row, a cell and the empty area under the
    // rows, parts of a column): the lines between the cells are drawn into each part painted.
    const auto picture = [&] {
        Driver::settle();
        std::vector<QImage> out {grid->grab().toImage()};
        const auto cell = [&](int row, int column) { return view->visualRect(view->model()->index(row, column)); };
        const QRegion parts[] = {cell(1, 1), cell(0, 0).united(cell(0, 2)), cell(3, 2).adjusted(0, 0, 0, 60),
                                 QRegion(cell(2, 1)).united(cell(0, 0)), cell(1, 0).adjusted(5, -3, -5, 3)};
        for (const QRegion& part : parts) {
            QImage image(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::magenta);
            view->viewport()->render(&image, {}, part);
            out.push_back(image);
        }
        return out;
    };
    // The item view's cells, a text that needs no shaping in the font the grid draws such texts with.
    struct Plain : QStyledItemDelegate {
        void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override
        {
            QStyledItemDelegate::initStyleOption(o, i);
            if (!ui::theme::needsShaping(o->text))
                o->font = ui::theme::plainFont(o->font);
        }
    };
    const auto asTheViewPaints = [&](const std::function<void()>& state) {
        QAbstractItemDelegate* cells = view->itemDelegate();
        Plain plain;
        state();
        const auto ours = picture();
        view->setItemDelegate(&plain);
        view->setGridStyle(Qt::SolidLine);
        const auto theirs = picture();
        view->setItemDelegate(cells);
        view->setGridStyle(Qt::NoPen);
        return ours == theirs;
    };
    EXPECT_TRUE(asTheViewPaints([&] { view->clearFocus(); }));
    EXPECT_TRUE(asTheViewPaints([&] { grid->setEnabled(false); }));
    // The focus on the empty cell (a cell's text is placed otherwise than the item view places it).
    EXPECT_TRUE(asTheViewPaints([&] {
        grid->setEnabled(true);
        view->setCurrentIndex(view->model()->index(2, 0));
        view->setFocus();
    }));
    // Scrolled sideways, the lines of the columns shown partly.
    EXPECT_TRUE(asTheViewPaints([&] {
        grid->resize(260, 400);
        Driver::settle();
        view->horizontalScrollBar()->setValue(37);
    }));
}

// The header measures its captions again when they change, not when a cell changes or lines come.
TEST_F(GridTest, TheHeaderMeasuresItsCaptionsOnlyWhenTheyChange)
{
    struct Header : QHeaderView {
        using QHeaderView::QHeaderView;
        mutable int measured = 0;
        QSize sectionSizeFromContents(int section) const override
        {
            ++measured;
            return QHeaderView::sectionSizeFromContents(section);
        }
    };
    auto* header = new Header(Qt::Horizontal);
    grid->view()->setHorizontalHeader(header);
    header->show();
    auto cursor = std::make_unique<data::Cursor>(data::CursorDef::like(klant(), QStringLiteral("c"), false),
                                                 QStringLiteral("c"));
    const auto add = [&](const QString& naam) {
        data::Record r(cursor->table());
        r.setValue(1, Value(naam));
        cursor->addRow(r);
        cursor->goBottom();
        grid->refreshGrid();
        Driver::settle();
    };
    add(QStringLiteral("Peeters"));
    const auto& t = cursor->table();
    grid->setSource(*cursor, {ui::GridColumn::of({&t, 0}), ui::GridColumn::of({&t, 1})});
    Driver::settle();
    const int height = header->sizeHint().height();
    header->measured = 0;
    cursor->setValue(1, Value(QStringLiteral("Aerts")));
    grid->refreshCurrentRow();
    add(QStringLiteral("Maes"));
    EXPECT_EQ(grid->visibleTexts().size(), 2);
    EXPECT_EQ(header->measured, 0);
    // A caption on two lines: the header is as high as it.
    auto* model = static_cast<ui::GridModel*>(grid->view()->model());
    model->setCaption(1, QStringLiteral("Naam\nvan de klant"));
    Driver::settle();
    EXPECT_GT(header->sizeHint().height(), height);
}

TEST_F(GridTest, AGridShownAgainPaintsOnlyTheCellsThatChanged)
{
    auto cursor = std::make_unique<data::Cursor>(data::CursorDef::like(klant(), QStringLiteral("c"), false),
                                                 QStringLiteral("c"));
    auto add = [&](const char* code, const char* naam) {
        data::Record r(cursor->table());
        r.setValue(0, Value(QString::fromLatin1(code)));
        r.setValue(1, Value(QString::fromLatin1(naam)));
        cursor->addRow(r);
    };
    add("1", "Peeters");
    add("2", "Aerts");
    add("3", "Maes");
    cursor->goTop();
    const auto& t = cursor->table();
    grid->setSource(*cursor, {ui::GridColumn::of({&t, 0}), ui::GridColumn::of({&t, 1}), ui::GridColumn::of({&t, 2})});
    PaintedArea painted(grid->view()->viewport());
    int resets = 0;
    QObject::connect(grid->view()->model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    const auto names = [&] {
        QStringList out;
        for (const QString& row : grid->visibleTexts())
            out << row.section(QStringLiteral(" | "), 1, 1);
        return out;
    };
    painted.take();
    const QRect cell = grid->view()->visualRect(grid->view()->model()->index(1, 1));

    // One name changed: that cell alone (the grid stands on its row already).
    cursor->goTo(2);
    grid->refreshGrid();
    painted.take();
    cursor->setValue(1, Value(QStringLiteral("Janssens")));
    grid->refreshGrid();
    EXPECT_EQ(names(), (QStringList {"Peeters", "Janssens", "Maes"}));
    EXPECT_EQ(painted.take().boundingRect(), cell);
    // Nothing changed: nothing painted.
    grid->refreshGrid();
    EXPECT_TRUE(painted.take().isEmpty());
    // Back to the name shown before: shown again, not taken for unchanged.
    cursor->goTo(2);
    cursor->setValue(1, Value(QStringLiteral("Aerts")));
    grid->refreshGrid();
    EXPECT_EQ(names(), (QStringList {"Peeters", "Aerts", "Maes"}));
    EXPECT_TRUE(painted.take().contains(cell.center()));
    // The current row shown again after one of its fields changed: that cell alone.
    cursor->setValue(1, Value(QStringLiteral("Wouters")));
    grid->refreshCurrentRow();
    EXPECT_EQ(painted.take().boundingRect(), cell);
    cursor->setValue(1, Value(QStringLiteral("Aerts")));
    grid->refreshCurrentRow();
    EXPECT_EQ(painted.take().boundingRect(), cell);
    // A name that differs in its letters' case alone is shown anew; a figure of the same value with more
    // decimals, or a name with blanks after it, shows the same and is not painted again.
    cursor->setValue(1, Value(QStringLiteral("AERTS")));
    grid->refreshCurrentRow();
    EXPECT_EQ(names(), (QStringList {"Peeters", "AERTS", "Maes"}));
    EXPECT_EQ(painted.take().boundingRect(), cell);
    const QRect figure = grid->view()->visualRect(grid->view()->model()->index(1, 2));
    for (const char* saldo : {"12.5", "12.50", "12.500"}) {
        cursor->setValue(2, Value(Decimal::of(saldo)));
        grid->refreshCurrentRow();
        EXPECT_EQ(painted.take().boundingRect(), saldo == std::string_view("12.5") ? figure : QRect()) << saldo;
    }
    cursor->setValue(1, Value(QStringLiteral("AERTS  ")));
    grid->refreshGrid();
    EXPECT_TRUE(painted.take().isEmpty());
    cursor->setValue(1, Value(QStringLiteral("Aerts")));
    grid->refreshCurrentRow();
    painted.take();
    // A line after the last is added to the rows.
    add("4", "Claes");
    grid->refreshGrid();
    EXPECT_EQ(names(), (QStringList {"Peeters", "Aerts", "Maes", "Claes"}));
    EXPECT_EQ(resets, 0);
    // A line gone: its row is removed, the rows after it move up.
    cursor->goTo(1);
    cursor->remove();
    cursor->goTop();
    grid->refreshGrid();
    EXPECT_EQ(names(), (QStringList {"Aerts", "Maes", "Claes"}));
    EXPECT_EQ(resets, 0);
}

// A line added paints only the rows from it on, not those above; as lines come and go the screen shows what
// the grid paints anew, also once the lines go beyond the rows shown and the grid scrolls.
TEST_F(GridTest, LinesThatComeOrGoPaintOnlyTheRowsTheyMove)
{
    auto cursor = std::make_unique<data::Cursor>(data::CursorDef::like(klant(), QStringLiteral("c"), false),
                                                 QStringLiteral("c"));
    int added = 0;
    auto add = [&] {
        data::Record r(cursor->table());
        ++added;
        r.setValue(0, Value(QString::number(added)));
        r.setValue(1, Value(QStringLiteral("Klant %1").arg(added)));
        cursor->addRow(r);
        cursor->goBottom();
        grid->refreshGrid();
    };
    for (int i = 0; i < 3; ++i)
        add();
    grid->resize(600, 210);
    const auto& t = cursor->table();
    grid->setSource(*cursor, {ui::GridColumn::of({&t, 0}), ui::GridColumn::of({&t, 1})});
    QTableView* view = grid->view();
    PaintedArea painted(view->viewport());
    PaintedArea header(view->horizontalHeader()->viewport());
    int resets = 0;
    QObject::connect(view->model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    painted.take();
    header.take();
    // What the screen holds against what the grid paints now.
    const auto screenIsFresh = [&] {
        const QImage shown = grid->screen()->grabWindow(grid->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage fresh = grid->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return shown == fresh;
    };
    const auto rowRect
        = [&](int row) { return view->visualRect(view->model()->index(row, 0)).adjusted(0, 0, 1000, 0); };

    // A line after the last: the rows above the one left are not painted, nor the header.
    add();
    QRegion region = painted.take();
    EXPECT_FALSE(region.isEmpty());
    EXPECT_FALSE(region.intersects(rowRect(0).united(rowRect(1))));
    EXPECT_TRUE(header.take().isEmpty());
    EXPECT_TRUE(screenIsFresh());
    // A line gone: the rows after it move up.
    cursor->goTo(3);
    cursor->remove();
    cursor->goTo(4);
    grid->refreshGrid();
    painted.take();
    EXPECT_EQ(grid->visibleTexts().size(), 3);
    EXPECT_EQ(grid->activeRecno(), 4);
    EXPECT_TRUE(screenIsFresh());
    // Lines beyond the rows shown: the grid scrolls to the new one.
    const int shown = view->viewport()->height() / view->rowHeight(0);
    while (added < shown + 4) {
        add();
        painted.take();
        ASSERT_TRUE(screenIsFresh()) << "after line " << added;
    }
    EXPECT_EQ(grid->activeRecno(), added);
    // The last line gone, and the first.
    cursor->goBottom();
    cursor->remove();
    cursor->goTop();
    cursor->remove();
    cursor->goBottom();
    grid->refreshGrid();
    painted.take();
    EXPECT_TRUE(screenIsFresh());
    EXPECT_EQ(grid->visibleTexts().size(), std::min(shown, added - 3));
    EXPECT_EQ(grid->activeRecno(), added - 1);
    EXPECT_EQ(resets, 0);
}
