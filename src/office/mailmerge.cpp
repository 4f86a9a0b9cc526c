/*
 * Runs one merge action from the properties set on the object. makeOutput() checks the letter,
 * merges the records into it, and then either buffers the result or saves it and hands the file to
 * a service that opens, prints or mails it. The services are one table of functions shared by the
 * whole program, which start-up code can replace through the reference mergeServices() gives.
 * Letters buffered by earlier runs on the same object are appended to the next letter that is
 * written.
 */
#include "office/mailmerge.h"

#include "office/letters.h"

#include "platform/base/error.h"
#include "platform/os/process.h"
#include "routines/host.h"
#include "session/app.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orv::office {

MergeServices& mergeServices()
{
    // Until other functions are assigned, print and mail answer false, so those actions end in
    // their failure message.
    static MergeServices s {
        .open = [](const QString& path) { return os::openWithProgram(path); },
        .print = [](const QString&, int) { return false; },
        .mail = [](const MergeServices::Mail&) { return false; },
    };
    return s;
}

bool MailMerge::fail(const QString& text)
{
    routines::message(text, 6, cAppTitle);
    return false;
}

// A merged letter that is not kept goes to the temporary folder under a name of its own.
QString MailMerge::outputPath() const
{
    if (!mergeDoc.isEmpty())
        return mergeDoc;
    QString folder = session::app().tempFolder;
    if (folder.isEmpty())
        folder = QDir::tempPath() + QLatin1Char('/');
    // The name is joined straight onto the folder, so tempFolder has to end in a slash;
    // QDir::tempPath() has none and gets one above.
    QDir().mkpath(folder);
    const QString stem = QFileInfo(cDocName).completeBaseName();
    QString path;
    // The first name tried has no number; while a name is taken, _1, _2 and so on follow the time.
    for (int n = 0;; ++n) {
        path = folder + stem + QLatin1Char('_')
            + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"))
            + (n ? QStringLiteral("_%1").arg(n) : QString()) + letterExtensionOf(cDocName);
        if (!QFileInfo::exists(path))
            return path;
    }
}

void MailMerge::keepLogCopy(const QString& path) const
{
    if (word_logpath.isEmpty())
        return;
    QDir().mkpath(word_logpath);
    const QString target = QDir(word_logpath).filePath(QFileInfo(path).fileName());
    // QFile::copy() does not overwrite, so an older copy of the same name has to go first.
    QFile::remove(target);
    QFile::copy(path, target);
}

bool MailMerge::makeOutput()
{
    // Cleared before any check, so a run that fails early, buffers or only opens the letter does
    // not show the path of an earlier run.
    lastOutput_.clear();
    if (cDocName.isEmpty() || !QFileInfo::exists(cDocName))
        return fail(QStringLiteral("Document niet gevonden : ") + QDir::toNativeSeparators(cDocName));
    MergeServices& s = mergeServices();
    if (action == EditMainDocument || (action == MergeAndOpen && mergeDoc.isEmpty())) {
        if (!s.open(cDocName))
            return fail(QStringLiteral("Kan het document niet openen : ") + QDir::toNativeSeparators(cDocName));
        return true;
    }
    files::WordDocument merged;
    try {
        const files::WordDocument letter = files::WordDocument::open(cDocName);
        const QStringList unknown = letter.unknownFields(data);
        if (!unknown.isEmpty())
            return fail(QStringLiteral("De brief %1 gebruikt velden die de gegevensbron niet kent : %2")
                            .arg(QFileInfo(cDocName).fileName(), unknown.join(QStringLiteral(", "))));
        merged = letter.merged(data, nTemplate == 4 ? files::MergeLayout::Catalogue : files::MergeLayout::FormLetters);
    } catch (const Error& e) {
        return fail(e.message());
    }
    if (action == MergeToBuffer) {
        buffer_.push_back(std::move(merged));
        return true;
    }
    // Follow-up letters merged into the buffer are added to this letter.
    try {
        for (const files::WordDocument& b : buffer_)
            merged.append(b);
        buffer_.clear();
        const QString path = outputPath();
        merged.save(path);
        // Set only once save() has returned without an error; it stays set when opening, printing
        // or mailing fails afterwards.
        lastOutput_ = path;
        keepLogCopy(path);
    } catch (const Error& e) {
        return fail(e.message());
    }
    switch (action) {
    case MergeAndOpen:
        if (!s.open(lastOutput_))
            return fail(QStringLiteral("Het document werd gemaakt, maar kan niet worden geopend : ")
                        + QDir::toNativeSeparators(lastOutput_));
        return true;
    case MergeAndPrint:
        if (!s.print(lastOutput_, std::max(1, printCopies)))
            return fail(QStringLiteral("Het document kon niet worden afgedrukt : ")
                        + QDir::toNativeSeparators(lastOutput_));
        return true;
    case MergeAndShowMail:
    case MergeAndSendMail: {
        const MergeServices::Mail mail {
            email_to, email_cc, email_bcc, email_subject, email_body, lastOutput_, action == MergeAndSendMail};
        if (!s.mail(mail))
            return fail(QStringLiteral("De e-mail met het document kon niet worden gemaakt"));
        return true;
    }
    default:
        return fail(QStringLiteral("Onbekende actie %1").arg(action));
    }
}

} // namespace orv::office
