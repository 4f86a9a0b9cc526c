// The clerk's story of the article screens, on each engine: a group, a supplier, articles and a
// composite of two levels made by keyboard, the group's prices recomputed; and a bulk update of a large
// article file while another workstation holds a few of its articles.
#include "firm.h"

#include "framework/actionmenu.h"
#include "masterdata/articles/articledialogs.h"
#include "masterdata/articles/articlesform.h"
#include "masterdata/articles/compositioneditor.h"
#include "platform/base/clock.h"
#include "platform/data/workarea.h"
#include "platform/ui/progress.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "schema/suppliers.h"
#include "session/app.h"
#include "session/systemsettings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressDialog>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cstdio>

using namespace orv;
using namespace orv::schema;
using orv::test::Driver;
using orv::test::ModalScript;

namespace {

// Fixture for tests that run against each engine. SetUp stores the settings and code rows the
// article screens rely on. newArticle() and compose() then work through the forms with keys and
// clicks, while imported() and article() go straight to the database, so a test can feed in data
// the clerk never types and check what was really stored. The helpers that take a bare code look
// it up under group KST, so they serve articles of that group only.
class ArticleStory : public test::ArticleFirm {
protected:
    void SetUp() override
    {
        ArticleFirm::SetUp();
        auto& ms = session::ms;
        // The currency and price group settings hold codes of rows inserted just below (000001 in
        // mntpx, 000020 in f_artpg); change a code in both places.
        session::msys().set(ms.ms_samart, true);
        session::msys().set(ms.ms_munt, QStringLiteral("000001"));
        session::msys().set(ms.ms_muntafk, QStringLiteral("EUR"));
        session::msys().set(ms.ms_artprgroep, QStringLiteral("000020"));
        add(mntpx, {{"mt_cod", "000001"}, {"mt_munt", "EUR"}, {"mt_oms", "Euro"}});
        // These two percentages are behind the sale prices expected in the first test: a cost of 4
        // gives 4 x 1.25 = 5 and 4 x 1.10 = 4.4.
        add(f_artpg,
            {{"ap_cod", "000020"}, {"ap_oms", "STANDAARD"}, {"ap_verh1", Decimal(25)}, {"ap_verh2", Decimal(10)}});
        add(f_ehpx, {{"eh_code", "000020"}, {"eh_omn", "stuk"}, {"eh_omf", "pièce"}});
    }

    // What the supplier's price file brings in: the purchase data of an article.
    void imported(const QString& code, std::initializer_list<std::pair<const char*, Value>> values)
    {
        data::DataSession s(db);
        auto& a = s.select(f_arpx);
        a.setOrder(f_arpx.arcod);
        // The key is the three-letter group followed by the code. A failed ASSERT leaves only this
        // helper, so the calling test is marked as failed but runs on.
        ASSERT_TRUE(a.seek(QStringLiteral("KST") + code, true)) << code.toStdString();
        for (const auto& [f, v] : values)
            a.setValue(QString::fromLatin1(f), v);
        a.commit();
    }
    // A missing article is reported as a failure and answered with an empty record, so the caller
    // can go on comparing fields without dereferencing an empty optional.
    data::Record article(const QString& code)
    {
        auto r = find(f_arpx, f_arpx.arcod, QStringLiteral("KST") + code);
        EXPECT_TRUE(r) << code.toStdString();
        return r.value_or(data::Record(f_arpx));
    }

    // A new article by keyboard on the articles form: group, code, description, supplier.
    void newArticle(masterdata::ArticlesForm& f, const QString& code, const QString& text, bool composite)
    {
        // The form passes from NewKey through Edit back to Browse, and each state is asserted
        // before more keys are sent; otherwise a refused step would let later keystrokes land in
        // the wrong mode.
        drive.key(f, Qt::Key_F5);
        ASSERT_EQ(f.state(), ui::FormState::NewKey);
        if (composite) {
            drive.click(f, "ar_bvkp"); // the click ticks it
        }
        drive.click(f, "groep");
        drive.key(f, Qt::Key_Down); // the firm's one group
        drive.key(f, Qt::Key_Tab);
        drive.type(f, code);
        // The answer is set up before Return is sent, because the question appears while that key
        // is still being handled and the form must already be in Edit on the next line.
        drive.expectMessage("Code bestaat niet, wenst u ze aan te maken", ui::AnswerYes);
        drive.key(f, Qt::Key_Return);
        ASSERT_EQ(f.state(), ui::FormState::Edit) << code.toStdString();
        drive.click(f, "ar_omn");
        drive.type(f, text);
        drive.click(f, "ar_lev");
        // The short form is enough: leaving the box has to turn it into supplier 000001, whose
        // name the first test then expects on the form.
        drive.type(f, "1");
        drive.key(f, Qt::Key_Tab);
        drive.key(f, Qt::Key_PageDown);
        ASSERT_EQ(f.state(), ui::FormState::Browse) << code.toStdString();
    }

    // The composition of the shown composite article, typed line by line in the editor.
    void compose(masterdata::ArticlesForm& f, const std::vector<std::pair<QString, QString>>& lines)
    {
        // The script must exist before the click that opens the editor, since that click returns
        // only after the modal window has closed. The cast to a reference throws if some other
        // form opens.
        ModalScript script([&](ui::FormWindow& w) {
            auto& e = dynamic_cast<masterdata::CompositionEditor&>(w);
            for (const auto& [code, quantity] : lines) {
                // Ctrl+PageUp starts a line with the focus in the group box. The check matters
                // because Down and the code that follow go to whichever control has the focus.
                drive.key(e, Qt::Key_PageUp, Qt::ControlModifier);
                ASSERT_EQ(drive.focused(e), QStringLiteral("sar_grc"));
                drive.key(e, Qt::Key_Down);
                drive.key(e, Qt::Key_Tab);
                drive.type(e, code);
                drive.key(e, Qt::Key_Tab);
                drive.click(e, "sar_aant");
                drive.type(e, quantity);
                drive.key(e, Qt::Key_Tab);
            }
            drive.click(e, "bewaar");
        });
        drive.click(f, "composition");
        // Comparing the whole list means that exactly one modal window may have opened; none at
        // all, or an additional one, fails.
        ASSERT_EQ(script.seen, QStringList {QStringLiteral("artdetl")});
    }
};

// The steps build on each other: articles need the group and supplier, a composition needs its
// component articles, and the recomputation needs the imported prices. The articles form stays
// open from the first article to the price run.
TEST_P(ArticleStory, AGroupASupplierAndAComposedArticleAreMadeByKeyboardAndPricedByTheGroup)
{
    // The group.
    {
        ui::FormWindow* g = open(QStringLiteral("groepen"));
        ASSERT_NE(g, nullptr);
        drive.key(*g, Qt::Key_F5);
        // Typed in small letters, yet the articles are later sought under KST, so the form has to
        // store the code in capitals.
        drive.type(*g, "kst");
        drive.expectMessage("Code bestaat niet, wenst u ze aan te maken", ui::AnswerYes);
        drive.key(*g, Qt::Key_Return);
        ASSERT_EQ(g->state(), ui::FormState::Edit);
        drive.type(*g, "kasten");
        drive.key(*g, Qt::Key_PageDown);
        ASSERT_EQ(g->state(), ui::FormState::Browse);
        delete g;
    }
    // The supplier.
    {
        ui::FormWindow* l = open(QStringLiteral("leveran"));
        ASSERT_NE(l, nullptr);
        drive.key(*l, Qt::Key_F5);
        // Return on an empty key box makes the supplier without a typed code; the lookup after
        // this block shows that it received number 000001.
        drive.key(*l, Qt::Key_Return);
        ASSERT_EQ(l->state(), ui::FormState::Edit);
        drive.type(*l, "houthandel");
        drive.key(*l, Qt::Key_Tab);
        drive.key(*l, Qt::Key_PageDown);
        ASSERT_EQ(l->state(), ui::FormState::Browse);
        delete l;
    }
    ASSERT_TRUE(find(lvpx, lvpx.lvcod, QStringLiteral("000001")));

    auto* f = dynamic_cast<masterdata::ArticlesForm*>(open(QStringLiteral("artikels")));
    ASSERT_NE(f, nullptr);
    newArticle(*f, QStringLiteral("PLAAT"), QStringLiteral("Eiken plaat"), false);
    newArticle(*f, QStringLiteral("VIJS"), QStringLiteral("Houtvijs"), false);
    // The composite articles come before their components in the group: the run must cost the
    // components first all the same.
    newArticle(*f, QStringLiteral("AKADER"), QStringLiteral("Kader"), true);
    EXPECT_EQ(drive.text(*f, "lv_nam"), QStringLiteral("HOUTHANDEL"));

    // Base prices come in from the supplier's price file.
    imported(QStringLiteral("PLAAT"), {{"ar_akpvv", Decimal::of("4")}});
    imported(QStringLiteral("VIJS"),
             {{"ar_akpvv", Decimal::of("2")},
              {"ar_kort", Decimal(25)},
              {"ar_prtoe", Decimal::of("0.2")},
              {"ar_mont", Decimal(10)}});

    // The frame: 3 screws, each with its accessories and labour.
    ASSERT_TRUE(f->goTo(QStringLiteral("KSTAKADER")));
    compose(*f, {{QStringLiteral("VIJS"), QStringLiteral("3")}});
    // No goTo is needed before the next compose(), because saving leaves the new cupboard as the
    // shown article.
    newArticle(*f, QStringLiteral("AAKAST"), QStringLiteral("Kast"), true);
    compose(*f, {{QStringLiteral("PLAAT"), QStringLiteral("2")}, {QStringLiteral("AKADER"), QStringLiteral("1")}});
    // ar_link ties a composite article to its lines: it is the value by which the lines are sought
    // below, not the article code.
    const QString link = article(QStringLiteral("AAKAST"))[f_arpx.ar_link];
    EXPECT_EQ(link.size(), 10);
    {
        data::DataSession s(db);
        auto& lines = s.select(f_sarpx);
        lines.setOrder(f_sarpx.code);
        // The link is padded with blanks to 20 characters to match the index key. Using it for
        // both ends of the range limits the walk to this cupboard's lines.
        lines.setRange(link.leftJustified(20), link.leftJustified(20));
        QStringList got;
        for (lines.goTop(); !lines.eof(); lines.skip())
            got << lines[f_sarpx.sar_lnr] + QLatin1Char(' ') + lines[f_sarpx.sar_art].trimmed() + QLatin1Char(' ')
                    + lines[f_sarpx.sar_aant].toString(2) + (lines[f_sarpx.sar_sam] ? " sam" : "");
        // Line numbers go up in steps of 20, and only the component that is itself a composite
        // carries the sar_sam mark.
        EXPECT_EQ(got, (QStringList {"000020 PLAAT 2.00", "000040 AKADER 1.00 sam"}));
    }

    // The group's prices, through the form's action menu.
    for (const auto& e : f->actions().entries())
        if (e.caption == QStringLiteral("Herbereken prz"))
            e.run();
    // The menu entry opens its dialog without blocking, so it is fetched from the registry
    // afterwards. Had no entry borne the caption, nothing would have opened and the next check
    // would stop the test.
    auto* d = ui::FormRegistry::instance().find(QStringLiteral("updprz"));
    ASSERT_NE(d, nullptr);
    Driver::activate(*d);
    drive.click(*d, "groep");
    drive.type(*d, "kasten");
    drive.key(*d, Qt::Key_Return);
    Driver::settle();
    EXPECT_FALSE(ui::FormRegistry::instance().isOpen(QStringLiteral("updprz")));

    // By hand: a screw costs 2.00 less 25 % = 1.50; the frame 3 x 1.50 = 4.50 goods and 3 x 0.20
    // accessories, so 5.10, with 30 minutes; the cupboard 2 x 4.00 + 4.50 = 12.50 goods and 0.60
    // accessories, so 13.10. Sale prices: 25 % and 10 % on top.
    struct Expected {
        // Amounts are kept as text and read by Decimal::of, so a value such as 5.61 never passes
        // through a binary fraction.
        const char* code;
        const char *akp, *prtoe, *mont, *vkp1, *vkp2;
    };
    // A plain article keeps accessories beside its cost (VIJS 1.5 and 0.2), whereas a composite's
    // cost includes them (AKADER 4.5 + 0.6 = 5.1). The cupboard must therefore count the frame's
    // 0.6 once: 8 + 4.5 + 0.6 = 13.1. Labour multiplies by quantity too, 3 x 10 = 30.
    for (const Expected& x :
         {Expected {"PLAAT", "4", "0", "0", "5", "4.4"}, Expected {"VIJS", "1.5", "0.2", "10", "1.875", "1.65"},
          Expected {"AKADER", "5.1", "0.6", "30", "6.375", "5.61"},
          Expected {"AAKAST", "13.1", "0.6", "30", "16.375", "14.41"}}) {
        const data::Record a = article(QString::fromLatin1(x.code));
        EXPECT_EQ(a[f_arpx.ar_akp], Decimal::of(x.akp)) << x.code;
        EXPECT_EQ(a[f_arpx.ar_prtoe], Decimal::of(x.prtoe)) << x.code;
        EXPECT_EQ(a[f_arpx.ar_mont], Decimal::of(x.mont)) << x.code;
        EXPECT_EQ(a[f_arpx.ar_vkp1], Decimal::of(x.vkp1)) << x.code;
        EXPECT_EQ(a[f_arpx.ar_vkp2], Decimal::of(x.vkp2)) << x.code;
    }
}

// 50,000 articles of one group, three of them held by another workstation: the run shows how far it
// is, changes every other article and its supplier lines, leaves the three wholly as they were and
// names them once at the end.
TEST_P(ArticleStory, ABulkUpdateOfFiftyThousandArticlesShowsProgressAndReportsTheHeldOnes)
{
    add(f_grpx, {{"gr_cod", "BLK"}, {"gr_oms", "Bulk"}});
    // AAA sorts before BLK, so a dialog that simply took the first group would miss all the
    // articles made below.
    add(f_grpx, {{"gr_cod", "AAA"}, {"gr_oms", "Anders"}});
    add(lvpx, {{"lv_cod", "000001"}, {"lv_nam", "Houthandel"}});
    constexpr int total = 50000;
    {
        data::Transaction tx(*db);
        for (int i = 0; i < total; ++i) {
            data::Record r(f_arpx);
            // Padding to five digits gives A00000 to A49999, so key order equals number order.
            const QString code = QStringLiteral("A%1").arg(i, 5, 10, QLatin1Char('0'));
            r.set(f_arpx.ar_grc, QStringLiteral("BLK"));
            r.set(f_arpx.ar_cod, code);
            r.set(f_arpx.ar_akpvv, Decimal(10));
            r.set(f_arpx.ar_akp, Decimal(10));
            r.set(f_arpx.ar_prijsbep, Decimal(1));
            r.set(f_arpx.ar_munt, QStringLiteral("000001"));
            db->insertRow(f_arpx, r);
            // Every tenth article gets a supplier line, 5,000 in all. Of the three held articles
            // only A00010 has one; A00777 and A49999 have none.
            if (i % 10 == 0) {
                data::Record l(f_larpx);
                l.set(f_larpx.lar_grc, QStringLiteral("BLK"));
                l.set(f_larpx.lar_cod, code);
                l.set(f_larpx.lar_det, QStringLiteral("000020"));
                l.set(f_larpx.lar_lev, QStringLiteral("000001"));
                l.set(f_larpx.lar_btp, Decimal(100));
                db->insertRow(f_larpx, l);
            }
        }
        // The commit has to come before the second workstation starts, as its seeks must find
        // these rows.
        tx.commit();
    }
    // The other workstation edits three articles; one of them has a supplier line.
    auto other = otherWorkstation();
    // This session lives until the end of the test, so its locks last through the whole run and
    // the checks after it.
    data::DataSession there(other);
    auto& held = there.select(f_arpx);
    held.setOrder(f_arpx.arcod);
    // Moving on to the next article must not release the lock on the previous one: the message
    // expected later names all three.
    for (const char* code : {"A00010", "A00777", "A49999"}) {
        ASSERT_TRUE(held.seek(QStringLiteral("BLK") + QString::fromLatin1(code), true));
        ASSERT_TRUE(held.tryLock());
    }

    auto* d = dynamic_cast<masterdata::BulkUpdateDialog*>(open(QStringLiteral("updart")));
    ASSERT_NE(d, nullptr);
    drive.click(*d, "pv_argrc");
    drive.type(*d, "bulk");
    drive.click(*d, "pv_arkort");
    drive.type(*d, "10");
    // The supplier price increase sits on the second page, which must be in front before its box
    // can be clicked.
    d->findChild<QTabWidget*>(QStringLiteral("pages"))->setCurrentIndex(1);
    drive.click(*d, "pv_prijsvh");
    drive.type(*d, "5");
    drive.key(*d, Qt::Key_Tab);

    // What the progress window says while the run goes on.
    const int delay = ui::Progress::delayMs;
    // Zero delay makes the progress window appear at once. The setting is static and shared by the
    // whole process, so the old value is put back after the run.
    ui::Progress::delayMs = 0;
    QStringList seen;
    QTimer watch;
    // The timer fires while the run lets events through, and notes a label only when its text has
    // changed. Sampling every 20 ms can skip texts, so the checks below ask for certain kinds of
    // text rather than a full sequence.
    QObject::connect(&watch, &QTimer::timeout, [&seen] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible())
                if (auto* label = p->findChild<QLabel*>(); label && (seen.isEmpty() || seen.back() != label->text()))
                    seen << label->text();
    });
    watch.start(20);
    // The message is matched with its three articles in key order, one per line.
    drive.expectMessage("Record wordt gewijzigd door een andere gebruiker !\nBLK A00010\nBLK A00777\nBLK A49999");
    QTest::mouseClick(d->buttons()->ok(), Qt::LeftButton);
    Driver::settle();
    watch.stop();
    ui::Progress::delayMs = delay;
    drive.verifyMessages();

    ASSERT_GE(seen.size(), 3) << seen.join(QLatin1Char('|')).left(400).toStdString();
    // A percentage other than 100.00 must have been seen, which proves that the window was
    // refreshed during the run and not just at its end.
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const QString& t) {
        return t.contains(QLatin1String("%)")) && !t.contains(QLatin1String("100.00"));
    })) << "a share on the way";
    EXPECT_TRUE(seen.contains(QStringLiteral("Aanpassingen artikels voltooid."))) << "the closing line stays a moment";

    EXPECT_FALSE(ui::FormRegistry::instance().isOpen(QStringLiteral("updart")));
    // The first two have a supplier line and A12345 has none, so both kinds are covered. The cost
    // follows from the typed discount: 10 less 10 % = 9.
    for (const char* code : {"A00000", "A00020", "A12345"}) {
        const auto a = find(f_arpx, f_arpx.arcod, QStringLiteral("BLK") + QString::fromLatin1(code));
        ASSERT_TRUE(a);
        EXPECT_EQ((*a)[f_arpx.ar_kort], Decimal(10)) << code;
        EXPECT_EQ((*a)[f_arpx.ar_akp], Decimal(9)) << code;
    }
    // The key is the group, the code padded to 25 characters and the line number. The purchase
    // price rises by the typed 5 %: 100 becomes 105.
    EXPECT_EQ((*find(f_larpx, f_larpx.LARCOD,
                     QStringLiteral("BLK") + QStringLiteral("A00020").leftJustified(25) + "000020"))[f_larpx.lar_btp],
              Decimal(105));
    for (const char* code : {"A00010", "A00777", "A49999"}) {
        const auto a = find(f_arpx, f_arpx.arcod, QStringLiteral("BLK") + QString::fromLatin1(code));
        ASSERT_TRUE(a);
        // An empty Decimal is zero: the discount was never set on a held article, and its cost
        // stays at the 10 it was created with.
        EXPECT_EQ((*a)[f_arpx.ar_kort], Decimal()) << code;
        EXPECT_EQ((*a)[f_arpx.ar_akp], Decimal(10)) << code;
    }
    EXPECT_EQ((*find(f_larpx, f_larpx.LARCOD,
                     QStringLiteral("BLK") + QStringLiteral("A00010").leftJustified(25) + "000020"))[f_larpx.lar_btp],
              Decimal(100))
        << "the held article's supplier line is left too";
}

// "Herbereken ALLE prijzen" over 50,000 articles: one in ten has an offer that counts, one in a thousand is a
// composite of two of them; the run reads the articles at once instead of stepping through them, shows its
// share as a whole number and leaves an article without a counted offer at its price.
TEST_P(ArticleStory, AllPricesOfFiftyThousandArticlesAreRecomputedInOneRun)
{
    add(f_grpx, {{"gr_cod", "KST"}, {"gr_oms", "Kasten"}});
    constexpr int total = 50000;
    auto code = [](int i) { return QStringLiteral("A%1").arg(i, 5, 10, QLatin1Char('0')); };
    {
        data::Transaction tx(*db);
        for (int i = 0; i < total; ++i) {
            data::Record r(f_arpx);
            r.set(f_arpx.ar_grc, QStringLiteral("KST"));
            r.set(f_arpx.ar_cod, code(i));
            // The starting cost of 7 differs from every recomputed result, so an article still at
            // 7 was left alone. The sale price comes from the next two fields: 10 plus 25 % =
            // 12.5.
            r.set(f_arpx.ar_akp, Decimal(7));
            r.set(f_arpx.ar_gak, Decimal(10));
            r.set(f_arpx.ar_bwp, Decimal(25));
            // Picks 1, 1001, up to 49001. The parts i - 1 and i + 9 are both multiples of ten, so
            // both have an offer; for 1001 they are 1000 and 1010. The highest part, 49010, stays
            // below the total.
            if (i % 1000 == 1) {
                const QString link = QStringLiteral("_C%1").arg(i);
                r.set(f_arpx.ar_link, link);
                r.set(f_arpx.ar_bvkp, true);
                for (int part : {i - 1, i + 9}) {
                    data::Record l(f_sarpx);
                    l.set(f_sarpx.sar_cod, link);
                    l.set(f_sarpx.sar_lnr, QStringLiteral("%1").arg(part == i - 1 ? 20 : 40, 6, 10, QLatin1Char('0')));
                    l.set(f_sarpx.sar_grc, QStringLiteral("KST"));
                    l.set(f_sarpx.sar_art, code(part));
                    l.set(f_sarpx.sar_aant, Decimal(2));
                    db->insertRow(f_sarpx, l);
                }
            }
            db->insertRow(f_arpx, r);
            if (i % 10 == 0) {
                data::Record l(f_larpx);
                l.set(f_larpx.lar_grc, QStringLiteral("KST"));
                l.set(f_larpx.lar_cod, code(i));
                l.set(f_larpx.lar_det, QStringLiteral("000020"));
                // The offer costs 4 less 25 % = 3, which becomes the article's new cost.
                l.set(f_larpx.lar_btp, Decimal(4));
                l.set(f_larpx.lar_kor, Decimal(25));
                l.set(f_larpx.lar_gem, true);
                db->insertRow(f_larpx, l);
            }
        }
        tx.commit();
    }
    auto* f = dynamic_cast<masterdata::ArticlesForm*>(open(QStringLiteral("artikels")));
    ASSERT_NE(f, nullptr);
    QStringList seen;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&seen] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible())
                if (auto* label = p->findChild<QLabel*>(); label && (seen.isEmpty() || seen.back() != label->text()))
                    seen << label->text();
    });
    const int delay = ui::Progress::delayMs;
    ui::Progress::delayMs = 0;
    watch.start(20);
    QElapsedTimer clock;
    clock.start();
    // The whole recomputation runs inside this call, so the time read on the next line covers all
    // of it.
    ASSERT_TRUE(f->contextMenu().choose(QStringLiteral("Herbereken ALLE prijzen")));
    const qint64 ms = clock.elapsed();
    watch.stop();
    ui::Progress::delayMs = delay;
    // The duration is printed and recorded but not compared with a limit, so a slow machine does
    // not fail the test.
    std::printf("[ measured ] recomputation of all prices, %d articles: %lld ms\n", total, static_cast<long long>(ms));
    RecordProperty("ms", static_cast<int>(ms));

    // A number padded to a fixed width would leave a blank after the opening bracket; that is what
    // is refused here.
    for (const QString& t : seen)
        EXPECT_FALSE(t.contains(QLatin1String("( "))) << t.toStdString();
    struct Case {
        int i;
        const char* akp;
    };
    // Articles 0 and 49990 have an offer and drop to 3, while 5 and 49999 have none and stay at 7.
    // The composite 1001 takes two of each part: 2 x 3 + 2 x 3 = 12, which holds only if its parts
    // are costed first.
    for (const Case& c : {Case {0, "3"}, Case {5, "7"}, Case {1001, "12"}, Case {49990, "3"}, Case {49999, "7"}}) {
        const auto a = find(f_arpx, f_arpx.arcod, QStringLiteral("KST") + code(c.i));
        ASSERT_TRUE(a);
        EXPECT_EQ((*a)[f_arpx.ar_akp], Decimal::of(c.akp)) << c.i;
        EXPECT_EQ((*a)[f_arpx.ar_vkp], Decimal::of("12.5")) << c.i;
    }
}

// Each test runs once per engine, with the engine's name as suffix; GoogleTest requires these
// suffixes to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Engines, ArticleStory, ::testing::ValuesIn(test::articleEngines()),
                         [](const auto& info) { return info.param; });

} // namespace
