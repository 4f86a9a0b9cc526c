/*
 * Keeps the dossier's settings in a readable text file and fills the code lists that depend on
 * them. DefPublic sets the defaults, lays the file's values over them, builds the lists and takes
 * over the language. Reading goes on past damaged lines and notes the settings it could not read;
 * while that list is filled, write() refuses, so that defaults do not replace values still present
 * in the file. storeSystemSettings lifts the refusal after a confirmation, and restoreLastGood
 * goes back to the copy ending in .GOED. That copy is renewed after a read without problems and
 * after a write.
 */
#include "session/systemsettings.h"

#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "session/app.h"
#include "session/codelists.h"
#include "session/messages.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <algorithm>

namespace orv::session {

namespace {

// Built on first call, so static objects in other source files can use it during start-up whatever
// the order of initialisation.
const MsDef& declarations()
{
    static const MsDef d;
    return d;
}

// Holds an empty function until setPrinterSource fills it; buildLists tests for that.
std::function<QStringList()>& printerSource()
{
    static std::function<QStringList()> source;
    return source;
}

// Each line must begin with a semicolon, since parse() skips such lines and would take others for
// settings.
const char* const fileHeader
    = "; Systeeminstellingen van het dossier: één regel per instelling met naam, type en waarde.\r\n"
      ";   C  tekst tussen aanhalingstekens; \\\" is een aanhalingsteken, \\n een nieuwe regel\r\n"
      ";   N  getal met een punt voor de decimalen\r\n"
      ";   L  .T. (aan) of .F. (uit)\r\n"
      ";   D  datum als jjjj-mm-dd, niets voor geen datum\r\n"
      "; Regels die met ; beginnen zijn uitleg.\r\n";

// Shared by quoted() and unquote(): both must agree on these characters, or a text would not come
// back as it was written.
bool escapable(QChar c)
{
    return c == QLatin1Char('n') || c == QLatin1Char('r') || c == QLatin1Char('t') || c == QLatin1Char('"')
        || c == QLatin1Char('\\');
}

// A text between quotes. A backslash is written as it is unless a reader would take it for an escape.
QString quoted(const QString& s)
{
    // C:\data keeps its single backslash because d is no escape, while C:\temp is written as
    // C:\\temp, or it would be read back with a tab. A backslash at the very end is doubled too,
    // as it would otherwise escape the closing quote.
    QString out = QStringLiteral("\"");
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('"'))
            out += QStringLiteral("\\\"");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (c == QLatin1Char('\\') && (i + 1 == s.size() || escapable(s[i + 1])))
            out += QStringLiteral("\\\\");
        else
            out += c;
    }
    return out + QLatin1Char('"');
}

// Reads a quoted text from `s`; false when the closing quote is missing or something follows it.
bool unquote(const QString& s, QString& out)
{
    out.clear();
    // Starts behind the opening quote, which the caller has already checked.
    qsizetype i = 1;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('"'))
            break;
        // A backslash before any other character is kept as text, so hand-typed paths such as
        // C:\data survive.
        if (c == QLatin1Char('\\') && i + 1 < s.size() && escapable(s[i + 1])) {
            const QChar e = s[++i];
            out += e == QLatin1Char('n') ? QChar(QLatin1Char('\n'))
                : e == QLatin1Char('r')  ? QChar(QLatin1Char('\r'))
                : e == QLatin1Char('t')  ? QChar(QLatin1Char('\t'))
                                         : e;
        } else {
            out += c;
        }
    }
    // Reaching the end of the text means that no closing quote was found.
    return i < s.size() && s.mid(i + 1).trimmed().isEmpty();
}

std::optional<bool> logicalOf(const QString& s)
{
    // Letter case and outer blanks do not matter. Any other word, and an empty value too, gives
    // nullopt, which parse() reports as a problem.
    const QString u = text::upper(s.trimmed());
    static const QStringList yes {QStringLiteral(".T."), QStringLiteral("T"),  QStringLiteral("TRUE"),
                                  QStringLiteral("J"),   QStringLiteral("JA"), QStringLiteral("Y"),
                                  QStringLiteral("1"),   QStringLiteral("AAN")};
    static const QStringList no {QStringLiteral(".F."), QStringLiteral("F"),   QStringLiteral("FALSE"),
                                 QStringLiteral("N"),   QStringLiteral("NEE"), QStringLiteral("0"),
                                 QStringLiteral("UIT")};
    if (yes.contains(u))
        return true;
    if (no.contains(u))
        return false;
    return std::nullopt;
}

std::optional<QDate> dateOf(const QString& s)
{
    const QString t = s.trimmed();
    // An invalid QDate inside the optional means "no date"; nullopt is kept for text that cannot
    // be read.
    if (t.isEmpty() || t == QLatin1StringView("{}") || t == QLatin1StringView("{ / / }"))
        return QDate();
    // The formats with slashes put the day first: 03/04/2024 is 3 April.
    for (const char* format : {"yyyy-MM-dd", "dd/MM/yyyy", "dd-MM-yyyy", "d/M/yyyy"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(format));
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

QString decode(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString s = utf8(bytes);
    // Tested after the conversion, because the decoder notes errors while it runs. One invalid
    // sequence makes the whole file be read again in the code page.
    if (!utf8.hasError())
        return s;
    return text::fromCp1252(bytes); // an older file written in the Windows code page
}

} // namespace

// Other source files reach the declarations through this reference; the code here calls
// declarations(), which also works before the reference is bound.
const MsDef& ms = declarations();

MsDef::MsDef()
{
    // The members are initialised before this body runs, so the range is already declared. Number
    // 3 gets the default "Type 3", padded to 20 characters.
    for (int n = 1; n <= ms_ur.count; ++n)
        setDefault(ms_ur(n).index, Value(text::padRight(QStringLiteral("Type %1").arg(n), 20)));
}

SystemSettings::SystemSettings() : SettingValues(declarations()), header_(QString::fromUtf8(fileHeader))
{
    define();
}

// Does not call define(), which sets ms_eersteweek by its index in MsDef; in another set that
// index could belong to a different setting.
SystemSettings::SystemSettings(const SettingsDef& defs, QString header)
    : SettingValues(defs), header_(std::move(header))
{ }

SystemSettings& msys()
{
    static SystemSettings s;
    return s;
}

QString SystemSettings::filePath(const QString& folder)
{
    return os::resolvePath(folder, QString::fromLatin1(fileName));
}

void SystemSettings::define()
{
    // The first week starts at today's date, which resetToDefaults() alone does not give. The
    // notes on unread settings go as well, so write() no longer refuses after this: restore the
    // file before writing again.
    resetToDefaults();
    problems_.clear();
    unread_.clear();
    cutShort_ = false;
    set(declarations().ms_eersteweek, clock::today());
}

namespace {

// Begins with a semicolon, so parse() passes over the end line as explanation.
const QString endMark = QStringLiteral("; Einde: ");

// Written whole by this program: the file's last line is its end line.
bool endsWhole(const QString& text)
{
    // Blank lines may follow the end line, but a setting below it makes the test fail. The number
    // behind the mark is not compared.
    const qsizetype at = text.lastIndexOf(endMark);
    return at >= 0 && text.mid(at).trimmed().count(QLatin1Char('\n')) == 0;
}

} // namespace

QString SystemSettings::lastGoodPath(const QString& folder)
{
    // An empty result means there is no copy yet.
    const QString path = filePath(folder) + QStringLiteral(".GOED");
    return QFile::exists(path) ? path : QString();
}

bool SystemSettings::restore(const QString& folder)
{
    // The values are not reset here: a setting without a line in the file keeps what it had, so
    // call define() first when defaults are wanted. False means that the file does not exist; true
    // can still go with unread settings.
    problems_.clear();
    unread_.clear();
    cutShort_ = false;
    const QString path = filePath(folder);
    if (!QFile::exists(path))
        return false;
    const QByteArray bytes = os::readFile(path);
    const QString text = decode(bytes);
    // Must be sized before parse(), which marks the settings it meets.
    seen_.assign(static_cast<size_t>(defs_->count()), false);
    problems_ = parse(text);
    for (const SettingsFileProblem& p : problems_) {
        logError(QStringLiteral("%1, regel %2: %3").arg(QDir::toNativeSeparators(path)).arg(p.line).arg(p.text));
        // A problem on a line with an unknown name is logged, but does not block a later write().
        if (!p.setting.isEmpty() && !unread_.contains(p.setting))
            unread_ << p.setting;
    }
    // Without the end line: cut short when the file is empty or breaks off inside a line (a file of an
    // older program, or typed by hand, may end without it).
    if (!endsWhole(text))
        cutShort_ = text.trimmed().isEmpty() || !text.endsWith(QLatin1Char('\n'));
    // In a file cut short, a setting that was not met may have stood in the lost part and counts
    // as unread. In a file that is not cut short, a missing setting just keeps its value.
    if (cutShort_) {
        logError(QStringLiteral("%1 is afgebroken").arg(QDir::toNativeSeparators(path)));
        for (int i = 0; i < defs_->count(); ++i)
            if (!seen_[static_cast<size_t>(i)] && !unread_.contains(defs_->setting(i).name))
                unread_ << defs_->setting(i).name;
    }
    // A file with problems must not replace the last good copy.
    if (unread_.isEmpty() && problems_.empty()) {
        const QString good = filePath(folder) + QStringLiteral(".GOED");
        try {
            // Comparing first avoids a write when the copy is already the same.
            if (!QFile::exists(good) || os::readFile(good) != bytes)
                os::writeFile(good, bytes);
        } catch (const Error& e) {
            logError(e.message()); // the settings were read; only their copy is missing
        }
    }
    return true;
}

QString SystemSettings::unreadText(const QString& folder) const
{
    if (unread_.isEmpty())
        return {};
    QStringList lines;
    lines << QStringLiteral("Het instellingenbestand %1 is %2.")
                 .arg(QDir::toNativeSeparators(filePath(folder)),
                      cutShort_ ? QStringLiteral("afgebroken") : QStringLiteral("beschadigd"));
    // At most five problems and twelve names are shown, to keep the message to a readable size.
    for (size_t i = 0; i < problems_.size() && i < 5; ++i)
        lines << QStringLiteral("Regel %1: %2").arg(problems_[i].line).arg(problems_[i].text);
    QStringList shown = unread_.mid(0, 12);
    // With 15 unread settings the list shows 12 names and "en nog 3".
    if (unread_.size() > shown.size())
        shown << QStringLiteral("en nog %1").arg(unread_.size() - shown.size());
    lines << QStringLiteral("Deze %1 instellingen konden niet gelezen worden en staan op hun standaardwaarde: %2")
                 .arg(unread_.size())
                 .arg(shown.join(QStringLiteral(", ")));
    return lines.join(QLatin1Char('\n'));
}

bool SystemSettings::restoreLastGood(const QString& folder)
{
    const QString good = lastGoodPath(folder);
    if (good.isEmpty())
        return false;
    // Overwrites the damaged file. define() must come between this and restore(), so that settings
    // the copy does not hold fall back to their defaults instead of keeping their present values.
    os::writeFile(filePath(folder), os::readFile(good));
    define();
    restore(folder);
    return true;
}

std::vector<SettingsFileProblem> SystemSettings::parse(const QString& fileText)
{
    std::vector<SettingsFileProblem> problems;
    // Works for both line endings: the split is on the line feed and a carriage return left at the
    // end is removed. When a setting occurs twice, the later valid line wins.
    const QStringList lines = fileText.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#')))
            continue;
        const int lineNo = static_cast<int>(n + 1);
        // An unknown name is passed on as an empty string, which is how restore() tells it apart.
        const auto problem = [&](const QString& what) {
            const QString setting = trimmed.section(QLatin1Char(' '), 0, 0);
            const int known = defs_->indexOf(setting);
            problems.push_back({lineNo, what, known < 0 ? QString() : defs_->setting(known).name});
        };

        qsizetype i = 0;
        while (i < trimmed.size() && !trimmed[i].isSpace())
            ++i;
        const QString name = trimmed.left(i);
        QString rest = trimmed.mid(i).trimmed();
        // The type is one character, followed by a blank or the end of the line. From ms_taal C
        // "N" come the name ms_taal, the type C and the raw value "N" with its quotes.
        if (rest.isEmpty() || (rest.size() > 1 && !rest[1].isSpace())) {
            problem(QStringLiteral("geen type bij %1").arg(name));
            continue;
        }
        const QChar type = rest[0].toUpper();
        const QString raw = rest.mid(1).trimmed();

        Value v;
        if (type == QLatin1Char('C')) {
            QString s;
            if (raw.startsWith(QLatin1Char('"'))) {
                if (!unquote(raw, s)) {
                    problem(QStringLiteral("tekst van %1 niet afgesloten met een aanhalingsteken").arg(name));
                    continue;
                }
            } else {
                s = raw; // typed by hand without quotes
            }
            v = Value(s);
        } else if (type == QLatin1Char('N')) {
            QString t = raw;
            // A single decimal comma is accepted, so 21,5 is read as 21.5. A number that also
            // holds a point is left as it is for the parser. No value at all counts as zero.
            if (t.count(QLatin1Char(',')) == 1 && !t.contains(QLatin1Char('.')))
                t.replace(QLatin1Char(','), QLatin1Char('.'));
            const auto d = t.isEmpty() ? std::optional<Decimal>(Decimal()) : Decimal::parse(t);
            if (!d) {
                problem(QStringLiteral("%1 is geen getal voor %2").arg(raw, name));
                continue;
            }
            v = Value(*d);
        } else if (type == QLatin1Char('L')) {
            const auto b = logicalOf(raw);
            if (!b) {
                problem(QStringLiteral("%1 is geen .T. of .F. voor %2").arg(raw, name));
                continue;
            }
            v = Value(*b);
        } else if (type == QLatin1Char('D')) {
            const auto d = dateOf(raw);
            if (!d) {
                problem(QStringLiteral("%1 is geen datum voor %2").arg(raw, name));
                continue;
            }
            v = Value(*d);
        } else {
            problem(QStringLiteral("onbekend type %1 bij %2").arg(type).arg(name));
            continue;
        }

        // Looked up after the value is read, so a malformed value is reported for an unknown name
        // as well. A well-formed line of an unknown setting is skipped, and the next write()
        // leaves it out.
        const int index = defs_->indexOf(name);
        if (index < 0)
            continue; // a setting this program does not know
        // Marked before the conversion; if that fails, the problem reported below makes the
        // setting unread anyway.
        if (index < static_cast<int>(seen_.size()))
            seen_[static_cast<size_t>(index)] = true;
        // The letter in the file may differ from the declared type: N 5 for a text setting is
        // stored as the text 5.
        const auto converted = convertTo(defs_->setting(index).type, v);
        if (!converted) {
            problem(QStringLiteral("%1 verwacht type %2")
                        .arg(name)
                        .arg(QChar(QLatin1Char(static_cast<char>(defs_->setting(index).type)))));
            continue;
        }
        values_[static_cast<size_t>(index)] = *converted;
    }
    return problems;
}

QString SystemSettings::fileText() const
{
    // Writes all declared settings, those at their default included, in declaration order.
    QString out = header_;
    for (int i = 0; i < defs_->count(); ++i) {
        const SettingDef& d = defs_->setting(i);
        const Value& v = values_[static_cast<size_t>(i)];
        QString shown;
        switch (d.type) {
        case SettingType::Text:
            shown = quoted(v.text());
            break;
        case SettingType::Number:
            shown = v.number().toString();
            break;
        case SettingType::Logical:
            shown = v.logical() ? QStringLiteral(".T.") : QStringLiteral(".F.");
            break;
        case SettingType::Date:
            // No date gives a line that ends at the letter D, which parse() reads back as no date.
            shown = v.date().isValid() ? v.date().toString(Qt::ISODate) : QString();
            break;
        }
        // The extra blank separates the type letter from a name that fills all 20 positions.
        QString line = text::padRight(d.name, 20) + QLatin1Char(' ') + QLatin1Char(static_cast<char>(d.type));
        if (!shown.isEmpty())
            line += QLatin1Char(' ') + shown;
        out += line + QStringLiteral("\r\n");
    }
    return out;
}

void SystemSettings::write(const QString& folder) const
{
    // Tested before anything is written, so the damaged file keeps the values that could not be
    // read.
    if (!unread_.isEmpty())
        throw Error(
            ErrorKind::RuleRefused,
            QStringLiteral("De instellingen zijn niet bewaard: %1 kon niet helemaal gelezen worden, en %2 "
                           "zou met standaardwaarden overschreven worden.")
                .arg(QDir::toNativeSeparators(filePath(folder)), unread_.mid(0, 12).join(QStringLiteral(", "))));
    // The end line tells a whole file from one cut short.
    const QByteArray bytes
        = (fileText() + endMark + QStringLiteral("%1 instellingen\r\n").arg(defs_->count())).toUtf8();
    // The settings file goes first: if this throws, the older copy is still untouched. A failure
    // on the copy is only logged.
    os::writeFile(filePath(folder), bytes);
    try {
        os::writeFile(filePath(folder) + QStringLiteral(".GOED"), bytes);
    } catch (const Error& e) {
        logError(e.message()); // the settings are stored; only their copy is behind
    }
}

bool storeSystemSettings(const std::function<bool(const QString&)>& confirm)
{
    SystemSettings& s = msys();
    const QString folder = app().progdir();
    // Asks only when settings are unread. False means that the question was declined and nothing
    // was written; errors from write() pass through to the caller.
    if (!s.unread().isEmpty()) {
        if (!confirm(s.unreadText(folder) + QStringLiteral("\n\nDe standaardwaarden in hun plaats bewaren ?")))
            return false;
        s.acceptDefaults();
    }
    s.write(folder);
    return true;
}

void SystemSettings::DefPublic()
{
    define();
    App& a = app();
    const QString folder = a.progdir();
    // Without a program folder the defaults stay in force.
    if (!folder.isEmpty())
        restore(folder);
    // The lists hold rows made from the values of this moment; after a later change they need
    // building again.
    buildLists();
    const QString language = get(declarations().ms_taal).trimmed();
    a.language = language.isEmpty() ? QStringLiteral("N") : language;
}

QString vatRateText(const Decimal& rate)
{
    return text::padRight(rate.toString(2) + QStringLiteral(" %"), 13);
}

void SystemSettings::setPrinterSource(std::function<QStringList()> source)
{
    // Only stored here and called when the lists are built, so set it before DefPublic to have the
    // printers from the start.
    printerSource() = std::move(source);
}

void SystemSettings::buildLists() const
{
    const MsDef& d = declarations();
    CodeLists& l = lists();
    const auto row = [](const char* text, const char* code) {
        return CodeRow {QString::fromUtf8(text), QString::fromUtf8(code), {}};
    };

    std::vector<CodeRow> vat;
    for (int n = 1; n <= d.ms_btw.count; ++n) {
        const Decimal rate = get(d.ms_btw(n));
        // Rates of zero or less are left out, and the code is the number of the setting, not the
        // place in the list: with only rates 1 and 3 filled the codes are 1 and 3.
        if (rate > Decimal())
            vat.push_back({vatRateText(rate), QString::number(n), {}});
    }
    // These fixed rows use letters as codes, so they cannot clash with the numbers of the rates.
    for (CodeRow r :
         {row("MedeKontrakt ", "M"), row("IC Levering ", "E"), row("IC Dienst    ", "B"),
          row("IC Driehoeksverkeer ", "T"), row("IC Medecontractant ", "C"), row("Export (buiten europa)", "N"),
          row("Zonder BTW (vak 0)  ", "Z"), row("Geen Btw", "G"), row("Marge", "V"), row("Leeggoed", "L")})
        vat.push_back(std::move(r));
    l.tbtw.setRows(std::move(vat));

    std::vector<CodeRow> printers;
    // Without a source the list is set empty.
    if (printerSource()) {
        for (QString name : printerSource()()) {
            // The two leading backslashes of a network printer are replaced by NT: \\server\laser
            // becomes NTserver\laser, both as text and as code.
            if (name.startsWith(QLatin1StringView("\\\\")))
                name = QStringLiteral("NT") + name.mid(2);
            printers.push_back({name, name, {}});
        }
    }
    l.tprinters.setRows(std::move(printers));

    std::vector<CodeRow> hours;
    // Blank texts are kept here, so code n is found in row n.
    for (int n = 1; n <= d.ms_ur.count; ++n)
        hours.push_back({get(d.ms_ur(n)), QString::number(n), {}});
    l.uursrt.setRows(std::move(hours));

    l.tklstatus.setRows({row("Gewone klant", "G"), row("Prospect klant", "P"), row("Klant buiten gebruik", "B"),
                         row("Periodieke klant", "R"), row("Niet verzekerde klant", "N"), row("Toonbank klant", "T")});

    std::vector<CodeRow> categories;
    for (int n = 1; n <= d.ms_pgkoms.count; ++n) {
        const QString name = get(d.ms_pgkoms(n));
        // Blank names are skipped while the code stays the setting's number, so the codes may have
        // gaps.
        if (!name.trimmed().isEmpty())
            categories.push_back({name, QString::number(n), {}});
    }
    if (categories.empty())
        categories.push_back({}); // one empty row: a combo box over it still opens
    l.tpgk.setRows(std::move(categories));
}

} // namespace orv::session
