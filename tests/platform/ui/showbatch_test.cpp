// Widgets shown in a batch: laid out once at its end, and where Qt lays them out one by one.
#include "platform/ui/showbatch.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <vector>

using orv::ui::ShowBatch;

namespace {

// Every widget's place in `window`.
std::vector<QRect> placesIn(const QWidget& window)
{
    std::vector<QRect> out;
    for (const QWidget* w : window.findChildren<QWidget*>())
        out.emplace_back(w->isVisible() ? QRect(w->mapTo(&window, QPoint()), w->size()) : QRect());
    return out;
}

// A window with a group of hidden rows in a panel, and a box below that moves when rows come into view.
struct Screen {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    std::vector<QWidget*> rows;
    QLineEdit* below = nullptr;
    int belowMoved = 0;

    Screen()
    {
        auto* outer = new QVBoxLayout(window.get());
        auto* group = new QGroupBox(QStringLiteral("Lijn"));
        auto* inGroup = new QVBoxLayout(group);
        auto* panel = new QWidget;
        auto* form = new QFormLayout(panel);
        for (int i = 0; i < 6; ++i) {
            auto* row = new QLineEdit(QStringLiteral("rij %1").arg(i));
            form->addRow(QStringLiteral("Veld %1").arg(i), row);
            row->setVisible(i % 2 == 0);
            rows.push_back(row);
        }
        inGroup->addWidget(panel);
        outer->addWidget(group);
        below = new QLineEdit(QStringLiteral("onder"));
        outer->addWidget(below);
        outer->addStretch();
        window->resize(400, 500);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        below->installEventFilter(&counter);
        counter.moved = &belowMoved;
    }

    [[nodiscard]] std::vector<QRect> places() const { return placesIn(*window); }

    struct Counter : QObject {
        int* moved = nullptr;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Move)
                ++*moved;
            return false;
        }
    } counter;
};

TEST(ShowBatch, RowsShownInABatchAreLaidOutOnceAndEndWhereTheyEndWithout)
{
    Screen plain;
    Screen batched;
    ASSERT_EQ(plain.places(), batched.places());
    for (size_t i = 1; i < plain.rows.size(); i += 2)
        plain.rows[i]->setVisible(true);
    {
        const ShowBatch batch;
        {
            const ShowBatch inner; // only the outermost batch lays out
            for (size_t i = 1; i < batched.rows.size(); i += 2)
                ShowBatch::setVisible(batched.rows[i], true);
        }
        EXPECT_EQ(batched.belowMoved, 0);
    }
    EXPECT_EQ(plain.belowMoved, 3);
    EXPECT_EQ(batched.belowMoved, 1);
    EXPECT_EQ(plain.places(), batched.places());

    // Between two keys the event loop runs. Then some rows go and others come back: alike in a batch or not.
    for (Screen* s : {&plain, &batched}) {
        QCoreApplication::sendPostedEvents();
        for (size_t i = 0; i < s->rows.size(); ++i)
            s->rows[i]->setVisible(i >= 4);
        QCoreApplication::sendPostedEvents();
    }
    for (size_t i = 0; i < plain.rows.size(); ++i)
        plain.rows[i]->setVisible(i % 2 == 0);
    {
        const ShowBatch batch;
        for (size_t i = 0; i < batched.rows.size(); ++i)
            ShowBatch::setVisible(batched.rows[i], i % 2 == 0);
    }
    // Without a batch the rows hidden are laid out later, by the event loop; in one, with the rows shown.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(plain.places(), batched.places());
    // Outside a batch it is QWidget::setVisible.
    ShowBatch::setVisible(plain.rows[1], true);
    EXPECT_TRUE(plain.rows[1]->isVisible());
}

// The layouts asked for, laid out until none asks again: a layout laid out asks it of the one around it.
void settle()
{
    for (int i = 0; i < 10; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// A form's head row and its pages in a panel that takes the height they need, above a stretch: the panel
// shrinks to the head row while the pages are hidden, as a form does while a new key is typed.
struct Form {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QWidget* head = new QWidget;
    QWidget* pages = new QWidget;
    std::vector<QSize> headSizes; // every size the head row was given

    Form()
    {
        auto* outer = new QVBoxLayout(window.get());
        auto* panel = new QWidget;
        auto* inPanel = new QVBoxLayout(panel);
        auto* row = new QHBoxLayout(head);
        row->addWidget(new QLabel(QStringLiteral("Nummer")));
        row->addWidget(new QLineEdit(QStringLiteral("00000001")));
        inPanel->addWidget(head);
        auto* onPage = new QVBoxLayout(pages);
        for (int i = 0; i < 8; ++i)
            onPage->addWidget(new QLineEdit(QStringLiteral("veld %1").arg(i)));
        inPanel->addWidget(pages);
        outer->addWidget(panel);
        outer->addStretch();
        window->resize(400, 500);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        head->installEventFilter(&watch);
        watch.sizes = &headSizes;
    }

    [[nodiscard]] std::vector<QRect> places() const { return placesIn(*window); }

    struct Watch : QObject {
        std::vector<QSize>* sizes = nullptr;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Resize)
                sizes->push_back(static_cast<QResizeEvent*>(e)->size());
            return false;
        }
    } watch;
};

TEST(ShowBatch, APanelIsLaidOutInTheRoomItEndsWithAndOnlyThere)
{
    Form plain;
    Form batched;
    const QSize head = batched.head->size();
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "pages shown" : "pages hidden");
        batched.headSizes.clear();
        plain.pages->setVisible(shown);
        settle();
        {
            const ShowBatch batch;
            ShowBatch::setVisible(batched.pages, shown);
        }
        // Laid out where the panel stands before its own size follows, the head row would take the whole
        // panel while the pages go, and be squeezed while they come.
        EXPECT_EQ(batched.headSizes, std::vector<QSize> {}) << "the head row keeps its size";
        EXPECT_EQ(batched.head->size(), head);
        EXPECT_EQ(batched.places(), plain.places());
        settle();
        EXPECT_EQ(batched.places(), plain.places()) << "and the event loop finds nothing to change";
    }
}

} // namespace
