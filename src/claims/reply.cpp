/*
 * Turns received claim replies into stored dossiers. splitReply() cuts a file or text into
 * records; DossierDecoder::decode() then takes one record, finds or creates its dossier, fills the
 * fields through the field map and writes the child rows from fixed columns. Its steps share
 * record_, changes_ and the event queue, so find() must load record_ before firstPass() edits it,
 * and secondPass() runs after the fields and totals are worked out, in the transaction that stores
 * the dossier. A reply without a dossier goes to the waiting table when none may be created. If
 * storing fails, the events and changes collected for that reply are withdrawn.
 */
#include "claims/reply.h"

#include "claims/link.h"
#include "platform/base/error.h"
#include "platform/data/database.h"
#include "platform/data/session.h"
#include "routines/files.h"
#include "routines/host.h"
#include "routines/numbering.h"
#include "routines/scoped.h"
#include "routines/text.h"
#include "schema/claims.h"
#include "session/app.h"
#include "session/systemsettings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <utility>

namespace orv::claims {

namespace {

const QString crlf = QStringLiteral("\r\n");
// Width to which block lines are padded or cut. Offsets into a following line depend on it: that
// line is joined without its two-digit block number, so its column c lands on 130 + c, the 130
// used in secondPass().
constexpr int kWidth = 132;

QString pad(const QString& text, int width)
{
    // The last argument also cuts longer text, so the result is exactly width characters. The
    // index seeks and ranges rely on this: dossier code "123" becomes "123" plus three spaces.
    return text.leftJustified(width, QLatin1Char(' '), true);
}

// Columns from..to (1-based, inclusive) of a line.
QString cols(const QString& line, int from, int to)
{
    // Columns 3 to 5 become mid(2, 3). Columns beyond the end of the line give a shorter or empty
    // string, not an error, which is why callers pad the line first.
    return line.mid(from - 1, to - from + 1);
}

bool isEmptyValue(const Value& v)
{
    return v.isNull() || v.isEmpty();
}

// The next line code of a dossier in a child table: the last + 20, six digits.
QString nextDet(data::DataSession& session, const data::TableDef& table, const data::Tag& tag, int detField,
                const QString& dossier)
{
    // The tag has to lead with the dossier code, because the range key holds nothing else.
    routines::PrivateArea own(session, table);
    auto& area = *own;
    area.setOrder(tag.index);
    const QString key = pad(dossier, 6);
    area.setRange(key, key);
    int last = 0;
    // The whole range is read and the highest code kept, so the result doesn't depend on the order
    // of the rows. Without rows the first code is 000020; after 000020 and 000040 comes 000060. A
    // code that isn't a number counts as 0.
    for (area.goTop(); !area.eof(); area.skip())
        last = std::max(last, area.current().value(detField).text().trimmed().toInt());
    return QStringLiteral("%1").arg(last + 20, 6, 10, QLatin1Char('0'));
}

void removeRows(data::DataSession& session, const data::TableDef& table, const data::Tag& tag, const QString& dossier)
{
    // Limits the table to one dossier in the same way as nextDet(), so that rows of other dossiers
    // stay out of reach of the removal.
    routines::PrivateArea own(session, table);
    auto& area = *own;
    area.setOrder(tag.index);
    const QString key = pad(dossier, 6);
    area.setRange(key, key);
    // The new rows take the line codes of the old ones.
    removeForGood(session, area);
}

std::optional<data::Record> relation(data::DataSession& session, const QString& number)
{
    // Looks a relation up by its number on the platform, not by its own code. A blank number is
    // not looked up at all, since it could match a relation that has no number. The number is
    // padded to nine characters to fit the index.
    routines::PrivateArea own(session, schema::relaties);
    auto& area = *own;
    area.setOrder(schema::relaties.aansluitnr);
    std::optional<data::Record> found;
    if (!number.trimmed().isEmpty() && area.seek(pad(number.trimmed(), 9), true))
        found = area.current();
    return found;
}

} // namespace

// The first two characters of a line are its block number. Text that is no number gives -1, which
// callers compare with real block numbers and so pass over.
int blockNumber(const QString& line)
{
    bool ok = false;
    const int n = line.left(2).toInt(&ok);
    return ok ? n : -1;
}

bool isList(const ReplyRecord& r, int list, const char* type)
{
    return r.lijstnr == list && r.type == QLatin1String(type);
}

// Looks for the processing list that goes with record i. The search ends at the next R record or
// at a list numbered 9 or lower, because from there on the records belong to something else. The
// pointer refers into the vector and is lost as soon as records are added or removed.
ReplyRecord* processingListOf(std::vector<ReplyRecord>& records, size_t i)
{
    for (size_t j = i + 1; j < records.size(); ++j) {
        if (records[j].type == QLatin1String("R") || records[j].lijstnr <= 9)
            break;
        if (isList(records[j], 99, "L") && records[j].data.contains(QLatin1String("INF504")))
            return &records[j];
    }
    return nullptr;
}

// True for a list 9 of type S that holds at most two lines and opens with the identification,
// either in the first column or after one leading character. splitReply() ends every line it
// stores with a line end, so counting line ends counts lines.
bool identificationOnly(const ReplyRecord& r)
{
    return isList(r, 9, "S")
        && (r.data.startsWith(QLatin1String("INFORMEX")) || r.data.mid(1).startsWith(QLatin1String("INFORMEX")))
        && r.data.count(crlf) <= 2;
}

// Splitting leaves an empty last element when the text ends with a line end, and that one is
// dropped: "a", "b" with two line ends gives two lines, and empty text gives none. Blank lines in
// between stay, because fieldLine() and secondPass() look at the line directly after a block.
QStringList replyLines(const QString& text)
{
    QStringList lines = text.split(crlf);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Gives a value the form in which old and new are compared and reported. Text is trimmed and put
// in lower case, so a difference in padding or capitals is no change. decode() relies on the lower
// case when it tests for a leading 'y'.
QString changeText(const Value& v)
{
    switch (v.type()) {
    case ValueType::Date:
        return v.date().isValid() ? v.date().toString(QStringLiteral("dd/MM/yy")) : QString();
    case ValueType::Number:
        return routines::xSTR(v.number());
    case ValueType::Logical:
        return v.logical() ? QStringLiteral("J") : QStringLiteral("N");
    case ValueType::Null:
        return {};
    default:
        return v.text().trimmed().toLower();
    }
}

// Adds one row to dosinf with the raw text that was read. The order number is stored with it
// because searchList() uses di_informex to recognise rows that were logged before their dossier
// existed.
void logRead(data::DataSession& session, const ReadLog& entry)
{
    const schema::Dosinf& di = schema::dosinf;
    data::Record r(di);
    r.set(di.di_dossier, entry.dossier);
    r.set(di.di_type, entry.type);
    r.set(di.di_data, entry.data);
    r.set(di.di_upddat, entry.when.date());
    r.set(di.di_updtijd, entry.when.time().toString(QStringLiteral("HH:mm:ss")));
    r.set(di.di_upduser, entry.user);
    r.set(di.di_informex, entry.order);
    session.select(di).appendRecord(r);
}

// Fills records from the file at path or, when path is empty, from text. An empty result means
// success; otherwise it is the message to show. Earlier contents of records are cleared first,
// also when the call fails.
QString splitReply(const QString& path, const QString& text, std::vector<ReplyRecord>& records)
{
    records.clear();
    // Characters 18 and 19 together mark the end of a file. A file without them is refused as
    // incomplete; text passed in directly is not checked for them.
    const QString trailer = QString(QChar(18)) + QChar(19);
    QString content = text;
    if (!path.isEmpty()) {
        QFile f(path);
        if (!f.exists())
            return QStringLiteral("Bestand bestaat niet : ") + path;
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("Bestand bestaat niet : ") + path;
        content = QString::fromLatin1(f.readAll()) + crlf;
        if (!content.contains(trailer))
            return QStringLiteral("Bestand is corrupt");
    } else {
        // Text passed in directly may have no header line, so a list 9 record of type S is opened
        // beforehand to receive its lines. In a file, lines ahead of the first header have no
        // record and are dropped.
        records.push_back({QStringLiteral("S"), 9, {}, {}, {}});
    }
    ReplyRecord* current = path.isEmpty() ? &records.back() : nullptr;
    qsizetype at = 0;
    while (at < content.size()) {
        qsizetype end = content.indexOf(crlf, at);
        // A last line without line end runs to the end of the content. Moving on by two then goes
        // past the size, which ends the loop.
        if (end < 0)
            end = content.size();
        const QString line = content.mid(at, end - at);
        const bool last = end + 2 >= content.size();
        at = end + 2;
        // The trailer line, and the line end added after the file's last line, belong to no record.
        if (line.contains(trailer) || (last && line.isEmpty() && !path.isEmpty()))
            continue;
        // A header line starts a new record: columns 3 and 4 hold the list number and column 5 the
        // type, so a header starting with "0199L" gives list 99 of type L. The header itself isn't
        // kept in the data.
        if (line.contains(QLatin1String("@HL@"))) {
            ReplyRecord r;
            r.lijstnr = line.mid(2, 2).trimmed().toInt();
            r.type = line.mid(4, 1);
            records.push_back(r);
            // Taken anew after each push_back, because the vector may have moved its elements and
            // left the earlier pointer dangling.
            current = &records.back();
            continue;
        }
        if (!current)
            continue;
        // The first line of an R record carries one extra character in front. It is removed so
        // that the block number stands in the first two columns, where blockNumber() reads it.
        if (current->type == QLatin1String("R") && current->data.isEmpty() && !line.isEmpty())
            current->data += line.mid(1) + crlf;
        else
            current->data += line + crlf;
    }
    return {};
}

// Reads yyyymmdd or yymmdd. Text of another length, text that is no number and impossible dates
// such as 20230230 all give an invalid date.
QDate replyDate(const QString& raw, const QDate& today)
{
    const QString digitsOnly = raw.trimmed();
    bool ok = false;
    digitsOnly.toLongLong(&ok);
    if (!ok)
        return {};
    int year = 0;
    int month = 0;
    int day = 0;
    if (digitsOnly.size() == 8) {
        year = digitsOnly.left(4).toInt();
        month = digitsOnly.mid(4, 2).toInt();
        day = digitsOnly.mid(6, 2).toInt();
    } else if (digitsOnly.size() == 6) {
        const int yy = digitsOnly.left(2).toInt();
        // A two-digit year is placed in the hundred years that end ten years after today. With
        // today in 2024 the limit is 2034: "34" becomes 2034, while "35" first becomes 2035,
        // exceeds the limit and ends as 1935.
        const int limit = today.year() + 10;
        year = (limit / 100) * 100 + yy;
        if (year > limit)
            year -= 100;
        month = digitsOnly.mid(2, 2).toInt();
        day = digitsOnly.mid(4, 2).toInt();
    } else {
        return {};
    }
    const QDate d(year, month, day);
    return d.isValid() ? d : QDate();
}

// The type of the value now in the field decides how the text is read. No result means the text is
// unreadable, which differs from a result that is empty: a blank date or one of zeros only gives
// an empty date, and a blank number gives 0. For other types the text is returned untrimmed.
std::optional<Value> replyValue(const Value& present, const QString& raw, const QDate& today)
{
    const QString text = raw.trimmed();
    switch (present.type()) {
    case ValueType::Date:
    case ValueType::DateTime: {
        if (text.isEmpty() || text.count(QLatin1Char('0')) == text.size())
            return Value(QDate());
        const QDate d = replyDate(text, today);
        return d.isValid() ? std::optional<Value>(Value(d)) : std::nullopt;
    }
    case ValueType::Number: {
        if (text.isEmpty())
            return Value(Decimal(0));
        const auto n = replyNumber(text);
        return n ? std::optional<Value>(Value(*n)) : std::nullopt;
    }
    default:
        return Value(raw);
    }
}

// Reads a number whose sign may come first or last and whose decimal point is implied. "12345-"
// with two decimals becomes -123.45. A minus at both ends cancels out. Blank text, or a sign on
// its own, has no value here; callers for which blank means zero test for that beforehand.
std::optional<Decimal> replyNumber(const QString& raw, int decimals)
{
    QString t = raw.trimmed();
    bool negative = false;
    if (t.endsWith(QLatin1Char('-')) || t.endsWith(QLatin1Char('+'))) {
        negative = t.endsWith(QLatin1Char('-'));
        t.chop(1);
        t = t.trimmed();
    }
    if (t.isEmpty())
        return std::nullopt;
    if (t.startsWith(QLatin1Char('-'))) {
        negative = !negative;
        t.remove(0, 1);
    }
    const auto n = Decimal::parse(t);
    if (!n)
        return std::nullopt;
    Decimal v = *n;
    // Each round moves the decimal point one place to the left.
    for (int i = 0; i < decimals; ++i)
        v = v / Decimal(10);
    return negative ? Decimal(0) - v : v;
}

// Returns a line of twice kWidth, so that the field map can address two blocks as one. The second
// half is filled from the next line only if its block number follows directly: with block 12
// followed by block 13, column 3 of block 13 is column 133. In other cases the second half is
// blank, and positions in it read as empty.
QString fieldLine(const QStringList& lines, qsizetype i)
{
    const QString line = pad(lines[i], kWidth);
    if (i + 1 < lines.size() && blockNumber(lines[i + 1]) == blockNumber(lines[i]) + 1)
        return line + pad(lines[i + 1].mid(2), kWidth);
    return line + QString(kWidth, QLatin1Char(' '));
}

// Keeps the pairs of digits other than 00 and closes the gaps. "0500x112" is cut into 05, 00, x1
// and 12 and becomes "0512". A single character left over at the end is ignored. Field map
// functions reach this through the evaluator that firstPass() sets up.
QString checkaanmerk(const QString& codes)
{
    QString kept;
    for (qsizetype i = 0; i + 1 < codes.size(); i += 2) {
        const QString pair = codes.mid(i, 2);
        if (pair[0].isDigit() && pair[1].isDigit() && pair.toInt() > 0)
            kept += pair;
    }
    return kept;
}

DossierDecoder::DossierDecoder(data::DataSession& session, FieldMap map, office::EventQueue& events)
    : session_(session), map_(std::move(map)), events_(events)
{ }

// While an object of this class lives, show() collects its messages instead of displaying them;
// the destructor displays them in their order. It must be declared before the transaction, so that
// it is destroyed after it and no message is on screen while the transaction is still open.
class DossierDecoder::HeldMessages {
public:
    explicit HeldMessages(DossierDecoder& decoder) : decoder_(decoder) { decoder_.holding_ = true; }
    ~HeldMessages()
    {
        decoder_.holding_ = false;
        // Taking the list out of held_ first leaves it empty for a later holder. holding_ is
        // already off by then, so a new message is displayed directly.
        for (const QString& text : std::exchange(decoder_.held_, {}))
            routines::message(text, 1);
    }
    // A copy would switch holding off a second time, at the end of whichever object goes first.
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;

private:
    DossierDecoder& decoder_;
};

// Route for the decoder's messages: the text is kept in shown_, then displayed or held, and also
// logged when logFaults_ is set. simulate() turns that logging off and decode() turns it on.
void DossierDecoder::show(const QString& text)
{
    shown_.push_back(text);
    if (holding_)
        held_.push_back(text);
    else
        routines::message(text, 1);
    if (!logFaults_)
        return;
    // The dossier log keeps what went wrong, under the dossier when it existed before this reply.
    try {
        logDossier(session_, faultDossier_, QStringLiteral("A"), text, session::app().userName,
                   QDateTime(today, QTime::currentTime()));
    } catch (const Error&) { // the message was shown: a log that cannot be written loses nothing stored
    }
}

// Reports the field by its description and number, with the text as received. Callers then skip
// the map row, so the field keeps the value it had.
void DossierDecoder::unreadable(const FieldMapRow& row, const QString& raw)
{
    show(QStringLiteral("Ongeldige waarde voor ") + row.oms.trimmed() + QStringLiteral(" (") + row.informnr.trimmed()
         + QStringLiteral(") : '") + raw.trimmed() + QLatin1Char('\''));
}

// Blank counts as 0 and raises no message. Unreadable text is reported and gives no value, so that
// the caller leaves the column unset and goes on with the rest of the block.
std::optional<Decimal> DossierDecoder::blockValue(int block, const QString& raw, int decimals)
{
    if (raw.trimmed().isEmpty())
        return Decimal(0);
    const auto n = replyNumber(raw, decimals);
    if (!n)
        show(QStringLiteral("Ongeldige waarde in blok %1 : '%2'")
                 .arg(block, 2, 10, QLatin1Char('0'))
                 .arg(raw.trimmed()));
    return n;
}

// A blank date or one of zeros only succeeds with an invalid QDate, which clears the column. No
// result at all means the text was unreadable and has been reported.
std::optional<QDate> DossierDecoder::blockDate(int block, const QString& raw)
{
    const auto d = replyValue(Value(QDate()), raw, today);
    if (!d) {
        show(
            QStringLiteral("Ongeldige datum in blok %1 : '%2'").arg(block, 2, 10, QLatin1Char('0')).arg(raw.trimmed()));
        return std::nullopt;
    }
    return d->date();
}

// Queues an event under the code now in record_, so record_ must already hold the dossier.
// decode() can still take the event back as long as the reply isn't stored.
void DossierDecoder::raise(const QString& event, const QString& info)
{
    events_.events.push_back({event, record_.code(), Value(record_.code()), info});
}

// A dossier consists of a row in each of two tables, and both must exist. If one is missing,
// record_ keeps its previous contents and the caller must not use it.
bool DossierDecoder::readDossier(const QString& code)
{
    routines::PrivateArea d1Area(session_, schema::dossiers);
    auto& d1 = *d1Area;
    routines::PrivateArea d2Area(session_, schema::dossiers2);
    auto& d2 = *d2Area;
    d1.setOrder(schema::dossiers.code);
    d2.setOrder(schema::dossiers2.code);
    const bool found = d1.seek(pad(code, 6), true) && d2.seek(pad(code, 6), true);
    if (found)
        record_ = ClaimRecord(d1.current(), d2.current());
    return found;
}

// Decides which dossier a reply belongs to and loads it into record_. It tries the order number,
// then the estimate number, then the expert's number. What follows depends on the caller: a new
// code with create, the expert's number taken as dossier code with vin, or "-1" for the waiting
// table. An empty code means that decode() must stop.
DossierDecoder::Lookup DossierDecoder::find(const QString& text, bool create, bool vin)
{
    Lookup result;
    const auto zz = findField(map_, QStringLiteral("ZZ"));
    if (!zz) {
        show(QStringLiteral("Informexnummer (ZZZZ) niet gedefineerd"));
        return result;
    }
    const QStringList lines = replyLines(text);
    qsizetype at = 0;
    while (at < lines.size() && blockNumber(lines[at]) != zz->blok)
        ++at;
    if (at >= lines.size()) {
        show(QStringLiteral("Blok 01 niet gevonden (dossiernummer)"));
        return result;
    }
    const QString orderLine = fieldLine(lines, at);
    // Blank or unreadable text gives 0, which stands for no order number. Zero is therefore not
    // looked up, as dossiers without an order hold it too.
    const long long order = cols(orderLine, zz->vanpos, zz->totpos).trimmed().toLongLong();
    const QString kind = cols(orderLine, 10, 10);

    routines::PrivateArea d2Area(session_, schema::dossiers2);
    auto& d2 = *d2Area;
    if (order != 0) {
        QString code;
        d2.setOrder(schema::dossiers2.Inform);
        if (d2.seek(d2.keyOf(schema::dossiers2.Inform,
                             [&] {
                                 data::Record r(schema::dossiers2);
                                 r.set(schema::dossiers2.ds_uinformopdrnr, order);
                                 return r;
                             }()),
                    true)) {
            code = d2.current()[schema::dossiers2.ds_code].trimmed();
        } else {
            // The number may also be known as that of an estimate ordered for an existing dossier.
            // In that case estimate is set, and decode() leaves the dossier's own fields alone.
            d2.setOrder(schema::dossiers2.wdbestek);
            data::Record r(schema::dossiers2);
            r.set(schema::dossiers2.ds_wdbesteknr, order);
            if (d2.seek(d2.keyOf(schema::dossiers2.wdbestek, r), true)) {
                code = d2.current()[schema::dossiers2.ds_code].trimmed();
                result.estimate = true;
            }
        }
        if (!code.isEmpty()) {
            // The index named a dossier whose two rows can't both be read. Returning an empty
            // Lookup stops the decoding, where going on would create a second dossier for the same
            // order.
            if (!readDossier(code)) {
                show(QStringLiteral("Dossier corrupt : ") + code);
                return {};
            }
            result.code = code;
            result.isNew = false;
            return result;
        }
    }
    const auto e4 = findField(map_, QStringLiteral("E4"));
    if (!e4) {
        show(QStringLiteral("Dossiernummer deskundige (E4) niet gedefineerd"));
        return {};
    }
    // The block with the expert's number is sought below the line with the order number, so the
    // order of the lines matters.
    qsizetype e = at + 1;
    while (e < lines.size() && blockNumber(lines[e]) != e4->blok)
        ++e;
    if (e >= lines.size()) {
        show(QStringLiteral("Blok 02 niet gevonden (dossiernummer)"));
        return {};
    }
    const QString expertNumber = cols(fieldLine(lines, e), e4->vanpos, e4->totpos);
    // A blank number belongs to no dossier.
    if (!expertNumber.trimmed().isEmpty()) {
        d2.setOrder(schema::dossiers2.DOSINF);
        data::Record r(schema::dossiers2);
        r.set(schema::dossiers2.ds_idosnrdesinf, expertNumber.trimmed());
        // The expert's number alone is not enough. The dossier must not have an order number yet,
        // and its kind must equal column 10 of the order line; otherwise a reply to a different
        // order would overwrite it.
        if (d2.seek(d2.keyOf(schema::dossiers2.DOSINF, r), true)
            && d2.current()[schema::dossiers2.ds_uinformopdrnr].toInt() == 0
            && d2.current()[schema::dossiers2.ds_ibstexp].trimmed() == kind.trimmed()) {
            const QString code = d2.current()[schema::dossiers2.ds_code].trimmed();
            if (!readDossier(code)) {
                show(QStringLiteral("Dossier corrupt : ") + code);
                return {};
            }
            result.code = code;
            result.isNew = false;
            return result;
        }
    }
    if (create) {
        routines::PrivateArea d1Area(session_, schema::dossiers);
        auto& d1 = *d1Area;
        d1.setOrder(schema::dossiers.code);
        QString code;
        // Numbers are drawn until one is found that no dossier uses, so a counter that lags behind
        // the table does no harm.
        do
            code = QStringLiteral("%1").arg(routines::NieuwNummer(session_, QStringLiteral("DSA")), 6, 10,
                                            QLatin1Char('0'));
        while (d1.seek(code, true));
        // Starts from an empty record, so that nothing of a previously decoded dossier is carried
        // over. The row itself is appended later, in decode().
        record_ = ClaimRecord();
        record_.setValue(QStringLiteral("ds_code"), code);
        result.code = code;
        return result;
    }
    // The expert's number is read here as the dossier code itself. If it names no dossier the code
    // stays empty and decode() stops: such a reply is not put in the waiting table.
    if (vin) {
        const QString code = expertNumber.trimmed();
        if (!code.isEmpty() && readDossier(code)) {
            result.code = code;
            result.isNew = false;
        }
        return result;
    }
    // Still counts as new: decode() fills the empty record from the reply and uses it to describe
    // the waiting row.
    record_ = ClaimRecord();
    result.code = QStringLiteral("-1");
    return result;
}

// Applies the field map to record_ line by line and collects the differences in changes_. Nothing
// is written to the tables. Apart from the map it sets aside pieces of blocks 12, 13, 61 and 62,
// which decode() needs together once all lines have been read.
void DossierDecoder::firstPass(const QStringList& lines, bool vin, bool existing, bool confirmation)
{
    static const QList<int> vinBlocks {12, 51, 52, 53, 61, 62};
    // Copy from before the first assignment. A relation that can't be found is put back from it,
    // since by then the field already holds the received number.
    const ClaimRecord before = record_;
    Evaluator eval(record_);
    eval.addRoutine(QStringLiteral("checkaanmerk"),
                    [](std::span<const Value> a) { return Value(checkaanmerk(a.empty() ? QString() : a[0].text())); });
    // Read once before the loop, so that a map row assigning this field can't alter the rule
    // halfway through the reply.
    const bool hasEstimate = record_.value(QStringLiteral("ds_wdbesteknr")).number().toInt() != 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int block = blockNumber(lines[i]);
        if (vin && !vinBlocks.contains(block))
            continue;
        const QString line = fieldLine(lines, i);
        const QString raw = pad(lines[i], kWidth);
        // Holds this block alone, whereas line may run on into the next block. The fixed columns
        // below count within one block.
        if (block == 12)
            block12_ = raw;
        else if (block == 13 && i > 0 && blockNumber(lines[i - 1]) == 12)
            plate13_ = cols(raw, 119, 125).trimmed();
        else if (block == 61)
            model61_ = cols(raw, 3, 10).trimmed();
        else if (block == 62)
            for (int s : {3, 25, 47, 69, 91})
                versions62_ += cols(raw, s, s + 1).trimmed();
        else if (block == 41)
            record_.setValue(QStringLiteral("ds_woffgn"), false);

        // More than one map row may read from the same block. They run in map order and work on
        // the same record_, so a later condition or function sees what earlier rows assigned.
        for (const FieldMapRow& row : map_) {
            if (row.blok != block || !row.importRow)
                continue;
            const QString target = row.target();
            try {
                // The condition is evaluated against record_ as it stands at this moment,
                // including fields already filled from this reply.
                if (!eval.holds(row.impiff))
                    continue;
                const QString field = fieldOfTarget(target);
                const Value old = record_.value(field);
                const QString rawValue = cols(line, row.vanpos, row.totpos);
                const auto read = replyValue(old, rawValue, today);
                if (!read) {
                    unreadable(row, rawValue);
                    continue;
                }
                const Value neu = *read;
                // The received text is tested as well as the value, since blank text can turn into
                // a value such as 0. Empty data gets through only for rows with infupdleeg set, so
                // by default a blank doesn't erase what is there.
                const bool filled = !isEmptyValue(neu) && !rawValue.trimmed().isEmpty();
                if (!filled && !row.infupdleeg)
                    continue;
                // While an estimate is outstanding, a reply may fill empty fields but not replace
                // those that have a value.
                if (hasEstimate && !(filled && isEmptyValue(old)))
                    continue;
                // The value is assigned before the function runs, because the function refers to
                // the field itself: its first $ is replaced by the target name. A function without
                // $ is evaluated as written.
                eval.assign(target, neu);
                if (!row.impfunctie.isEmpty()) {
                    QString function = row.impfunctie;
                    function.replace(function.indexOf(QLatin1Char('$')), 1, target);
                    if (!row.impfunctie.contains(QLatin1Char('$')))
                        function = row.impfunctie;
                    eval.assign(target, eval.evaluate(function));
                }
                // The platform sends its own number for a relation, and the dossier stores the
                // relation's code. The number just assigned is therefore looked up and replaced,
                // along with the name if the map provides a field for it.
                if (row.isRelation()) {
                    const QString number = pad(record_.text(field), 9);
                    if (const auto rel = relation(session_, number)) {
                        eval.assign(target, (*rel)[schema::relaties.rl_code]);
                        if (!row.infrelatienaam.isEmpty())
                            eval.assign(row.infrelatienaam, (*rel)[schema::relaties.rl_naam]);
                    } else {
                        // With an unknown number the old relation is restored and an error entry
                        // is added, which decode() skips when it raises events. The continue keeps
                        // the row from being reported as an ordinary change too.
                        eval.assign(target, before.value(field));
                        changes_.push_back({{},
                                            row.oms,
                                            {},
                                            QStringLiteral("ERROR informexnr niet gevonden : ") + number,
                                            true,
                                            row.informnr.trimmed()});
                        continue;
                    }
                }
                // Read back from the record, because the function or the relation may have changed
                // what was received.
                const Value now = record_.value(field);
                if (existing && changeText(old) != changeText(now)) {
                    // In a confirmation a field that already had a value gets it back and no
                    // change is reported. A field that was empty keeps the new value and is
                    // reported.
                    if (confirmation && !isEmptyValue(old))
                        eval.assign(target, old);
                    else
                        changes_.push_back(
                            {{}, row.oms, changeText(old), changeText(now), false, row.informnr.trimmed()});
                }
            } catch (const std::exception& e) {
                // A faulty expression costs one map row: the message names the field and the loop
                // goes on with the next.
                show(QStringLiteral("error in expressie : ") + target + QLatin1Char('/') + row.informnr.trimmed()
                     + QStringLiteral("\r\r") + QString::fromUtf8(e.what()));
            }
        }
    }
}

// Shows what a reply would fill in, starting from an empty record and storing nothing. It reports
// each field that ends up with a value, so the old value is left blank. The conditions in impiff
// are not applied, and a relation that isn't found keeps the received number. Messages are
// displayed but not logged.
std::vector<Change> DossierDecoder::simulate(const QString& recordText)
{
    logFaults_ = false;
    changes_.clear();
    record_ = ClaimRecord();
    Evaluator eval(record_);
    const QStringList lines = replyLines(recordText);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = fieldLine(lines, i);
        for (const FieldMapRow& row : map_) {
            if (row.blok != blockNumber(lines[i]) || !row.importRow)
                continue;
            const QString target = row.target();
            try {
                const QString field = fieldOfTarget(target);
                const Value old = record_.value(field);
                const QString rawValue = cols(line, row.vanpos, row.totpos);
                const auto neu = replyValue(old, rawValue, today);
                if (!neu) {
                    unreadable(row, rawValue);
                    continue;
                }
                eval.assign(target, *neu);
                if (!row.impfunctie.isEmpty() && row.impfunctie.contains(QLatin1Char('$'))) {
                    QString function = row.impfunctie;
                    function.replace(function.indexOf(QLatin1Char('$')), 1, target);
                    eval.assign(target, eval.evaluate(function));
                }
                if (row.isRelation())
                    if (const auto rel = relation(session_, record_.text(field))) {
                        eval.assign(target, (*rel)[schema::relaties.rl_code]);
                        if (!row.infrelatienaam.isEmpty())
                            eval.assign(row.infrelatienaam, (*rel)[schema::relaties.rl_naam]);
                    }
                const Value now = record_.value(field);
                if (!isEmptyValue(now))
                    changes_.push_back({{}, row.oms, {}, changeText(now), false, row.informnr.trimmed()});
            } catch (const std::exception& e) {
                show(QStringLiteral("error in expressie : ") + target + QLatin1Char('/') + row.informnr.trimmed()
                     + QStringLiteral("\r\r") + QString::fromUtf8(e.what()));
            }
        }
    }
    return changes_;
}

// Writes the child rows that come from fixed columns instead of the field map. It must run inside
// the caller's transaction, because it removes old rows before adding new ones and a failure in
// between would otherwise lose them.
void DossierDecoder::secondPass(const QStringList& lines, const QString& code, bool existing, bool confirmation,
                                bool estimate, bool vin)
{
    // A full reply replaces the earlier rows; a confirmation leaves them in place. With vin the
    // three dosaux tables are kept, and with an estimate the dosschadegv rows are, because block
    // 19 is then skipped below. Wreck offers are not removed at all but matched one by one in
    // block 41.
    if (existing && !confirmation) {
        if (!vin) {
            removeRows(session_, schema::dosauxgb, schema::dosauxgb.code, code);
            removeRows(session_, schema::dosauxns, schema::dosauxns.code, code);
            removeRows(session_, schema::dosauxst, schema::dosauxst.code, code);
        }
        if (!estimate)
            removeRows(session_, schema::dosschadegv, schema::dosschadegv.code, code);
    }
    bool first19 = true;
    bool newOffer = false;
    // The line code is worked out just before each append, so it counts the rows added earlier in
    // this pass: on an emptied table the codes run 000020, 000040, 000060.
    const auto append
        = [&](const data::TableDef& table, const data::Tag& tag, int dossierField, int detField, data::Record& r) {
              r.setValue(dossierField, code);
              r.setValue(detField, nextDet(session_, table, tag, detField, code));
              routines::PrivateArea own(session_, table);
              own->appendRecord(r);
          };
    // An amount kept as text: blank stays blank.
    const auto amount = [&](int block, const QString& raw, int decimals) {
        // Text that can't be read is reported by blockValue() and also stored as blank.
        const auto n = raw.trimmed().isEmpty() ? std::nullopt : blockValue(block, raw, decimals);
        return n ? routines::xSTR(*n) : QString();
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString raw = pad(lines[i], kWidth);
        // The next line is joined without its block number, whatever block it is. Column 52 of
        // that line stands at 182 in joined, which next() finds by adding 130.
        const QString joined = raw + (i + 1 < lines.size() ? lines[i + 1].mid(2) : QString());
        const auto next = [&](int from, int to) { return cols(joined, 130 + from, 130 + to); };
        switch (blockNumber(lines[i])) {
        case 19: {
            if (estimate)
                break;
            const schema::Dosschadegv& sg = schema::dosschadegv;
            data::Record r(sg);
            r.set(sg.sg_opdracht, cols(raw, 3, 9));
            // The column is set only if the date could be read; a blank one is written as an empty
            // date.
            if (const auto d = blockDate(19, cols(raw, 10, 15)))
                r.set(sg.sg_aanstellingdt, *d);
            if (const auto rel = relation(session_, cols(raw, 16, 19))) {
                r.set(sg.sg_lrelatie, (*rel)[schema::relaties.rl_code]);
                r.set(sg.sg_lnaam, (*rel)[schema::relaties.rl_naam]);
            }
            r.set(sg.sg_mandaat, cols(raw, 20, 21));
            r.set(sg.sg_polis, cols(raw, 22, 35));
            r.set(sg.sg_schadenr, cols(raw, 36, 49));
            if (const auto d = blockDate(19, cols(raw, 50, 55)))
                r.set(sg.sg_schadedat, *d);
            r.set(sg.sg_uitslag, cols(raw, 56, 56));
            if (const auto n = blockValue(19, cols(raw, 64, 71), 2))
                r.set(sg.sg_waarde, *n);
            if (const auto n = blockValue(19, cols(raw, 72, 74), 1))
                r.set(sg.sg_duur, *n);
            if (const auto n = blockValue(19, cols(raw, 75, 81)))
                r.set(sg.sg_kmstand, *n);
            r.set(sg.sg_schade, cols(raw, 82, 91));
            r.set(sg.sg_techcontrole, cols(raw, 92, 96));
            append(sg, sg.code, sg.sg_dossier.index, sg.sg_det.index, r);
            // One event covers the whole reply, however many block 19 lines it has.
            if (first19)
                raise(QStringLiteral("XVS"));
            first19 = false;
            break;
        }
        // An offer spans two lines: raw holds block 41, and next() reads the remaining columns
        // from the line after it. That is why an unreadable amount is reported under block 42.
        case 41: {
            const schema::Wrakopk& ok = schema::wrakopk;
            data::Record r(ok);
            r.set(ok.ok_dossier, code);
            r.set(ok.ok_offnrinform, cols(raw, 3, 5));
            if (const auto d = blockDate(41, cols(raw, 13, 18)))
                r.set(ok.ok_uitgifte, *d);
            r.set(ok.ok_offuur, cols(raw, 19, 20) + QLatin1Char(':') + cols(raw, 21, 22));
            // Trimmed and padded again so that the stored number has the same nine-character form
            // that relation() seeks with.
            const QString buyer = pad(cols(raw, 23, 31).trimmed(), 9);
            r.set(ok.ok_informnr, buyer);
            if (const auto rel = relation(session_, buyer))
                r.set(ok.ok_relatie, (*rel)[schema::relaties.rl_code]);
            r.set(ok.ok_rlnaam, cols(raw, 32, 61));
            r.set(ok.ok_rlstraat, cols(raw, 62, 91));
            r.set(ok.ok_rlpnr, cols(raw, 92, 95));
            r.set(ok.ok_rlwpl, cols(raw, 96, 120));
            r.set(ok.ok_rltel, cols(raw, 121, 130));
            r.set(ok.ok_aanmerkingen, next(52, 86));
            if (const auto n = blockValue(42, next(119, 126), 2))
                r.set(ok.ok_waarde, *n);
            r.set(ok.ok_declas, next(127, 127));
            r.set(ok.ok_meld, next(128, 128));
            r.set(ok.ok_mge, next(129, 129));
            r.set(ok.ok_geldig, record_.value(QStringLiteral("ds_ioffgld")).date());
            routines::PrivateArea own(session_, ok);
            auto& area = *own;
            area.setOrder(ok.dosinf);
            // An offer already present is updated in place and keeps its line code, so reading a
            // reply twice doesn't double it. Only an appended offer counts as new for the event at
            // the end.
            if (area.seek(area.keyOf(ok.dosinf, r), true)) {
                r.set(ok.ok_det, area.current()[ok.ok_det]);
                area.gather(r);
                area.commit();
            } else {
                append(ok, ok.code, ok.ok_dossier.index, ok.ok_det.index, r);
                newOffer = true;
            }
            break;
        }
        case 58: {
            const schema::Dosauxgb& gb = schema::dosauxgb;
            // Ten entries of 13 columns: a code, an amount and a sign that follows it. The second
            // entry has its code in columns 16 and 17. An empty entry is passed over without
            // ending the loop, so gaps are allowed.
            for (int k = 0; k < 10; ++k) {
                const int s = 13 * k;
                if (cols(raw, s + 3, s + 4).trimmed().isEmpty())
                    continue;
                data::Record r(gb);
                r.set(gb.au_code, cols(raw, s + 3, s + 4));
                // The sign is put behind the digits, where replyNumber() expects it. It is trimmed
                // so that a blank sign adds nothing.
                r.set(gb.au_waarde, amount(58, cols(raw, s + 5, s + 13) + cols(raw, s + 14, s + 14).trimmed(), 2));
                append(gb, gb.code, gb.au_dossier.index, gb.au_det.index, r);
            }
            break;
        }
        case 56: {
            const schema::Dosauxns& ns = schema::dosauxns;
            // Two entries per line, the second 65 columns further on.
            for (int s : {0, 65}) {
                if (cols(raw, s + 3, s + 5).trimmed().isEmpty())
                    continue;
                data::Record r(ns);
                r.set(ns.au_bewerking, cols(raw, s + 3, s + 5));
                r.set(ns.au_index, cols(raw, s + 6, s + 9));
                // Blank units are stored as 0, unlike the price below, for which amount() keeps a
                // blank.
                if (const auto units = blockValue(56, cols(raw, s + 10, s + 13) + cols(raw, s + 14, s + 14).trimmed()))
                    r.set(ns.au_ae, routines::xSTR(*units));
                r.set(ns.au_oms, cols(raw, s + 15, s + 33).trimmed());
                r.set(ns.au_ref, cols(raw, s + 34, s + 48));
                r.set(ns.au_sleet, cols(raw, s + 55, s + 57).trimmed());
                r.set(ns.au_aeklas, cols(raw, s + 58, s + 58));
                r.set(ns.au_prijs, amount(56, cols(raw, s + 59, s + 66), 2));
                append(ns, ns.code, ns.au_dossier.index, ns.au_det.index, r);
            }
            break;
        }
        case 57: {
            const schema::Dosauxst& st = schema::dosauxst;
            // Three entries of 43 columns each. Amounts and percentages are kept as text, so an
            // empty column stays distinct from zero.
            for (int s : {0, 43, 86}) {
                if (cols(raw, s + 3, s + 5).trimmed().isEmpty())
                    continue;
                data::Record r(st);
                r.set(st.au_bewerking, cols(raw, s + 3, s + 5));
                r.set(st.au_index, cols(raw, s + 6, s + 9));
                r.set(st.au_ae, amount(57, cols(raw, s + 10, s + 13), 0));
                r.set(st.au_prae, amount(57, cols(raw, s + 14, s + 21), 2));
                r.set(st.au_prperc, amount(57, cols(raw, s + 28, s + 30) + cols(raw, s + 31, s + 31).trimmed(), 0));
                r.set(st.au_sleet, cols(raw, s + 32, s + 34).trimmed());
                r.set(st.au_prond, amount(57, cols(raw, s + 35, s + 42), 2));
                append(st, st.code, st.au_dossier.index, st.au_det.index, r);
            }
            break;
        }
        default:
            break;
        }
    }
    // Raised after the loop, once for all new offers together.
    if (newOffer)
        raise(QStringLiteral("XOF"));
}

// Combines the decoder's working date with the clock time, and adds the order number from record_.
// The fields must therefore have been read before this is called.
void DossierDecoder::logRead(const QString& code, const QString& type, const QString& data)
{
    claims::logRead(session_,
                    {code, type, data, QDateTime(today, QTime::currentTime()), user,
                     record_.value(QStringLiteral("ds_uinformopdrnr")).number().toInt()});
}

// Moves the photos from the folder of the order, "I" plus its number, to that of the dossier, "A"
// plus its code. Order 5012 and code 001234 give I5012 and A001234. Without a root folder, an
// order or received photos there is nothing to do and the result is true.
bool DossierDecoder::movePhotos(long long order, const QString& code)
{
    if (photoRoot.isEmpty() || order == 0)
        return true;
    const QDir root(photoRoot);
    const QString source = root.filePath(QStringLiteral("I") + QString::number(order));
    if (!QDir(source).exists())
        return true;
    const QString target = root.filePath(QStringLiteral("A") + code);
    bool all = true;
    QDirIterator it(source, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        // The path below the source folder is kept, so files with the same name in different
        // subfolders don't overwrite each other.
        const QString relative = QDir(source).relativeFilePath(from);
        const QString to = QDir(target).filePath(relative);
        QDir().mkpath(QFileInfo(to).absolutePath());
        // QFile::copy() refuses to overwrite, so a file left by an earlier attempt has to go
        // first. This makes it possible to repeat an incomplete move.
        QFile::remove(to);
        if (!QFile::copy(from, to))
            all = false;
    }
    // The received photos stay where they are until every one of them has reached the dossier.
    if (all)
        QDir(source).removeRecursively();
    else
        show(QStringLiteral("Foto's niet volledig gekopieerd naar ") + QDir::toNativeSeparators(target));
    return all;
}

// Stores a reply without a dossier, with a suggestion of the dossier it may belong to. Candidates
// have the same plate and claim date; without both of these no suggestion is made.
void DossierDecoder::writeWaiting(const ReplyRecord& reply, const QString& calculationList,
                                  const QString& processingList)
{
    const schema::DossiersWacht& dw = schema::dossiers_wacht;
    data::Record r(dw);
    const QString plate = record_.text(QStringLiteral("ds_vplaat"));
    const QDate claimDate = record_.value(QStringLiteral("ds_lschadedat")).date();
    if (!plate.isEmpty() && claimDate.isValid()) {
        QString open;
        QString ordered;
        routines::PrivateArea d1Area(session_, schema::dossiers);
        auto& d1 = *d1Area;
        routines::PrivateArea d2Area(session_, schema::dossiers2);
        auto& d2 = *d2Area;
        d1.setOrder(schema::dossiers.code);
        d2.setOrder(schema::dossiers2.code);
        for (d1.goTop(); !d1.eof(); d1.skip()) {
            const data::Record& m = d1.current();
            if (m[schema::dossiers.ds_vplaat].trimmed() != plate || m[schema::dossiers.ds_lschadedat] != claimDate)
                continue;
            const QString code = m[schema::dossiers.ds_code].trimmed();
            if (!d2.seek(pad(code, 6), true))
                continue;
            const bool hasOrder = d2.current()[schema::dossiers2.ds_uinformopdrnr].toInt() != 0;
            // Dossiers are sorted into those still without an order and an end date, and those
            // that already have an order. The highest code of each group is kept; comparing as
            // text works because codes are padded with zeros to six digits.
            if (!hasOrder && !d2.current()[schema::dossiers2.ds_udateindeexp].isValid())
                open = std::max(open, code);
            else if (hasOrder)
                ordered = std::max(ordered, code);
        }
        // A dossier without an order goes first. With 001240 open and 001250 ordered the
        // suggestion is 001240; with only the latter it is "#001250", where the # marks that it
        // already has an order.
        r.set(dw.dw_dossier, !open.isEmpty() ? open : ordered.isEmpty() ? QString() : QStringLiteral("#") + ordered);
    }
    r.set(dw.dw_datum, claimDate);
    r.set(dw.dw_lnaam, record_.text(QStringLiteral("ds_lnaam")));
    r.set(dw.dw_lpolis, record_.text(QStringLiteral("ds_lpolis")));
    r.set(dw.dw_bschlnaam, record_.text(QStringLiteral("ds_bschlnaam")));
    r.set(dw.dw_vmerk, record_.text(QStringLiteral("ds_vmerk")));
    r.set(dw.dw_vplaat, plate);
    r.set(dw.dw_informopdrnr, record_.value(QStringLiteral("ds_uinformopdrnr")).number());
    r.set(dw.dw_bstexp, record_.text(QStringLiteral("ds_ibstexp")));
    addWaitingReply(session_, std::move(r), reply.data, calculationList, processingList);
}

// Completes and appends a waiting row. The caller fills in the descriptive columns, and the lists
// are stored only when present.
void addWaitingReply(data::DataSession& session, data::Record row, const QString& recordData,
                     const QString& calculationList, const QString& processingList)
{
    const schema::DossiersWacht& dw = schema::dossiers_wacht;
    row.set(dw.dw_record, recordData);
    // Cut to ten characters, the length with which decode() later seeks the row by reply.id in
    // order to remove it.
    row.set(dw.dw_id, routines::UniqueFileName(QStringLiteral("W")).left(10));
    if (!calculationList.isEmpty()) {
        row.set(dw.dw_list9s, calculationList);
        // The calculation list counts as complete from five line ends on.
        row.set(dw.dw_list9SOk, calculationList.count(crlf) > 4);
    }
    if (!processingList.isEmpty()) {
        row.set(dw.dw_list99L, processingList);
        row.set(dw.dw_list99LOk, true);
    }
    routines::PrivateArea(session, dw)->appendRecord(row);
}

// Processes one record from lookup to storage. It returns the dossier code, "-1" when the reply
// was put in the waiting table, or an empty string when nothing could be done. reply.dossier is
// set as soon as the lookup succeeds, so it may hold a code even when storing fails later.
QString DossierDecoder::decode(ReplyRecord& reply, bool create, const QString& calculationList,
                               const QString& processingList, bool vin)
{
    changes_.clear();
    block12_.clear();
    plate13_.clear();
    model61_.clear();
    versions62_.clear();
    // Remembers how long the shared queue was, so that withdraw() removes this reply's events and
    // leaves those of earlier replies.
    firstEvent_ = events_.events.size();
    if (reply.data.isEmpty())
        return {};
    logFaults_ = true;
    // Cleared before the lookup, so that a fault found there isn't logged under the dossier of the
    // previous reply.
    faultDossier_.clear();
    const Lookup found = find(reply.data, create, vin);
    if (found.code.isEmpty())
        return {};
    if (!found.isNew)
        faultDossier_ = found.code;
    reply.dossier = found.code;
    const bool existing = !found.isNew;
    const bool estimate = found.estimate;
    const QString code = found.code;

    bool confirmation = false;
    // The flag announces that this reply is a confirmation. It is switched off here so that the
    // next reply is treated as an ordinary one again.
    if (record_.value(QStringLiteral("ds_infwbev")).logical()) {
        record_.setValue(QStringLiteral("ds_infwbev"), false);
        raise(QStringLiteral("XBV"));
        confirmation = true;
    }
    const QStringList lines = replyLines(reply.data);
    // An estimate read onto an expertise dossier brings its calculation and offers, not its fields.
    if (!estimate)
        firstPass(lines, vin, existing, confirmation);
    for (Change& c : changes_)
        c.dossier = code;

    if (!estimate) {
        // Block 12 is taken over once: ds_vcontrolediv is set along with the data, so a later
        // reply doesn't overwrite corrections to it. The plate from block 13 goes before the one
        // in block 12, and "N" is not accepted as a plate.
        if (!block12_.isEmpty() && !record_.value(QStringLiteral("ds_vcontrolediv")).logical()) {
            record_.setValue(QStringLiteral("ds_vcontrolediv"), true);
            const QString plate = plate13_.isEmpty() ? cols(block12_, 3, 8).trimmed() : plate13_;
            if (!plate.isEmpty() && plate != QLatin1String("N"))
                record_.setValue(QStringLiteral("ds_vplaat"), plate);
            record_.setValue(QStringLiteral("ds_vmerkdiv"), cols(block12_, 9, 28).trimmed());
            record_.setValue(QStringLiteral("ds_vmodeldiv"), cols(block12_, 29, 42).trimmed());
            if (const QString pvg = cols(block12_, 43, 49).trimmed(); !pvg.isEmpty())
                record_.setValue(QStringLiteral("ds_vpvg"), pvg);
            // Zero and unreadable values are skipped here without a message, which leaves the
            // current value in place. The same holds for the dates below, each six digits wide.
            for (const auto& [field, from, to] :
                 {std::tuple {"ds_vcyclinder", 50, 54}, std::tuple {"ds_vvermogen", 55, 58}})
                if (const auto n = replyNumber(cols(block12_, from, to)); n && n->toInt() != 0)
                    record_.setValue(QString::fromUtf8(field), *n);
            if (const QString fuel = cols(block12_, 59, 59).trimmed(); !fuel.isEmpty())
                record_.setValue(QStringLiteral("ds_vbrandst"), fuel);
            for (const auto& [field, from] : {std::pair {"ds_v1stgb", 60}, std::pair {"ds_vlaatstegb", 66}})
                if (const QDate d = replyDate(cols(block12_, from, from + 5), today); d.isValid())
                    record_.setValue(QString::fromUtf8(field), d);
        }
        // 999999 is the value for which the type is taken from block 61 instead, together with the
        // versions collected from block 62.
        if (record_.text(QStringLiteral("ds_atypemodel")) == QLatin1String("999999") && !model61_.isEmpty()) {
            record_.setValue(QStringLiteral("ds_atypemodel"), model61_);
            record_.setValue(QStringLiteral("ds_auitvoeringen"), versions62_);
        }
    }
    // Only an ordinary update of an existing dossier raises events for its changes. Field 98 is
    // handled by its value; the other changes together raise one XWZ, tracked by other.
    if (existing && !confirmation && !estimate) {
        bool other = false;
        for (const Change& c : changes_) {
            if (c.error)
                continue;
            if (c.informex == QLatin1String("98")) {
                if (!c.newValue.startsWith(QLatin1Char('y')))
                    continue;
                raise(QStringLiteral("XSL"));
                record_.setValue(QStringLiteral("ds_idatupdinf"), today);
                if (record_.text(QStringLiteral("ds_fkfakinfor")) == QLatin1String("Y"))
                    raise(QStringLiteral("XFA"));
                const QString decision = record_.text(QStringLiteral("ds_ugwbesl"));
                static const std::pair<const char*, const char*> byDecision[]
                    = {{"1", "XPA"}, {"F", "XPF"}, {"X", "XPC"}, {"P", "XPB"}};
                // The decision is compared with each code in the table, and a decision not listed
                // there raises no further event.
                for (const auto& [d, e] : byDecision)
                    if (decision == QLatin1String(d))
                        raise(QString::fromUtf8(e));
            } else if (!other) {
                other = true;
                record_.setValue(QStringLiteral("ds_idatupdinf"), today);
                raise(QStringLiteral("XWZ"));
            }
        }
    }
    const auto num = [&](const char* f) { return record_.value(QString::fromUtf8(f)).number(); };
    // Makes the deduction count as one whether it arrives as 10 or as -10: 100 + 50 + 20 - 10 + 5
    // gives 165 in both cases.
    const auto abs = [](const Decimal& d) { return d < Decimal(0) ? Decimal(0) - d : d; };
    record_.setValue(QStringLiteral("ds_uschade"),
                     num("ds_uonderdelen") + num("ds_ulonen") + num("ds_uspuiten") - abs(num("ds_uaftrsuppl"))
                         + num("ds_udiverse"));
    record_.setValue(QStringLiteral("ds_usaldotv"),
                     num("ds_uwaardevoorongev") - num("ds_uaftrekbaar") - num("ds_uwrakwaarde")
                         + num("ds_uoverplaccess") + num("ds_uvervangaccess") + num("ds_udiversen"));
    record_.setValue(QStringLiteral("ds_arepertorium"), QString());

    const long long order = record_.value(QStringLiteral("ds_uinformopdrnr")).number().toInt();
    // Used on each exit that doesn't store the reply in a dossier, so that nobody acts on events
    // or changes that were not carried out.
    const auto withdraw = [&] {
        events_.events.resize(firstEvent_);
        changes_.clear();
    };

    if (found.isNew) {
        record_.setValue(QStringLiteral("ds_datc"), today);
        record_.setValue(QStringLiteral("ds_uexpert"), standaardExpert);
        if (record_.text(QStringLiteral("ds_imunt")).isEmpty())
            record_.setValue(QStringLiteral("ds_imunt"), QStringLiteral("E"));
        if (record_.text(QStringLiteral("ds_iafgesloten")).isEmpty())
            record_.setValue(QStringLiteral("ds_iafgesloten"), QStringLiteral("N"));
        record_.setValue(QStringLiteral("ds_fktransit"), QStringLiteral("N"));
        record_.setValue(QStringLiteral("ds_fkfakinfor"), QStringLiteral("N"));
        record_.setValue(QStringLiteral("ds_type"), QStringLiteral("A"));
        record_.setValue(QStringLiteral("ds_fkbtwper"), session::msys()[session::ms.ms_btwcode]);
        // The record is only needed to describe the waiting row. The defaults above are set in
        // either case, but the events are withdrawn because there is no dossier for them to refer
        // to.
        if (!create) {
            try {
                writeWaiting(reply, calculationList, processingList);
            } catch (const Error& e) {
                show(e.message());
                withdraw();
                return {};
            }
            withdraw();
            return QStringLiteral("-1");
        }
        record_.setValue(QStringLiteral("ds_code"), code);
        // The expert's numbers: the one printed on lists and the one the platform knows, by which a later
        // reply that carries no order number finds the dossier again.
        {
            const QString type = record_.text(QStringLiteral("ds_type"));
            const QString year = QString::number(today.year() % 10);
            const QString expert = record_.text(QStringLiteral("ds_uexpert")).trimmed();
            // In 2024, code 001234 and expert 07 give "A4/001234/07" for the lists and
            // "A/4001234/07" for the platform. find() looks the second one up by exact key, so its
            // form must not change while dossiers with it are still expecting a reply.
            record_.setValue(QStringLiteral("ds_idosnrdes"),
                             type + year + QLatin1Char('/') + code + QLatin1Char('/') + expert);
            record_.setValue(QStringLiteral("ds_idosnrdesinf"),
                             type + QLatin1Char('/') + year + code + QLatin1Char('/') + expert);
        }
        record_.setValue(QStringLiteral("ds_vvoorgaandedossiers"),
                         previousDossiers(session_, record_.text(QStringLiteral("ds_vplaat")), code));
        raise(QStringLiteral("XOD"));
        if (const QString principal = record_.text(QStringLiteral("ds_lrelatie")); !principal.isEmpty()) {
            routines::PrivateArea relArea(session_, schema::relaties);
            auto& rel = *relArea;
            rel.setOrder(schema::relaties.code);
            if (rel.seek(pad(principal, 6), true))
                record_.setValue(QStringLiteral("ds_analyse_dossier"),
                                 rel.current()[schema::relaties.rl_statistiek_ethias]);
        }
        HeldMessages held(*this);
        try {
            // The two dossier rows, the child rows, the log and the removal from the waiting table
            // belong to one transaction, so a dossier can't be stored in part.
            data::Transaction tx(session_.database(), data::Transaction::Whole);
            routines::PrivateArea(session_, schema::dossiers)->appendRecord(record_.main());
            routines::PrivateArea(session_, schema::dossiers2)->appendRecord(record_.expertise());
            secondPass(lines, code, false, false, false, vin);
            logRead(code, QStringLiteral("READ"), reply.data);
            if (!calculationList.isEmpty())
                logRead(code, QStringLiteral("LIST 9S"), calculationList);
            if (!processingList.isEmpty())
                logRead(code, QStringLiteral("LIST 99L"), processingList);
            if (!reply.id.isEmpty()) {
                routines::PrivateArea dwArea(session_, schema::dossiers_wacht);
                auto& dw = *dwArea;
                dw.setOrder(schema::dossiers_wacht.Id);
                if (dw.seek(pad(reply.id, 10), true) && dw.tryLock()) {
                    dw.remove();
                    dw.unlock();
                } else {
                    // The dossier is stored even if its waiting row is missing or in use
                    // elsewhere; that is reported, not treated as an error.
                    show(QStringLiteral("Record uit wachtbestand niet gevonden of ingebruik : ") + reply.id);
                }
            }
            searchList(order, code);
            tx.commit();
        } catch (const Error& e) {
            show(e.message());
            withdraw();
            return {};
        }
        // Done after the commit, because moved files don't go back when a transaction fails. An
        // incomplete copy is reported by movePhotos() and doesn't undo the dossier.
        movePhotos(order, code);
        raise(QStringLiteral("XND"));
        return code;
    }

    // An existing dossier: both rows are locked before anything is written.
    routines::PrivateArea d2Area(session_, schema::dossiers2);
    auto& d2 = *d2Area;
    routines::PrivateArea d1Area(session_, schema::dossiers);
    auto& d1 = *d1Area;
    d2.setOrder(schema::dossiers2.code);
    d1.setOrder(schema::dossiers.code);
    // tryLock() comes last, so no lock is asked for unless both rows were found. If the second
    // lock fails the first is released again before leaving.
    if (!d2.seek(pad(code, 6), true) || !d1.seek(pad(code, 6), true) || !d2.tryLock() || !d1.tryLock()) {
        if (d2.isLocked())
            d2.unlock();
        show(QStringLiteral("Dossier corrupt : ") + code);
        withdraw();
        return {};
    }
    if (record_.text(QStringLiteral("ds_iafgesloten")) == QLatin1String("N")
        && record_.text(QStringLiteral("ds_isluit")) == QLatin1String("C"))
        record_.setValue(QStringLiteral("ds_udateindeexp"), QDate());
    raise(QStringLiteral("XOD"));
    // Compares the stored row with the new record, so this must come before gather(). The event is
    // raised when the date is filled in for the first time, not when it changes.
    if (!d2.current()[schema::dossiers2.ds_baanvraag].isValid()
        && record_.value(QStringLiteral("ds_baanvraag")).date().isValid())
        raise(QStringLiteral("BAV"));
    if (!d2.current()[schema::dossiers2.ds_bbetaling].isValid()
        && record_.value(QStringLiteral("ds_bbetaling")).date().isValid())
        raise(QStringLiteral("BET"));
    HeldMessages held(*this);
    try {
        data::Transaction tx(session_.database(), data::Transaction::Whole);
        secondPass(lines, code, true, confirmation, estimate, vin);
        // Wreck offers that came are no longer waited for, in a confirmation as well.
        if (std::any_of(lines.begin(), lines.end(), [](const QString& l) { return blockNumber(l) == 41; }))
            record_.setValue(QStringLiteral("ds_woffav"), false);
        // An estimate touches two columns of the dossier. Setting ds_wdbesteknr to 0 ends the wait
        // for it, after which firstPass() may replace filled fields again. The totals worked out
        // above stay out of the tables in this case.
        if (estimate) {
            d2.set(schema::dossiers2.ds_wdbesteknr, 0);
            if (!record_.value(QStringLiteral("ds_woffav")).logical())
                d2.set(schema::dossiers2.ds_woffav, false);
            changes_.clear();
        } else {
            d2.gather(record_.expertise());
            d1.gather(record_.main());
        }
        d2.commit();
        d1.commit();
        if (!confirmation && !estimate)
            logRead(code, QStringLiteral("READ"), reply.data);
        if (!calculationList.isEmpty())
            logRead(code, QStringLiteral("LIST 9S"), calculationList);
        if (!processingList.isEmpty())
            logRead(code, QStringLiteral("LIST 99L"), processingList);
        tx.commit();
    } catch (const Error& e) {
        // The edits are dropped before the locks are released, so that no half-changed row is left
        // in either area.
        d2.revert();
        d1.revert();
        d1.unlock();
        d2.unlock();
        show(QStringLiteral("Dossier corrupt : ") + code + QStringLiteral(" (") + e.message() + QLatin1Char(')'));
        withdraw();
        return {};
    }
    d1.unlock();
    d2.unlock();
    if (!reply.id.isEmpty()) {
        routines::PrivateArea dwArea(session_, schema::dossiers_wacht);
        auto& dw = *dwArea;
        dw.setOrder(schema::dossiers_wacht.Id);
        long long waitingOrder = order;
        if (dw.seek(pad(reply.id, 10), true) && dw.tryLock()) {
            // The photos were received under the order number in the waiting row, which can differ
            // from the one in the dossier. It has to be read before the row is removed.
            waitingOrder = dw.current()[schema::dossiers_wacht.dw_informopdrnr].toInt();
            dw.remove();
            dw.unlock();
        } else {
            show(QStringLiteral("Record uit wachtbestand niet gevonden of ingebruik : ") + reply.id);
        }
        movePhotos(waitingOrder, code);
    } else {
        movePhotos(order, code);
    }
    return code;
}

// Attaches a list that arrived before its dossier. Such rows are kept in dosinf under dossier
// 999999; the first one with this order number gets the new code. A row locked elsewhere is left
// where it is, without a message.
void DossierDecoder::searchList(long long order, const QString& code)
{
    if (order == 0)
        return;
    const schema::Dosinf& di = schema::dosinf;
    routines::PrivateArea own(session_, di);
    auto& area = *own;
    area.setOrder(di.dossier);
    area.setRange(QStringLiteral("999999"), QStringLiteral("999999"));
    for (area.goTop(); !area.eof(); area.skip()) {
        if (area.current()[di.di_informex].toInt() != order)
            continue;
        if (area.tryLock()) {
            area.set(di.di_dossier, code);
            area.commit();
            area.unlock();
        }
        // Stops after one match. Changing the dossier code also takes the row out of the range
        // being read, so going on from it would not be reliable.
        break;
    }
}

// Reads all dossiers and lists the codes of others with the same plate, each followed by a space,
// for example "001200 001234 ". A blank plate, or one containing GEEN, gives an empty result,
// since unrelated dossiers would share it.
QString previousDossiers(data::DataSession& session, const QString& plate, const QString& code)
{
    const QString padded = pad(plate, 20);
    if (plate.trimmed().isEmpty() || padded.contains(QLatin1String("GEEN")))
        return {};
    QString out;
    routines::PrivateArea d1Area(session, schema::dossiers);
    auto& d1 = *d1Area;
    d1.setOrder(schema::dossiers.code);
    for (d1.goTop(); !d1.eof(); d1.skip()) {
        const data::Record& r = d1.current();
        if (pad(r[schema::dossiers.ds_vplaat], 20) == padded && r[schema::dossiers.ds_code].trimmed() != code)
            out += r[schema::dossiers.ds_code].trimmed() + QLatin1Char(' ');
    }
    return out;
}

} // namespace orv::claims
