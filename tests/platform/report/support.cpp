/*
 * Gives the report tests an application object, the data of a sample invoice, the texts of a page
 * and a way to run outside programs. invoiceLines makes the rows and invoiceData then walks them
 * to total the VAT, so the rows must be complete before the run data is built. The helpers that
 * start programs share one function, whose empty result stands for failure. The files they write
 * go to one temporary folder for the whole test program.
 */
#include "support.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace orv::report::test {

namespace {

// Fonts, images and the preview need an application object.
class Application : public ::testing::Environment {
public:
    void SetUp() override
    {
        // QApplication keeps a reference to argc and uses argv for as long as it lives, so neither
        // may be a local variable of this method.
        static int argc = 1;
        static char name[] = "test_report";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    // Ends the application while the test program is still in main, not among the static objects
    // destroyed at exit.
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QApplication> app_;
};

// The initializer runs before main, so the environment is registered before the tests start.
// GoogleTest takes ownership of the object and deletes it; the variable exists just to make the
// call.
[[maybe_unused]] const auto* environment = ::testing::AddGlobalTestEnvironment(new Application);

QTemporaryDir& temp()
{
    // The folder is made at the first call, so a program whose tests write nothing does not create
    // it.
    static QTemporaryDir dir;
    return dir;
}

} // namespace

QString reportsDir()
{
    // The build must define ORV_REPORTS_DIR as a string literal, as QStringLiteral takes nothing
    // else.
    return QStringLiteral(ORV_REPORTS_DIR);
}

QString tempPath(const QString& name)
{
    // This composes the path and does not create the file.
    return temp().filePath(name);
}

std::unique_ptr<MemoryRowSource> invoiceLines(int lines)
{
    // The names set the order of the columns; the values appended below follow the same order and
    // must change along with them.
    auto rows = std::make_unique<MemoryRowSource>(
        QStringList {"invoice_no", "invoice_date", "due_date", "customer_no", "customer_name", "customer_street",
                     "customer_zip", "customer_city", "customer_country", "customer_vat", "reference", "article",
                     "description", "quantity", "unit_price", "amount", "vat_rate", "vat_amount", "amount_incl"});
    for (int i = 1; i <= lines; ++i) {
        // The division is on whole numbers: of 40 lines the first 13 are at 6 percent and the
        // other 27 at 21. With fewer than three lines all are at 21.
        const int rate = i <= lines / 3 ? 6 : 21;
        const Decimal quantity = Decimal(i % 4 + 1);
        const Decimal price = Decimal::fromScaled(1250 + 37 * i, 2);
        const Decimal amount = (quantity * price).round(2);
        const Decimal vat = (amount * Decimal(rate) / Decimal(100)).round(2);
        QString description = QStringLiteral("Artikel nummer %1").arg(i);
        if (i % 5 == 0)
            description += QStringLiteral(", geleverd in de verpakking van de fabrikant met montagehandleiding in "
                                          "het Nederlands en het Frans");
        rows->append({Value("2026/0042"), Value(QDate(2026, 12, 28)), Value(QDate(2027, 1, 27)), Value("K1043"),
                      Value("Bakkerij De Gouden Aar BV"), Value("Kerkstraat 12"), Value("9000"), Value("Gent"),
                      Value("België"), Value("BE 0456.789.123"), Value("Bestelling 7781"),
                      Value(QStringLiteral("ART-%1").arg(i, 3, 10, QChar(u'0'))), Value(description), Value(quantity),
                      Value(price), Value(amount), Value(rate), Value(vat), Value(amount + vat)});
    }
    return rows;
}

RunData invoiceData(RowSource* rows)
{
    RunData data;
    // The run data does not own the rows: the caller keeps them alive for as long as it is used.
    data.rows = rows;
    data.alias = QStringLiteral("lines");
    data.values = {
        {"firm_name", Value("Orvanda Demo BV")},      {"firm_slogan", Value("Bakkerijbenodigdheden sinds 1982")},
        {"firm_street", Value("Industrieweg 4")},     {"firm_zip", Value("9030")},
        {"firm_city", Value("Mariakerke")},           {"firm_phone", Value("09 226 12 34")},
        {"firm_mail", Value("info@orvanda-demo.be")}, {"firm_vat", Value("BE 0123.456.749")},
        {"firm_iban", Value("BE68 5390 0754 7034")},  {"payment_ref", Value("+++123/4567/89012+++")},
    };
    // The VAT table as the invoice routines hand it over: three rates, unused ones empty.
    Decimal base6, vat6, base21, vat21;
    // `rows` may not be null. The walk leaves the source at its end, so whoever reads it next has
    // to start with first().
    for (rows->first(); !rows->eof(); rows->next()) {
        // Whatever is not 6 percent is added to the 21 percent totals, which fits the two rates
        // that invoiceLines gives.
        const bool six = rows->field("vat_rate")->number() == Decimal(6);
        (six ? base6 : base21) += rows->field("amount")->number();
        (six ? vat6 : vat21) += rows->field("vat_amount")->number();
    }
    // The three arrays run in parallel: the entries at one position together form one row of the
    // table.
    data.arrays = {
        {"vat_label", {Value("6 %"), Value("21 %"), Value("")}},
        {"vat_base", {Value(base6), Value(base21), Value()}},
        {"vat_amount", {Value(vat6), Value(vat21), Value()}},
    };
    return data;
}

QStringList texts(const Page& page)
{
    QStringList out;
    for (const auto& item : page.items) {
        // Items of another kind than text are passed over.
        if (const auto* t = std::get_if<TextItem>(&item))
            out.append(t->text);
    }
    return out;
}

QString joined(const Page& page)
{
    return texts(page).join(u'\n');
}

namespace {

std::optional<QString> execute(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    // A program that cannot start, runs longer than 60 seconds, crashes or ends with a code other
    // than 0 gives no result. When the time is up, the destructor of QProcess kills the program.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

QString run(const QString& program, const QStringList& arguments)
{
    // A failure and a program that prints nothing look the same here; `runs` tells them apart.
    return execute(program, arguments).value_or(QString());
}

bool runs(const QString& program, const QStringList& arguments)
{
    return execute(program, arguments).has_value();
}

QString officePdf(const QString& file)
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        return {};
    // A profile of its own, so that a word processor open elsewhere does not take the job.
    const QString out = tempPath(QStringLiteral("converted"));
    // The office program wants the profile folder as a file URL, not as a plain path.
    const QString profile = QUrl::fromLocalFile(tempPath(QStringLiteral("office-profile"))).toString();
    if (!runs(QStringLiteral("soffice"),
              {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
               QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), out, file}))
        return {};
    // Only the last extension is replaced: a.b.docx becomes a.b.pdf. Files with the same base name
    // share one result in this folder.
    const QString pdf = QDir(out).filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".pdf"));
    // A good exit code is not enough: the file must be there as well.
    return QFileInfo::exists(pdf) ? pdf : QString();
}

} // namespace orv::report::test
