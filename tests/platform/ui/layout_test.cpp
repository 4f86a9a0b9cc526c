// The layout builder's options on containers: conditions, names, pages declared with their options.
#include "sheet.h"

#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <map>
#include <optional>
#include <vector>

using namespace orv;
using namespace orv::ui;
using namespace orv::ui::layout;
using orv::test::Driver;
using orv::test::fields;
using orv::test::Sheet;

namespace {

TEST(Layout, ANodeWhoseConditionFailsIsNotMadeAndTheConditionIsAskedOnce)
{
    int asked = 0;
    const auto no = [&asked] {
        ++asked;
        return false;
    };
    const auto yes = [] { return true; };
    Sheet f(Column {
        Form {
            {"Code", text(fields().code)},
            {"Prijs", Row {text(fields().prijs), text(fields().aantal)}.when(no)},
            {"Datum", date(fields().datum)},
        },
        Row {text(fields().oms), text(fields().opm).name(QStringLiteral("gone")).when(no)},
        Group(QStringLiteral("Memo"), memo(fields().notitie)).when(no),
        Group(QStringLiteral("Vlag"), check(fields().vlag)).when(yes),
        Pages {
            Page(QStringLiteral("Een"), text(fields().dag)),
            Page(QStringLiteral("Twee"), text(fields().week)).when(no),
            Page(QStringLiteral("Drie"), text(fields().uur)),
        },
    });
    EXPECT_EQ(asked, 4);
    // The form row goes with its label and its controls; the rows around it stay.
    EXPECT_EQ(f.control(QStringLiteral("f_prijs")), nullptr);
    EXPECT_EQ(f.control(QStringLiteral("f_aantal")), nullptr);
    EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("lblf_prijs")), nullptr);
    EXPECT_NE(f.findChild<QLabel*>(QStringLiteral("lblf_datum")), nullptr);
    EXPECT_EQ(f.control(QStringLiteral("gone")), nullptr);
    EXPECT_NE(f.control(QStringLiteral("f_oms")), nullptr);
    EXPECT_EQ(f.control(QStringLiteral("f_memo")), nullptr);
    EXPECT_EQ(f.container(QStringLiteral("grpMemo")), nullptr);
    EXPECT_NE(f.container(QStringLiteral("grpVlag")), nullptr);
    EXPECT_NE(f.control(QStringLiteral("f_vlag")), nullptr);
    // A page left out has no tab; the pages after it keep their numbers (and so their translations).
    auto* tabs = qobject_cast<QTabWidget*>(f.container(QStringLiteral("pages")));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Drie"));
    EXPECT_EQ(tabs->widget(1)->objectName(), QStringLiteral("page3"));
    EXPECT_EQ(f.control(QStringLiteral("f_week")), nullptr);
}

TEST(Layout, ContainersAreFoundByNameAndPagesAreShownByName)
{
    Sheet f(Column {
        Form {{"Code", text(fields().code)}}.named(QStringLiteral("kop")),
        Row {text(fields().oms)}.named(QStringLiteral("regel")),
        Group(QStringLiteral("Prijzen"), text(fields().prijs)).named(QStringLiteral("prijzen")),
        Pages {
            Page(QStringLiteral("&Gegevens"), text(fields().dag)).named(QStringLiteral("gegevens")),
            Page(QStringLiteral("&Nota"), memo(fields().notitie)).named(QStringLiteral("nota")),
        },
        Pages {
            Page(QStringLiteral("Printer"), text(fields().week)).named(QStringLiteral("printer")),
            Page(QStringLiteral("Bestand"), text(fields().uur)).named(QStringLiteral("bestand")),
        }
            .stack()
            .named(QStringLiteral("keuze")),
    });
    for (const char* name : {"kop", "REGEL", "prijzen", "gegevens", "nota", "printer", "bestand"})
        EXPECT_NE(f.container(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_NE(qobject_cast<QGroupBox*>(f.container(QStringLiteral("prijzen"))), nullptr);
    EXPECT_EQ(f.container(QStringLiteral("nergens")), nullptr);
    // The controls are inside the container of their name.
    EXPECT_TRUE(f.container(QStringLiteral("regel"))->isAncestorOf(f.control(QStringLiteral("f_oms"))->widget()));

    auto* tabs = qobject_cast<QTabWidget*>(f.container(QStringLiteral("pages")));
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(f.showPage(QStringLiteral("nota")));
    EXPECT_EQ(tabs->currentWidget(), f.container(QStringLiteral("nota")));
    // Stacked pages have no tabs; the program brings one to the front by its name.
    auto* stack = qobject_cast<QStackedWidget*>(f.container(QStringLiteral("keuze")));
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->count(), 2);
    EXPECT_TRUE(f.showPage(QStringLiteral("bestand")));
    EXPECT_EQ(stack->currentWidget(), f.container(QStringLiteral("bestand")));
    EXPECT_EQ(tabs->currentWidget(), f.container(QStringLiteral("nota")));
    EXPECT_FALSE(f.showPage(QStringLiteral("prijzen")));
    EXPECT_FALSE(f.showPage(QStringLiteral("nergens")));
}

TEST(Layout, APageIsEnabledWhileItsConditionHoldsAtEachRefresh)
{
    bool open = false;
    bool ready = true;
    Sheet f(Column {
        Pages {
            Page(QStringLiteral("Kop"), text(fields().code)),
            Page(QStringLiteral("Afsluiting"), text(fields().oms)).named(QStringLiteral("afsluiting")).enabledWhen([&] {
                return open;
            }),
        },
        Pages {Page(QStringLiteral("Printer"), text(fields().dag)).named(QStringLiteral("printer")).enabledWhen([&] {
            return ready;
        })}.stack()
            .named(QStringLiteral("keuze")),
    });
    auto* tabs = qobject_cast<QTabWidget*>(f.container(QStringLiteral("pages")));
    ASSERT_NE(tabs, nullptr);
    EXPECT_FALSE(tabs->isTabEnabled(1));
    EXPECT_TRUE(tabs->isTabEnabled(0));
    EXPECT_TRUE(f.container(QStringLiteral("printer"))->isEnabled());
    open = true;
    ready = false;
    f.refreshControls();
    EXPECT_TRUE(tabs->isTabEnabled(1));
    EXPECT_FALSE(f.container(QStringLiteral("printer"))->isEnabled());
}

// A label on a page that gets another text repaints itself, not the tab bar or the page's other widgets;
// a page that needs more room is given it.
TEST(Layout, ALabelGivenAnotherTextRepaintsItselfAlone)
{
    QLabel* label = nullptr;
    Sheet f(Pages {
        Page(QStringLiteral("Een"),
             Column {Widget([&label](QWidget* parent) {
                         label = new QLabel(QStringLiteral("kort"), parent);
                         return label;
                     }),
                     text(fields().code)}),
        Page(QStringLiteral("Twee"), text(fields().oms)),
    });
    Driver::activate(f);
    auto* tabs = qobject_cast<QTabWidget*>(f.container(QStringLiteral("pages")));
    ASSERT_NE(tabs, nullptr);
    ASSERT_NE(label, nullptr);
    QWidget* field = f.control(QStringLiteral("f_code"))->widget();
    struct Counter : QObject {
        std::map<QObject*, int> paints;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                ++paints[o];
            return false;
        }
    } counter;
    for (QWidget* w : {static_cast<QWidget*>(tabs->tabBar()), field, static_cast<QWidget*>(label)})
        w->installEventFilter(&counter);
    // The layout's request goes up one container a turn of the event loop.
    const auto settled = [] {
        for (int i = 0; i < 4; ++i)
            Driver::settle();
    };
    label->setText(QStringLiteral("een andere tekst"));
    settled();
    EXPECT_GE(counter.paints[label], 1);
    EXPECT_EQ(counter.paints[tabs->tabBar()], 0);
    EXPECT_EQ(counter.paints[field], 0);

    const int before = tabs->currentWidget()->height();
    label->setMinimumHeight(before + 200);
    settled();
    EXPECT_GE(tabs->currentWidget()->height(), before + 200);
    EXPECT_EQ(tabs->tabBar()->geometry().top(), 0);
}

// The paint events of each widget of the program.
class PaintsOf : public QObject {
public:
    PaintsOf() { qApp->installEventFilter(this); }
    std::map<const QObject*, int> of;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++of[o];
        return false;
    }
};

// A change on a page of tabs is painted from the page up: the form and the frame of pages are not painted
// again, and what the page paints under its widgets is the frame's pane, as the frame would paint it. A box
// or a group on the page paints the pane under itself: a change in it paints that box (or group) alone.
// A frame in document mode has no pane: its page shows the form through. In the program's look a text or
// choice box draws its corners on the pane's colour itself.
TEST(Layout, AChangeOnATabPageIsPaintedFromThePageAsTheFrameWouldPaintIt)
{
    for (const bool programLook : {false, true})
        for (const bool documentMode : {false, true}) {
            SCOPED_TRACE(programLook ? "program's look" : "plain look");
            std::optional<test::ProgramLook> look;
            if (programLook)
                look.emplace();
            Sheet f(Column {
                text(fields().code),
                Pages {
                    Page(QStringLiteral("Een"),
                         Column {text(fields().oms), combo(fields().week, {{"Eén", Value("1")}, {"Twee", Value("2")}}),
                                 Group(QStringLiteral("Prijzen"), text(fields().prijs))})
                        .named(QStringLiteral("een")),
                    Page(QStringLiteral("Twee"), text(fields().dag)),
                },
            });
            auto* tabs = qobject_cast<QTabWidget*>(f.container(QStringLiteral("pages")));
            ASSERT_NE(tabs, nullptr);
            tabs->setDocumentMode(documentMode);
            f.resize(420, 260);
            Driver::activate(f);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
            QWidget* page = f.container(QStringLiteral("een"));
            const auto shown = [&f] {
                QTest::qWait(20);
                Driver::settle();
                return QGuiApplication::primaryScreen()->grabWindow(f.winId()).toImage();
            };
            const QImage before = shown();

            PaintsOf paints;
            QWidget* box = f.control(QStringLiteral("f_oms"))->focusWidget();
            f.set(QStringLiteral("f_oms"), Value(QStringLiteral("Gewijzigd")));
            f.refreshControls();
            const QImage changed = shown();
            qApp->removeEventFilter(&paints);
            EXPECT_GE(paints.of[box], 1) << "document mode " << documentMode;
            if (!documentMode) {
                EXPECT_EQ(paints.of[&f], 0);
                EXPECT_EQ(paints.of[tabs], 0);
                EXPECT_EQ(paints.of[page], 0);
                EXPECT_EQ(paints.of[box->parentWidget()], 0);
            }
            EXPECT_NE(changed, before) << "document mode " << documentMode;

            // A box in a group typed in paints from the group, which paints the pane under itself.
            PaintsOf typed;
            QWidget* price = f.control(QStringLiteral("f_prijs"))->focusWidget();
            price->setFocus();
            QTest::keyClicks(price, QStringLiteral("12"));
            const QImage typedIn = shown();
            qApp->removeEventFilter(&typed);
            EXPECT_GE(typed.of[price], 1);
            if (!documentMode) {
                EXPECT_EQ(typed.of[page], 0);
                EXPECT_EQ(typed.of[tabs], 0);
            }

            // The same screen painted from the form down, the page and everything on it see-through: also after
            // the pane's colours changed.
            const auto asTheFramePaintsIt = [&](const QImage& seen) {
                std::vector<QWidget*> opaque;
                QList<QWidget*> painting = page->findChildren<QWidget*>();
                painting << page;
                for (QWidget* w : painting)
                    if (w->testAttribute(Qt::WA_OpaquePaintEvent) && !w->autoFillBackground()) {
                        opaque.push_back(w);
                        w->setAttribute(Qt::WA_OpaquePaintEvent, false);
                        theme::clearGround(w);
                    }
                f.repaint();
                EXPECT_EQ(shown(), seen) << "document mode " << documentMode;
                for (QWidget* w : opaque)
                    w->setAttribute(Qt::WA_OpaquePaintEvent, true);
            };
            asTheFramePaintsIt(typedIn);

            // A label laid over the box paints from the page up, and the box shows under it.
            auto* over = new QLabel(QStringLiteral("erover"), page);
            over->setGeometry(QRect(box->mapTo(page, QPoint(10, 2)), QSize(80, 30)));
            over->show();
            tabs->setCurrentIndex(1);
            tabs->setCurrentIndex(0);
            shown();
            over->setText(QStringLiteral("er overheen"));
            const QImage overlaid = shown();
            asTheFramePaintsIt(overlaid);
            QPalette colours = tabs->palette();
            colours.setColor(QPalette::Window, QColor(0xe0, 0xc0, 0x90));
            colours.setColor(QPalette::Button, QColor(0xd0, 0xa0, 0x60));
            tabs->setPalette(colours);
            const QImage recoloured = shown();
            EXPECT_NE(recoloured, changed);
            asTheFramePaintsIt(recoloured);
            f.hide();
        }
}

} // namespace
