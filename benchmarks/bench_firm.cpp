// The program as a clerk meets it in the large firm: start-up, the invoice and customer forms, the article
// lookup, invoices typed key by key with their stock booked, the print to PDF, the transfer to the
// bookkeeping, and a seek against its own statement. It runs inside the real session (fast login into the
// dossier the program folder holds) and prints one JSON object with the median of every figure.
//
//     bench_firm --folder <program folder> --program <orvanda> [--runs <n>] [--only <part>,...] [--lists <key>,...]
#include "listcases.h"

#include "controls/articlelookup.h"
#include "framework/pageframe.h"
#include "lists/forms.h"
#include "masterdata/customers/customerform.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/connection.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "platform/data/storage.h"
#include "platform/data/workarea.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "printing/config.h"
#include "printing/docrange.h"
#include "sales/invoice/invoiceform.h"
#include "sales/module.h"
#include "sales/transfer/transfer.h"
#include "schema/all.h"
#include "schema/articles.h"
#include "schema/bookkeeping.h"
#include "schema/customers.h"
#include "schema/orders.h"
#include "schema/sales.h"
#include "schema/stock.h"
#include "session/app.h"
#include "session/systemsettings.h"
#include "shell/application.h"
#include "shell/modules.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QPaintEvent>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

using namespace orv;

namespace {

struct Options {
    QString folder;
    QString program;
    int runs = 7;
    QStringList only; // the parts to run (start open next lookup invoice long pdf transfer seek lists); empty: all
    QStringList lists; // the list keys to run; empty: all
    [[nodiscard]] bool wants(const char* part) const { return only.isEmpty() || only.contains(QLatin1String(part)); }
};

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The line through samples taken one after the other, as its value at the first sample and its slope per
// sample: the slope is the median of the slopes between every two samples, and the value the median of what
// each sample gives with it. A run of slow samples moves either less than it moves a mean or the medians of
// a few samples at either end.
std::pair<double, double> robustLine(const std::vector<double>& y)
{
    if (y.size() < 2)
        return {y.empty() ? 0 : y.front(), 0};
    std::vector<double> slopes;
    slopes.reserve(y.size() * (y.size() - 1) / 2);
    for (size_t i = 0; i < y.size(); ++i)
        for (size_t j = i + 1; j < y.size(); ++j)
            slopes.push_back((y[j] - y[i]) / static_cast<double>(j - i));
    const double slope = median(std::move(slopes));
    std::vector<double> at0;
    at0.reserve(y.size());
    for (size_t i = 0; i < y.size(); ++i)
        at0.push_back(y[i] - slope * static_cast<double>(i));
    return {median(std::move(at0)), slope};
}

// The goal of each key on SQLite; on PostgreSQL a time may take twice as long.
struct Goal {
    const char* key;
    double most;
    bool time;
};
constexpr Goal kGoals[] = {
    {"start_ms", 60, true},
    {"open_form_ms", 100, true},
    {"open_invoice_ms", 50, true},
    {"next_record_ms", 5, true},
    {"next_record_history_ms", 5, true},
    {"next_record_turnover_ms", 5, true},
    {"lookup_key_ms", 4, true},
    {"invoice_ms", 100, true},
    {"line_growth", 1.2, false},
    {"pdf_ms", 25, true},
    {"transfer_ms", 5, true},
    {"seek_ratio", 1.5, false},
    {"rss_mib", 80, false},
    {"list_stat_customer_ms", 1000, true},
    {"list_stat_article_ms", 1000, true},
    {"list_articles_ms", 1000, true},
    {"list_history_ms", 1000, true},
    {"list_movements_ms", 1000, true},
    {"list_analysis_ms", 1000, true},
    {"list_consult_ms", 1000, true},
    {"list_margins_ms", 1000, true},
    {"list_variants_ms", 1000, true},
};

// How far the median of three runs strays from the median of all: the spread of the three samples in the
// middle. A key misses its goal only when its figure lies further above the goal than that.
double noise(std::vector<double> v)
{
    if (v.size() < 3)
        return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v[std::min(m + 1, v.size() - 1)] - v[m - 1];
}

double ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

void note(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

void orv::bench::backToOk(ui::FormWindow& f)
{
    if (auto* ok = f.findChild<QPushButton*>(QStringLiteral("Command1")))
        ok->setFocus(Qt::TabFocusReason);
    settle();
}

namespace {

QString endOf(const data::TableDef& table, const data::TextField& field, bool first)
{
    data::Query q(session::app().database());
    auto t = q.from(table);
    q.select(t.col(field)).orderBy(t.col(field), first).limit(1);
    auto rows = q.run(QStringLiteral("_end"));
    rows->goTop();
    return rows->eof() ? QString() : text::trim(rows->value(field.name()).text());
}

// The customer of the last customer order not yet printed: one who orders.
QString orderingCustomer()
{
    const auto& o = schema::f_ordpx;
    data::Query q(session::app().database());
    auto t = q.from(o);
    q.where(t.col(o.or_afd) == Value(QString())).select(t.col(o.or_klt)).orderBy(t.col(o.or_cod), false).limit(1);
    auto rows = q.run(QStringLiteral("_ordering"));
    rows->goTop();
    return rows->eof() ? QString() : text::trim(rows->value(o.or_klt.name()).text());
}

} // namespace

QString orv::bench::firstOf(const data::TableDef& table, const data::TextField& field)
{
    return endOf(table, field, true);
}

QString orv::bench::lastOf(const data::TableDef& table, const data::TextField& field)
{
    return endOf(table, field, false);
}

namespace {

// The keyboard of a clerk, on the widget with the focus.
void key(ui::FormWindow& form, int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    settle();
    QWidget* target = QApplication::focusWidget();
    if (!target || !form.isAncestorOf(target))
        target = &form;
    QTest::keyClick(target, static_cast<Qt::Key>(k), mods);
    settle();
}

void type(ui::FormWindow& form, const QString& text)
{
    settle();
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = &form;
    for (QChar ch : text)
        QTest::keyClick(target, ch.toLatin1());
    settle();
}

// Time the clerk waits rather than the program works, left out of every measurement.
double waited = 0;

// A stopwatch that leaves out the waits.
class Stopwatch {
public:
    Stopwatch() { start(); }
    void start()
    {
        t_.start();
        waitedAtStart_ = waited;
    }
    [[nodiscard]] double ms() const { return ::ms(t_) - (waited - waitedAtStart_); }

private:
    QElapsedTimer t_;
    double waitedAtStart_ = 0;
};

// Puts the focus in a control (a list by Tab, since a click opens it; anything else by a click), selects what
// it holds, types and leaves it with Tab.
void field(ui::FormWindow& form, const char* name, const QString& text)
{
    ui::Control* c = form.control(QString::fromLatin1(name));
    if (!c || !c->focusWidget()) {
        note(QStringLiteral("no control %1").arg(QString::fromLatin1(name)));
        return;
    }
    if (dynamic_cast<ui::ComboBox*>(c)) {
        if (!c->focusWidget()->hasFocus())
            form.focusControl(c);
        // A list searches what is typed within the keyboard interval as one text: the clerk is slower.
        QElapsedTimer w;
        w.start();
        QTest::qWait(QApplication::keyboardInputInterval() + 20);
        waited += ms(w);
    } else {
        QTest::mouseClick(c->focusWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        c->focusWidget()->setFocus(Qt::MouseFocusReason);
        settle();
        key(form, Qt::Key_A, Qt::ControlModifier);
    }
    type(form, text);
    key(form, Qt::Key_Tab);
}

// The forms open at the end of a measurement go, so that the next one starts alike.
void closeForm(ui::FormWindow* f)
{
    if (!f)
        return;
    QPointer<ui::FormWindow> p(f);
    p->requestClose();
    for (int i = 0; i < 20 && p; ++i) {
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Every message is answered as its default would be, and counted by its text.
std::map<QString, int> messages;

int answer(const ui::Message& m)
{
    QString kind = m.text.left(60);
    kind.remove(QRegularExpression(QStringLiteral("[0-9]")));
    if (messages[kind]++ == 0) {
        QWidget* w = QApplication::focusWidget();
        note(QStringLiteral("message: %1 (focus on %2)").arg(m.text, w ? w->objectName() : QString()));
    }
    switch (m.type) {
    case ui::MessageType::YesNo:
    case ui::MessageType::YesNoYesDefault:
        return ui::AnswerYes;
    case ui::MessageType::YesNoCancel:
        return ui::AnswerYes;
    default:
        return ui::AnswerOk;
    }
}

// With ORV_BENCH_PAINTS set: the paint events of each kind of widget, printed at the end; with ORV_BENCH_EVENTS
// as well, every other event a widget gets, by its type (what lays out, polishes or creates widgets).
class PaintCounter : public QObject {
public:
    std::map<QString, int> counts;
    std::map<QString, double> area;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        static const bool all = qEnvironmentVariableIsSet("ORV_BENCH_EVENTS");
        if (e->type() == QEvent::Paint) {
            const QString what = nameOf(o);
            ++counts[what];
            // The pixels painted, in thousands, beside the count.
            for (const QRect& r : static_cast<QPaintEvent*>(e)->region())
                area[what] += double(r.width()) * r.height() / 1000;
        } else if (all && o->isWidgetType() && e->type() != QEvent::MetaCall && e->type() != QEvent::Timer)
            ++counts[QStringLiteral("event %1 ")
                         .arg(QString::fromLatin1(QMetaEnum::fromType<QEvent::Type>().valueToKey(e->type())))
                     + nameOf(o)];
        return false;
    }

private:
    // A widget by its class and name; an unnamed one also by the first named one it stands in.
    static QString nameOf(const QObject* o)
    {
        QString what = QString::fromLatin1(o->metaObject()->className()) + QLatin1Char(' ') + o->objectName();
        for (const QObject* p = o; p && p->objectName().isEmpty(); p = p->parent())
            if (p->parent() && !p->parent()->objectName().isEmpty())
                what += QStringLiteral(" in ") + p->parent()->objectName();
        return what;
    }
};

using bench::Article;

class Bench {
public:
    explicit Bench(Options o) : opt_(std::move(o)) { }

    QJsonObject out;

    // The median of the samples under the key, the samples kept for the noise of the key.
    void put(const QString& key, const std::vector<double>& samples)
    {
        out[key] = median(samples);
        samples_[key] = samples;
    }

    // Each key beside its goal, on standard error; the keys that miss their goal by more than their noise.
    QStringList verdicts() const
    {
        const bool postgres = out.value(QStringLiteral("engine")).toString() == QLatin1String("postgres");
        QStringList missed;
        note(QStringLiteral("%1 %2 %3 %4")
                 .arg(QStringLiteral("key"), -26)
                 .arg(QStringLiteral("figure"), 10)
                 .arg(QStringLiteral("goal"), 8)
                 .arg(QStringLiteral("noise"), 8));
        const auto judge = [&](const QString& key, double most, bool time) {
            if (!out.contains(key))
                return;
            const double figure = out.value(key).toDouble();
            const double goal = time && postgres ? 2 * most : most;
            const auto it = samples_.find(key);
            const double n = it == samples_.end() ? 0 : noise(it->second);
            // A key that was measured by no run (its screen did not open, or printed nothing) has no figure.
            const bool measured = it == samples_.end() || !it->second.empty();
            const bool miss = !measured || figure > goal + n;
            if (miss)
                missed << key;
            note(QStringLiteral("%1 %2 %3 %4%5")
                     .arg(key, -26)
                     .arg(measured ? QString::number(figure, 'f', 2) : QStringLiteral("none"), 10)
                     .arg(goal, 8, 'g', 4)
                     .arg(n, 8, 'f', 2)
                     .arg(miss ? QStringLiteral("  missed") : QString()));
        };
        for (const Goal& g : kGoals)
            judge(QString::fromLatin1(g.key), g.most, g.time);
        // Every list, print and statistics screen has the lists' goal, also one without a line of its own here.
        for (const QString& key : out.keys())
            if (key.startsWith(QLatin1String("list_")) && key.endsWith(QLatin1String("_ms"))
                && std::none_of(std::begin(kGoals), std::end(kGoals),
                                [&key](const Goal& g) { return key == QLatin1String(g.key); }))
                judge(key, 1000, true);
        return missed;
    }

    // Process start to the main menu, with fast login: the program's own process, run several times.
    void start()
    {
        std::vector<double> times;
        QTemporaryDir dir;
        const QString script = dir.filePath(QStringLiteral("script")), log = dir.filePath(QStringLiteral("log"));
        {
            QFile f(script);
            f.open(QIODevice::WriteOnly);
            f.write("main exit\n");
        }
        for (int i = 0; i < opt_.runs + 1; ++i) {
            QFile::remove(log);
            QProcess p;
            auto env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("ORVANDA_HOME"), opt_.folder);
            env.insert(QStringLiteral("ORVANDA_TEST_MODE"), QStringLiteral("1"));
            env.insert(QStringLiteral("ORVANDA_TEST_SCRIPT"), script);
            env.insert(QStringLiteral("ORVANDA_TEST_LOG"), log);
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            p.setProcessEnvironment(env);
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            QElapsedTimer t;
            t.start();
            p.start(opt_.program, {});
            double shown = -1;
            while (t.elapsed() < 60000) {
                QFile f(log);
                if (f.open(QIODevice::ReadOnly) && f.readAll().contains("main:")) {
                    shown = ms(t);
                    break;
                }
                QThread::usleep(200);
            }
            p.waitForFinished(60000);
            if (shown < 0) {
                note(QStringLiteral("start: the main window did not show"));
                continue;
            }
            if (i > 0) // the first run fills the file cache
                times.push_back(shown);
        }
        put(QStringLiteral("start_ms"), times);
    }

    // Everything else, inside the session of this process.
    void inSession()
    {
        out[QStringLiteral("engine")] = session::app().database().dialect() == data::Dialect::Sqlite
            ? QStringLiteral("sqlite")
            : QStringLiteral("postgres");
        ui::setMessageHandler(answer);
        bookkeeping();
        ui::setModalHandler([](ui::FormWindow& f) {
            note(QStringLiteral("unexpected modal form %1").arg(f.name()));
            f.requestClose();
        });
        articles();
        if (opt_.wants("open"))
            openForms();
        if (opt_.wants("next"))
            nextRecord();
        if (opt_.wants("lookup"))
            lookup();
        if (opt_.wants("invoice") || opt_.wants("long") || opt_.wants("pdf") || opt_.wants("transfer"))
            invoices();
        if (opt_.wants("pdf"))
            pdf();
        if (opt_.wants("transfer"))
            transfer();
        if (opt_.wants("seek"))
            seek();
        if (opt_.wants("lists"))
            lists();
    }

private:
    // The bookkeeping settings the transfer needs, where the dossier leaves them empty (in this session only).
    static void bookkeeping()
    {
        auto& m = session::msys();
        auto fill = [&](const session::TextSetting& f, const char* value) {
            if (text::trim(m[f]).isEmpty())
                m.set(f, QString::fromLatin1(value));
        };
        using session::ms;
        fill(ms.ms_imp, "700000");
        fill(ms.ms_dbvkf, "VKF");
        fill(ms.ms_dbvkn, "VKN");
        fill(ms.ms_impvkf, "451000");
        fill(ms.ms_impvkn, "451000");
        fill(ms.ms_impklt, "400000");
        fill(ms.ms_impkort, "708000");
        fill(ms.ms_muntbh, "EUR");
        // The invoices typed are dated today: today's year is the bookkeeping's current one.
        m.set(ms.ms_lbj, QString::number(clock::today().year()));
        // The months of this year as the bookkeeping's periods.
        auto& db = session::app().database();
        data::DataSession s(session::app().databasePtr());
        auto& p = s.select(schema::pepx);
        const int year = clock::today().year();
        bool have = false;
        for (p.goTop(); !p.eof(); p.skip(1))
            have = have || p[schema::pepx.pe_bkj].toInt() == year;
        if (have)
            return;
        data::Transaction tx(db);
        for (int n = 1; n <= 12; ++n) {
            data::Record r(schema::pepx);
            const QDate first(year, n, 1);
            r.setValue(QStringLiteral("pe_bkj"), Value(year));
            r.setValue(QStringLiteral("pe_per"), Value(n));
            r.setValue(QStringLiteral("pe_bda"), Value(first));
            r.setValue(QStringLiteral("pe_eda"), Value(first.addMonths(1).addDays(-1)));
            db.insertRow(schema::pepx, r);
        }
        tx.commit();
    }

    // Articles of the large firm to type, spread over it.
    void articles()
    {
        data::DataSession s(session::app().databasePtr());
        QStringList groups;
        auto& g = s.select(schema::f_grpx);
        for (g.goTop(); !g.eof(); g.skip(1))
            groups << text::trim(g[schema::f_grpx.gr_cod]);
        auto& a = s.select(schema::f_arpx);
        a.setOrder(schema::f_arpx.arcod);
        const int width = schema::f_arpx.field(schema::f_arpx.ar_grc.index).width;
        // Codes spread over the whole firm, each found in its group.
        for (int n = 1; n <= 200000 && articles_.size() < 600; n += 331) {
            const QString code = QStringLiteral("L%1").arg(n, 6, 10, QLatin1Char('0'));
            for (const QString& group : groups)
                if (a.seek(group.leftJustified(width) + code, true)) {
                    articles_.push_back({group, code});
                    break;
                }
        }
        if (articles_.empty())
            throw Error(ErrorKind::Missing, QStringLiteral("the dossier holds no articles of the large firm"));
        note(QStringLiteral("%1 articles to type").arg(articles_.size()));
    }

    // The events that follow an action run, the paint of what it changed among them.
    static void paint(ui::FormWindow& f)
    {
        (void)f;
        settle();
    }

    // A form opened and painted. A function of its own, so that a profiler can collect this part alone
    // (`--toggle-collect='*Bench::openAndPaint*'`).
    [[gnu::noinline]] static ui::FormWindow* openAndPaint(const QString& name, const std::vector<Value>& args)
    {
        ui::FormWindow* f = ui::FormRegistry::instance().open(name, args);
        if (f)
            paint(*f);
        return f;
    }

    // The invoice form (open_invoice_ms) and the customer form (open_form_ms), each opened and painted.
    [[gnu::noinline]] void openForms()
    {
        for (const auto& [name, args, key] :
             {std::tuple {QStringLiteral("factuur"), std::vector<Value> {Value("F")},
                          QStringLiteral("open_invoice_ms")},
              std::tuple {QStringLiteral("klanten"), std::vector<Value> {}, QStringLiteral("open_form_ms")}}) {
            std::vector<double> times;
            for (int i = 0; i < opt_.runs + 1; ++i) {
                QElapsedTimer t;
                t.start();
                ui::FormWindow* f = openAndPaint(name, args);
                if (!f) {
                    note(QStringLiteral("%1 did not open").arg(name));
                    break;
                }
                if (i > 0)
                    times.push_back(ms(t));
                closeForm(f);
            }
            put(key, times);
        }
    }

    void nextRecord()
    {
        auto* f = dynamic_cast<masterdata::customers::CustomerForm*>(
            ui::FormRegistry::instance().open(QStringLiteral("klanten")));
        if (!f)
            return;
        paint(*f);
        // The first page, then the history and the turnover pages in front.
        for (const auto& [page, key] :
             {std::pair {QString(), QStringLiteral("next_record_ms")},
              std::pair {QStringLiteral("Page12"), QStringLiteral("next_record_history_ms")},
              std::pair {QStringLiteral("Page11"), QStringLiteral("next_record_turnover_ms")}}) {
            if (!page.isEmpty()) {
                f->showPage(page);
                paint(*f);
            }
            f->nvgofirst();
            paint(*f);
            std::vector<double> times;
            const qint64 before = session::app().database().connection().activity.statements;
            const int steps = (page.isEmpty() ? 40 : 10) * opt_.runs;
            for (int i = 0; i < steps; ++i) {
                QElapsedTimer t;
                t.start();
                f->nvgonext();
                paint(*f);
                times.push_back(ms(t));
            }
            put(key, times);
            out[QString(key).replace(QStringLiteral("_ms"), QStringLiteral("_statements"))]
                = double(session::app().database().connection().activity.statements - before) / steps;
        }
        f->showPage(QStringLiteral("Page1"));
        paint(*f);
        f->nvgolast();
        std::vector<double> back;
        for (int i = 0; i < 10 * opt_.runs; ++i) {
            QElapsedTimer t;
            t.start();
            f->nvgoprev();
            paint(*f);
            back.push_back(ms(t));
        }
        put(QStringLiteral("previous_record_ms"), back);
        closeForm(f);
    }

    void lookup()
    {
        std::vector<double> times;
        ui::setModalHandler([&](ui::FormWindow& w) {
            auto* l = dynamic_cast<controls::ArticleLookup*>(&w);
            if (!l) {
                w.requestClose();
                return;
            }
            w.show();
            w.activateWindow();
            QApplication::setActiveWindow(&w);
            settle();
            l->grid()->setFocus();
            settle();
            for (int round = 0; round < opt_.runs; ++round)
                for (const char* word : {"kraan", "bocht", "sifon", "buis"}) {
                    for (const char* c = word; *c; ++c) {
                        QElapsedTimer t;
                        t.start();
                        QTest::keyClick(QApplication::focusWidget(), *c);
                        settle();
                        times.push_back(ms(t));
                    }
                    // The search text starts again after the keyboard's interval.
                    QTest::qWait(QApplication::keyboardInputInterval() + 50);
                }
            l->cancel();
        });
        ui::FormRegistry::instance().openModal(QStringLiteral("serart"), {{}, Value(articles_.front().group)});
        ui::setModalHandler([](ui::FormWindow& f) {
            note(QStringLiteral("unexpected modal form %1").arg(f.name()));
            f.requestClose();
        });
        put(QStringLiteral("lookup_key_ms"), times);
    }

    static QString page(sales::InvoiceForm& f) { return f.pages().tabs()->currentWidget()->objectName(); }
    // A click on the page's tab.
    static void toPage(sales::InvoiceForm& f, const char* name)
    {
        QTabWidget* tabs = f.pages().tabs();
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->objectName() == QLatin1String(name)) {
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(i).center());
                settle();
            }
        if (page(f) != QLatin1String(name))
            note(QStringLiteral("page %1 not reached").arg(QString::fromLatin1(name)));
    }

    // A new invoice begun (F5, and Return on the kind it asks). A function of its own for a profiler.
    [[gnu::noinline]] static void newInvoice(sales::InvoiceForm& f)
    {
        key(f, Qt::Key_F5);
        key(f, Qt::Key_Return);
        if (f.state() != ui::FormState::Edit)
            note(QStringLiteral("the invoice form is not editing (status %1)").arg(ui::toNumber(f.state())));
    }

    // One invoice typed: header, `lines` lines, saved. The time of each line when asked.
    QString typeInvoice(sales::InvoiceForm& f, int lines, std::vector<double>* lineTimes)
    {
        Stopwatch head;
        newInvoice(f);
        phases_["0 new invoice"].push_back(head.ms());
        type(f, customer_);
        key(f, Qt::Key_Tab);
        phases_["0 customer"].push_back(head.ms());
        toPage(f, "detail");
        phases_["0 detail page"].push_back(head.ms());
        // The articles of the invoice, by group: a new line keeps the group of the line before.
        std::vector<Article> chosen;
        for (int i = 0; i < lines; ++i)
            chosen.push_back(articles_[static_cast<size_t>(next_++) % articles_.size()]);
        std::stable_sort(chosen.begin(), chosen.end(),
                         [](const Article& a, const Article& b) { return a.group < b.group; });
        QString group;
        for (int i = 0; i < lines; ++i) {
            Stopwatch t;
            typeLine(f, i, chosen[static_cast<size_t>(i)], group);
            if (lineTimes)
                lineTimes->push_back(t.ms());
        }
        saveInvoice(f);
        return text::trim(f.record()[schema::f_hfpx.hf_nr]);
    }

    // Line `i` of an invoice typed: a new line from the second on, the article's group when it is not the one
    // of the line before, the article and a quantity. A function of its own for a profiler.
    [[gnu::noinline]] void typeLine(sales::InvoiceForm& f, int i, const Article& a, QString& group)
    {
        Stopwatch t;
        if (i > 0)
            key(f, Qt::Key_PageUp, Qt::ControlModifier);
        phases_["1 new line"].push_back(t.ms());
        if (a.group != group)
            field(f, "df_grc", a.group);
        group = a.group;
        phases_["2 group"].push_back(t.ms());
        field(f, "df_art", a.code);
        phases_["3 article"].push_back(t.ms());
        field(f, "df_aant", QString::number(1 + i % 5));
        phases_["4 quantity"].push_back(t.ms());
    }

    // The save of a typed invoice and the print form it offers, left with Escape. A function of its own, so
    // that a profiler can collect this part alone (`--toggle-collect='*Bench::saveInvoice*'`).
    [[gnu::noinline]] void saveInvoice(sales::InvoiceForm& f)
    {
        Stopwatch save;
        key(f, Qt::Key_PageDown);
        phases_["5 save"].push_back(save.ms());
        if (f.state() != ui::FormState::Browse)
            note(QStringLiteral("the invoice was not saved (status %1)").arg(ui::toNumber(f.state())));
        // The print form offered after the save: the clerk leaves it with Escape, back to the invoice.
        if (ui::FormWindow* offered = ui::FormRegistry::instance().find(QStringLiteral("prtfak"))) {
            key(*offered, Qt::Key_Escape);
            closeForm(ui::FormRegistry::instance().find(QStringLiteral("prtfak")));
        }
        phases_["6 print form left"].push_back(save.ms());
    }

    void invoices()
    {
        auto* f = dynamic_cast<sales::InvoiceForm*>(
            ui::FormRegistry::instance().open(QStringLiteral("factuur"), {Value(QStringLiteral("F"))}));
        if (!f)
            return;
        f->resize(1200, 700);
        paint(*f);
        std::vector<double> times;
        for (int i = 0; i < opt_.runs; ++i) {
            Stopwatch t;
            invoice_ = typeInvoice(*f, 20, nullptr);
            times.push_back(t.ms());
        }
        put(QStringLiteral("invoice_ms"), times);
        if (qEnvironmentVariableIsSet("ORV_BENCH_PHASES"))
            for (const auto& [name, t] : phases_)
                note(QStringLiteral("%1: median %2 ms (cumulative in the line)")
                         .arg(QString::fromStdString(name))
                         .arg(median(t)));
        if (!opt_.wants("long")) {
            closeForm(f);
            return;
        }
        const qint64 before = messagesShown();
        std::vector<double> lines;
        Stopwatch t;
        typeInvoice(*f, 500, &lines);
        note(QStringLiteral("500 lines in %1 s").arg(t.ms() / 1000, 0, 'f', 1));
        if (messagesShown() > before)
            note(QStringLiteral("%1 messages during the long invoice").arg(messagesShown() - before));
        // Line 500 against line 5 on the trend of the lines from the 3rd (the first ones also set up the grid).
        // The machine's speed changes within a fraction of a second: the medians of 50 lines in a row came out
        // anywhere from 2.8 to 5.2 ms in one invoice, and those of the first and last 25 lines gave a growth from
        // 0.64 to 1.52 for one build. The trend's slope is the median of the slopes between every two lines,
        // which such spells move less: 0.85 to 1.20 in four runs of that build.
        const std::vector<double> trend(lines.begin() + 2, lines.end());
        const auto [at0, slope] = robustLine(trend);
        const double early = at0 + slope * (5 - 3);
        const double late = at0 + slope * (static_cast<double>(lines.size()) - 3);
        out[QStringLiteral("line_5_ms")] = early;
        out[QStringLiteral("line_500_ms")] = late;
        out[QStringLiteral("line_growth")] = late / early;
        closeForm(f);
    }

    static qint64 messagesShown()
    {
        qint64 n = 0;
        for (const auto& [t, c] : messages)
            n += c;
        return n;
    }

    void pdf()
    {
        QTemporaryDir dir;
        sales::lastInvoiceKind() = QStringLiteral("F");
        std::vector<double> times;
        for (int i = 0; i < opt_.runs + 1; ++i) {
            const QString file = dir.filePath(QStringLiteral("invoice%1.pdf").arg(i));
            QElapsedTimer t;
            t.start();
            ui::FormWindow* f
                = ui::FormRegistry::instance().open(QStringLiteral("prtfak"), {Value(invoice_), Value(file)});
            const double e = ms(t);
            closeForm(f);
            if (!QFile::exists(file)) {
                note(QStringLiteral("no PDF of invoice %1").arg(invoice_));
                continue;
            }
            if (i > 0)
                times.push_back(e);
        }
        put(QStringLiteral("pdf_ms"), times);
    }

    // The office's lists as a clerk asks for them: each opened, printed to a PDF file and closed again.
    void lists()
    {
        QTemporaryDir dir;
        // With ORV_BENCH_KEEP set the printed files stay, to be looked at.
        if (qEnvironmentVariableIsSet("ORV_BENCH_KEEP")) {
            dir.setAutoRemove(false);
            note(QStringLiteral("the lists are printed in %1").arg(dir.path()));
        }
        // A customer who bought in the year of the statistic, and an article that has movements.
        QString customer;
        Article moved = articles_.front();
        {
            auto& db = session::app().database();
            data::Query q(db);
            auto h = q.from(schema::f_fhpx);
            q.where(h.col(schema::f_fhpx.fh_dat) >= Value(QDate(2025, 1, 1))
                    && h.col(schema::f_fhpx.fh_dat) <= Value(QDate(2025, 12, 31)))
                .select(h.col(schema::f_fhpx.fh_klt))
                .limit(1);
            auto c = q.run(QStringLiteral("_customer"));
            c->goTop();
            if (!c->eof())
                customer = text::trim(c->value(schema::f_fhpx.fh_klt.name()).text());
            data::Query m(db);
            auto b = m.from(schema::f_bvpx);
            m.select(b.col(schema::f_bvpx.bv_grc)).select(b.col(schema::f_bvpx.bv_art)).limit(1);
            auto r = m.run(QStringLiteral("_moved"));
            r->goTop();
            if (!r->eof())
                moved = {text::trim(r->value(schema::f_bvpx.bv_grc.name()).text()),
                         text::trim(r->value(schema::f_bvpx.bv_art.name()).text())};
        }
        const Article first = articles_.front();
        QString file;
        printing::config().chooseFile = [&file](const QString&, const QString&) { return file; };
        using Choose = std::function<void(ui::FormWindow&)>;
        const auto print = [](ui::FormWindow& f) {
            auto& p = dynamic_cast<printing::PrintForm&>(f);
            p.sluiten = false;
            p.output_type = printing::FileOutput;
            p.sel_outputtype = QStringLiteral("PDF");
            p.sel_outputdestination = QStringLiteral("B");
            p.ok();
        };
        std::vector<std::tuple<QString, std::vector<Value>, Choose, QString>> cases {
            {QStringLiteral("prtstat2"),
             {},
             [&](ui::FormWindow& f) {
                 auto& s = dynamic_cast<lists::SalesStatisticsPrint&>(f);
                 s.chooseList(3);
                 // Choosing the list went to its page; the choices go in after it is left again.
                 bench::backToOk(f);
                 s.sel_dat = QDate(2025, 1, 1);
                 s.sel_klt = customer;
                 print(f);
             },
             QStringLiteral("list_stat_customer_ms")},
            {QStringLiteral("prtstat2"),
             {},
             [&](ui::FormWindow& f) {
                 auto& s = dynamic_cast<lists::SalesStatisticsPrint&>(f);
                 s.sel_dat = QDate(2025, 1, 1);
                 s.sel_grc = first.group;
                 s.sel_art = first.code;
                 print(f);
             },
             QStringLiteral("list_stat_article_ms")},
            {QStringLiteral("prtart2"),
             {},
             [&](ui::FormWindow& f) {
                 auto& a = dynamic_cast<lists::ArticleListPrint&>(f);
                 a.sgroep = first.group;
                 a.sel_artikel = first.code.left(5);
                 print(f);
             },
             QStringLiteral("list_articles_ms")},
            {QStringLiteral("prtart2"),
             {},
             [&](ui::FormWindow& f) {
                 auto& a = dynamic_cast<lists::ArticleListPrint&>(f);
                 a.chooseList(3);
                 bench::backToOk(f);
                 a.sgroep = first.group;
                 a.sel_artikel = first.code.left(5);
                 print(f);
             },
             QStringLiteral("list_margins_ms")},
            {QStringLiteral("prtprijs"),
             {},
             [&](ui::FormWindow& f) {
                 dynamic_cast<lists::VariantPricePrint&>(f).prijsgroep = QStringLiteral("1");
                 print(f);
             },
             QStringLiteral("list_variants_ms")},
            {QStringLiteral("prthist"),
             {},
             [&](ui::FormWindow& f) {
                 auto& h = dynamic_cast<lists::InvoiceHistoryPrint&>(f);
                 h.sel_dat = QDate(2023, 1, 1);
                 h.sel_klt = customer;
                 print(f);
             },
             QStringLiteral("list_history_ms")},
            {QStringLiteral("prtbew2"),
             {},
             [&](ui::FormWindow& f) {
                 auto& m = dynamic_cast<lists::MovementListPrint&>(f);
                 m.PV_DAT = QDate(2023, 1, 1);
                 m.PV_GRC = moved.group;
                 m.PV_ART = moved.code;
                 print(f);
             },
             QStringLiteral("list_movements_ms")},
            {QStringLiteral("prtartst"),
             {},
             [&](ui::FormWindow& f) {
                 auto& a = dynamic_cast<lists::ArticleAnalysisPrint&>(f);
                 a.datum = 3;
                 a.van = QDate(2023, 1, 2);
                 a.tot = QDate(2023, 1, 5);
                 a.groep = first.group;
                 print(f);
             },
             QStringLiteral("list_analysis_ms")},
            {QStringLiteral("confact"),
             {Value(QStringLiteral("K")), Value(customer)},
             {},
             QStringLiteral("list_consult_ms")},
        };
        // A document range form writes the text of its pages to a file of the current folder.
        const auto printRange = [&file](ui::FormWindow& f) {
            auto& p = dynamic_cast<printing::DocRangePrintForm&>(f);
            const QFileInfo target(file);
            const QString before = QDir::currentPath();
            QDir::setCurrent(target.absolutePath());
            p.output = printing::DocRangePrintForm::File;
            p.prtfile = target.fileName();
            p.ok();
            QDir::setCurrent(before);
            QFile::rename(target.dir().filePath(target.fileName().toUpper()), file);
        };
        // The screens of each subject.
        const bench::ListContext context {customer, orderingCustomer(), first, moved, print, printRange};
        for (const auto& more :
             {bench::masterdataLists, bench::salesLists, bench::stockLists, bench::purchasingLists, bench::officeLists})
            for (bench::ListCase& c : more(context))
                cases.emplace_back(std::move(c.form), std::move(c.args), std::move(c.choose), std::move(c.key));
        // A print that finds nothing in the large firm tells the clerk so: that answer is what is timed.
        const auto nothingToPrint = [] {
            return messages[QStringLiteral("Niets af te drukken")] + messages[QStringLiteral("Rien à imprimer")];
        };
        QJsonArray empty;
        for (const auto& [name, args, choose, key] : cases) {
            if (!opt_.lists.isEmpty() && !opt_.lists.contains(key))
                continue;
            std::vector<double> times;
            bool printed = false;
            for (int i = 0; i < opt_.runs + 1; ++i) {
                const int toldBefore = nothingToPrint();
                file = dir.filePath(QStringLiteral("%1%2").arg(key).arg(i));
                QElapsedTimer t;
                t.start();
                ui::FormWindow* f = ui::FormRegistry::instance().open(name, args);
                if (!f) {
                    note(QStringLiteral("%1 did not open").arg(name));
                    break;
                }
                paint(*f);
                if (choose) {
                    // The clerk's choices go in after the first field is left.
                    bench::backToOk(*f);
                    choose(*f);
                    f->refreshControls();
                }
                const double e = ms(t);
                closeForm(f);
                if (choose && !QFile::exists(file + QStringLiteral(".pdf")) && !QFile::exists(file)) {
                    if (nothingToPrint() == toldBefore) {
                        note(QStringLiteral("%1 printed nothing").arg(key));
                        continue;
                    }
                } else {
                    printed = true;
                }
                if (i > 0)
                    times.push_back(e);
            }
            if (choose && !printed && !times.empty())
                empty.append(key);
            put(key, times);
        }
        // The keys whose screens found nothing to print in the large firm.
        if (!empty.isEmpty()) {
            out[QStringLiteral("lists_with_nothing_to_print")] = empty;
            note(QStringLiteral("nothing to print in the large firm: %1")
                     .arg(QJsonDocument(empty).toJson(QJsonDocument::Compact)));
        }
        printing::config().chooseFile = {};
    }

    // A thousand copies of the typed invoice, each transferred on its own as the transfer's run does.
    void transfer()
    {
        auto& db = session::app().database();
        const int count = 1000;
        QStringList numbers;
        {
            data::DataSession s(session::app().databasePtr());
            std::vector<std::pair<const data::TableDef*, QString>> tables {{&schema::f_hfpx, QStringLiteral("hf_nr")},
                                                                           {&schema::f_rfpx, QStringLiteral("rf_nr")},
                                                                           {&schema::f_dfpx, QStringLiteral("df_nr")}};
            std::vector<std::pair<const data::TableDef*, std::vector<data::Record>>> rows;
            for (const auto& [t, nr] : tables) {
                data::Query q(db);
                auto a = q.from(*t);
                q.where(a.col(nr) == Value(invoice_));
                auto c = q.run(QStringLiteral("_copy_") + t->name());
                std::vector<data::Record> kept;
                for (const auto& r : c->rows()) {
                    const QString doc
                        = r.value(QString(nr).replace(QStringLiteral("_nr"), QStringLiteral("_doc"))).text();
                    if (doc.trimmed() != QLatin1String("F"))
                        continue;
                    data::Record row(*t);
                    for (int i = 0; i < t->fieldCount(); ++i)
                        row.setValue(t->field(i).name, r.value(t->field(i).name));
                    kept.push_back(row);
                }
                rows.emplace_back(t, std::move(kept));
            }
            data::Transaction tx(db);
            for (int i = 0; i < count; ++i) {
                const QString number = QStringLiteral("%1").arg(1001 + i, 8, 10, QLatin1Char(u'0'));
                numbers << number;
                for (size_t k = 0; k < rows.size(); ++k)
                    for (data::Record r : rows[k].second) {
                        r.setValue(tables[k].second, Value(number));
                        db.insertRow(*rows[k].first, r);
                    }
            }
            tx.commit();
        }
        auto settings = sales::TransferSettings::fromSession();
        settings.unprintedToo = true;
        sales::InvoiceTransfer tr(session::app().data(), settings);
        std::vector<double> times;
        int done = 0;
        const data::Connection::Activity before = db.connection().activity;
        for (const QString& n : numbers) {
            QElapsedTimer t;
            t.start();
            const auto outcome = tr.transfer(QStringLiteral("F"), n);
            times.push_back(ms(t));
            done += outcome == sales::InvoiceTransfer::Outcome::Transferred;
        }
        // Invoices refused are no measure of a transfer: the key then has no figure, and is missed.
        if (done != count) {
            note(QStringLiteral("transfer: %1 of %2 transferred").arg(done).arg(count));
            times.clear();
        }
        out[QStringLiteral("transfer_statements")]
            = double(db.connection().activity.statements - before.statements) / count;
        out[QStringLiteral("transfer_prepares")] = double(db.connection().activity.prepares - before.prepares) / count;
        if (db.dialect() == data::Dialect::Postgres)
            out[QStringLiteral("transfer_round_trips")]
                = double(db.connection().activity.roundTrips - before.roundTrips) / count;
        put(QStringLiteral("transfer_ms"), times);
        out[QStringLiteral("transferred")] = done;
    }

    // A seek on the article code, over the same statement prepared and run directly.
    void seek()
    {
        auto& db = session::app().database();
        data::DataSession s(session::app().databasePtr());
        auto& a = s.select(schema::f_arpx);
        a.setOrder(schema::f_arpx.arcod);
        const auto& tag = schema::f_arpx.tagDef(schema::f_arpx.arcod.index);
        QStringList segs;
        for (const auto& sg : tag.segments)
            segs << data::storage::segmentSql(schema::f_arpx, sg);
        // What the work area runs for a seek on two plain segments.
        const QString sql
            = QStringLiteral(
                  "SELECT %1 FROM \"f_arpx\" WHERE rec_deleted = 0 AND (%2) >= (?, ?) AND (%2, rec_no) > (?, ?, ?) "
                  "ORDER BY %2, rec_no LIMIT 1")
                  .arg(db.selectList(schema::f_arpx), segs.join(QStringLiteral(", ")));
        auto st = db.connection().prepare(sql);
        const int n = 2000;
        auto keyOf = [&](int i) {
            const Article& art = articles_[static_cast<size_t>(i) % articles_.size()];
            return std::pair {art.group, art.code};
        };
        const int width = schema::f_arpx.field(schema::f_arpx.ar_grc.index).width;
        std::vector<double> area, direct;
        for (int round = 0; round < opt_.runs; ++round) {
            QElapsedTimer t;
            t.start();
            int found = 0;
            for (int i = 0; i < n; ++i) {
                const auto [g, c] = keyOf(i);
                found += a.seek(g.leftJustified(width) + c, true);
            }
            area.push_back(ms(t) * 1000 / n);
            if (found != n)
                note(QStringLiteral("seek: %1 of %2 found").arg(found).arg(n));
            t.start();
            for (int i = 0; i < n; ++i) {
                const auto [g, c] = keyOf(i);
                st->execute({data::SqlValue(g), data::SqlValue(c), data::SqlValue(g), data::SqlValue(c),
                             data::SqlValue(qint64(0))});
                if (st->next())
                    for (int k = 0; k < st->columnCount(); ++k)
                        (void)st->column(k);
                st->finish();
            }
            direct.push_back(ms(t) * 1000 / n);
        }
        put(QStringLiteral("seek_us"), area);
        put(QStringLiteral("seek_direct_us"), direct);
        out[QStringLiteral("seek_ratio")] = median(area) / median(direct);
    }

    Options opt_;
    std::vector<Article> articles_;
    QString customer_ = QStringLiteral("000001");
    QString invoice_;
    int next_ = 0;
    std::map<std::string, std::vector<double>> phases_;
    std::map<QString, std::vector<double>> samples_;
};

} // namespace

int main(int argc, char** argv)
{
    Options opt;
    for (int i = 1; i + 1 < argc; i += 2) {
        const QString k = QString::fromLocal8Bit(argv[i]), v = QString::fromLocal8Bit(argv[i + 1]);
        if (k == QLatin1String("--folder"))
            opt.folder = QDir(v).absolutePath();
        else if (k == QLatin1String("--program"))
            opt.program = v;
        else if (k == QLatin1String("--runs"))
            opt.runs = v.toInt();
        else if (k == QLatin1String("--only"))
            opt.only = v.split(u',', Qt::SkipEmptyParts);
        else if (k == QLatin1String("--lists"))
            opt.lists = v.split(u',', Qt::SkipEmptyParts);
    }
    if (opt.folder.isEmpty() || opt.program.isEmpty()) {
        std::fprintf(stderr,
                     "usage: bench_firm --folder <program folder> --program <orvanda> [--runs <n>] [--only <part>,...]"
                     " [--lists <key>,...]\n");
        return 2;
    }
    qputenv("ORVANDA_HOME", opt.folder.toLocal8Bit());
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvanda"));
    QApplication::setQuitOnLastWindowClosed(false);
    Bench bench(opt);
    PaintCounter paints;
    if (qEnvironmentVariableIsSet("ORV_BENCH_PAINTS"))
        qapp.installEventFilter(&paints);
    note(QStringLiteral("start..."));
    if (opt.wants("start"))
        bench.start();
    shell::installScreens(qapp);
    shell::Application app;
    bool ran = false;
    app.onMainShown = [&](shell::Application& a) {
        try {
            bench.inSession();
            ran = true;
        } catch (const Error& e) {
            note(QStringLiteral("stopped: ") + e.message());
        }
        // The forms still open go before the session ends.
        for (ui::FormWindow* f : ui::FormRegistry::instance().openForms()) {
            note(QStringLiteral("still open: %1").arg(f->name()));
            closeForm(f);
        }
        a.destroy();
    };
    app.run({});
    if (!ran)
        return 1;
    struct rusage u { };
    getrusage(RUSAGE_SELF, &u);
    bench.out[QStringLiteral("rss_mib")] = double(u.ru_maxrss) / 1024;
    std::vector<std::pair<int, QString>> painted;
    for (const auto& [what, n] : paints.counts)
        painted.emplace_back(n, what);
    std::sort(painted.rbegin(), painted.rend());
    for (size_t i = 0; i < painted.size() && i < (qEnvironmentVariableIsSet("ORV_BENCH_EVENTS") ? 400 : 60); ++i)
        note(QStringLiteral("painted x%1 (%3 kpx): %2")
                 .arg(painted[i].first)
                 .arg(painted[i].second)
                 .arg(qRound(paints.area[painted[i].second])));
    for (const auto& [text, n] : messages)
        note(QStringLiteral("message x%1: %2").arg(n).arg(text));
    std::printf("%s\n", QJsonDocument(bench.out).toJson(QJsonDocument::Compact).constData());
    std::fflush(stdout);
    const QStringList missed = bench.verdicts();
    if (!missed.isEmpty()) {
        note(QStringLiteral("goals missed: ") + missed.join(QStringLiteral(", ")));
        return 3;
    }
    return 0;
}
