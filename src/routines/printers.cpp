/*
 * Keeps the process-wide printer table, finds installed printers by name, evaluates named
 * expressions, opens a few forms and looks up registered components. Most state sits in
 * function-local statics reached through accessors that return references, so the setters and
 * readers below share one object each. The printer table holds a single blank row until
 * loadPrinters fills it from a text file or from a kept list. Windows, the installed-printer list
 * and the expression evaluator are supplied from elsewhere and may be absent, in which case the
 * functions do nothing or fall back to a plain result.
 */
#include "routines/printers.h"

#include "platform/base/text.h"
#include "routines/files.h"
#include "routines/host.h"
#include "routines/register.h"
#include "session/app.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <cfenv>
#include <optional>

namespace orv::routines {

namespace {

// The table starts with one blank row and loadPrinters never leaves it empty, so its front row can
// be read at any time.
std::vector<PrinterRow>& printerTable()
{
    static std::vector<PrinterRow> rows(1);
    return rows;
}

std::function<void()>& printerListWindow()
{
    static std::function<void()> f;
    return f;
}

// No value means nothing was kept; a kept but empty list is a different state, which still stops
// loadPrinters from asking for the window.
std::optional<std::vector<PrinterRow>>& keptPrinters()
{
    static std::optional<std::vector<PrinterRow>> kept;
    return kept;
}

std::function<QStringList()>& installedPrinters()
{
    static std::function<QStringList()> f;
    return f;
}

// Blank or unreadable text counts as 0, so a damaged field does not cost the whole row.
Decimal numberOrZero(const QString& text)
{
    return Decimal::parse(text::trim(text)).value_or(Decimal());
}

// No value means the expressions are not loaded yet; VR fills the list on its first successful
// read of the file.
std::optional<QHash<QString, QString>>& namedExpressions()
{
    static std::optional<QHash<QString, QString>> list;
    return list;
}

struct Component {
    QString classId;
    QString description;
    QString serverPath;
};

QHash<QString, Component>& components()
{
    static QHash<QString, Component> c;
    return c;
}

// Does nothing without a form host, and does not ask first whether the form exists.
void openForm(const QString& form)
{
    if (FormHost* forms = formHost())
        forms->open(form, {});
}

} // namespace

// USERPROFILE goes before TMP; a variable that is unset or only blanks is passed over, and the
// root folder is the last resort.
QString printerListFolder()
{
    for (const char* variable : {"USERPROFILE", "TMP"}) {
        const QString folder = qEnvironmentVariable(variable);
        if (!folder.trimmed().isEmpty())
            return folder;
    }
    return QDir::rootPath();
}

void loadPrinters(bool quiet)
{
    QString path = QDir(printerListFolder()).filePath(QStringLiteral("kivprinters.txt"));
    // Shows the window again until the file exists or a list is kept, so closing it without either
    // brings it back. Quiet callers and programs without a window skip the loop.
    while (!quiet && !QFile::exists(path) && !keptPrinters() && printerListWindow()) {
        printerListWindow()();
        path = QDir(printerListFolder()).filePath(QStringLiteral("kivprinters.txt"));
    }
    auto& rows = printerTable();
    // The reset comes before every early return: a failed load leaves one blank row, not the
    // previous printers.
    rows.assign(1, PrinterRow {});
    // The kept list counts only while the file is missing; when it is empty, the blank row stays.
    if (!QFile::exists(path) && keptPrinters()) {
        if (!keptPrinters()->empty())
            rows = *keptPrinters();
        return;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (!quiet)
            message(QStringLiteral("Error loading printer file"));
        return;
    }
    bool first = true;
    // Two bytes or fewer at the end are not read as a row, so a trailing line break adds no blank
    // printer.
    while (f.size() - f.pos() > 2) {
        const QStringList fields = F_ReadLn(f, 600).split(QLatin1Char(';'));
        // Short lines are accepted: "A;B;2" gives the numbers 2, 0 and 0.
        auto field = [&](int i) { return i < fields.size() ? fields.at(i) : QString(); };
        PrinterRow row {field(0), field(1), numberOrZero(field(2)), numberOrZero(field(3)), numberOrZero(field(4))};
        // The first line replaces the blank row instead of following it.
        if (first)
            rows.front() = row;
        else
            rows.push_back(row);
        first = false;
    }
}

const std::vector<PrinterRow>& tprinters()
{
    return printerTable();
}

const QStringList& tlades()
{
    // Position matters: index 0 is blank, and the entries "12" and "13" stand at their own index.
    static const QStringList names {QString(),
                                    QStringLiteral("Bovenste"),
                                    QStringLiteral("Onderste"),
                                    QStringLiteral("Middelste"),
                                    QStringLiteral("Manuele lade"),
                                    QStringLiteral("Enveloppes"),
                                    QStringLiteral("Manuele Enveloppes"),
                                    QStringLiteral("Auto select"),
                                    QStringLiteral("Kettingpapier"),
                                    QStringLiteral("Klein formaat"),
                                    QStringLiteral("Groot formaat"),
                                    QStringLiteral("Grote hoeveelheid"),
                                    QStringLiteral("12"),
                                    QStringLiteral("13"),
                                    QStringLiteral("Cassette")};
    return names;
}

void choosePrinters()
{
    if (!printerListWindow())
        return;
    printerListWindow()();
    // A window closed without writing the list is not offered again at once.
    loadPrinters(!QFile::exists(QDir(printerListFolder()).filePath(QStringLiteral("kivprinters.txt"))));
}

void setPrinterListWindow(std::function<void()> show)
{
    printerListWindow() = std::move(show);
}

void keepPrinters(std::optional<std::vector<PrinterRow>> rows)
{
    keptPrinters() = std::move(rows);
}

// Ignores case and surrounding blanks, and returns the installed spelling rather than the
// caller's; empty when nothing matches or no list was set.
QString isPrinter(const QString& name)
{
    const QString wanted = text::upper(text::trim(name));
    if (wanted.isEmpty() || !installedPrinters())
        return {};
    for (const QString& installed : installedPrinters()()) {
        if (text::upper(text::trim(installed)) == wanted)
            return installed;
    }
    return {};
}

void setInstalledPrinters(std::function<QStringList()> list)
{
    installedPrinters() = std::move(list);
}

// Restores the default floating-point environment, including the rounding mode and the exception
// flags.
void ResetFPU()
{
    std::fesetenv(FE_DFL_ENV);
}

QString VR(const QString& name)
{
    auto& list = namedExpressions();
    if (!list) {
        QFile f(QDir(session::app().dossierFolder).filePath(QStringLiteral("kivvars.ini")));
        // The list stays unset when the file cannot be opened, so the next call tries again.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        list.emplace();
        for (const QByteArray& raw : f.readAll().split('\n')) {
            const QString line = text::fromCp1252(raw.endsWith('\r') ? raw.chopped(1) : raw);
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq < 0)
                continue;
            // Only the first "=" splits the line and a tab ends the name: "Tot<tab>x=a=b" is
            // stored as TOT with the expression A=B. A later line with the same name replaces the
            // earlier one.
            QString n = line.left(eq);
            const qsizetype tab = n.indexOf(QLatin1Char('\t'));
            if (tab >= 0)
                n = n.left(tab);
            list->insert(text::upper(text::trim(n)), text::upper(text::trim(line.mid(eq + 1))));
        }
    }
    const QString key = text::upper(text::trim(name));
    if (key.isEmpty())
        return {};
    auto it = list->constFind(key);
    if (it == list->constEnd()) {
        message(QStringLiteral("Expressie niet gevonden : ") + name);
        return {};
    }
    // Without an evaluator the upper-cased expression text is itself the result.
    const Value v = host().evaluate ? host().evaluate(it.value()) : Value(it.value());
    switch (v.type()) {
    case ValueType::Text:
    case ValueType::Memo:
        return text::trimRight(v.text());
    case ValueType::Number:
        // Numbers lose their decimals here.
        return v.number().round(0).toString();
    case ValueType::Date:
        return v.date().isValid() ? v.date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
    default:
        return {};
    }
}

// Makes the next VR call read the file again, from the dossier folder current at that time.
void forgetNamedExpressions()
{
    namedExpressions().reset();
}

// Returns a reference into the application state, so assigning to it changes the setting itself.
bool& modifyReport()
{
    return session::app().modifyReport;
}

void ModifyReport()
{
    modifyReport() = !modifyReport();
    notice(modifyReport() ? QStringLiteral("Modify Report ON") : QStringLiteral("Modify Report OFF"));
}

void Printers_Setup()
{
    FormHost* forms = formHost();
    if (forms && forms->exists(QStringLiteral("printers_setup")))
        forms->open(QStringLiteral("printers_setup"), {});
}

void showMessageServer()
{
    FormHost* forms = formHost();
    if (forms && forms->exists(QStringLiteral("messageserver")))
        forms->open(QStringLiteral("messageserver"), {});
}

void kivOpties()
{
    openForm(QStringLiteral("kivopties"));
}

void kivDigitaalArchiefOpties()
{
    openForm(QStringLiteral("kivdigitaalarchiefopties"));
}

void downloadUpdate()
{
    // A modal dialog: the caller goes on when it closed.
    if (FormHost* forms = formHost())
        forms->openModal(QStringLiteral("kivdownload"), {});
}

// Without a form host the trimmed proposed value is the answer.
QString kivInputBox(const QString& caption, const QString& prompt, const QString& value)
{
    FormHost* forms = formHost();
    if (!forms)
        return text::trim(value);
    return text::trim(forms->openModal(QStringLiteral("kivinputbox"), {caption, prompt, value}).text());
}

void ShowToolbar() { }

// Names are stored in lower case, matching the lookup; registering one again replaces its entry.
void registerComponent(const QString& progId, const QString& classId, const QString& description,
                       const QString& serverPath)
{
    components().insert(progId.toLower(), Component {classId, description, serverPath});
}

// Outputs are optional and cleared first, so a failed lookup leaves no old values.
bool IsComObject(const QString& progId, QString* classId, QString* description, QString* serverPath)
{
    if (classId)
        classId->clear();
    if (description)
        description->clear();
    if (serverPath)
        serverPath->clear();
    if (text::trim(progId).isEmpty())
        return false;
    auto it = components().constFind(progId.toLower());
    if (it == components().constEnd())
        return false;
    // Filled before the class id is checked: an entry without one returns false but still gives
    // its description.
    if (description)
        *description = it->description;
    if (it->classId.isEmpty())
        return false;
    if (classId)
        *classId = it->classId;
    if (serverPath)
        *serverPath = it->serverPath;
    return true;
}

} // namespace orv::routines
