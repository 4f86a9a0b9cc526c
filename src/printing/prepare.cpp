/*
 * Prepares a report layout for one print by writing a settings file next to it, and reads both
 * back as a layout ready to run. RapSetPRT() composes the printer lines itself and RapSetPRT9()
 * takes them from a given text; both check the printer, layout and letterhead first and then
 * replace the file through writeSettings(). The file is the state these functions share: besides
 * the printer lines it holds the letterhead, the include folder and the page breaks of title and
 * summary. copyLayout() comes before the preparation when a print needs its own copy, and
 * loadPreparedLayout() comes last.
 */
#include "printing/prepare.h"

#include "platform/base/error.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/report/layout_file.h"
#include "platform/ui/messages.h"
#include "printing/config.h"
#include "printing/environment.h"
#include "printing/printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace orv::printing {

namespace {

// These constants are set up in the order written, and keptKeys is built from three of them, so it
// must stay below. HEADER is left out of keptKeys on purpose: a print without letterhead must not
// inherit that of the print before.
const QString headerKey = QStringLiteral("HEADER");
const QString folderKey = QStringLiteral("FOLDER");
const QString titleKey = QStringLiteral("TITLE.NEWPAGE");
const QString summaryKey = QStringLiteral("SUMMARY.NEWPAGE");
// The lines of the settings file that a preparation of the printer keeps.
const QStringList keptKeys = {folderKey, titleKey, summaryKey};

// Either slash counts, so "sub/brief" is a place of its own and findLayout() does not search the
// layout folders for it.
bool hasFolder(const QString& name)
{
    return name.contains(u'/') || name.contains(u'\\') || os::isAbsolutePath(name);
}

// The copy of a layout that a print is made from, and its settings, lie in the temp folder and are made again for
// each print: they need not wait for the disk. A copy elsewhere (a user's own layout) is saved for good.
void writeCopy(const QString& path, const QByteArray& bytes)
{
    // Compares the file's own folder with the temp folder, both as absolute paths. A folder below
    // the temp folder counts as elsewhere.
    if (QFileInfo(path).absolutePath() == QFileInfo(tempFolder()).absoluteFilePath())
        os::writeWorkingFile(path, bytes);
    else
        os::writeFile(path, bytes);
}

// The whole settings file as text. A file that is missing or cannot be opened reads as empty, so a
// layout without one simply has no settings.
QString raw(const QString& layoutPath)
{
    QFile f(settingsFileOf(layoutPath));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// True for the lines this code adds for itself, which are no printer settings. The equals sign
// belongs to the test: a longer key that begins with the same word does not match.
bool isOwnKey(const QString& line)
{
    if (line.startsWith(headerKey + u'='))
        return true;
    for (const QString& k : keptKeys)
        if (line.startsWith(k + u'='))
            return true;
    return false;
}

// Sets one kept line of the settings file.
bool setKept(const QString& layoutPath, const QString& key, const QString& value)
{
    // Leaves out the old line of this key and adds the new one at the end, so the key occurs once;
    // the other lines, printer settings and letterhead included, stay.
    QStringList lines;
    for (const QString& l : settingLines(raw(layoutPath)))
        if (!l.startsWith(key + u'='))
            lines << l;
    lines << key + u'=' + value;
    // One attempt, with its own message on failure, where writeSettings() tries again and leaves
    // the message to its caller.
    try {
        writeCopy(settingsFileOf(layoutPath), settingText(lines).toUtf8());
        return true;
    } catch (const Error& e) {
        ui::showMessage(e.message(), ui::MessageType::Stop);
        return false;
    }
}

// Writes the settings file with the printer settings and letterhead of this print; the layout's own
// folder stays. Three attempts a pause apart; false when the layout stays in use or cannot be written.
bool writeSettings(const QString& layoutPath, const QString& settings, const QString& header)
{
    QStringList lines = settingLines(settings);
    if (!header.isEmpty())
        lines << headerKey + u'=' + header;
    // The old file must be read before it is overwritten. With DEVICE=A, HEADER=h and FOLDER=f in
    // it and DEVICE=B as the new setting, the result is DEVICE=B and FOLDER=f.
    for (const QString& line : settingLines(raw(layoutPath)))
        for (const QString& k : keptKeys)
            if (line.startsWith(k + u'='))
                lines << line;
    const QByteArray bytes = settingText(lines).toUtf8();
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The pause comes between attempts, not before the first.
        if (attempt > 0 && config().retryDelayMs > 0)
            QThread::msleep(static_cast<unsigned long>(config().retryDelayMs));
        // The test is on the layout itself, not on its settings file: while the layout is not
        // writable the attempt is spent without writing. A layout that stays read-only therefore
        // ends in false.
        if (!QFileInfo(layoutPath).isWritable())
            continue;
        try {
            writeCopy(settingsFileOf(layoutPath), bytes);
            return true;
        } catch (const Error&) { }
    }
    return false;
}

// The layout file to prepare; empty after the message when it is missing.
QString layoutToPrepare(const QString& name)
{
    const QString file = layoutFileName(name.trimmed());
    const QString path = findLayout(file);
    if (path.isEmpty())
        ui::showMessage(QStringLiteral("Rapport niet gevonden : ") + file, ui::MessageType::Stop);
    return path;
}

// The letterhead layout; empty after the message when it is missing.
std::optional<QString> letterhead(const QString& name)
{
    const QString file = layoutFileName(name.trimmed());
    const QString path = findLayout(file);
    if (path.isEmpty()) {
        ui::showMessage(QStringLiteral("Briefhoofd niet gevonden : ") + file, ui::MessageType::Stop);
        return std::nullopt;
    }
    return path;
}

// The printer a print goes to: an empty name is the default printer. On paper it must be installed.
std::optional<QString> validPrinter(const QString& given, bool toPrinter)
{
    QString name = given.trimmed();
    if (name.isEmpty())
        name = printers().defaultPrinter();
    // Without paper the name is not checked, so a preview also works for a printer that this
    // workstation lacks.
    if (!toPrinter)
        return name;
    const QString installed = isPrinter(name);
    if (installed.isEmpty()) {
        ui::showMessage(QStringLiteral("Ongeldige printer"));
        return std::nullopt;
    }
    return installed;
}

} // namespace

// Only the two known extensions count, in any case. A name such as "brief.v2" still gets one
// added, and a name that has one comes back unchanged.
QString layoutFileName(const QString& name, bool labels)
{
    const QString lower = name.toLower();
    if (lower.endsWith(QLatin1String(reportExtension)) || lower.endsWith(QLatin1String(labelExtension)))
        return name;
    return name + QLatin1String(labels ? labelExtension : reportExtension);
}

// Replaces just the last extension: the settings of a layout with base name "brief.v2" are in
// "brief.v2.prt".
QString settingsFileOf(const QString& layoutPath)
{
    const QFileInfo info(layoutPath);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".prt"));
}

// Full path of an existing file, or empty. A name with a folder is looked for in that one place;
// otherwise the first of layoutFolders() that has the file wins, so the order of that list decides
// between layouts of the same name.
QString findLayout(const QString& name)
{
    if (name.trimmed().isEmpty())
        return {};
    if (hasFolder(name)) {
        const QString p = os::resolvePath(name);
        return QFileInfo(p).isFile() ? p : QString();
    }
    for (const QString& folder : layoutFolders()) {
        const QString p = os::resolvePath(folder, name);
        if (QFileInfo(p).isFile())
            return p;
    }
    return {};
}

// Copies the layout with its companion files and returns the path of the copy. On failure the
// result is empty and failedPath, when given, names the file that went wrong; files copied before
// it stay in the folder.
QString copyLayout(const QString& name, const QString& folder, QString* failedPath)
{
    const QString source = findLayout(layoutFileName(name));
    if (source.isEmpty()) {
        if (failedPath)
            *failedPath = QDir(folder).filePath(name);
        return {};
    }
    const QFileInfo info(source);
    QDir().mkpath(folder);
    const QString target = QDir(folder).filePath(info.fileName());
    const QStringList companions
        = info.dir().entryList({info.completeBaseName() + QStringLiteral(".*")}, QDir::Files, QDir::Name);
    QStringList all;
    // The pattern "brief.*" also finds "brief.old.prt", which belongs to another layout,
    // "brief.old". Comparing the base name without its last extension drops it.
    for (const QString& f : companions)
        if (QFileInfo(f).completeBaseName().compare(info.completeBaseName(), Qt::CaseInsensitive) == 0)
            all << f;
    for (const QString& f : all) {
        const QString to = QDir(folder).filePath(f);
        try {
            writeCopy(to, os::readFile(info.dir().filePath(f)));
        } catch (const Error&) {
            if (failedPath)
                *failedPath = to;
            return {};
        }
    }
    // The copy keeps its printer settings, and finds its includes where the layout finds them: the
    // folder its settings name (a user copy of a dossier layout names the dossier's), else its own.
    QStringList lines;
    // The target's settings came along as a companion just now, so they are read from the copy and
    // only the FOLDER line is replaced.
    for (const QString& l : settingLines(raw(target)))
        if (!l.startsWith(folderKey + u'='))
            lines << l;
    lines << folderKey + u'=' + settingValue(raw(source), folderKey).value_or(info.absolutePath());
    try {
        writeCopy(settingsFileOf(target), settingText(lines).toUtf8());
    } catch (const Error&) {
        if (failedPath)
            *failedPath = settingsFileOf(target);
        return {};
    }
    return target;
}

// Everything that can be refused is checked before the write, so a wrong printer, layout or
// letterhead leaves the old settings file as it was. Each refusal has shown its message by the
// time false is returned.
bool RapSetPRT(const QString& vnaam, const QString& vprt, int vcopies, int vlade, bool vheader, bool vheaderlst,
               int vpapersize, const QString& par_cheaderreport, bool toPrinter)
{
    const auto printer = validPrinter(vprt, toPrinter);
    if (!printer)
        return false;
    const QString layout = layoutToPrepare(vnaam);
    if (layout.isEmpty())
        return false;
    QString header;
    if (vheader) {
        // A letterhead named by the caller wins over the two standard ones. With vheader false
        // there is none, even when a name is given.
        const QString name = !par_cheaderreport.trimmed().isEmpty() ? par_cheaderreport
            : vheaderlst                                            ? QStringLiteral("headlst")
                                                                    : QStringLiteral("header");
        const auto found = letterhead(name);
        if (!found)
            return false;
        header = *found;
    }

    // The printer list holds a network printer's two leading backslashes as "NT". A row of exactly the
    // printer's name wins; without one, the last row that begins with it.
    const QString given
        = printer->startsWith(QStringLiteral("\\\\")) ? QStringLiteral("NT") + printer->mid(2) : *printer;
    // The printer "\\srv\lab" is looked up as "NTSRV\LAB". For "LAB" with rows "LAB 1" and "LAB 2"
    // the second is taken, unless a row is called just "LAB".
    const QString wanted = given.trimmed().toUpper();
    std::optional<PrinterRow> exact, prefix;
    // An empty name is kept out because each row's name begins with an empty text, and the last
    // row would match.
    if (!wanted.isEmpty()) {
        for (const PrinterRow& r : printers().list()) {
            const QString n = r.name.trimmed().toUpper();
            if (n.isEmpty())
                continue;
            if (n == wanted)
                exact = r;
            else if (n.startsWith(wanted))
                prefix = r;
        }
    }
    const std::optional<PrinterRow> row = exact ? exact : prefix;
    QString port;
    int size = 0, length = 0, width = 0;
    if (row) {
        port = row->port;
        size = row->paperSize;
        length = row->paperLength;
        width = row->paperWidth;
    } else if (!printers().installed().isEmpty()) {
        port = printers().defaultPrinter();
    }

    // Of the old settings the orientation and the print quality stay.
    std::optional<QString> orientation, quality;
    // Must run before writeSettings(), which replaces these lines. When several lines match, the
    // last one counts.
    for (const QString& line : settingLines(preparedSettings(layout))) {
        if (line.contains(QStringLiteral("ORIENTATION")))
            orientation = line;
        if (line.contains(QStringLiteral("PRINTQUALITY"), Qt::CaseInsensitive))
            quality = line;
    }
    QStringList lines;
    lines << QStringLiteral("DEVICE=") + *printer << QStringLiteral("OUTPUT=") + port;
    if (orientation)
        lines << *orientation;
    lines << QStringLiteral("DEFAULTSOURCE=%1").arg(vlade);
    // The caller's size comes first, then the row's. With vpapersize 0, a row size of 9 gives
    // PAPERSIZE=9; size 256 with length 2970 and width 2100 gives the two measures instead; size
    // 256 without a length gives PAPERSIZE=256. When the setting is off, no paper line is written.
    if (config().papersize) {
        if (vpapersize != 0)
            lines << QStringLiteral("PAPERSIZE=%1").arg(vpapersize);
        else if (size >= 1 && size <= 41)
            lines << QStringLiteral("PAPERSIZE=%1").arg(size);
        else if (length > 0)
            lines << QStringLiteral("PAPERLENGTH=%1").arg(length) << QStringLiteral("PAPERWIDTH=%1").arg(width);
        else
            lines << QStringLiteral("PAPERSIZE=%1").arg(size);
    }
    lines << QStringLiteral("COPIES=%1").arg(vcopies);
    if (quality)
        lines << *quality;
    lines << QStringLiteral("COLLATE=0");

    if (!writeSettings(layout, settingText(lines), header)) {
        ui::showMessage(QStringLiteral("Rapport is in gebruik"));
        return false;
    }
    // Reached only after a successful write, so a refused preparation leaves the current printer
    // alone.
    printers().current = vprt.trimmed().isEmpty() ? *printer : vprt.trimmed();
    return true;
}

// Puts the copies first and drops the COPIES line of the environment, so the count occurs once.
// Paper size and orientation replace an existing line but are not added when the environment has
// none. Copies 2, size 8 and orientation 1 turn "PAPERSIZE=9, ORIENTATION=0, COPIES=5" into
// COPIES=2, PAPERSIZE=8, ORIENTATION=1.
QString environmentSettings(int copies, const QString& environment, std::optional<int> papersize,
                            std::optional<int> orientation)
{
    QStringList lines {QStringLiteral("COPIES=%1").arg(copies)};
    for (const QString& line : settingLines(environment)) {
        // A requested size of 9 does not replace anything: the environment's own line then passes
        // through unchanged.
        if (line.contains(QStringLiteral("PAPERSIZE")) && papersize && *papersize != 9)
            lines << QStringLiteral("PAPERSIZE=%1").arg(*papersize);
        else if (line.contains(QStringLiteral("ORIENTATION")) && orientation)
            lines << QStringLiteral("ORIENTATION=%1").arg(*orientation);
        else if (line.contains(QStringLiteral("COPIES")))
            continue;
        else
            lines << line;
    }
    return settingText(lines);
}

// Same steps as RapSetPRT(), but the printer lines come from par_mprintersettings. The checked
// printer name becomes the current printer and is not written to the file; a DEVICE line is there
// only if the given text has one.
bool RapSetPRT9(const QString& par_crapport, const QString& par_cprinter, int par_ncopies,
                const QString& par_cheaderreport, const QString& par_mprintersettings,
                std::optional<int> par_npapersize, std::optional<int> par_npaperorientation, bool toPrinter)
{
    const auto printer = validPrinter(par_cprinter, toPrinter);
    if (!printer)
        return false;
    const QString layout = layoutToPrepare(par_crapport);
    if (layout.isEmpty())
        return false;
    QString header;
    // A blank name means no letterhead; there is no standard one to fall back on here.
    if (!par_cheaderreport.trimmed().isEmpty()) {
        const auto found = letterhead(par_cheaderreport);
        if (!found)
            return false;
        header = *found;
    }
    const QString text = environmentSettings(par_ncopies, par_mprintersettings, par_npapersize, par_npaperorientation);
    if (!writeSettings(layout, text, header)) {
        ui::showMessage(QStringLiteral("Rapport is in gebruik"));
        return false;
    }
    printers().current = *printer;
    return true;
}

// Stores the title's page break in the settings file. The line is one of keptKeys, so it outlasts
// later preparations of the same layout until it is set again.
bool RapSetTitel(const QString& vnaam, bool vbreak)
{
    const QString layout = layoutToPrepare(vnaam);
    return !layout.isEmpty() && setKept(layout, titleKey, vbreak ? QStringLiteral("1") : QStringLiteral("0"));
}

// The break is stored as 1 only when the summary is printed as well: vprint false with vbreak true
// stores 0.
bool RapSetSlot(const QString& vnaam, bool vprint, bool vbreak)
{
    const QString layout = layoutToPrepare(vnaam);
    return !layout.isEmpty()
        && setKept(layout, summaryKey, vprint && vbreak ? QStringLiteral("1") : QStringLiteral("0"));
}

// The same rule for a layout already in memory, without touching the file. Call it after
// loadPreparedLayout(), which sets newPage from the stored line.
void RapSetSlot(report::Layout& layout, bool printSummary, bool newPage)
{
    for (report::Band& band : layout.bands) {
        if (band.kind == report::BandKind::Summary)
            band.newPage = printSummary && newPage;
    }
}

// The printer lines alone, without letterhead, folder and page breaks, so that they can be applied
// to a page or carried over to a new preparation.
QString preparedSettings(const QString& layoutPath)
{
    QStringList lines;
    for (const QString& l : settingLines(raw(layoutPath)))
        if (!isOwnKey(l))
            lines << l;
    return settingText(lines);
}

QString preparedHeader(const QString& layoutPath)
{
    return settingValue(raw(layoutPath), headerKey).value_or(QString());
}

// Reports a missing file by throwing, where the preparing functions show a message and return
// false.
report::Layout loadPreparedLayout(const QString& layoutPath)
{
    const QString text = raw(layoutPath);
    // Without a FOLDER line the includes are looked for beside the layout itself, which suits one
    // that was never copied.
    const QString folder = settingValue(text, folderKey).value_or(QFileInfo(layoutPath).absolutePath());
    QFile f(layoutPath);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(ErrorKind::Missing, QStringLiteral("Rapport niet gevonden : ") + layoutPath);
    // Includes come from the dossier's layout folders first, then the program's: a firm's own layout finds
    // the house style wherever it lies.
    report::Layout layout = report::parseLayout(QString::fromUtf8(f.readAll()), QFileInfo(layoutPath).fileName(),
                                                folder, layoutFolders());
    applySettings(preparedSettings(layoutPath), layout.page);
    for (auto& band : layout.bands) {
        const auto key = band.kind == report::BandKind::Title ? titleKey
            : band.kind == report::BandKind::Summary          ? summaryKey
                                                              : QString();
        // Other bands have no key. A title or summary without a stored line keeps the break its
        // layout file gives it; with one, 1 means a new page and another number none.
        if (!key.isEmpty())
            if (const auto v = settingNumber(text, key))
                band.newPage = *v == 1;
    }
    // The letterhead is merged last, so the page settings and breaks above were applied to the
    // layout's own page and bands, not to those of the letterhead.
    const QString header = settingValue(text, headerKey).value_or(QString());
    if (!header.isEmpty()) {
        QFile h(header);
        // The path was stored when the print was prepared; a letterhead removed since then ends
        // here.
        if (!h.open(QIODevice::ReadOnly))
            throw Error(ErrorKind::Missing, QStringLiteral("rapport %1 is niet te lezen").arg(header));
        layout = report::mergeHeader(layout,
                                     report::parseLayout(QString::fromUtf8(h.readAll()), QFileInfo(header).fileName(),
                                                         QFileInfo(header).absolutePath(), layoutFolders()));
    }
    return layout;
}

} // namespace orv::printing
