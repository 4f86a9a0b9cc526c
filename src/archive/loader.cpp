/*
 * Goes through the folder's PDFs in name order, builds a StoredDocument from each PDF and its
 * index file, and tallies the outcomes in a LoadResult. A pair that cannot be read or stored is
 * noted and skipped, so the others still load. Files move only after storeDocument() has returned,
 * which leaves a failed pair in place for the next load.
 */
#include "archive/loader.h"

#include "platform/base/error.h"
#include "printing/archivecopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orv::archive {

LoadResult loadInputFolder(data::Connection& store, const QString& folder, const QDateTime& now)
{
    LoadResult result;
    createStoreTables(store);
    QDir dir(folder);
    const QString doneFolder = dir.filePath(QStringLiteral("geladen"));
    const QStringList pdfs = dir.entryList({QStringLiteral("*.pdf"), QStringLiteral("*.PDF")}, QDir::Files, QDir::Name);
    for (const QString& pdfName : pdfs) {
        const QFileInfo pdfInfo(dir.filePath(pdfName));
        // completeBaseName drops only the last suffix: "a.b.pdf" looks for "a.b.idx".
        const QString idxPath = dir.filePath(pdfInfo.completeBaseName() + QStringLiteral(".idx"));
        if (!QFileInfo::exists(idxPath)) {
            ++result.waiting;
            continue;
        }
        QFile pdf(pdfInfo.filePath());
        QFile idx(idxPath);
        if (!pdf.open(QIODevice::ReadOnly) || !idx.open(QIODevice::ReadOnly)) {
            result.failed << pdfName + QStringLiteral(": niet leesbaar");
            continue;
        }
        const auto index = printing::readArchiveIndex(idx.readAll());
        if (!index) {
            result.failed << pdfName + QStringLiteral(": ongeldig indexbestand");
            continue;
        }
        StoredDocument d;
        d.name = pdfName;
        d.data = pdf.readAll();
        d.extension = pdfInfo.suffix().toLower();
        d.text = index->text;
        d.index = index->index;
        // Closed before the move below, since Windows refuses to rename a file that is still open.
        pdf.close();
        idx.close();
        try {
            storeDocument(store, d, now);
        } catch (const Error& e) {
            result.failed << pdfName + QStringLiteral(": ") + e.message();
            continue;
        }
        QDir().mkpath(doneFolder);
        const QDir done(doneFolder);
        // QFile::rename does not overwrite, so files of the same name from an earlier load have to
        // go first.
        QFile::remove(done.filePath(pdfName));
        QFile::remove(done.filePath(QFileInfo(idxPath).fileName()));
        QFile::rename(pdfInfo.filePath(), done.filePath(pdfName));
        QFile::rename(idxPath, done.filePath(QFileInfo(idxPath).fileName()));
        ++result.loaded;
    }
    return result;
}

} // namespace orv::archive
