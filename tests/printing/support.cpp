/*
 * Gives the printing tests a temporary dossier with its own database and report layouts, and
 * printers that write PDF files instead of printing. Dossier changes the shared session,
 * configuration and printers when it is built, and its destructor restores the configuration and
 * the earlier printers. Tests queue the answers to printer dialogs in FilePrinters beforehand and
 * then inspect its recorded jobs or the PDF files. setUsset() writes to the session's database, so
 * it needs a live Dossier.
 */
#include "support.h"

#include "printing/config.h"
#include "schema/all.h"
#include "schema/shell.h"
#include "session/app.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace orv::printing::test {

namespace {
// There is room for one configuration only, so Dossiers must not overlap: a second would overwrite
// what the first one saved.
PrintConfig savedConfig;
}

bool FilePrinters::print(const report::Document& document, const report::PrinterOptions& options, QString* error)
{
    if (broken || !names.contains(options.printer)) {
        if (error)
            *error = QStringLiteral("Probleem bij afdrukken : printer is niet beschikbaar.");
        return false;
    }
    Job job;
    job.printer = options.printer;
    // Tray 0 is a real choice, but 0 copies is not: options with tray 0 and copies 0 on a document
    // with tray 3 and 2 copies give tray 0 and 2 copies.
    job.tray = options.tray >= 0 ? options.tray : document.print.tray;
    job.copies = options.copies > 0 ? options.copies : document.print.copies;
    job.pages = static_cast<int>(document.pages.size());
    // The number counts jobs over all printers: Kantoor-1.pdf is followed by Magazijn-2.pdf.
    job.file = QDir(folder_).filePath(QStringLiteral("%1-%2.pdf").arg(options.printer).arg(jobs.size() + 1));
    report::PrinterOptions o = options;
    o.outputFile = job.file;
    report::PrinterOutput out(o);
    if (!out.write(document)) {
        if (error)
            *error = out.errorText();
        return false;
    }
    // Recorded only after a successful write, so a failed print leaves no job and its number is
    // used again.
    jobs.push_back(job);
    return true;
}

std::optional<QString> FilePrinters::choosePrinter(QWidget*, const QString&)
{
    // An unplanned call fails the test and counts as cancelled; a queued nullopt is a planned
    // cancel.
    if (chosen.empty()) {
        ADD_FAILURE() << "printer choice not expected";
        return std::nullopt;
    }
    auto answer = chosen.front();
    chosen.pop_front();
    return answer;
}

bool FilePrinters::pageSetup(QWidget*, const QString&, QString& environment)
{
    if (setups.empty()) {
        ADD_FAILURE() << "page set-up not expected";
        return false;
    }
    // The answer leaves the queue even when it is a cancel, and the caller's environment then
    // stays untouched.
    auto answer = setups.front();
    setups.pop_front();
    if (!answer)
        return false;
    environment = *answer;
    return true;
}

Dossier::Dossier()
{
    // Must precede every change to config() below, or the destructor would put test values back.
    savedConfig = config();
    QDir d(dir.path());
    // The folders come first because QFile::copy does not create missing ones.
    for (const char* f : {"REPORTS", "USER", "tmp", "printed", "out"})
        d.mkpath(QString::fromLatin1(f));
    for (const char* f : {"common.sty", "header.rep", "invoice.rep", "logo.svg"})
        QFile::copy(QStringLiteral(ORV_REPORTS_DIR "/") + QString::fromLatin1(f),
                    reports() + u'/' + QString::fromLatin1(f));

    db = data::Database::open(QStringLiteral("sqlite:") + path(QStringLiteral("d.db")), schema::allTables());
    db->updateAll();
    auto& app = session::app();
    app.setDatabase(db);
    app.workstation = QStringLiteral("WS1");
    app.dossierFolder = dir.path();
    app.language = QStringLiteral("N");

    auto& c = config();
    c.tempDir = path(QStringLiteral("tmp"));
    c.layoutFolders = {path(QStringLiteral("USER")), reports()};
    c.retryDelayMs = 0;
    c.values = {
        {"firm_name", Value("Orvanda Demo BV")},      {"firm_slogan", Value("Bakkerijbenodigdheden sinds 1982")},
        {"firm_street", Value("Industrieweg 4")},     {"firm_zip", Value("9030")},
        {"firm_city", Value("Mariakerke")},           {"firm_phone", Value("09 226 12 34")},
        {"firm_mail", Value("info@orvanda-demo.be")}, {"firm_vat", Value("BE 0123.456.749")},
        {"firm_iban", Value("BE68 5390 0754 7034")},
    };
    // A test that expects the save dialog must set its own chooseFile after building the Dossier.
    c.chooseFile = [](const QString&, const QString&) {
        ADD_FAILURE() << "save dialog not expected";
        return QString();
    };
    c.openFile = [](const QString&) { return true; };

    auto p = std::make_unique<FilePrinters>(path(QStringLiteral("printed")));
    // The plain pointer is taken before the move hands ownership to setPrinters(), so tests can
    // still reach the queues and jobs.
    printers = p.get();
    previous = setPrinters(std::move(p));
}

Dossier::~Dossier()
{
    setPrinters(std::move(previous));
    session::app().closeDatabase();
    session::app().dossierFolder.clear();
    config() = savedConfig;
}

void Dossier::writeReport(const QString& name, const QString& text) const
{
    // Truncate replaces a layout of the same name, such as the copied invoice.rep, in this dossier
    // only.
    QFile f(reports() + u'/' + name);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

void setUsset(const QString& code, const QString& printer, int tray, int copies, const QString& environment)
{
    auto& u = session::app().data().select(schema::f_usset);
    data::Record r(schema::f_usset);
    r.set(schema::f_usset.uss_user, workstation());
    r.set(schema::f_usset.uss_code, code);
    r.set(schema::f_usset.uss_set1, printer);
    r.set(schema::f_usset.uss_lade, tray);
    r.set(schema::f_usset.uss_copies, copies);
    r.set(schema::f_usset.uss_printerenv, environment);
    // Always adds a row, so a second call with the same code leaves two.
    u.appendRecord(r);
}

QString workstation()
{
    // Padded to 15 characters, WS1 plus 12 spaces, so that a code appended to it forms the seek
    // key.
    return QStringLiteral("WS1").leftJustified(15);
}

QString run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    // A time-out after 30 seconds or a non-zero exit code gives an empty text, just like a program
    // that prints nothing.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfPage(const QString& pdf, int page)
{
    const QString n = QString::number(page);
    // The same number as first and last page limits the text to one page, and the final dash sends
    // it to standard output, where run() reads it.
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-layout"), QStringLiteral("-f"), n, QStringLiteral("-l"), n, pdf, QStringLiteral("-")});
}

int pdfPages(const QString& pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    for (const QString& line : info.split(u'\n'))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return 0;
}

} // namespace orv::printing::test
