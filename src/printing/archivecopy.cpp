/*
 * Puts a document into the archive's input folder as a PDF with an index beside it, and converts
 * that index between its structure and its bytes. archiveCopy() renders the request, takes the key
 * from the archive log, and names both files after it. writeArchiveIndex() and readArchiveIndex()
 * must keep to the same line format.
 */
#include "printing/archivecopy.h"

#include "platform/base/text.h"
#include "platform/report/output.h"
#include "platform/ui/messages.h"
#include "printing/config.h"
#include "printing/printform.h"
#include "routines/logs.h"
#include "session/app.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace orv::printing {

QByteArray writeArchiveIndex(const ArchiveIndexFile& file)
{
    QString out;
    for (const auto& [name, value] : file.index) {
        // A value stays on its line.
        QString v = value;
        // A line break inside a value would end its line early, and the reader would take the rest
        // for another index line. "A\r\nB" becomes "A", two spaces and "B".
        v.replace(u'\r', u' ').replace(u'\n', u' ');
        out += name + u'=' + v + u'\n';
    }
    out += u'\n';
    out += file.text;
    return out.toUtf8();
}

std::optional<ArchiveIndexFile> readArchiveIndex(const QByteArray& bytes)
{
    const QString all = QString::fromUtf8(bytes);
    ArchiveIndexFile f;
    qsizetype at = 0;
    while (at < all.size()) {
        qsizetype end = all.indexOf(u'\n', at);
        if (end < 0)
            end = all.size();
        QString line = all.mid(at, end - at);
        if (line.endsWith(u'\r'))
            line.chop(1);
        // For a last line without a line feed this lies one past the end; the loop condition and
        // the test before mid() below both allow for that.
        at = end + 1;
        if (line.isEmpty())
            break;
        const qsizetype eq = line.indexOf(u'=');
        // One line without a name before its '=' rejects the whole index. Only the first '='
        // splits, so "a = b=c" gives the name "a" and the value "b=c".
        if (eq <= 0)
            return std::nullopt;
        f.index.emplace_back(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    if (f.index.empty())
        return std::nullopt;
    f.text = at < all.size() ? all.mid(at) : QString();
    return f;
}

namespace {

QString documentText(const report::Document& document)
{
    QStringList lines;
    for (const report::Page& page : document.pages)
        for (const report::Item& item : page.items)
            if (const auto* t = std::get_if<report::TextItem>(&item); t && !t->text.trimmed().isEmpty())
                lines << t->text.trimmed();
    return lines.join(u'\n');
}

} // namespace

QString PrintForm::archiveCopy(const ReportRequest& request, const QString& folder)
{
    // The caller must have set archiveEntry before this runs.
    const ArchiveEntry& e = *archiveEntry;
    // Rendering comes before the log call, so a document that cannot be rendered takes no key and
    // leaves no file.
    auto document = render(request);
    if (!document)
        return {};
    const QString key
        = routines::Update_Archief_Log(session(), e.kind, e.number, e.relation, e.date, e.journal, e.amount);
    const QString pdfName = key + QStringLiteral(".pdf");
    if (config().clearArchivedCopy)
        config().clearArchivedCopy(pdfName);
    digitaal_archief_logging(QStringLiteral("Aanmaken archief bestand ") + pdfName);
    report::PdfOutput pdf(QDir(folder).filePath(pdfName));
    // The kinds AKF and AKN label the relation as supplier, any other kind as customer.
    const bool customer = e.kind != u"AKF" && e.kind != u"AKN";
    ArchiveIndexFile index;
    index.index = {
        {QStringLiteral("indexkey"), pdfName},
        {QStringLiteral("Maatschappij"), session::app().dossier},
        {QStringLiteral("Document type"), e.kind},
        {QStringLiteral("Document"), e.number},
        {customer ? QStringLiteral("Klant") : QStringLiteral("Leverancier"), e.relation},
        {QStringLiteral("Datum"), e.date.toString(QStringLiteral("dd/MM/yyyy"))},
        {QStringLiteral("derde"), text::trim(e.relation + u' ' + e.relationName)},
    };
    index.text = documentText(*document);
    // QSaveFile gives the file its final name at commit(), so the index does not appear half
    // written.
    QSaveFile idx(QDir(folder).filePath(key + QStringLiteral(".idx")));
    // The index file last: the capture process takes a document once its index is there.
    const bool written = pdf.write(*document) && idx.open(QIODevice::WriteOnly)
        && idx.write(writeArchiveIndex(index)) >= 0 && idx.commit();
    if (!written) {
        digitaal_archief_logging(QStringLiteral("Fout tijdens het aanmaken van het archief bestand"));
        ui::showMessage(QStringLiteral("Document kan niet gearchiveerd worden : ") + pdfName, ui::MessageType::Stop);
        return {};
    }
    return key;
}

} // namespace orv::printing
