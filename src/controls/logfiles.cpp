/*
 * Keeps a log in a detail grid and files what is dropped on it. DropFilter catches the drag events
 * of the grid and passes the data to LogFiles::drop, which splits it into mails and other files.
 * Each is first written to the owner's folder and then logged by insert, which writes straight to
 * the database, past the grid's own lines; a forced requery afterwards makes the new lines
 * visible. Lines typed in the form go through the controller set up in the constructor. Adding by
 * drop is possible only while the form is browsing.
 */
#include "controls/logfiles.h"

#include "framework/dataform.h"
#include "platform/base/clock.h"
#include "platform/os/process.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "routines/documents.h"
#include "routines/files.h"
#include "routines/logs.h"
#include "routines/scoped.h"
#include "schema/shell.h"
#include "session/app.h"
#include "session/codelists.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTableView>
#include <QUrl>

namespace orv::controls {

using namespace ui::layout;

namespace {

const QString kMailMime = QStringLiteral("message/rfc822");

// Offers the drop only while the form is browsing, and hands the dropped data to the log.
class DropFilter : public QObject {
public:
    explicit DropFilter(LogFiles& log, std::function<bool()> browsing) : log_(&log), browsing_(std::move(browsing)) { }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::DragEnter:
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events. The answer
        // is given again on each move, and returning true keeps the view's own drag handling from
        // overruling it.
        case QEvent::DragMove: {
            auto* d = static_cast<QDragMoveEvent*>(e);
            const QMimeData* m = d->mimeData();
            if (browsing_() && m && (m->hasUrls() || m->hasFormat(kMailMime)))
                d->acceptProposedAction();
            else
                d->ignore();
            return true;
        }
        // There is no browsing test here: LogFiles::drop makes it and tells the user why nothing
        // is added.
        case QEvent::Drop: {
            auto* d = static_cast<QDropEvent*>(e);
            if (d->mimeData() && log_->drop(*d->mimeData()))
                d->acceptProposedAction();
            return true;
        }
        default:
            return QObject::eventFilter(watched, e);
        }
    }

private:
    LogFiles* log_;
    std::function<bool()> browsing_;
};

// The time goes down to the second, 14:07:09 becoming "140709". Names made within the same second
// can still be equal, which is why freeName follows.
QString stamp(const QDateTime& at)
{
    return at.toString(QStringLiteral("yyyyMMdd_HHmmss"));
}

// Decodes the encoded words ("=?utf-8?Q?...?=") of a header value.
QString decodeWords(const QByteArray& raw)
{
    // The three captures are the character set, the encoding letter (B for base64, Q for quoted)
    // and the encoded text. For "=?utf-8?Q?caf=C3=A9_bar?=" they are "utf-8", "Q" and
    // "caf=C3=A9_bar", and the result is "café bar".
    static const QRegularExpression word(QStringLiteral(R"(=\?([^?]+)\?([BbQq])\?([^?]*)\?=)"));
    const QString text = QString::fromLatin1(raw);
    QString out;
    qsizetype at = 0;
    auto it = word.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString between = text.mid(at, m.capturedStart() - at);
        // Blanks between two encoded words only separate them and are dropped, so a long subject
        // cut into several words joins up again. Text before the first word is kept as it is, and
        // so is other text in between.
        if (!between.trimmed().isEmpty() || at == 0)
            out += between;
        QByteArray bytes = m.captured(3).toLatin1();
        if (m.captured(2).compare(QLatin1String("B"), Qt::CaseInsensitive) == 0) {
            bytes = QByteArray::fromBase64(bytes);
        } else {
            // The underscores must become spaces before the "=XX" codes are decoded; the other way
            // round, a real underscore sent as "=5F" would turn into a space too.
            bytes.replace('_', ' ');
            bytes = QByteArray::fromPercentEncoding(bytes, '=');
        }
        QStringDecoder decode(m.captured(1).toLatin1().constData());
        // A character set that Qt does not know gives an invalid decoder; the bytes are then read
        // as Latin-1, so the text is never lost as a whole.
        out += decode.isValid() ? QString(decode(bytes)) : QString::fromLatin1(bytes);
        at = m.capturedEnd();
    }
    out += text.mid(at);
    return out;
}

// The display names of an address list, else the addresses.
QString names(const QString& list)
{
    QStringList out;
    for (QString part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        part = part.trimmed();
        const auto lt = part.indexOf(QLatin1Char('<'));
        // Only a "<" after the first position can have a name before it. When the part starts with
        // "<", or the name is empty after its quotes are removed, the text between the brackets is
        // used; a part without brackets is taken whole.
        QString name = lt > 0 ? part.left(lt).trimmed() : QString();
        name.remove(QLatin1Char('"'));
        if (name.isEmpty())
            name = lt >= 0 ? part.mid(lt + 1).section(QLatin1Char('>'), 0, 0).trimmed() : part;
        out << name;
    }
    return out.join(QStringLiteral("; "));
}

} // namespace

// Reads the headers only: the loop ends at the first empty line, where the body starts. Header
// names are stored in lower case, so the comparisons further on need lower-case names.
MailSummary readMail(const QByteArray& message)
{
    // The header block, continuation lines unfolded.
    QList<QPair<QByteArray, QByteArray>> headers;
    for (const QByteArray& rawLine : message.split('\n')) {
        const QByteArray line = rawLine.endsWith('\r') ? rawLine.chopped(1) : rawLine;
        if (line.isEmpty())
            break;
        // A line that starts with a blank or tab belongs to the header before it and is joined to
        // it with one space. The headers must be complete before they are decoded, as a long
        // subject or recipient list often runs over several lines.
        if ((line.startsWith(' ') || line.startsWith('\t')) && !headers.isEmpty()) {
            headers.last().second += ' ' + line.trimmed();
            continue;
        }
        const auto colon = line.indexOf(':');
        if (colon > 0)
            headers.append({line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed()});
    }
    MailSummary m;
    QDateTime sent;
    for (const auto& [name, value] : headers) {
        if (name == "subject")
            m.subject = decodeWords(value).trimmed();
        else if (name == "from")
            m.sender = names(decodeWords(value));
        else if (name == "to")
            m.recipients = names(decodeWords(value));
        else if (name == "date")
            sent = QDateTime::fromString(QString::fromLatin1(value).trimmed(), Qt::RFC2822Date);
        else if (name == "received" && !m.received.isValid()) {
            // The first Received header is the last hop: the moment the mail arrived.
            const auto semi = value.lastIndexOf(';');
            // The date follows the last semicolon of the header. If it cannot be read, received
            // stays invalid and the next Received header gets its turn.
            if (semi >= 0)
                m.received = QDateTime::fromString(QString::fromLatin1(value.mid(semi + 1)).trimmed(), Qt::RFC2822Date);
        }
    }
    // The Date header is only the fallback, applied after the loop because the headers can come in
    // any order.
    if (!m.received.isValid())
        m.received = sent;
    // The log keeps only the date of a mail, so the sender's time zone matters: 23:30 at +0000 is
    // already the next day for a user one hour ahead.
    if (m.received.isValid())
        m.received = m.received.toLocalTime();
    return m;
}

// The base class is initialised before the members, so it can still read the table from fields
// before fields_ takes it over by move. The form is kept as a pointer and has to outlive this
// object.
LogFiles::LogFiles(framework::DataForm& form, LogTable fields, QString folderName, std::function<QString()> ownerCode)
    : DetailGrid(form, *fields.owner.table, QStringLiteral("logging")), form_(&form), fields_(std::move(fields)),
      folderName_(std::move(folderName)), ownerCode_(std::move(ownerCode))
{
    const auto name = [](const ui::FieldRef& f) { return f.def().name; };
    columns = {
        ui::GridColumn::of(fields_.type).withCaption(QStringLiteral("Type")).withWidth(14),
        ui::GridColumn::of(fields_.date).withCaption(QStringLiteral("Datum")),
        ui::GridColumn::of(fields_.time).withCaption(QStringLiteral("Uur")).withWidth(8),
        ui::GridColumn::of(fields_.user).withCaption(QStringLiteral("Gebruiker")).withWidth(14),
        ui::GridColumn::of(fields_.description).withCaption(QStringLiteral("Omschrijving")).withWidth(40),
    };
    const int typeField = fields_.type.index;
    // The type column is not tied to its field: it is computed, so the grid shows the description
    // of the kind where the record holds its letter.
    columns[0].field = -1;
    columns[0].compute
        = [typeField](const data::Record& r) { return Value(routines::logTypeOms(r.value(typeField).text())); };
    stretchColumn = 4;
    gridRows = 10;
    automaticEnter = false;
    allowinsert = false;
    auto& c = controller();
    c.detail = name(fields_.line);
    c.ordered = false;
    c.sqlupdate = true;
    c.sqlupdatenewfields = true;
    c.detmainindex = fields_.detailTag;
    c.requeryGobottom = true;
    // The owner code is asked for at each call and not stored, so the lines follow the record the
    // form shows at that moment.
    c.link({name(fields_.owner)}, [this] { return std::vector<Value> {Value(ownerCode_())}; });
    const int oms = fields_.description.index;
    // Marks a line with a blank description, such as a new one in which nothing has been typed
    // yet.
    c.lastlinefilter = [oms](const data::Record& r) { return r.value(oms).text().trimmed().isEmpty(); };
    // Fills in a line added through the form: owner, present date and time, user and kind "F". The
    // clock is read once, so date and time belong to the same moment, also around midnight. A line
    // made by a drop does not pass here; insert fills that one.
    c.setkey = [this](data::Record& r) {
        const QDateTime now = clock::now();
        r.setValue(fields_.owner.index, Value(ownerCode_()));
        r.setValue(fields_.date.index, Value(now.date()));
        r.setValue(fields_.time.index, Value(now.time().toString(QStringLiteral("HH:mm:ss"))));
        r.setValue(fields_.user.index, Value(session::app().userName));
        r.setValue(fields_.type.index, Value(QStringLiteral("F")));
    };
}

// Defined here and not in the header, because the header only declares QObject and deleting
// dropFilter_ needs the complete type.
LogFiles::~LogFiles() = default;

Node LogFiles::page()
{
    auto kinds = [] {
        std::vector<ui::ComboBox::Item> items;
        for (const auto& row : session::lists().tLogTypes.rows())
            items.push_back({row.text, Value(row.code)});
        return items;
    };
    // The list shows us_naam2 but stores us_naam. That matches what setkey and insert write only
    // as long as userName holds the same kind of name. The walk uses an area of its own.
    auto users = [this] {
        std::vector<ui::ComboBox::Item> items;
        routines::PrivateArea u(form_->dataSession(), schema::users);
        for (u->goTop(); !u->eof(); u->skip())
            items.push_back(
                {u->current()[schema::users.us_naam2].trimmed(), Value(u->current()[schema::users.us_naam].trimmed())});
        return items;
    };
    return layout(Column {
        Row {
            Form {
                {"Type", ui::combo(fields_.type, ui::RowSource::array(kinds))},
                {"Datum", ui::date(fields_.date)},
                {"Uur", ui::timeBox(fields_.time, true)},
                {"Gebruiker", ui::combo(fields_.user, ui::RowSource::array(users))},
            },
            Form {{"Omschrijving", ui::memo(fields_.description, 4)}},
        },
        Row {ui::button(QStringLiteral("Open het gekoppelde bestand"), [this] { openFile(); })
                 .name(QStringLiteral("openbestand"))
                 .editWhen(ui::EditWhen::Always),
             Stretch()},
    });
}

// Goes down one level at a time, since mkdir makes a single folder and needs its parent to exist.
// With folder name "Leveranciers" and code "000123" it ends in Bestanden, Leveranciers, 000123
// under the program folder. Asking for the folder creates it, so openFile can do so as well.
QString LogFiles::folder() const
{
    QDir dir(session::app().progdir());
    for (const QString& level : {QStringLiteral("Bestanden"), folderName_, ownerCode_().trimmed()}) {
        if (!dir.exists(level))
            dir.mkdir(level);
        dir.cd(level);
    }
    return QDir::toNativeSeparators(dir.absolutePath());
}

// Counting starts at 2, the existing file being the first: with "a.pdf" and "a_2.pdf" present the
// answer is "a_3.pdf". Only the last suffix counts as extension, so "a.tar.gz" becomes
// "a.tar_2.gz". The name is not reserved; the caller has to create the file before asking for
// another.
QString LogFiles::freeName(const QString& folder, const QString& name)
{
    const QFileInfo info(name);
    const QString stem = info.completeBaseName();
    const QString ext = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
    QDir dir(folder);
    QString candidate = name;
    for (int n = 2; dir.exists(candidate); ++n)
        candidate = QStringLiteral("%1_%2%3").arg(stem).arg(n).arg(ext);
    return candidate;
}

// Works on the database directly, so the grid does not know the line until it is read again. A
// failure can come out as an Error, which dropFiles and dropMail catch. Only the file's name is
// stored, without its folder; openFile puts the folder back in front.
void LogFiles::insert(const QString& type, const QDate& date, const QTime& time, const QString& description,
                      const QString& file)
{
    const QString owner = ownerCode_();
    const data::TableDef& t = *fields_.owner.table;
    data::Record r(t);
    r.setValue(fields_.line.index, Value(routines::newDetail(form_->dataSession(), t.name(), fields_.codeTag, owner)));
    r.setValue(fields_.owner.index, Value(owner));
    r.setValue(fields_.user.index, Value(session::app().userName));
    r.setValue(fields_.date.index, Value(date));
    r.setValue(fields_.time.index, Value(time.isValid() ? time.toString(QStringLiteral("HH:mm:ss")) : QString()));
    r.setValue(fields_.description.index, Value(description));
    r.setValue(fields_.file.index, Value(QFileInfo(file).fileName()));
    r.setValue(fields_.type.index, Value(type == QLatin1String("F") ? QStringLiteral("D") : type));
    form_->dataSession().database().insertRow(t, r);
}

bool LogFiles::browsing() const
{
    return form_->state() == ui::FormState::Browse;
}

bool LogFiles::drop(const QMimeData& data)
{
    // A mail can come as message data or as a local ".eml" file, and both end up in mails as raw
    // bytes. Links that do not point to a local file are skipped, so a dropped web address alone
    // answers false.
    QStringList files;
    QList<QByteArray> mails;
    if (data.hasFormat(kMailMime))
        mails << data.data(kMailMime);
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        if (path.endsWith(QLatin1String(".eml"), Qt::CaseInsensitive)) {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                mails << f.readAll();
        } else {
            files << path;
        }
    }
    if (files.isEmpty() && mails.isEmpty())
        return false;
    if (!browsing()) {
        ui::showMessage(QStringLiteral("Er kunnen geen bestanden worden toegevoegd als het bestand wordt gewijzigd"));
        // True although nothing was added: the data did hold something to log, and the user has
        // been told why it was refused.
        return true;
    }
    for (const QByteArray& m : mails)
        dropMail(m);
    if (!files.isEmpty())
        dropFiles(files);
    return true;
}

void LogFiles::dropFiles(const QStringList& paths)
{
    if (!browsing()) {
        ui::showMessage(QStringLiteral("Er kunnen geen bestanden worden toegevoegd als het bestand wordt gewijzigd"));
        return;
    }
    const QString target = folder();
    for (const QString& path : paths) {
        const QFileInfo source(path);
        // The moment is taken per file and used for both the name and the log line, so the two
        // agree.
        const QDateTime now = clock::now();
        QString name = source.completeBaseName() + QLatin1Char('_') + stamp(now)
            + (source.suffix().isEmpty() ? QString() : QStringLiteral(".") + source.suffix());
        // The name is adapted first and tested for being free afterwards, because the test must be
        // done on the name that is really used.
        routines::validFileName(name);
        name = freeName(target, name);
        // The isFile test keeps folders out, which can be dropped like files. QFile::copy does not
        // overwrite an existing file, so a name taken in the meantime counts as a failure here.
        if (!source.isFile() || !QFile::copy(source.absoluteFilePath(), QDir(target).filePath(name))) {
            ui::showMessage(QStringLiteral("Bestand %1 kan niet gekopieerd worden").arg(source.fileName()),
                            ui::MessageType::Warning);
            break;
        }
        try {
            insert(QStringLiteral("F"), now.date(), QTime(), source.fileName(), name);
        } catch (const Error& e) {
            ui::showMessage(e.message(), ui::MessageType::Warning);
            break;
        }
    }
    // Runs after a break too, so files logged before the failure still appear. The call names the
    // base class and thereby passes by the mode test in LogFiles::requery.
    DetailGrid::requery(true);
}

void LogFiles::dropMail(const QByteArray& message)
{
    if (!browsing()) {
        ui::showMessage(QStringLiteral("Er kunnen geen bestanden worden toegevoegd als het bestand wordt gewijzigd"));
        return;
    }
    const MailSummary mail = readMail(message);
    const QString target = folder();
    // The subject names the file, so it can hold characters a file name cannot have; it goes
    // through validFileName before the search for a free name. An empty subject still gives a
    // name, made of the underscore and the time.
    QString name = mail.subject + QLatin1Char('_') + stamp(clock::now()) + QStringLiteral(".eml");
    routines::validFileName(name);
    name = freeName(target, name);
    QFile out(QDir(target).filePath(name));
    // A write that takes fewer bytes than the message has is treated as a failure, so no log line
    // will point to half a mail.
    if (!out.open(QIODevice::WriteOnly) || out.write(message) != message.size()) {
        ui::showMessage(QStringLiteral("Bericht kan niet bewaard worden: %1").arg(out.errorString()),
                        ui::MessageType::Warning);
        return;
    }
    // Closed before the line is added, so the buffered data is written out and the file can be
    // removed if logging fails.
    out.close();
    const QString description = mail.subject.trimmed() + QStringLiteral(" (") + mail.sender.trimmed()
        + QStringLiteral(" -> ") + mail.recipients.trimmed() + QLatin1Char(')');
    try {
        // A mail without a readable date is logged under today. The description reads like
        // "Offerte (Verkoop -> Info)": subject, sender, recipients.
        insert(QStringLiteral("E"), mail.received.isValid() ? mail.received.date() : clock::today(), QTime(),
               description, name);
    } catch (const Error& e) {
        // Without its log line the stored mail could not be reached from the grid, so the file is
        // taken away again.
        QFile::remove(out.fileName());
        ui::showMessage(e.message(), ui::MessageType::Warning);
        return;
    }
    DetailGrid::requery(true);
}

// Serves both the button and the double click. It ends quietly when there is no current line, when
// the line has no file, or when the file is gone from the folder.
void LogFiles::openFile()
{
    const auto& lines = controller().lines();
    if (lines.eof())
        return;
    const QString name = lines.current().value(fields_.file.index).text().trimmed();
    if (name.isEmpty())
        return;
    const QString path = QDir(folder()).filePath(name);
    if (QFileInfo::exists(path))
        os::openWithProgram(path);
}

void LogFiles::requery(bool force)
{
    // In the bookkeeping-only mode the log is neither shown nor written, unless it is kept there too.
    if (session::app().boek && !keptInBookkeeping)
        return;
    DetailGrid::requery(force);
}

// The test must stay equal to the one in requery: lines that were not loaded in this mode must not
// be written back either.
void LogFiles::store()
{
    if (session::app().boek && !keptInBookkeeping)
        return;
    DetailGrid::store();
}

void LogFiles::attach(framework::DataForm& form)
{
    DetailGrid::attach(form);
    // Without a grid there is nothing to attach to yet, and a filter that exists already means the
    // work was done; a second one would handle every drop twice.
    if (!grid() || dropFilter_)
        return;
    dropFilter_ = std::make_unique<DropFilter>(*this, [this] { return browsing(); });
    // Mouse and drag events of an item view arrive at its viewport, so the filter goes there and
    // not on the view itself.
    QWidget* viewport = grid()->view()->viewport();
    viewport->setAcceptDrops(true);
    grid()->view()->setAcceptDrops(true);
    viewport->installEventFilter(dropFilter_.get());
    // The filter serves as context object: when it is destroyed with this log, the connection ends
    // and openFile is no longer called.
    QObject::connect(grid()->view(), &QAbstractItemView::doubleClicked, dropFilter_.get(), [this] { openFile(); });
}

} // namespace orv::controls
