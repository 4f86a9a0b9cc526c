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

namespace orv::session {

namespace {

const MsDef& declarations()
{
    static const MsDef d;
    return d;
}

std::function<QStringList()>& printerSource()
{
    static std::function<QStringList()> source;
    return source;
}

const char* const fileHeader
    = "; Systeeminstellingen van het dossier: één regel per instelling met naam, type en waarde.\r\n"
      ";   C  tekst tussen aanhalingstekens; \\\" is een aanhalingsteken, \\n een nieuwe regel\r\n"
      ";   N  getal met een punt voor de decimalen\r\n"
      ";   L  .T. (aan) of .F. (uit)\r\n"
      ";   D  datum als jjjj-mm-dd, niets voor geen datum\r\n"
      "; Regels die met ; beginnen zijn uitleg.\r\n";

bool escapable(QChar c)
{
    return c == QLatin1Char('n') || c == QLatin1Char('r') || c == QLatin1Char('t') || c == QLatin1Char('"')
        || c == QLatin1Char('\\');
}

// A text between quotes. A backslash is written as it is unless a reader would take it for an escape.
QString quoted(const QString& s)
{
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
    qsizetype i = 1;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('"'))
            break;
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
    return i < s.size() && s.mid(i + 1).trimmed().isEmpty();
}

std::optional<bool> logicalOf(const QString& s)
{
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
    if (t.isEmpty() || t == QLatin1StringView("{}") || t == QLatin1StringView("{ / / }"))
        return QDate();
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
    if (!utf8.hasError())
        return s;
    return text::fromCp1252(bytes); // an older file written in the Windows code page
}

} // namespace

const MsDef& ms = declarations();

MsDef::MsDef()
{
    for (int n = 1; n <= ms_ur.count; ++n)
        setDefault(ms_ur(n).index, Value(text::padRight(QStringLiteral("Type %1").arg(n), 20)));
}

SystemSettings::SystemSettings() : SettingValues(declarations()), header_(QString::fromUtf8(fileHeader))
{
    define();
}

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
    resetToDefaults();
    set(declarations().ms_eersteweek, clock::today());
}

bool SystemSettings::restore(const QString& folder)
{
    problems_.clear();
    const QString path = filePath(folder);
    if (!QFile::exists(path))
        return false;
    problems_ = parse(decode(os::readFile(path)));
    for (const SettingsFileProblem& p : problems_)
        logError(QStringLiteral("%1, regel %2: %3").arg(QDir::toNativeSeparators(path)).arg(p.line).arg(p.text));
    return true;
}

std::vector<SettingsFileProblem> SystemSettings::parse(const QString& fileText)
{
    std::vector<SettingsFileProblem> problems;
    const QStringList lines = fileText.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#')))
            continue;
        const int lineNo = static_cast<int>(n + 1);
        const auto problem = [&](const QString& what) { problems.push_back({lineNo, what}); };

        qsizetype i = 0;
        while (i < trimmed.size() && !trimmed[i].isSpace())
            ++i;
        const QString name = trimmed.left(i);
        QString rest = trimmed.mid(i).trimmed();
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

        const int index = defs_->indexOf(name);
        if (index < 0)
            continue; // a setting this program does not know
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
            shown = v.date().isValid() ? v.date().toString(Qt::ISODate) : QString();
            break;
        }
        QString line = text::padRight(d.name, 20) + QLatin1Char(' ') + QLatin1Char(static_cast<char>(d.type));
        if (!shown.isEmpty())
            line += QLatin1Char(' ') + shown;
        out += line + QStringLiteral("\r\n");
    }
    return out;
}

void SystemSettings::write(const QString& folder) const
{
    os::writeFile(filePath(folder), fileText().toUtf8());
}

void SystemSettings::DefPublic()
{
    define();
    App& a = app();
    const QString folder = a.progdir();
    if (!folder.isEmpty())
        restore(folder);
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
        if (rate > Decimal())
            vat.push_back({vatRateText(rate), QString::number(n), {}});
    }
    for (CodeRow r :
         {row("MedeKontrakt ", "M"), row("IC Levering ", "E"), row("IC Dienst    ", "B"),
          row("IC Driehoeksverkeer ", "T"), row("IC Medecontractant ", "C"), row("Export (buiten europa)", "N"),
          row("Zonder BTW (vak 0)  ", "Z"), row("Geen Btw", "G"), row("Marge", "V"), row("Leeggoed", "L")})
        vat.push_back(std::move(r));
    l.tbtw.setRows(std::move(vat));

    std::vector<CodeRow> printers;
    if (printerSource()) {
        for (QString name : printerSource()()) {
            if (name.startsWith(QLatin1StringView("\\\\")))
                name = QStringLiteral("NT") + name.mid(2);
            printers.push_back({name, name, {}});
        }
    }
    l.tprinters.setRows(std::move(printers));

    std::vector<CodeRow> hours;
    for (int n = 1; n <= d.ms_ur.count; ++n)
        hours.push_back({get(d.ms_ur(n)), QString::number(n), {}});
    l.uursrt.setRows(std::move(hours));

    l.tklstatus.setRows({row("Gewone klant", "G"), row("Prospect klant", "P"), row("Klant buiten gebruik", "B"),
                         row("Periodieke klant", "R"), row("Niet verzekerde klant", "N"), row("Toonbank klant", "T")});

    std::vector<CodeRow> categories;
    for (int n = 1; n <= d.ms_pgkoms.count; ++n) {
        const QString name = get(d.ms_pgkoms(n));
        if (!name.trimmed().isEmpty())
            categories.push_back({name, QString::number(n), {}});
    }
    if (categories.empty())
        categories.push_back({}); // one empty row: a combo box over it still opens
    l.tpgk.setRows(std::move(categories));
}

} // namespace orv::session
