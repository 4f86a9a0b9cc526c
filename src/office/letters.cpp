/*
 * Keeps a form's library of letters and turns a chosen letter into output. The rows of autodocs
 * describe the letters, while their documents lie in one folder per data source under word_path.
 * opendoc, doevents and printherinnering all end in produce, which reads the definition, runs
 * follow-up letters, fills the merge data through makedata, logs through doslog and hands
 * everything to mailmerge. They share the members dossier, Event and the email_ strings, so
 * dossier must be set before a letter is made. ClaimLetters overrides the hooks for mail data,
 * merge data and logging. Maintenance methods keep row and document in step.
 */
#include "office/letters.h"

#include "platform/base/error.h"
#include "platform/data/area.h"
#include "platform/data/database.h"
#include "platform/data/session.h"
#include "platform/files/worddoc.h"
#include "routines/files.h"
#include "routines/fileuse.h"
#include "routines/host.h"
#include "routines/ownarea.h"
#include "schema/claims.h"
#include "schema/letters.h"
#include "session/app.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace orv::office {

using schema::autodocs;
using schema::dossiers;
using schema::dossiers2;
using schema::email_profielen;
using schema::expdfh;

namespace {

// The letter's language for its merge: N, F, E or D, N for anything else.
QString mergeLanguage(const QString& language)
{
    // Case and surrounding blanks don't matter: " f " gives "F", while "G" or an empty field gives
    // "N".
    static const QStringList known {QStringLiteral("N"), QStringLiteral("F"), QStringLiteral("E"), QStringLiteral("D")};
    return known.contains(language.trimmed().toUpper()) ? language.trimmed().toUpper() : QStringLiteral("N");
}

// Compares without regard to case, so a typed "Brief.DOCX" is not turned into "Brief.DOCX.docx".
QString withExtension(const QString& name, const QString& extension)
{
    return name.endsWith(extension, Qt::CaseInsensitive) ? name : name + extension;
}

// Both sides are made absolute, cleaned and lowercased before comparing, so a relative path, a
// "..", or other capitals still count as the same file.
bool samePath(const QString& a, const QString& b)
{
    return QDir::cleanPath(QFileInfo(a.trimmed()).absoluteFilePath()).toLower()
        == QDir::cleanPath(QFileInfo(b.trimmed()).absoluteFilePath()).toLower();
}

// Copies `from` over `to` through a file of its own name: a copy that fails leaves `to` as it was. Empty on
// success, else the message.
QString copyOver(const QString& from, const QString& to)
{
    const QString part = to + QStringLiteral(".part");
    // QFile::copy refuses to write over an existing file, so a leftover .part of an earlier run
    // would make the copy below fail.
    QFile::remove(part);
    QFile source(from);
    if (!source.copy(part))
        return source.errorString();
    // QFile::rename does not replace an existing file either, so the old one has to go first. This
    // comes only after the whole copy has been written to the .part file.
    QFile::remove(to);
    if (!QFile::rename(part, to)) {
        QFile::remove(part);
        return QStringLiteral("Kan niet schrijven : ") + QDir::toNativeSeparators(to);
    }
    return {};
}

} // namespace

// Tries the plain name first and then numbers from 2: with Brief.docx and Brief_2.docx present the
// result is Brief_3.docx. It only finds a name and creates nothing.
QString freePath(const QString& folder, const QString& stem, const QString& extension)
{
    QString path = QDir(folder).filePath(stem + extension);
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(folder).filePath(QStringLiteral("%1_%2").arg(stem).arg(n) + extension);
    return path;
}

// When both kinds of document exist, the kLetterExtension one wins. When neither exists that same
// path is still returned, so a caller must test for the file itself.
QString letterDocument(const QString& folder, const QString& stem)
{
    const QString docx = QDir(folder).filePath(stem + kLetterExtension);
    if (QFileInfo::exists(docx))
        return docx;
    const QString odt = QDir(folder).filePath(stem + kOpenLetterExtension);
    return QFileInfo::exists(odt) ? odt : docx;
}

// Everything that is not odt or ott falls to kLetterExtension, including an empty path. newLetter
// relies on that when no template is chosen.
QString letterExtensionOf(const QString& document)
{
    const QString suffix = QFileInfo(document).suffix().toLower();
    return suffix == QLatin1String("odt") || suffix == QLatin1String("ott") ? kOpenLetterExtension : kLetterExtension;
}

// Looks up a key beyond the dossier's last line, steps back one row and numbers from there in
// steps of 20. A dossier whose last line is 000040 gets 000060, and one without lines gets 000020.
QString nextLineCode(data::DataSession& session, const data::TableDef& table, int tag, int dossierField,
                     const QString& dossier, int lineField)
{
    auto& a = session.open(table, QStringLiteral("_next_line"));
    a.setOrder(tag);
    if (!a.seek(dossier + QStringLiteral("999999"), false) && a.eof())
        a.goBottom();
    else
        a.skip(-1);
    int last = 0;
    // The step back may land on a row of another dossier or before the first row. In both cases
    // `last` stays 0 and numbering begins anew.
    if (!a.bof() && !a.eof() && a.current().value(dossierField).text().trimmed() == dossier.trimmed())
        last = a.current().value(lineField).text().trimmed().toInt();
    session.close(QStringLiteral("_next_line"));
    return QString::number(last + 20).rightJustified(6, u'0');
}

// The form name is padded or cut to 50 characters for the members that hold it, but trimmed for
// the folder name. word_path ends in a slash, and other paths are made by plain concatenation onto
// it.
LetterBook::LetterBook(data::DataSession& session, const QString& formName, const QString& wordFolder)
    : source(session, formName.leftJustified(50, u' ', true)), session_(&session),
      formname_(formName.leftJustified(50, u' ', true)), wordFolder_(wordFolder)
{
    word_path = QDir(wordFolder).filePath(formName.trimmed()) + u'/';
    word_path_templates = word_path + QStringLiteral("@templates");
    word_path_userfiles = word_path + QStringLiteral("@user");
    // Until real screens are installed each question has a quiet answer: input, file name and
    // definition act as cancelled, the event letters are all accepted, and the reminder list stays
    // as offered.
    ask.input = [](const QString&, const QString&, const QString&) { return QString(); };
    ask.fileName = [](const QString&) { return QString(); };
    ask.definition = [](const QString&, const QString&, const data::Record&, const QString&) {
        return std::optional<Questions::Definition>();
    };
    ask.editSource = [](const QString&, const QString&) {};
    ask.chooseEvents = [](std::vector<EventLetter>&) { return true; };
    ask.chooseReminders = [](std::vector<Reminder>&) {};
    ask.logScreen = [](data::Record&) {};
    ask.exclusive = [] { return session::app().exclusive; };
    ask.status = [](const QString& text) { routines::notice(text); };
}

LetterBook::~LetterBook() = default;

// Only a result of 6 counts as consent; any other answer, such as closing the box, is a no.
bool LetterBook::yes(const QString& question) const
{
    return routines::message(question, 3) == 6;
}

// Names come back trimmed, in the order the rows are read. doevents uses this list to decide which
// letters belong to the form.
QStringList LetterBook::dataSources() const
{
    QStringList out;
    auto& a = session_->open(expdfh, QStringLiteral("_letters_expdfh"));
    a.setOrder(-1);
    for (a.goTop(); !a.eof(); a.skip())
        if (a.current()[expdfh.edh_form].trimmed() == formName())
            out.append(a.current()[expdfh.edh_naam].trimmed());
    session_->close(QStringLiteral("_letters_expdfh"));
    return out;
}

QString LetterBook::sourceFolder(const QString& dataSource) const
{
    return word_path + u'#' + dataSource.trimmed();
}

// The folder comes from the row's own data source, not from the one selected on screen. The result
// may name a file that does not exist, as letterDocument explains.
QString LetterBook::autodoc2file(const data::Record& d) const
{
    return letterDocument(sourceFolder(d[autodocs.ad_listnaam]), d[autodocs.ad_file].trimmed());
}

// Empty when no dossier is set or its row is not found; searchFilter and letters both take an
// empty language as no limit.
QString LetterBook::dossierLanguage() const
{
    if (dossier.trimmed().isEmpty())
        return {};
    auto& a = session_->open(dossiers2, QStringLiteral("_letters_dossiers2"));
    a.setOrder(dossiers2.code);
    const QString language = a.seek(dossier.trimmed(), true) ? a.current()[dossiers2.ds_utaal].trimmed() : QString();
    session_->close(QStringLiteral("_letters_dossiers2"));
    return language;
}

QString LetterBook::searchFilter() const
{
    const QString language = allDocuments ? QString() : dossierLanguage();
    // A language code is one letter; anything else cannot be put into the expression and limits nothing.
    if (language.size() != 1 || !language.at(0).isLetter())
        return {};
    // For language F this gives: ad_taal = "F" .OR. EMPTY(ad_taal). It is the same rule that
    // letters applies row by row, so the two must be changed together.
    return QStringLiteral("ad_taal = \"%1\" .OR. EMPTY(ad_taal)").arg(language);
}

// A row is listed when its form and data source match, its language fits and its document exists.
// Setting allDocuments lifts the language limit and also shows names that begin with an
// underscore.
std::vector<LetterLine> LetterBook::letters(const QString& dataSource) const
{
    const QString language = allDocuments ? QString() : dossierLanguage();
    std::vector<LetterLine> out;
    {
        auto& a = session_->open(autodocs, QStringLiteral("_letters_autodocs"));
        a.setOrder(-1);
        for (a.goTop(); !a.eof(); a.skip()) {
            const data::Record& r = a.current();
            if (r[autodocs.ad_form].trimmed() != formName()
                || r[autodocs.ad_listnaam].trimmed() != dataSource.trimmed())
                continue;
            const QString taal = r[autodocs.ad_taal].trimmed();
            // Either side may be empty: a letter without a language fits every dossier, and a
            // dossier without one accepts every letter.
            if (!language.isEmpty() && !taal.isEmpty() && taal != language)
                continue;
            if (!allDocuments && r[autodocs.ad_file].startsWith(u'_'))
                continue;
            // A row without a document on disk is left out even with allDocuments on, since there
            // would be nothing to merge.
            if (!QFileInfo::exists(autodoc2file(r)))
                continue;
            QString eventName;
            // The first event with this code supplies the name. Events with an empty code are
            // passed over, otherwise a letter without an event would take the name of one.
            for (const auto& [name, code] : prtEvents)
                if (!code.isEmpty() && code == r[autodocs.ad_event].trimmed()) {
                    eventName = name;
                    break;
                }
            out.push_back({r[autodocs.ad_file].trimmed(), eventName, r[autodocs.ad_code].trimmed()});
        }
        session_->close(QStringLiteral("_letters_autodocs"));
    }
    // Names that differ only in case compare as equal, and the stable sort leaves those in the
    // order they were read.
    std::stable_sort(out.begin(), out.end(), [](const LetterLine& a, const LetterLine& b) {
        return a.doc.compare(b.doc, Qt::CaseInsensitive) < 0;
    });
    // mkpath also succeeds on folders that exist, so listing a source doubles as preparing its
    // folder. The last one is skipped without a source, as it would create a folder named just
    // "#".
    QDir().mkpath(wordFolder_);
    QDir().mkpath(word_path);
    if (!dataSource.trimmed().isEmpty())
        QDir().mkpath(sourceFolder(dataSource));
    return out;
}

// The record is taken out before the work area is closed, so the caller holds a result that does
// not depend on the cursor. Nothing comes back for an empty or unknown code.
std::optional<data::Record> LetterBook::definition(const QString& code) const
{
    if (code.trimmed().isEmpty())
        return std::nullopt;
    auto& a = session_->open(autodocs, QStringLiteral("_letters_definition"));
    a.setOrder(autodocs.code);
    std::optional<data::Record> out;
    if (a.seek(code.trimmed(), true))
        out = a.current();
    session_->close(QStringLiteral("_letters_definition"));
    return out;
}

bool LetterBook::codeExists(const QString& code) const
{
    return definition(code).has_value();
}

// Date and time come from one clock reading, so they cannot fall on either side of midnight. Two
// copies within one second get the same name; produce then numbers the second through freePath.
QString LetterBook::copyName(const QString& docName)
{
    const QDateTime now = QDateTime::currentDateTime();
    return docName.trimmed() + u'_' + now.toString(QStringLiteral("yyyyMMdd")) + u'_'
        + now.toString(QStringLiteral("HHmmss"));
}

// The entry for a fresh letter: it empties chain_, the list of letters already made. Follow-ups
// call produce directly, because passing through here would wipe that list and let letters that
// refer to each other go round forever.
bool LetterBook::opendoc(int type, const QString& code, const QString& newName, std::optional<bool> noLogScreen,
                         bool leaveWordOpen)
{
    const bool quiet = noLogScreen.value_or(!showLogScreen);
    chain_.clear();
    return produce(type, code, newName, quiet, leaveWordOpen);
}

// Runs the steps numbered below for one letter and calls itself for its follow-ups. The result
// speaks for this letter only; a follow-up that fails does not hold it back.
bool LetterBook::produce(int type, const QString& code, const QString& newName, bool noLogScreen, bool leaveWordOpen)
{
    lastCopy_.clear();
    // 1-2. The definition.
    const std::optional<data::Record> d = definition(code);
    if (!d) {
        routines::message(QStringLiteral("Ongeldig document"), 1);
        return false;
    }
    const QString dataSource = (*d)[autodocs.ad_listnaam].trimmed();
    const QString language = mergeLanguage((*d)[autodocs.ad_taal]);
    const QString documentType = (*d)[autodocs.ad_typedoc].trimmed();
    const QString listType = (*d)[autodocs.ad_typelijst].trimmed();
    // An empty or zero number of copies still prints one.
    const int copies = std::max(1, static_cast<int>((*d)[autodocs.ad_copies].toInt()));
    const int followMode = static_cast<int>((*d)[autodocs.ad_volgtype].toInt());
    // The letter enters the chain before its follow-ups are looked at. If A names B and B names A,
    // the chain is A, B by the time B is read, and A is skipped there.
    chain_.push_back((*d)[autodocs.ad_code].trimmed());

    // 3. Follow-up letters first: printed apart (mode 1) or merged into the buffer for this letter (mode 2).
    if (type != MergeToBuffer && (!newName.isEmpty() || type == MergeAndPrint))
        for (const auto* f : {&autodocs.ad_volgdoc1, &autodocs.ad_volgdoc2, &autodocs.ad_volgdoc3}) {
            // A letter named twice anywhere in the chain is made once. Follow-ups of follow-ups
            // work too, but a letter merged into the buffer does not start its own, because of the
            // test on the type above.
            const QString follow = (*d)[*f].trimmed();
            if (follow.isEmpty() || std::find(chain_.begin(), chain_.end(), follow) != chain_.end())
                continue;
            // Mode 2 merges into the buffer; any other value, 0 included, prints apart. The empty
            // name means a follow-up gets no copy in the dossier folder.
            produce(followMode == 2 ? MergeToBuffer : MergeAndPrint, follow, {}, noLogScreen, leaveWordOpen);
        }

    // 4. This letter's own e-mail data.
    const QString profile = (*d)[autodocs.ad_emailprofiel].trimmed();
    // This has to come after the follow-ups, as each nested call overwrites the same email_
    // members. Without a profile they are cleared, so the addresses of a previous letter cannot
    // remain.
    if (!profile.isEmpty())
        set_email_info(profile);
    else
        email_to = email_cc = email_bcc = email_subject = email_body = QString();
    const QString mailTo = email_to, mailCc = email_cc, mailBcc = email_bcc, mailSubject = email_subject,
                  mailBody = email_body;

    // 5-6. The letter's document.
    QDir().mkpath(wordFolder_);
    const QString document = autodoc2file(*d);
    if (!QFileInfo::exists(document))
        return false;

    // 7. The dossier copy, under a clean name that does not replace another file.
    QString copyPath;
    QString logPath;
    // logPath is relative to the Word folder: form wrddossierauto, dossier 000123 and a copy
    // Brief.docx give wrddossierauto\A000123\Brief.docx. The copy keeps the extension of the
    // letter's own document.
    if (!newName.isEmpty()) {
        QString name = newName;
        // The name may be changed in place here and the changed one is used. newSource and
        // copyLetter treat the same change as a refusal instead.
        routines::validFileName(name);
        const QString folder = word_path + u'A' + dossier.trimmed();
        QDir().mkpath(folder);
        copyPath = freePath(folder, name, letterExtensionOf(document));
        logPath = formName() + QStringLiteral("\\A") + dossier.trimmed() + u'\\' + QFileInfo(copyPath).fileName();
    } else if (type == MergeAndPrint) {
        // A print without a copy is logged with the library document itself. Mail or buffer output
        // without a copy leaves logPath empty and is therefore not logged.
        logPath = formName() + QStringLiteral("\\#") + dataSource + u'\\' + QFileInfo(document).fileName();
    }

    // 8. The merge data; the letter is logged only once its data could be made.
    if (!source.build(dataSource, language, documentType, typeDocument)) {
        routines::message(QStringLiteral("fout bij aanmaken structuur"), 1);
        return false;
    }
    if (!makedata(listType)) {
        routines::message(QStringLiteral("fout bij aanmaken data"), 1);
        return false;
    }
    // doslog must follow makedata, because it can fill the description from the merge record. It
    // runs before the merge, so the log row is there whatever makeOutput returns.
    if ((*d)[autodocs.ad_log] && !logPath.isEmpty())
        doslog((*d)[autodocs.ad_oms], (*d)[autodocs.ad_code].trimmed(), logPath, noLogScreen);

    // 10-12. The merge.
    MailMerge& m = mailmerge;
    m.leaveWordOpen = leaveWordOpen;
    m.cAppTitle = QStringLiteral("Kiv");
    m.cDocName = document;
    m.nTemplate = documentType == QLatin1String("L") ? 4 : 1;
    m.data = source.table();
    m.action = type;
    m.printCopies = copies;
    m.mergeDoc = copyPath;
    m.word_logpath = word_logpath;
    m.email_to = mailTo;
    m.email_cc = mailCc;
    m.email_bcc = mailBcc;
    m.email_subject = mailSubject;
    m.email_body = mailBody;
    const bool ok = m.makeOutput();
    // Set only when a copy was asked for and the merge succeeded. Follow-ups have no copy, so
    // after opendoc this is either the main letter's copy or empty.
    if (ok && !copyPath.isEmpty())
        lastCopy_ = logPath;
    return ok;
}

// The plain book knows no profiles and just clears the mail fields; ClaimLetters looks the profile
// up.
void LetterBook::set_email_info(const QString& profile)
{
    (void)profile;
    email_to = email_cc = email_bcc = email_subject = email_body = QString();
}

// A hook without effect here: only a book that overrides it, as ClaimLetters does, keeps a log.
void LetterBook::doslog(const QString&, const QString&, const QString&, bool) { }

// The plain book adds one record without looking up a dossier and so cannot fail.
bool LetterBook::makedata(const QString& listType)
{
    source.addRecord(listType);
    return true;
}

// Works in three stages: collect the automatic letters for each queued event, let the user choose,
// then print dossier by dossier. With a link, each dossier's queued list records are printed right
// after its letters.
void LetterBook::doevents(const EventQueue& queue, ClaimsLink* link)
{
    if (queue.logWordDocs) {
        word_logpath = word_path + QStringLiteral("LogInformex");
        routines::XDel(word_logpath);
        QDir().mkpath(word_logpath);
    } else {
        word_logpath.clear();
    }
    const QStringList sources = dataSources();
    std::vector<EventLetter> rows;
    for (size_t i = 0; i < queue.events.size(); ++i) {
        const AutoEvent& e = queue.events[i];
        QString eventName;
        bool known = false;
        for (const auto& [name, code] : prtEvents)
            if (code == e.event) {
                eventName = name;
                known = true;
                break;
            }
        // An event this form does not know yields no letters. A separate flag is used because a
        // known event may have an empty name.
        if (!known)
            continue;
        QString language;
        {
            auto& a = session_->open(dossiers2, QStringLiteral("_events_dossiers2"));
            a.setOrder(dossiers2.code);
            if (a.seek(e.dossier, true))
                language = a.current()[dossiers2.ds_utaal].trimmed();
            session_->close(QStringLiteral("_events_dossiers2"));
        }
        auto& a = session_->open(autodocs, QStringLiteral("_events_autodocs"));
        a.setOrder(-1);
        for (a.goTop(); !a.eof(); a.skip()) {
            const data::Record& r = a.current();
            const QString taal = r[autodocs.ad_taal].trimmed();
            // Only rows marked for automatic use count; a letter can carry an event code and still
            // be left to manual use.
            if (r[autodocs.ad_event].trimmed() != e.event || !r[autodocs.ad_eventauto])
                continue;
            if (!language.isEmpty() && !taal.isEmpty() && taal != language)
                continue;
            // Membership of the form is judged by data source here, unlike letters, which compares
            // the form name.
            if (!sources.contains(r[autodocs.ad_listnaam].trimmed()))
                continue;
            // The event is remembered by its position counted from 1, so the first one gets 1. The
            // print loop subtracts 1 again.
            rows.push_back({true, eventName, e.info, r[autodocs.ad_file].trimmed().left(30), e.dossier,
                            r[autodocs.ad_listnaam].trimmed(), r[autodocs.ad_oms].left(200), static_cast<int>(i + 1),
                            r[autodocs.ad_code].trimmed()});
        }
        session_->close(QStringLiteral("_events_autodocs"));
    }
    // Nothing is asked when there are no rows. A refusal unticks them all, so the one removal
    // below covers both a refusal and single letters left out.
    if (!rows.empty() && !ask.chooseEvents(rows))
        for (EventLetter& r : rows)
            r.print = false;
    std::erase_if(rows, [](const EventLetter& r) { return !r.print; });

    const bool keepCopies = routines::setting(QStringLiteral("word_save_event_docs")).logical();
    // The outer loop does not advance i; the inner one moves it past a run of neighbouring rows
    // for one dossier. Rows for A, A, B give two rounds, with the list work done once after each.
    for (size_t i = 0; i < rows.size();) {
        const QString runDossier = rows[i].dossier;
        for (; i < rows.size() && rows[i].dossier == runDossier; ++i) {
            const EventLetter& r = rows[i];
            // Points into the caller's queue, so the queue must stay unchanged while letters are
            // made. It is reset to null after each run.
            Event = &queue.events[static_cast<size_t>(r.eventIndex - 1)];
            dossier = r.dossier;
            // No log screen appears in this run, and leaveWordOpen is passed as true for each
            // letter.
            opendoc(MergeAndPrint, r.doccode, keepCopies ? copyName(r.doc) : QString(), true, true);
        }
        Event = nullptr;
        if (!link)
            continue;
        bool added = false;
        for (int n = 1;;) {
            const std::optional<ClaimsLink::Read> read = link->getrecord(n);
            if (!read)
                break;
            // After a removal n stays put, since the next record is expected to move into the
            // freed position; going on would skip it. Records of other dossiers are stepped over
            // and stay for their own round.
            if (read->dossier == runDossier) {
                link->printlist(read->data, true, false);
                link->removerecord(n);
                added = true;
            } else {
                ++n;
            }
        }
        // One closing call with empty data ends the list, and only when this dossier added
        // something to it.
        if (added)
            link->printlist(QString(), false, true);
    }
}

// Collects the log rows with a reminder due, asks what to do with them, then handles the chosen
// ones one by one. The flag herinnering is on while the letters are made.
bool LetterBook::printherinnering()
{
    herinnering = true;
    const QDate today = QDate::currentDate();
    std::vector<Reminder> rows;
    {
        auto& log = session_->open(schema::doslog, QStringLiteral("_reminders_doslog"));
        auto& d1 = session_->open(dossiers, QStringLiteral("_reminders_dossiers"));
        auto& d2 = session_->open(dossiers2, QStringLiteral("_reminders_dossiers2"));
        d1.setOrder(dossiers.code);
        d2.setOrder(dossiers2.code);
        log.setOrder(-1);
        for (log.goTop(); !log.eof(); log.skip()) {
            const data::Record& r = log.current();
            const QDate due = r[schema::doslog.dl_herinnerdat];
            // Both ends are included: a reminder dated today or exactly 100 days ago is offered,
            // one of 101 days ago or tomorrow is not.
            if (due.isNull() || due < today.addDays(-100) || due > today)
                continue;
            const QString code = r[schema::doslog.dl_dossier].trimmed();
            if (!d1.seek(code, true) || !d2.seek(code, true)) {
                routines::message(QStringLiteral("Dossier niet gevonden : ") + code, 1);
                session_->close(QStringLiteral("_reminders_doslog"));
                session_->close(QStringLiteral("_reminders_dossiers"));
                session_->close(QStringLiteral("_reminders_dossiers2"));
                return true;
            }
            // A reminder whose letter definition is gone is still listed, with an empty letter
            // name, so that it can be removed.
            const std::optional<data::Record> letter = definition(r[schema::doslog.dl_herinnerdoc]);
            rows.push_back({false, false, false, code, letter ? (*letter)[autodocs.ad_file].trimmed() : QString(),
                            d1.current()[dossiers.ds_bschlnaam], d1.current()[dossiers.ds_hnaam],
                            d1.current()[dossiers.ds_vmodel], d1.current()[dossiers.ds_vmerk],
                            r[schema::doslog.dl_type], r[schema::doslog.dl_det]});
        }
        session_->close(QStringLiteral("_reminders_doslog"));
        session_->close(QStringLiteral("_reminders_dossiers"));
        session_->close(QStringLiteral("_reminders_dossiers2"));
    }
    if (rows.empty()) {
        routines::message(QStringLiteral("Er zijn geen herinneringen die vervallen zijn"), 2);
        herinnering = false;
        return true;
    }
    ask.chooseReminders(rows);
    const bool keepCopies = routines::setting(QStringLiteral("word_save_event_docs")).logical();
    for (const Reminder& row : rows) {
        if (!row.print && !row.mail && !row.remove)
            continue;
        const QString key = row.dossier.leftJustified(6, u' ', true) + row.type.leftJustified(1, u' ', true)
            + row.det.leftJustified(6, u' ', true);
        QString letterCode;
        QDate due;
        {
            auto& log = session_->open(schema::doslog, QStringLiteral("_reminder_row"));
            log.setOrder(schema::doslog.code);
            const bool found = log.seek(key, true);
            // The tables were closed while the user was choosing, so the row may be gone or locked
            // by now. It is then reported and the run goes on with the next reminder.
            if (!found || !log.tryLock()) {
                session_->close(QStringLiteral("_reminder_row"));
                routines::message(QStringLiteral("Logging record niet gevonden of in gebruik : ") + row.dossier
                                      + row.type + row.det,
                                  1);
                continue;
            }
            letterCode = log.current()[schema::doslog.dl_herinnerdoc].trimmed();
            due = log.current()[schema::doslog.dl_herinnerdat];
            // Blanking the date is what takes a reminder off the list. For a row marked only for
            // removal this is the whole job; for the others `due` keeps the old date in case the
            // letter fails.
            log.set(schema::doslog.dl_herinnerdat, QDate());
            log.unlock();
            session_->close(QStringLiteral("_reminder_row"));
        }
        if (!row.print && !row.mail)
            continue;
        dossier = row.dossier;
        bool made = false;
        // Printing wins when both are ticked. A mailed letter always gets a copy name, because
        // produce neither logs mail without a copy nor makes its follow-up letters.
        if (row.print)
            made = opendoc(MergeAndPrint, letterCode, keepCopies ? copyName(row.brief) : QString(), true);
        else
            made = opendoc(MergeAndSendMail, letterCode, copyName(row.brief), true);
        if (!made) {
            // The reminder stays due when its letter could not be made.
            auto& log = session_->open(schema::doslog, QStringLiteral("_reminder_row"));
            log.setOrder(schema::doslog.code);
            if (log.seek(key, true) && log.tryLock()) {
                log.set(schema::doslog.dl_herinnerdat, due);
                log.unlock();
            }
            session_->close(QStringLiteral("_reminder_row"));
        }
    }
    herinnering = false;
    return true;
}

// --- maintenance ---

bool LetterBook::newSource(const QString& name)
{
    // 29 characters is the longest name accepted; 30 is refused.
    const QString n = name.trimmed();
    if (n.isEmpty() || n.size() >= 30) {
        routines::message(QStringLiteral("Naam gegevens mag niet leeg zijn en moet korter zijn dan 30 karakters"), 1);
        return false;
    }
    QString clean = n;
    // The name becomes part of a folder name, so it is refused as soon as cleaning would alter it,
    // rather than stored under a name the user did not type.
    if (!routines::validFileName(clean) || clean != n) {
        routines::message(QStringLiteral("Bestandsnaam ongeldig"), 1);
        return false;
    }
    ask.editSource(formName(), n);
    return true;
}

// Shared by the new, import and copy actions. lastAdded_ holds the trimmed code of the latest row
// added.
void LetterBook::addRow(const data::Record& r)
{
    auto& a = session_->open(autodocs, QStringLiteral("_letters_add"));
    a.appendRecord(r);
    session_->close(QStringLiteral("_letters_add"));
    lastAdded_ = r[autodocs.ad_code].trimmed();
}

// Offers a blank definition, stores the answer as a row and then provides the document. The result
// is true once the row is added, also when the document could not be written; that is reported in
// a message.
bool LetterBook::newLetter(const QString& dataSource)
{
    if (dataSource.trimmed().isEmpty())
        return false;
    data::Record blank(autodocs);
    // A generated code starting with an underscore fills the field in advance. It is put in
    // capitals, like the codes that askNewCode and changeCode accept.
    blank.set(autodocs.ad_code, routines::UniqueFileName(QStringLiteral("_")).toUpper());
    blank.set(autodocs.ad_form, formName());
    blank.set(autodocs.ad_listnaam, dataSource.trimmed());
    blank.set(autodocs.ad_volgtype, Decimal(1));
    const QString folder = sourceFolder(dataSource);
    QDir().mkpath(folder);
    const auto answer = ask.definition(word_path_templates, QString(), blank, folder);
    if (!answer)
        return false;
    addRow(answer->record);
    const QString templatePath = answer->templatePath.trimmed();
    const QString path
        = QDir(folder).filePath(answer->record[autodocs.ad_file].trimmed() + letterExtensionOf(templatePath));
    // Answering no keeps the existing file, which then serves as the document of the new letter.
    if (QFileInfo::exists(path)
        && !yes(QStringLiteral("Er bestaat reeds een bestand met deze naam, wenst u het te overschrijven")))
        return true;
    try {
        // Three ways to a document: no template gives a blank one, a template file is converted,
        // and any other existing file is copied as it is.
        if (templatePath.isEmpty()) {
            files::WordDocument::writeBlank(path);
        } else if (templatePath.toLower().endsWith(kTemplateExtension)
                   || templatePath.toLower().endsWith(kOpenTemplateExtension)) {
            files::WordDocument::writeFromTemplate(templatePath, path);
        } else if (!QFileInfo::exists(templatePath)) {
            routines::message(QStringLiteral("Bestand bestaat niet : ") + QDir::toNativeSeparators(templatePath), 1);
        } else if (const QString failed = copyOver(templatePath, path); !failed.isEmpty()) {
            routines::message(failed, 1);
        }
    } catch (const Error& e) {
        routines::message(e.message(), 6);
    }
    return true;
}

// An empty result stands for both a cancel and a refused code, and callers stop on either. A code
// of 20 characters passes, one of 21 does not.
QString LetterBook::askNewCode(const QString& title)
{
    const QString code = ask.input(QStringLiteral("Document code"), title, QString()).trimmed().toUpper();
    if (code.isEmpty())
        return {};
    if (code.size() > 20) {
        routines::message(QStringLiteral("Documentcode mag maximum 20 karakters zijn"), 1);
        return {};
    }
    if (codeExists(code)) {
        routines::message(QStringLiteral("Documentcode bestaat reeds"), 1);
        return {};
    }
    return code;
}

// The letter takes the name of the imported file, and the row is added only when the document is
// in its folder.
bool LetterBook::importLetter(const QString& dataSource, const QString& file)
{
    if (file.isEmpty() || dataSource.trimmed().isEmpty())
        return false;
    const QString code = askNewCode(QStringLiteral("Importeer document"));
    if (code.isEmpty() || !QFileInfo::exists(file))
        return false;
    const QString folder = sourceFolder(dataSource);
    QDir().mkpath(folder);
    const QString destination = QDir(folder).filePath(QFileInfo(file).fileName());
    // Only the last extension is dropped: brief.v2.docx is stored as brief.v2, and letterDocument
    // adds the extension again when it looks for the file.
    const QString stem = QFileInfo(file).completeBaseName();
    data::Record r(autodocs);
    r.set(autodocs.ad_code, code);
    r.set(autodocs.ad_form, formName());
    r.set(autodocs.ad_listnaam, dataSource.trimmed());
    r.set(autodocs.ad_file, stem);
    r.set(autodocs.ad_volgtype, Decimal(1));
    if (samePath(destination, file)) {
        // The file lies in the folder already: only a row, unless another row names that file.
        auto& a = session_->open(autodocs, QStringLiteral("_letters_import"));
        a.setOrder(-1);
        bool used = false;
        // Looks through every row, whatever its form or data source, and compares names without
        // regard to case.
        for (a.goTop(); !a.eof() && !used; a.skip())
            used = a.current()[autodocs.ad_file].trimmed().toLower() == stem.toLower();
        session_->close(QStringLiteral("_letters_import"));
        if (used)
            return false;
        addRow(r);
        return true;
    }
    if (QFileInfo::exists(destination)
        && !yes(QStringLiteral("Er bestaat reeds een bestand met deze naam, wenst u het te overschrijven ?")))
        return false;
    if (const QString failed = copyOver(file, destination); !failed.isEmpty()) {
        routines::message(failed, 1);
        return false;
    }
    addRow(r);
    return true;
}

// The new code and file name are both settled before anything is written, and the row follows only
// after the document was copied.
bool LetterBook::copyLetter(const QString& dataSource, const QString& code)
{
    if (code.trimmed().isEmpty())
        return false;
    const QString newCode = askNewCode(QStringLiteral("Document code"));
    if (newCode.isEmpty())
        return false;
    const std::optional<data::Record> d = definition(code);
    if (!d) {
        routines::message(QStringLiteral("Brief niet gevonden"), 1);
        return false;
    }
    const QString answer = ask.fileName((*d)[autodocs.ad_file].trimmed() + QStringLiteral(" Kopie")).trimmed();
    if (answer.isEmpty())
        return false;
    QString clean = answer;
    if (!routines::validFileName(clean) || clean != answer) {
        routines::message(QStringLiteral("Bestandsnaam ongeldig"), 1);
        return false;
    }
    // The copy keeps the document kind of the original: for an odt letter the answer "Brief Kopie"
    // becomes Brief Kopie.odt.
    const QString path
        = QDir(sourceFolder(dataSource)).filePath(withExtension(answer, letterExtensionOf(autodoc2file(*d))));
    if (QFileInfo::exists(path) && !yes(QStringLiteral("Bestand bestaat reeds, overschrijven")))
        return false;
    const QString from = autodoc2file(*d);
    // Agreeing to overwrite does not help when the target is the letter's own document, since two
    // rows would then share one file.
    if (samePath(from, path)) {
        routines::message(QStringLiteral("Bestand bestaat reeds"), 1);
        return false;
    }
    if (const QString failed = copyOver(from, path); !failed.isEmpty()) {
        routines::message(failed, 1);
        return false;
    }
    data::Record r = *d;
    r.set(autodocs.ad_code, newCode);
    // Stored without extension, also when the user typed one.
    r.set(autodocs.ad_file, QFileInfo(path).completeBaseName());
    data::Record fresh(autodocs);
    fresh.copyByName(r);
    addRow(fresh);
    return true;
}

// Removes the row first and asks separately about the document. Once the row is gone the result is
// true, even if the file is kept or cannot be deleted.
bool LetterBook::deleteLetter(const QString& code)
{
    if (code.trimmed().isEmpty() || !yes(QStringLiteral("Wenst u zeker deze brief te verwijderen")))
        return false;
    auto& a = session_->open(autodocs, QStringLiteral("_letters_delete"));
    a.setOrder(autodocs.code);
    if (!a.seek(code.trimmed(), true)) {
        session_->close(QStringLiteral("_letters_delete"));
        routines::message(QStringLiteral("Document niet gevonden"), 1);
        return false;
    }
    if (!a.tryLock()) {
        session_->close(QStringLiteral("_letters_delete"));
        routines::message(QStringLiteral("Document in gebruik"), 1);
        return false;
    }
    // The path has to be worked out while the cursor is still on the row, as it depends on the
    // row's data source and file name.
    const QString file = autodoc2file(a.current());
    a.remove();
    a.unlock();
    session_->close(QStringLiteral("_letters_delete"));
    if (QFileInfo::exists(file) && yes(QStringLiteral("Wenst u ook het Word document te definitief verwijderen ?"))) {
        QFile document(file);
        if (!document.remove())
            routines::message(QStringLiteral("Het document kan niet worden verwijderd : ")
                                  + QDir::toNativeSeparators(file) + QStringLiteral("\r\n") + document.errorString(),
                              1);
    }
    return true;
}

bool LetterBook::editLetter(const QString& dataSource, const QString& code)
{
    const std::optional<data::Record> d = definition(code);
    if (!d)
        return false;
    const QString folder = sourceFolder(dataSource);
    const auto answer = ask.definition(QString(), QString(), *d, folder);
    if (!answer)
        return false;
    data::Record r = answer->record;
    // The document takes its new name first; where it cannot, the letter keeps the name of its document.
    const QString oldName = (*d)[autodocs.ad_file].trimmed();
    const QString newName = r[autodocs.ad_file].trimmed();
    const QString document = letterDocument(folder, oldName);
    // QFile::rename does not overwrite, so a new name already taken by another document ends in
    // this branch. A letter without a document simply gets the new name in its row.
    if (oldName.toLower() != newName.toLower() && QFileInfo::exists(document)
        && !QFile::rename(document, QDir(folder).filePath(newName + letterExtensionOf(document)))) {
        routines::message(QStringLiteral("Het document kan niet worden hernoemd naar %1; de brief houdt de naam %2")
                              .arg(newName, oldName),
                          1);
        r.set(autodocs.ad_file, (*d)[autodocs.ad_file]);
    }
    auto& a = session_->open(autodocs, QStringLiteral("_letters_edit"));
    a.setOrder(autodocs.code);
    if (a.seek(code.trimmed(), true)) {
        // Every field is written back except the code. Other rows and the log refer to a letter by
        // its code, so only changeCode may alter it.
        for (int i = 0; i < autodocs.fieldCount(); ++i)
            if (i != autodocs.ad_code.index)
                a.setValue(i, r.value(i));
    }
    session_->close(QStringLiteral("_letters_edit"));
    return true;
}

// Renames a code in its own row and wherever it is referred to: as reminder letter, as one of the
// follow-up letters and in the dossier log. A reference left behind would make produce report an
// invalid document.
bool LetterBook::changeCode(const QString& code)
{
    if (!ask.exclusive()) {
        routines::message(QStringLiteral("Deze bewerking kan enkel worden uitgevoerd in exclusieve modus"), 1);
        return false;
    }
    if (code.trimmed().isEmpty())
        return false;
    const QString old = code.trimmed();
    const QString fresh
        = ask.input(QStringLiteral("Nieuwe code"), QStringLiteral("Wijzig briefcode"), old).trimmed().toUpper();
    if (fresh.isEmpty() || fresh == old)
        return false;
    if (codeExists(fresh)) {
        routines::message(QStringLiteral("Code bestaat al"), 1);
        return false;
    }
    ask.status(QStringLiteral("even geduld, codes worden aangepast ..."));
    {
        // Both tables are changed within one transaction, and the commit comes only after the last
        // log row, so that the code and its references change together.
        data::Transaction tx(session_->database());
        auto& a = session_->open(autodocs, QStringLiteral("_letters_recode"));
        a.setOrder(-1);
        for (a.goTop(); !a.eof(); a.skip())
            for (const auto* f : {&autodocs.ad_code, &autodocs.ad_herinnerdoc, &autodocs.ad_volgdoc1,
                                  &autodocs.ad_volgdoc2, &autodocs.ad_volgdoc3})
                if (a.current()[*f].trimmed() == old)
                    a.set(*f, fresh);
        session_->close(QStringLiteral("_letters_recode"));
        auto& log = session_->open(schema::doslog, QStringLiteral("_letters_recode_log"));
        log.setOrder(-1);
        for (log.goTop(); !log.eof(); log.skip())
            if (log.current()[schema::doslog.dl_herinnerdoc].trimmed() == old)
                log.set(schema::doslog.dl_herinnerdoc, fresh);
        session_->close(QStringLiteral("_letters_recode_log"));
        tx.commit();
    }
    ask.status(QString());
    routines::message(QStringLiteral("Aanpassingen voltooid"), 2);
    return true;
}

// --- the claim-dossier letters ---

void ClaimLetters::set_email_info(const QString& profile)
{
    // Cleared before the search, so an unknown profile gives empty fields and not those of the
    // letter before.
    email_to = email_cc = email_bcc = email_subject = email_body = QString();
    auto& a = session().open(email_profielen, QStringLiteral("_letters_profile"));
    a.setOrder(email_profielen.code);
    if (a.seek(profile.trimmed(), true)) {
        const data::Record& r = a.current();
        email_to = r[email_profielen.ep_to].trimmed();
        email_cc = r[email_profielen.ep_cc].trimmed();
        email_bcc = r[email_profielen.ep_bcc].trimmed();
        email_subject = r[email_profielen.ep_subject].trimmed();
        // The body is the one field that is not trimmed, which keeps its leading and trailing
        // blanks and lines.
        email_body = r[email_profielen.ep_body];
    }
    session().close(QStringLiteral("_letters_profile"));
}

// Puts the two dossier tables on the current dossier before the record is added, and leaves them
// open there. Only a miss in the first table is a failure; the second may lack the row.
bool ClaimLetters::makedata(const QString& listType)
{
    auto& d1 = session().select(dossiers);
    d1.setOrder(dossiers.code);
    auto& d2 = session().select(dossiers2);
    d2.setOrder(dossiers2.code);
    const bool found = d1.seek(dossier.trimmed(), true);
    d2.seek(dossier.trimmed(), true);
    if (!found)
        return false;
    source.addRecord(listType);
    return true;
}

// Builds one log row for the current dossier and, where the letter asks for it, plans the reminder
// that printherinnering later finds.
void ClaimLetters::doslog(const QString& description, const QString& code, const QString& document, bool noLogScreen)
{
    // Field names in brackets in the description take their value from the letter's merge record.
    QString text = description.trimmed();
    // The last merge row is used, case ignored: with a column taal holding F, "Brief [TAAL]"
    // becomes "Brief F". A bracketed name that is no column stays as it is.
    const files::MergeTable& merged = source.table();
    if (!merged.rows.empty())
        for (int i = 0; i < merged.columns.size(); ++i)
            text.replace(u'[' + merged.columns[i] + u']', merged.rows.back().value(i), Qt::CaseInsensitive);
    data::Record r(schema::doslog);
    r.set(schema::doslog.dl_dossier, dossier.trimmed());
    r.set(schema::doslog.dl_type, QStringLiteral("A"));
    r.set(schema::doslog.dl_det,
          nextLineCode(session(), schema::doslog, schema::doslog.dosdet.index, schema::doslog.dl_dossier.index,
                       dossier.trimmed(), schema::doslog.dl_det.index));
    r.set(schema::doslog.dl_user, session::app().userName);
    const QDateTime now = QDateTime::currentDateTime();
    r.set(schema::doslog.dl_datum, now);
    r.set(schema::doslog.dl_uur, now.toString(QStringLiteral("HH:mm")));
    r.set(schema::doslog.dl_oms, text);
    r.set(schema::doslog.dl_file, document);
    // A reminder is planned only when the definition names a reminder letter. With a term of 14
    // the date lies 14 days from today, and the reminder run offers it from that day on.
    if (const std::optional<data::Record> d = definition(code)) {
        const QString reminder = (*d)[autodocs.ad_herinnerdoc].trimmed();
        if (!reminder.isEmpty()) {
            r.set(schema::doslog.dl_herinnerdoc, reminder);
            r.set(schema::doslog.dl_herinnerdat,
                  QDate::currentDate().addDays((*d)[autodocs.ad_herinnertermijn].toInt()));
        }
    }
    // The screen receives the row itself and not a copy, so what it changes there is what gets
    // stored below.
    if (!noLogScreen)
        ask.logScreen(r);
    auto& a = session().open(schema::doslog, QStringLiteral("_letters_log"));
    a.appendRecord(r);
    session().close(QStringLiteral("_letters_log"));
}

} // namespace orv::office
