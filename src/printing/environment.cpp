#include "printing/environment.h"

#include "printing/printers.h"

#include <QPageSize>
#include <QPrinter>

namespace orv::printing {

QStringList settingLines(const QString& text)
{
    QStringList out;
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            out << line;
    }
    return out;
}

QString settingText(const QStringList& lines)
{
    QString out;
    for (const QString& l : lines)
        out += l + QStringLiteral("\r\n");
    return out;
}

std::optional<QString> settingValue(const QString& text, const QString& key)
{
    std::optional<QString> found;
    for (const QString& line : settingLines(text)) {
        const auto eq = line.indexOf(u'=');
        if (eq > 0 && line.left(eq).trimmed() == key)
            found = line.mid(eq + 1).trimmed();
    }
    return found;
}

std::optional<int> settingNumber(const QString& text, const QString& key)
{
    const auto v = settingValue(text, key);
    if (!v)
        return std::nullopt;
    bool ok = false;
    const int n = v->toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

std::optional<QSizeF> paperSizeMm(int number)
{
    if (number <= 0)
        return std::nullopt;
    const QPageSize::PageSizeId id = QPageSize::id(number);
    if (id == QPageSize::Custom)
        return std::nullopt;
    return QPageSize::size(id, QPageSize::Millimeter);
}

void applySettings(const QString& text, report::PageSetup& page)
{
    if (const auto o = settingNumber(text, QStringLiteral("ORIENTATION")))
        page.landscape = *o == 1;
    if (const auto t = settingNumber(text, QStringLiteral("DEFAULTSOURCE")))
        page.tray = *t;
    if (const auto c = settingNumber(text, QStringLiteral("COPIES")))
        page.copies = std::max(1, *c);
    if (const auto d = settingValue(text, QStringLiteral("DEVICE")))
        page.printer = *d;
    const auto size = settingNumber(text, QStringLiteral("PAPERSIZE"));
    const auto length = settingNumber(text, QStringLiteral("PAPERLENGTH"));
    const auto width = settingNumber(text, QStringLiteral("PAPERWIDTH"));
    if (size && *size > 0) {
        if (const auto mm = paperSizeMm(*size)) {
            const QPageSize::PageSizeId id = QPageSize::id(*size);
            static const QHash<int, QString> names = {
                {QPageSize::A3, QStringLiteral("A3")},         {QPageSize::A4, QStringLiteral("A4")},
                {QPageSize::A5, QStringLiteral("A5")},         {QPageSize::A6, QStringLiteral("A6")},
                {QPageSize::Letter, QStringLiteral("Letter")}, {QPageSize::Legal, QStringLiteral("Legal")},
                {QPageSize::EnvelopeDL, QStringLiteral("DL")}, {QPageSize::EnvelopeC5, QStringLiteral("C5")},
            };
            page.paper = names.value(id, QStringLiteral("custom"));
            page.width = mm->width();
            page.height = mm->height();
        }
    } else if (length && width && *length > 0 && *width > 0) {
        page.paper = QStringLiteral("custom");
        page.width = *width / 10.0;
        page.height = *length / 10.0;
    }
}

QString environmentOf(const QPrinter& printer)
{
    QStringList lines;
    lines << QStringLiteral("DEVICE=") + printer.printerName();
    lines << QStringLiteral("ORIENTATION=%1").arg(printer.pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0);
    lines << QStringLiteral("DEFAULTSOURCE=%1").arg(trayOfSource(printer.paperSource()));
    const QPageSize size = printer.pageLayout().pageSize();
    const int id = size.windowsId();
    if (id > 0 && id <= 41) {
        lines << QStringLiteral("PAPERSIZE=%1").arg(id);
    } else {
        const QSizeF mm = size.size(QPageSize::Millimeter);
        lines << QStringLiteral("PAPERLENGTH=%1").arg(qRound(mm.height() * 10));
        lines << QStringLiteral("PAPERWIDTH=%1").arg(qRound(mm.width() * 10));
    }
    lines << QStringLiteral("COPIES=%1").arg(std::max(1, printer.copyCount()));
    lines << QStringLiteral("COLLATE=0");
    return settingText(lines);
}

void applyEnvironment(const QString& text, QPrinter& printer)
{
    if (text.isEmpty())
        return;
    if (const auto o = settingNumber(text, QStringLiteral("ORIENTATION")))
        printer.setPageOrientation(*o == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (const auto t = settingNumber(text, QStringLiteral("DEFAULTSOURCE")))
        printer.setPaperSource(static_cast<QPrinter::PaperSource>(sourceOfTray(*t)));
    if (const auto s = settingNumber(text, QStringLiteral("PAPERSIZE")); s && *s > 0)
        printer.setPageSize(QPageSize(QPageSize::id(*s)));
    if (const auto c = settingNumber(text, QStringLiteral("COPIES")))
        printer.setCopyCount(std::max(1, *c));
}

} // namespace orv::printing
