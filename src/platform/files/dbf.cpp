/*
 * Reads and writes dBase-style tables, with their memo texts in a companion file. A Reader checks
 * the header and the field descriptors when it is built; after that, a record is found by
 * arithmetic on its index and cut into fields, with memo pointers followed into the memo file. A
 * Writer settles the record layout first, leaves room for the header, adds records and memo blocks
 * at the end, and fills the headers in on close(); without close() nothing replaces the target
 * files. appendTo works differently: it extends an existing table in place, using the Writer's
 * layout and encoding but not its save files. Problems are thrown as Error, with messages in
 * Dutch.
 */
#include "platform/files/dbf.h"

#include "platform/base/clock.h"
#include "platform/base/error.h"
#include "platform/base/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTime>

#include <charconv>
#include <cmath>
#include <cstring>

namespace orv::dbf {
namespace {

constexpr char kCodePage1252 = 0x57;
// Memo pointers are block numbers, so this is the unit of position in the memo files written here:
// block 8 starts at byte 512, right behind the header.
constexpr int kMemoBlockSize = 64;
constexpr int kMemoHeaderSize = 512;
constexpr int kBacklinkSize = 263; // the extended header's room for a container path
constexpr qint64 kMsPerDay = 86400000;

// --- Bytes -------------------------------------------------------------------------------------

quint32 le32(const char* p)
{
    // Builds from the highest byte down: the bytes 01 02 00 00 give 0x0201, or 513. Without the
    // cast to unsigned char, bytes from 0x80 up would be sign-extended and spoil the higher bits.
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

quint16 le16(const char* p)
{
    return static_cast<quint16>(static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8));
}

// The .fpt memo file stores its numbers high byte first, unlike the table itself.
quint32 be32(const char* p)
{
    quint32 v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

// Writes the low `bytes` bytes of `v`, lowest first. Signed callers cast to quint64, which keeps
// the two's complement pattern: -1 in 4 bytes becomes FF FF FF FF, and le32 cast to qint32 gives
// -1 back.
void putLe(char* p, quint64 v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void putBe(char* p, quint64 v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        p[i] = static_cast<char>((v >> (8 * (bytes - 1 - i))) & 0xFF);
}

// Without trailing blanks and NUL bytes, which writers use alike to fill a field.
QByteArray trimmedRight(QByteArray b)
{
    auto n = b.size();
    while (n > 0 && (b[n - 1] == ' ' || b[n - 1] == '\0'))
        --n;
    b.truncate(n);
    return b;
}

// Strips blanks at both ends but NUL bytes at the right end alone; a leading NUL stays and makes a
// number or date unreadable.
QByteArray trimmed(const QByteArray& b)
{
    QByteArray r = trimmedRight(b);
    qsizetype i = 0;
    while (i < r.size() && r[i] == ' ')
        ++i;
    return r.mid(i);
}

// --- Names on disk -----------------------------------------------------------------------------

// The entry of `dir` named `name` in any letter case; empty when there is none.
QString entryIgnoringCase(const QString& dir, const QString& name)
{
    // An exact match saves listing the directory, and it wins when two entries differ in letter
    // case alone.
    if (QFileInfo::exists(dir + QLatin1Char('/') + name))
        return name;
    // Directories are listed too, because findIgnoringCase resolves the folders of a path with
    // this as well as the file.
    const QStringList entries
        = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    return {};
}

// The existing file that `path` names when letter case is ignored, backslashes taken as separators.
QString findIgnoringCase(const QString& path)
{
    QString p = QDir::cleanPath(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (QFileInfo::exists(p))
        return p;
    const bool absolute = p.startsWith(QLatin1Char('/'));
    const QStringList parts = p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Two paths grow side by side: `dir` is where to look next, `found` is the answer. For a
    // relative path `dir` starts at "." while `found` starts null, so that "data/x.dbf" comes back
    // as "Data/x.dbf" and not "./Data/x.dbf".
    QString dir = absolute ? QStringLiteral("") : QStringLiteral(".");
    QString found = absolute ? QStringLiteral("") : QString();
    for (const QString& part : parts) {
        // An empty `dir` stands for the root, which has to be named as "/" to be searched.
        const QString e = entryIgnoringCase(dir.isEmpty() ? QStringLiteral("/") : dir, part);
        if (e.isEmpty())
            return {};
        dir += QLatin1Char('/') + e;
        // Null and empty differ here: null means a relative path without a part yet, so no slash
        // is put in front; empty means an absolute path, which needs one.
        found = found.isNull() ? e : found + QLatin1Char('/') + e;
    }
    return found;
}

// Replaces the last suffix alone: "a.b.dbf" with "fpt" gives "a.b.fpt", and a name without a
// suffix just gets one added.
QString withSuffix(const QString& path, const QString& suffix)
{
    const QFileInfo info(path);
    const QString base = info.completeSuffix().isEmpty() ? info.fileName() : info.completeBaseName();
    return info.dir().filePath(base + QLatin1Char('.') + suffix);
}

[[noreturn]] void corrupt(const QString& path, const QString& what)
{
    throw Error(ErrorKind::Corrupt,
                QStringLiteral("Tabelbestand %1 is beschadigd: %2").arg(QDir::toNativeSeparators(path), what));
}

// These versions store memo pointers as 4 binary bytes, where the others use 10 characters of
// text.
bool isExtendedVersion(int version)
{
    return version == 0x30 || version == 0x31 || version == 0x32;
}

// The width a type dictates, or 0 when the field's own description decides it, as for text and
// numbers.
int fixedWidth(FieldType type, bool extended)
{
    switch (type) {
    case FieldType::Date:
        return 8;
    case FieldType::Logical:
        return 1;
    case FieldType::Memo:
        return extended ? 4 : 10;
    case FieldType::Integer:
        return 4;
    case FieldType::DateTime:
        return 8;
    case FieldType::Currency:
        return 8;
    case FieldType::Double:
        return 8;
    default:
        return 0;
    }
}

bool isKnownType(char c)
{
    return QByteArray("CNFDLMITYB").contains(c);
}

} // namespace

// --- Reader ------------------------------------------------------------------------------------

struct Reader::Impl {
    // The layouts differ in how a memo's length is known. Fpt has a block head with a type and a
    // length, high byte first; Dbt4 has a marker and a length, low byte first; Dbt3 has no head,
    // and its text runs to an end byte.
    enum class MemoKind { None, Fpt, Dbt3, Dbt4 };

    QString path;
    QString memoPath;
    // Mutable because reading a record is const to callers but moves the file position. That
    // position is shared by all reads of one Reader, so they must not run at the same time.
    mutable QFile file;
    mutable QFile memo;
    MemoKind memoKind = MemoKind::None;
    qint64 memoSize = 0;
    qint64 memoBlockSize = 0;

    int version = 0;
    int codePage = 0;
    QDate lastUpdate;
    qint64 count = 0;
    int headerLength = 0;
    int recordLength = 0;
    std::vector<Field> fields;
    // offsets[i] is where fields[i] starts within a record, counted from the deletion mark at byte
    // 0; the first field is therefore at 1.
    std::vector<int> offsets;

    void open(const QString& given);
    void openMemo();
    [[nodiscard]] Value decode(int field, const char* p, qint64 recno) const;
    [[nodiscard]] Value readMemo(qint64 block, int field, qint64 recno) const;
    // `recno` counts from 0 in the code and from 1 in the message.
    [[noreturn]] void bad(int field, qint64 recno, const QString& what) const
    {
        corrupt(path, QStringLiteral("record %1, veld %2: %3").arg(recno + 1).arg(fields[field].name, what));
    }
};

void Reader::Impl::open(const QString& given)
{
    // From here on `path` has the spelling found on disk, which openMemo also starts from to find
    // the memo file.
    path = findIgnoringCase(given);
    if (path.isEmpty())
        throw Error(ErrorKind::Missing,
                    QStringLiteral("Tabelbestand %1 niet gevonden").arg(QDir::toNativeSeparators(given)));
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(ErrorKind::Io,
                    QStringLiteral("Tabelbestand %1 kan niet gelezen worden: %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
    const qint64 size = file.size();
    const QByteArray h = file.read(32);
    if (h.size() < 32)
        corrupt(path, QStringLiteral("korter dan een kop"));

    // The cast keeps a byte such as 0x83 at 131 instead of a negative number, so the comparisons
    // with version constants work.
    version = static_cast<unsigned char>(h[0]);
    static const QByteArray known("\x03\x30\x31\x32\x43\x63\x83\x8B\x8E\xCB\xF5\xFB", 12);
    if (!known.contains(static_cast<char>(version)))
        corrupt(path, QStringLiteral("geen dBase-tabel (versie %1)").arg(version, 2, 16, QLatin1Char('0')));
    // The year is stored as an offset from 1900: 125 means 2025. A date that does not exist is no
    // reason to refuse the table; it is reported as a null date.
    lastUpdate = QDate(1900 + static_cast<unsigned char>(h[1]), h[2], h[3]);
    if (!lastUpdate.isValid())
        lastUpdate = QDate();
    // Held in 64 bits although the file has 32, so that multiplying it by the record length cannot
    // overflow.
    count = le32(h.constData() + 4);
    headerLength = le16(h.constData() + 8);
    recordLength = le16(h.constData() + 10);
    codePage = static_cast<unsigned char>(h[29]);

    // The smallest header is 32 bytes of its own, one descriptor of 32 and the end mark: 65 bytes.
    if (headerLength < 32 + 32 + 1 || headerLength > size)
        corrupt(path, QStringLiteral("onmogelijke koplengte %1").arg(headerLength));
    // A record needs its deletion mark and at least one byte of data.
    if (recordLength < 2)
        corrupt(path, QStringLiteral("onmogelijke recordlengte %1").arg(recordLength));
    // A missing end byte is forgiven; missing records are not.
    if (headerLength + count * recordLength > size)
        corrupt(path, QStringLiteral("%1 records aangekondigd, het bestand is te kort (afgebroken?)").arg(count));

    const QByteArray head = file.read(headerLength - 32);
    if (head.size() != headerLength - 32)
        corrupt(path, QStringLiteral("kop onleesbaar"));
    const bool extended = isExtendedVersion(version);
    int offset = 1;
    // Descriptors follow each other in steps of 32 bytes until a carriage return or the end of the
    // header. What an extended header holds behind that carriage return is not looked at.
    for (qsizetype pos = 0; pos < head.size() && head[pos] != '\r'; pos += 32) {
        if (pos + 32 > head.size())
            corrupt(path, QStringLiteral("veldbeschrijving afgebroken"));
        const char* d = head.constData() + pos;
        Field f;
        // The name has 11 bytes and ends at the first NUL; strnlen stops at 11 when there is none,
        // so the type byte behind it is not taken along.
        f.name = QString::fromLatin1(d, static_cast<qsizetype>(strnlen(d, 11))).trimmed().toUpper();
        // The type is not checked against the known ones here: decode hands out the raw bytes of a
        // field whose type it does not handle.
        f.type = static_cast<FieldType>(d[11]);
        f.width = static_cast<unsigned char>(d[16]);
        f.decimals = static_cast<unsigned char>(d[17]);
        // For example, a width byte of 44 with a decimals byte of 1 is a field of 300 characters.
        if (f.type == FieldType::Character) {
            // Text wider than 255 keeps the high byte of its width where decimals would be.
            f.width += 256 * f.decimals;
            f.decimals = 0;
        }
        if (f.name.isEmpty())
            corrupt(path, QStringLiteral("veld %1 zonder naam").arg(fields.size() + 1));
        if (f.width == 0)
            corrupt(path, QStringLiteral("veld %1 met breedte 0").arg(f.name));
        const int fixed = fixedWidth(f.type, extended);
        // A field of type Double and width 10 holds no number but a block number as text, pointing
        // to binary data in the memo file.
        const bool memoPointer = (f.type == FieldType::Memo || f.type == FieldType::Double) && f.width == 10;
        // A memo pointer may be 4 or 10 bytes wide whatever the version says; decode goes by the
        // width it finds.
        if (fixed && f.width != fixed && !memoPointer && !(f.type == FieldType::Memo && f.width == 4))
            corrupt(path, QStringLiteral("veld %1 heeft breedte %2").arg(f.name).arg(f.width));
        offsets.push_back(offset);
        offset += f.width;
        fields.push_back(std::move(f));
    }
    if (fields.empty())
        corrupt(path, QStringLiteral("geen velden"));
    // `offset` is now one past the last field. A record longer than its fields is accepted, as
    // records are stepped through by the header's length; a shorter one would make decode read
    // past the record.
    if (offset > recordLength)
        corrupt(path, QStringLiteral("velden langer dan de recordlengte %1").arg(recordLength));
    // The memo file has to exist only when some field points into it.
    for (const Field& f : fields)
        if (f.type == FieldType::Memo || (f.type == FieldType::Double && f.width == 10)) {
            openMemo();
            break;
        }
}

void Reader::Impl::openMemo()
{
    // The version decides which suffix is tried first; the other is still tried when that file is
    // not there.
    const bool dbtFirst = version == 0x83 || version == 0x8B || version == 0x8E || version == 0xCB;
    const QStringList suffixes = dbtFirst ? QStringList {QStringLiteral("dbt"), QStringLiteral("fpt")}
                                          : QStringList {QStringLiteral("fpt"), QStringLiteral("dbt")};
    for (const QString& s : suffixes) {
        memoPath = findIgnoringCase(withSuffix(path, s));
        if (!memoPath.isEmpty())
            break;
    }
    if (memoPath.isEmpty())
        throw Error(ErrorKind::Missing,
                    QStringLiteral("Memobestand bij %1 niet gevonden").arg(QDir::toNativeSeparators(path)));
    memo.setFileName(memoPath);
    if (!memo.open(QIODevice::ReadOnly))
        throw Error(ErrorKind::Io,
                    QStringLiteral("Memobestand %1 kan niet gelezen worden: %2")
                        .arg(QDir::toNativeSeparators(memoPath), memo.errorString()));
    memoSize = memo.size();
    const QByteArray h = memo.read(kMemoHeaderSize);
    if (h.size() < kMemoHeaderSize)
        corrupt(memoPath, QStringLiteral("korter dan een kop"));
    // The layout follows the suffix of the file that was found, not the version of the table.
    if (memoPath.endsWith(QLatin1String("fpt"), Qt::CaseInsensitive)) {
        memoKind = MemoKind::Fpt;
        memoBlockSize = (static_cast<unsigned char>(h[6]) << 8) | static_cast<unsigned char>(h[7]);
        if (memoBlockSize == 0)
            corrupt(memoPath, QStringLiteral("blokgrootte 0"));
    } else if (version == 0x83) {
        // This layout has no block size of its own in the header, so 512 is fixed.
        memoKind = MemoKind::Dbt3;
        memoBlockSize = 512;
    } else {
        memoKind = MemoKind::Dbt4;
        // Low byte first here, unlike the .fpt header; 0 is taken as the usual 512.
        memoBlockSize = le16(h.constData() + 20);
        if (memoBlockSize == 0)
            memoBlockSize = 512;
    }
}

// Follows a memo pointer. The result is text for a text memo in a memo field, and raw bytes for
// other block types or for a field of type Double.
Value Reader::Impl::readMemo(qint64 block, int field, qint64 recno) const
{
    // Block 0 is the file's way of saying there is no memo.
    if (block == 0)
        return Value::memo(QString());
    const qint64 start = block * memoBlockSize;
    // With blocks of 64 bytes, for instance, block 7 starts at byte 448, inside the 512-byte
    // header, so such a pointer is damaged.
    if (start < kMemoHeaderSize && memoKind == MemoKind::Fpt)
        bad(field, recno, QStringLiteral("memoblok %1 ligt in de kop").arg(block));
    if (start + 8 > memoSize)
        bad(field, recno, QStringLiteral("memoblok %1 buiten het memobestand").arg(block));
    memo.seek(start);
    qint64 length = 0;
    bool isText = true;
    if (memoKind == MemoKind::Dbt3) {
        // Text up to the first end byte.
        QByteArray all;
        // Reads on in pieces of 512 bytes until the end byte. Without an end byte the text runs to
        // the end of the file; an empty piece also stops the loop, so a failing read cannot keep
        // it going.
        while (memo.pos() < memoSize) {
            const QByteArray chunk = memo.read(512);
            const auto end = chunk.indexOf('\x1A');
            all += end < 0 ? chunk : chunk.left(end);
            if (end >= 0 || chunk.isEmpty())
                break;
        }
        return Value::memo(text::fromCp1252(all));
    }
    const QByteArray h = memo.read(8);
    if (memoKind == MemoKind::Fpt) {
        // Type 1 marks text; blocks of another type are handed out as bytes, without conversion
        // from the code page.
        isText = be32(h.constData()) == 1;
        length = be32(h.constData() + 4);
    } else {
        if (!h.startsWith(QByteArray("\xFF\xFF\x08\x00", 4)))
            bad(field, recno, QStringLiteral("memoblok %1 zonder kop").arg(block));
        // The stored length includes the 8 bytes of the head: 20 means 12 bytes of text. A stored
        // value under 8 gives a negative length and is refused.
        length = static_cast<qint64>(le32(h.constData() + 4)) - 8;
        if (length < 0)
            bad(field, recno, QStringLiteral("memoblok %1 met lengte %2").arg(block).arg(length));
    }
    // The length comes from the file itself, so it is held against the real file size before that
    // many bytes are asked for.
    if (start + 8 + length > memoSize)
        bad(field, recno, QStringLiteral("memo van %1 bytes loopt voorbij het memobestand").arg(length));
    const QByteArray data = memo.read(length);
    if (data.size() != length)
        bad(field, recno, QStringLiteral("memo onleesbaar"));
    if (!isText || fields[field].type != FieldType::Memo)
        return Value(data);
    return Value::memo(text::fromCp1252(data));
}

// Turns the bytes of one field, starting at `p`, into a Value. `recno` serves the error messages;
// apart from memos, which are fetched from the memo file, the result depends on these bytes alone.
Value Reader::Impl::decode(int field, const char* p, qint64 recno) const
{
    const Field& f = fields[field];
    const QByteArray raw(p, f.width);
    switch (f.type) {
    case FieldType::Character:
        // Trailing blanks are padding and go; leading blanks belong to the text and stay.
        return Value(text::fromCp1252(trimmedRight(raw)));
    case FieldType::Numeric:
    case FieldType::Float: {
        const QByteArray t = trimmed(raw);
        // A blank number becomes a default Decimal rather than an error or a null value.
        if (t.isEmpty())
            return Value(Decimal());
        // A blank inside the digits, as in "1 2", is refused before parsing.
        auto d = t.contains(' ') ? std::nullopt : Decimal::parse(std::string_view(t.constData(), t.size()));
        if (!d)
            bad(field, recno, QStringLiteral("geen getal: '%1'").arg(QString::fromLatin1(t)));
        return Value(*d);
    }
    case FieldType::Date: {
        const QByteArray t = trimmed(raw);
        // Both blanks and eight zeros mean that no date was filled in.
        if (t.isEmpty() || t == "00000000")
            return Value(QDate());
        QDate date;
        // The digits are checked first because toInt also takes a sign: "+123" would otherwise
        // pass as a year.
        if (t.size() == 8 && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
            date = QDate(t.left(4).toInt(), t.mid(4, 2).toInt(), t.mid(6, 2).toInt());
        if (!date.isValid())
            bad(field, recno, QStringLiteral("geen datum: '%1'").arg(QString::fromLatin1(t)));
        return Value(date);
    }
    case FieldType::Logical:
        // Anything but these four letters is false, including a blank or a question mark for a
        // value not filled in.
        return Value(QByteArray("TtYy").contains(raw[0]));
    case FieldType::Memo: {
        qint64 block = 0;
        // The width tells the two forms of pointer apart: 4 bytes are binary, otherwise it is a
        // number as text. Blank text leaves the block at 0, an empty memo.
        if (f.width == 4) {
            block = le32(p);
        } else {
            const QByteArray t = trimmed(raw);
            bool ok = true;
            if (!t.isEmpty())
                block = t.toLongLong(&ok);
            if (!ok || block < 0)
                bad(field, recno, QStringLiteral("geen memoblok: '%1'").arg(QString::fromLatin1(t)));
        }
        return readMemo(block, field, recno);
    }
    case FieldType::Integer:
        // The step through qint32 brings the sign back: FF FF FF FF is -1, not 4294967295.
        return Value(Decimal(static_cast<long long>(static_cast<qint32>(le32(p)))));
    case FieldType::Currency: {
        // The 8 bytes are a whole number of ten-thousandths: 12345 stands for 1.2345.
        const auto scaled = static_cast<qint64>(le32(p) | (static_cast<quint64>(le32(p + 4)) << 32));
        return Value(Decimal::fromScaled(scaled, 4));
    }
    case FieldType::Double: {
        if (f.width == 10) {
            const QByteArray t = trimmed(raw);
            bool ok = true;
            const qint64 block = t.isEmpty() ? 0 : t.toLongLong(&ok);
            if (!ok || block < 0)
                bad(field, recno, QStringLiteral("geen memoblok: '%1'").arg(QString::fromLatin1(t)));
            return block == 0 ? Value(QByteArray()) : readMemo(block, field, recno);
        }
        // The bits are put together from the bytes and then copied, so the result does not depend
        // on the byte order of the machine or the alignment of `p`.
        const quint64 bits = le32(p) | (static_cast<quint64>(le32(p + 4)) << 32);
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        // Infinity and NaN have no decimal notation.
        if (!std::isfinite(v))
            bad(field, recno, QStringLiteral("geen eindig getal"));
        // The shortest text that gives back the same double: what the writer meant.
        char buf[40];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        return Value(*Decimal::parse(std::string_view(buf, static_cast<size_t>(r.ptr - buf))));
    }
    case FieldType::DateTime: {
        // Two whole numbers of 4 bytes: the Julian day number, then the milliseconds since
        // midnight. Noon is 43200000.
        const auto day = static_cast<qint32>(le32(p));
        const auto ms = static_cast<qint32>(le32(p + 4));
        // Both zero is a moment not filled in. A zero day with a time is refused by the next
        // check.
        if (day == 0 && ms == 0)
            return Value(QDateTime());
        if (day <= 0 || ms < 0 || ms >= kMsPerDay)
            bad(field, recno, QStringLiteral("geen tijdstip"));
        return Value(QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(ms)));
    }
    }
    // Reached for field types the switch does not handle: their bytes are passed on unchanged.
    return Value(raw);
}

Reader::Reader(const QString& path) : d_(std::make_unique<Impl>())
{
    d_->open(path);
}
// Defaulted here and not in the class, because Impl has to be a complete type where it is
// destroyed or moved.
Reader::~Reader() = default;
Reader::Reader(Reader&&) noexcept = default;
Reader& Reader::operator=(Reader&&) noexcept = default;

const std::vector<Field>& Reader::fields() const
{
    return d_->fields;
}

// Letter case is ignored, and the first match wins if a file uses a name twice; -1 when there is
// none.
int Reader::fieldIndex(const QString& name) const
{
    for (size_t i = 0; i < d_->fields.size(); ++i)
        if (d_->fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

qint64 Reader::recordCount() const
{
    return d_->count;
}

// `index` counts from 0. Deleted records are returned like others, with their flag set, and
// recordCount includes them. One unreadable field makes the whole record throw.
Record Reader::record(qint64 index) const
{
    if (index < 0 || index >= d_->count)
        throw Error(ErrorKind::Invalid,
                    QStringLiteral("Record %1 bestaat niet in %2 (%3 records)")
                        .arg(index + 1)
                        .arg(QDir::toNativeSeparators(d_->path))
                        .arg(d_->count));
    // Records have equal lengths, so the place follows from the index: with a header of 97 bytes
    // and records of 20, index 3 starts at byte 157.
    d_->file.seek(d_->headerLength + index * d_->recordLength);
    const QByteArray raw = d_->file.read(d_->recordLength);
    if (raw.size() != d_->recordLength)
        corrupt(d_->path, QStringLiteral("record %1 onleesbaar").arg(index + 1));
    // Another byte here usually means that the header's lengths do not fit the data, so the fields
    // would be cut in the wrong places.
    if (raw[0] != ' ' && raw[0] != '*')
        corrupt(d_->path, QStringLiteral("record %1 zonder wismerk").arg(index + 1));
    Record r;
    r.deleted = raw[0] == '*';
    r.values.reserve(d_->fields.size());
    for (size_t i = 0; i < d_->fields.size(); ++i)
        r.values.push_back(d_->decode(static_cast<int>(i), raw.constData() + d_->offsets[i], index));
    return r;
}

int Reader::version() const
{
    return d_->version;
}
// Reported as it stands in the file; decode reads text as code page 1252 whatever this mark says.
int Reader::codePageMark() const
{
    return d_->codePage;
}
QDate Reader::lastUpdate() const
{
    return d_->lastUpdate;
}
QString Reader::path() const
{
    return d_->path;
}
// Empty for a table without memo pointers.
QString Reader::memoPath() const
{
    return d_->memoPath;
}

// --- Writer ------------------------------------------------------------------------------------

struct Writer::Impl {
    QString path;
    QString memoPath;
    WriteOptions options;
    std::vector<Field> fields;
    std::vector<int> offsets;
    std::unique_ptr<QSaveFile> file;
    std::unique_ptr<QSaveFile> memo;
    int version = 0x03;
    // Set when a field has a binary type. It changes the version byte, the width of memo pointers
    // and the length of the header.
    bool extended = false;
    int headerLength = 0;
    // Starts at 1 for the deletion mark; checkStructure adds the field widths.
    int recordLength = 1;
    qint64 count = 0;
    // The first free memo block: 512 / 64 = 8, directly behind the header.
    qint64 nextBlock = kMemoHeaderSize / kMemoBlockSize;
    bool closed = false;

    void checkStructure();
    void write(QSaveFile& f, const QByteArray& bytes) const;
    [[nodiscard]] QByteArray header() const;
    [[nodiscard]] QByteArray encodeText(const Value& v, const Field& f, bool fixed) const;
    // Writes the value into the field's slot at `out`, except for memo text, which is handed back
    // in `memoText` so that nothing reaches the memo file before the whole record is accepted.
    void encode(const Value& v, int field, char* out, QByteArray& memoText) const;
    [[noreturn]] void refuse(ErrorKind kind, const Field& f, const QString& what) const
    {
        throw Error(kind, QStringLiteral("Veld %1 van %2: %3").arg(f.name, QFileInfo(path).fileName(), what));
    }
};

// Checks the fields, fills in the fixed widths and derives offsets, record length, header length
// and version. It adds to `offsets` and `recordLength`, so it may run once per Impl. appendTo uses
// it too, to compare the layout with that of an existing file.
void Writer::Impl::checkStructure()
{
    if (fields.empty() || fields.size() > 255)
        throw Error(ErrorKind::Invalid, QStringLiteral("Een tabel heeft 1 tot 255 velden, niet %1").arg(fields.size()));
    // A pass of its own, as the width of a memo field depends on the outcome: a memo listed before
    // an integer field must get 4 bytes as well.
    for (const Field& f : fields)
        if (f.type == FieldType::Integer || f.type == FieldType::DateTime || f.type == FieldType::Currency
            || f.type == FieldType::Double)
            extended = true;
    bool hasMemo = false;
    QStringList names;
    for (Field& f : fields) {
        const auto invalid = [&](const QString& what) {
            throw Error(ErrorKind::Invalid, QStringLiteral("Veld %1: %2").arg(f.name, what));
        };
        // Done before the check for duplicates, so that names differing in letter case alone count
        // as the same.
        f.name = f.name.toUpper();
        // Ten characters at most leave room for a closing NUL in the 11 bytes of the descriptor.
        bool nameOk = !f.name.isEmpty() && f.name.size() <= 10 && f.name[0] >= QLatin1Char('A')
            && f.name[0] <= QLatin1Char('Z');
        for (QChar c : f.name)
            nameOk = nameOk
                && ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                    || c == QLatin1Char('_'));
        if (!nameOk)
            invalid(QStringLiteral("een veldnaam is 1 tot 10 letters, cijfers of _, beginnend met een letter"));
        if (names.contains(f.name))
            invalid(QStringLiteral("naam dubbel gebruikt"));
        names.append(f.name);
        if (!isKnownType(static_cast<char>(f.type)))
            invalid(QStringLiteral("onbekend veldtype '%1'").arg(QLatin1Char(static_cast<char>(f.type))));
        const int fixed = fixedWidth(f.type, extended);
        // A caller may leave the width of such a type at 0 to have it filled in; a different width
        // is an error.
        if (fixed) {
            if (f.width != 0 && f.width != fixed)
                invalid(QStringLiteral("breedte %1, dit type heeft breedte %2").arg(f.width).arg(fixed));
            f.width = fixed;
        }
        const bool hasDecimals
            = f.type == FieldType::Numeric || f.type == FieldType::Float || f.type == FieldType::Double;
        if (f.decimals != 0 && !hasDecimals)
            invalid(QStringLiteral("dit type heeft geen decimalen"));
        if (f.type == FieldType::Character && (f.width < 1 || f.width > 254))
            invalid(QStringLiteral("breedte %1, tekst heeft 1 tot 254 tekens").arg(f.width));
        // Decimals need two more positions, for the point and a digit before it: width 5 takes at
        // most 3 decimals, as in 1.234.
        if ((f.type == FieldType::Numeric || f.type == FieldType::Float)
            && (f.width < 1 || f.width > 20 || f.decimals < 0 || (f.decimals > 0 && f.decimals > f.width - 2)))
            invalid(QStringLiteral("breedte %1 met %2 decimalen kan niet").arg(f.width).arg(f.decimals));
        if (f.type == FieldType::Double && (f.decimals < 0 || f.decimals > 18))
            invalid(QStringLiteral("%1 decimalen kan niet").arg(f.decimals));
        hasMemo = hasMemo || f.type == FieldType::Memo;
        // The field starts where the record ended so far: widths 10 and 5 give offsets 1 and 11
        // and a record length of 16.
        offsets.push_back(recordLength);
        recordLength += f.width;
    }
    version = extended ? 0x30 : hasMemo ? 0xF5 : 0x03;
    // Two fields give 32 + 64 + 1 = 97 bytes, or 360 with the container path's room of an extended
    // table.
    headerLength = 32 + 32 * static_cast<int>(fields.size()) + 1 + (extended ? kBacklinkSize : 0);
    if (hasMemo) {
        // The memo file follows the letter case of the table: KLANT.DBF gets KLANT.FPT. An empty
        // suffix equals its own upper case, hence the extra test.
        const QString suffix = QFileInfo(path).suffix();
        memoPath = withSuffix(
            path, suffix == suffix.toUpper() && !suffix.isEmpty() ? QStringLiteral("FPT") : QStringLiteral("fpt"));
    }
}

void Writer::Impl::write(QSaveFile& f, const QByteArray& bytes) const
{
    if (f.write(bytes) != bytes.size())
        throw Error(ErrorKind::Io,
                    QStringLiteral("Schrijven naar %1 mislukt: %2")
                        .arg(QDir::toNativeSeparators(f.fileName()), f.errorString()));
}

// Built when closing, as the record count is known by then. Its size must stay what the
// constructor reserved, since the records start right behind it.
QByteArray Writer::Impl::header() const
{
    QByteArray h(headerLength, '\0');
    char* p = h.data();
    const QDate today = clock::today();
    p[0] = static_cast<char>(version);
    // The year has one byte, counted from 1900: 2025 is stored as 125, and years outside 1900 to
    // 2155 are held at the limits.
    p[1] = static_cast<char>(std::clamp(today.year() - 1900, 0, 255));
    p[2] = static_cast<char>(today.month());
    p[3] = static_cast<char>(today.day());
    putLe(p + 4, static_cast<quint64>(count), 4);
    putLe(p + 8, static_cast<quint64>(headerLength), 2);
    putLe(p + 10, static_cast<quint64>(recordLength), 2);
    p[28] = static_cast<char>(extended && memo ? 0x02 : 0x00);
    p[29] = kCodePage1252;
    for (size_t i = 0; i < fields.size(); ++i) {
        char* d = p + 32 + 32 * i;
        const QByteArray name = fields[i].name.toLatin1();
        std::memcpy(d, name.constData(), static_cast<size_t>(name.size()));
        d[11] = static_cast<char>(fields[i].type);
        putLe(d + 12, static_cast<quint64>(offsets[i]), 4);
        d[16] = static_cast<char>(fields[i].width);
        d[17] = static_cast<char>(fields[i].decimals);
    }
    // Ends the descriptors. In an extended table the bytes behind it, for the container path, stay
    // zero.
    p[32 + 32 * fields.size()] = '\r';
    return h;
}

// `fixed` is for text in a slot of the record: trailing blanks go and the width is a limit. Memo
// text is kept as it is, at any length.
QByteArray Writer::Impl::encodeText(const Value& v, const Field& f, bool fixed) const
{
    if (v.type() != ValueType::Text && v.type() != ValueType::Memo)
        refuse(ErrorKind::Invalid, f, QStringLiteral("tekst verwacht, niet %1").arg(v.debugText()));
    QString s = fixed ? text::trimRight(v.text()) : v.text();
    // Unless replacing is allowed, a character outside the code page refuses the value; the first
    // such character is looked up to name it in the message.
    if (!options.replaceUnmappable && !text::isCp1252(s)) {
        const auto bad = std::find_if(s.begin(), s.end(), [](QChar c) { return !text::isCp1252(QString(c)); });
        refuse(ErrorKind::Invalid, f,
               QStringLiteral("het teken '%1' (U+%2) bestaat niet in code page 1252")
                   .arg(*bad)
                   .arg(bad->unicode(), 4, 16, QLatin1Char('0')));
    }
    QByteArray b = text::toCp1252(s);
    // Measured after conversion, because the width counts bytes of the code page and not QChars.
    // Too long is an error unless the options allow cutting.
    if (fixed && b.size() > f.width) {
        if (!options.cutText)
            refuse(ErrorKind::Overflow, f,
                   QStringLiteral("tekst van %1 tekens, ten hoogste %2").arg(b.size()).arg(f.width));
        b.truncate(f.width);
    }
    return b;
}

void Writer::Impl::encode(const Value& v, int field, char* out, QByteArray& memoText) const
{
    const Field& f = fields[field];
    // The format has no null of its own, so a null reads back as the blank of its type: an integer
    // as 0, a logical as false, a date as a null date.
    if (v.isNull()) {
        // Binary types are blank as zero bytes, the others as blanks.
        const bool binary = f.type == FieldType::Integer || f.type == FieldType::Currency || f.type == FieldType::Double
            || f.type == FieldType::DateTime || (f.type == FieldType::Memo && extended);
        std::memset(out, binary ? '\0' : ' ', static_cast<size_t>(f.width));
        return;
    }
    const auto expect = [&](ValueType type, const char* what) {
        if (v.type() != type)
            refuse(ErrorKind::Invalid, f,
                   QStringLiteral("%1 verwacht, niet %2").arg(QLatin1String(what), v.debugText()));
    };
    switch (f.type) {
    case FieldType::Character: {
        const QByteArray b = encodeText(v, f, true);
        // The whole slot is blanked before the text is laid over it, which pads short text on the
        // right.
        std::memset(out, ' ', static_cast<size_t>(f.width));
        std::memcpy(out, b.constData(), static_cast<size_t>(b.size()));
        return;
    }
    case FieldType::Memo:
        // The slot is left alone here: append writes the block number into it once the text has
        // its block.
        memoText = encodeText(v, f, false);
        return;
    case FieldType::Numeric:
    case FieldType::Float: {
        expect(ValueType::Number, "een getal");
        const QByteArray s = v.number().toString(f.decimals).toLatin1();
        // A number too wide for its field is refused; cutting digits would store a different
        // number.
        if (s.size() > f.width)
            refuse(ErrorKind::Overflow, f,
                   QStringLiteral("%1 past niet in %2 posities met %3 decimalen")
                       .arg(QString::fromLatin1(s))
                       .arg(f.width)
                       .arg(f.decimals));
        // Numbers stand at the right of their slot: 12.50 in a width of 8 gets three blanks in
        // front.
        std::memset(out, ' ', static_cast<size_t>(f.width - s.size()));
        std::memcpy(out + f.width - s.size(), s.constData(), static_cast<size_t>(s.size()));
        return;
    }
    case FieldType::Date: {
        expect(ValueType::Date, "een datum");
        const QDate d = v.date();
        if (d.isNull()) {
            std::memset(out, ' ', 8);
            return;
        }
        // The stored form has exactly four digits for the year.
        if (d.year() < 1 || d.year() > 9999)
            refuse(ErrorKind::Invalid, f, QStringLiteral("jaar %1 kan niet").arg(d.year()));
        std::memcpy(out, d.toString(QStringLiteral("yyyyMMdd")).toLatin1().constData(), 8);
        return;
    }
    case FieldType::Logical:
        expect(ValueType::Logical, "ja of nee");
        *out = v.logical() ? 'T' : 'F';
        return;
    case FieldType::Integer: {
        expect(ValueType::Number, "een getal");
        // Rounded before the range check, so a fraction that rounds past the limit is refused too.
        const Decimal n = v.number().round(0);
        if (n < Decimal(-2147483647LL - 1) || n > Decimal(2147483647LL))
            refuse(ErrorKind::Overflow, f,
                   QStringLiteral("%1 past niet in een geheel getal van 4 bytes").arg(n.toString()));
        putLe(out, static_cast<quint64>(n.toInt()), 4);
        return;
    }
    case FieldType::Currency: {
        expect(ValueType::Number, "een getal");
        long long scaled = 0;
        // The failed scaling is reported again as an overflow that names the field and the table.
        try {
            scaled = v.number().toScaled(4);
        } catch (const Error&) {
            refuse(ErrorKind::Overflow, f, QStringLiteral("%1 is te groot").arg(v.number().toString()));
        }
        putLe(out, static_cast<quint64>(scaled), 8);
        return;
    }
    case FieldType::Double: {
        expect(ValueType::Number, "een getal");
        const double d = v.number().toDouble();
        if (!std::isfinite(d))
            refuse(ErrorKind::Overflow, f, QStringLiteral("%1 is te groot").arg(v.number().toString()));
        quint64 bits = 0;
        std::memcpy(&bits, &d, sizeof d);
        putLe(out, bits, 8);
        return;
    }
    case FieldType::DateTime: {
        expect(ValueType::DateTime, "een tijdstip");
        const QDateTime t = v.dateTime();
        if (!t.isValid()) {
            std::memset(out, 0, 8);
            return;
        }
        // The day and the time as they stand in the value; its time zone is not stored.
        putLe(out, static_cast<quint64>(t.date().toJulianDay()), 4);
        putLe(out + 4, static_cast<quint64>(t.time().msecsSinceStartOfDay()), 4);
        return;
    }
    }
}

Writer::Writer(const QString& path, std::vector<Field> fields, WriteOptions options) : d_(std::make_unique<Impl>())
{
    d_->path = path;
    d_->options = options;
    d_->fields = std::move(fields);
    // Comes before any file is opened: it supplies the header length and the memo path, and a
    // refused structure leaves nothing on disk.
    d_->checkStructure();
    d_->file = std::make_unique<QSaveFile>(path);
    if (!d_->file->open(QIODevice::WriteOnly))
        throw Error(ErrorKind::Io,
                    QStringLiteral("Tabelbestand %1 kan niet aangemaakt worden: %2")
                        .arg(QDir::toNativeSeparators(path), d_->file->errorString()));
    // Holds the place of the header with zeros, so that records can be written behind it at once;
    // close() goes back and fills it in.
    d_->write(*d_->file, QByteArray(d_->headerLength, '\0'));
    // checkStructure sets the memo path when there is a memo field, so tables without one get no
    // memo file.
    if (!d_->memoPath.isEmpty()) {
        d_->memo = std::make_unique<QSaveFile>(d_->memoPath);
        if (!d_->memo->open(QIODevice::WriteOnly))
            throw Error(ErrorKind::Io,
                        QStringLiteral("Memobestand %1 kan niet aangemaakt worden: %2")
                            .arg(QDir::toNativeSeparators(d_->memoPath), d_->memo->errorString()));
        d_->write(*d_->memo, QByteArray(kMemoHeaderSize, '\0'));
    }
}

Writer::~Writer()
{
    // `d_` is null in a Writer that was moved from. An unclosed Writer drops what it wrote, and
    // existing files of the same name stay as they were.
    if (d_ && !d_->closed) {
        if (d_->file)
            d_->file->cancelWriting();
        if (d_->memo)
            d_->memo->cancelWriting();
    }
}

Writer::Writer(Writer&&) noexcept = default;
Writer& Writer::operator=(Writer&&) noexcept = default;

const std::vector<Field>& Writer::fields() const
{
    return d_->fields;
}
qint64 Writer::recordCount() const
{
    return d_->count;
}

// Adds one record at the end and returns its index, counted from 0. The values must come in the
// order of the fields, one for each.
qint64 Writer::append(const std::vector<Value>& values, bool deleted)
{
    if (d_->closed)
        throw Error(ErrorKind::Invalid,
                    QStringLiteral("Tabel %1 is al gesloten").arg(QDir::toNativeSeparators(d_->path)));
    if (values.size() != d_->fields.size())
        throw Error(ErrorKind::Invalid,
                    QStringLiteral("%1 waarden voor %2 velden").arg(values.size()).arg(d_->fields.size()));
    // The header has 4 bytes for the record count.
    if (d_->count >= 0xFFFFFFFFLL)
        throw Error(ErrorKind::Overflow, QStringLiteral("Te veel records"));
    QByteArray rec(d_->recordLength, ' ');
    rec[0] = deleted ? '*' : ' ';
    // Memo texts are set aside until the loop has encoded all values. A value refused halfway thus
    // leaves both files, the count and the next block as they were.
    std::vector<std::pair<int, QByteArray>> memos;
    for (size_t i = 0; i < values.size(); ++i) {
        QByteArray memoText;
        d_->encode(values[i], static_cast<int>(i), rec.data() + d_->offsets[i], memoText);
        if (!memoText.isEmpty())
            memos.emplace_back(static_cast<int>(i), memoText);
    }
    // Every value is accepted: now the memo blocks, then the record.
    for (const auto& [i, t] : memos) {
        // The block head: type 1 for text, then the length of the text without these 8 bytes, both
        // high byte first, as readMemo expects them.
        QByteArray block(8, '\0');
        putBe(block.data(), 1, 4);
        putBe(block.data() + 4, static_cast<quint64>(t.size()), 4);
        block += t;
        // Rounded up to whole blocks: 100 bytes of text and the head make 108, so 2 blocks, with
        // 20 zero bytes to fill 128. The next memo then starts on a block boundary.
        const qint64 blocks = (block.size() + kMemoBlockSize - 1) / kMemoBlockSize;
        block.append(QByteArray(blocks * kMemoBlockSize - block.size(), '\0'));
        if (d_->nextBlock + blocks > 0xFFFFFFFFLL)
            throw Error(ErrorKind::Overflow, QStringLiteral("Memobestand %1 is vol").arg(d_->memoPath));
        d_->write(*d_->memo, block);
        char* out = rec.data() + d_->offsets[static_cast<size_t>(i)];
        // The pointer takes the form fixedWidth gave the field: 4 binary bytes, or the number as
        // text at the right of 10 positions.
        if (d_->extended)
            putLe(out, static_cast<quint64>(d_->nextBlock), 4);
        else
            std::memcpy(out, QByteArray::number(d_->nextBlock).rightJustified(10, ' ').constData(), 10);
        d_->nextBlock += blocks;
    }
    d_->write(*d_->file, rec);
    return d_->count++;
}

void Writer::markDeleted(qint64 index, bool deleted)
{
    if (d_->closed || index < 0 || index >= d_->count)
        throw Error(ErrorKind::Invalid, QStringLiteral("Record %1 bestaat niet in %2").arg(index + 1).arg(d_->path));
    QSaveFile& f = *d_->file;
    // append and close() write at the current position, so it has to be put back at the end after
    // the mark is changed.
    const qint64 end = f.pos();
    if (!f.seek(d_->headerLength + index * d_->recordLength))
        throw Error(ErrorKind::Io, QStringLiteral("Zoeken in %1 mislukt").arg(d_->path));
    d_->write(f, QByteArray(1, deleted ? '*' : ' '));
    f.seek(end);
}

// Completes the files and puts them in place of the targets. A second call does nothing; append
// and markDeleted are refused afterwards.
void Writer::close()
{
    if (d_->closed)
        return;
    // Written at the current position, which append and markDeleted leave behind the last record;
    // so it must come before the seek to the header.
    d_->write(*d_->file, QByteArray(1, '\x1A'));
    d_->file->seek(0);
    d_->write(*d_->file, d_->header());
    if (d_->memo) {
        // The first 8 bytes of the memo header: the next free block at 0 and the block size at 6,
        // where openMemo reads it.
        QByteArray h(8, '\0');
        putBe(h.data(), static_cast<quint64>(d_->nextBlock), 4);
        putBe(h.data() + 6, kMemoBlockSize, 2);
        d_->memo->seek(0);
        d_->write(*d_->memo, h);
        // The memo file goes first: if it cannot be put in place, the table that would point into
        // it is not replaced either.
        if (!d_->memo->commit())
            throw Error(ErrorKind::Io,
                        QStringLiteral("Memobestand %1 kan niet weggeschreven worden: %2")
                            .arg(QDir::toNativeSeparators(d_->memoPath), d_->memo->errorString()));
    }
    if (!d_->file->commit())
        throw Error(ErrorKind::Io,
                    QStringLiteral("Tabelbestand %1 kan niet weggeschreven worden: %2")
                        .arg(QDir::toNativeSeparators(d_->path), d_->file->errorString()));
    // Set after both commits, so that after a failed close the destructor still cancels what is
    // left.
    d_->closed = true;
}

// Adds records to an existing table in place and returns the index of the first new one, which is
// the old record count. Tables with memo fields are refused.
qint64 Writer::appendTo(const QString& given, const std::vector<std::vector<Value>>& records, WriteOptions options)
{
    const QString path = findIgnoringCase(given);
    if (path.isEmpty())
        throw Error(ErrorKind::Missing,
                    QStringLiteral("Tabelbestand %1 bestaat niet").arg(QDir::toNativeSeparators(given)));
    // Serves for the layout and the encoding alone; it opens no files.
    Impl layout;
    layout.path = path;
    layout.options = options;
    {
        // The Reader checks the header and that the announced records are there. The inner scope
        // closes its file before the table is opened for writing.
        const Reader reader(path);
        layout.fields = reader.fields();
    }
    for (const Field& f : layout.fields)
        if (f.type == FieldType::Memo)
            throw Error(ErrorKind::Invalid,
                        QStringLiteral("Tabelbestand %1 heeft memovelden: er wordt niets aan "
                                       "toegevoegd")
                            .arg(QDir::toNativeSeparators(path)));
    layout.checkStructure();

    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        throw Error(ErrorKind::Io,
                    QStringLiteral("Tabelbestand %1 kan niet geopend worden: %2")
                        .arg(QDir::toNativeSeparators(path), f.errorString()));
    const QByteArray head = f.read(32);
    if (head.size() < 32)
        corrupt(path, QStringLiteral("de hoofding is te kort"));
    const qint64 count = le32(head.constData() + 4);
    const int headerLength = le16(head.constData() + 8);
    // The length worked out from the fields must match the file's own. A longer record would hold
    // bytes that no field describes, and new records would not line up with the old ones.
    if (le16(head.constData() + 10) != layout.recordLength)
        throw Error(ErrorKind::Invalid,
                    QStringLiteral("Tabelbestand %1 heeft een recordindeling die hier niet "
                                   "gekend is: er wordt niets aan toegevoegd")
                        .arg(QDir::toNativeSeparators(path)));
    if (count + static_cast<qint64>(records.size()) > 0xFFFFFFFFLL)
        throw Error(ErrorKind::Overflow, QStringLiteral("Te veel records"));

    // The records are encoded in memory first, so a value that is refused leaves the file
    // untouched.
    QByteArray out;
    out.reserve(static_cast<qsizetype>(records.size()) * layout.recordLength + 1);
    for (const std::vector<Value>& values : records) {
        if (values.size() != layout.fields.size())
            throw Error(ErrorKind::Invalid,
                        QStringLiteral("%1 waarden voor %2 velden").arg(values.size()).arg(layout.fields.size()));
        QByteArray rec(layout.recordLength, ' ');
        for (size_t i = 0; i < values.size(); ++i) {
            QByteArray memoText;
            layout.encode(values[i], static_cast<int>(i), rec.data() + layout.offsets[i], memoText);
        }
        out += rec;
    }
    out += '\x1A';
    const auto failed = [&] {
        throw Error(
            ErrorKind::Io,
            QStringLiteral("Schrijven naar %1 mislukt: %2").arg(QDir::toNativeSeparators(path), f.errorString()));
    };
    // Starts right behind the last counted record and so overwrites the old end byte; the new one
    // comes after the added records.
    if (!f.seek(headerLength + count * layout.recordLength) || f.write(out) != out.size() || !f.flush())
        failed();
    // Bytes 1 to 7 of the header: the date in three bytes and the new count in four. They are
    // written after the records are flushed, so if that write fails the header still gives the old
    // count and the table reads as before.
    QByteArray stamp(7, '\0');
    const QDate today = clock::today();
    stamp[0] = static_cast<char>(std::clamp(today.year() - 1900, 0, 255));
    stamp[1] = static_cast<char>(today.month());
    stamp[2] = static_cast<char>(today.day());
    putLe(stamp.data() + 3, static_cast<quint64>(count + static_cast<qint64>(records.size())), 4);
    if (!f.seek(1) || f.write(stamp) != stamp.size() || !f.flush())
        failed();
    return count;
}

} // namespace orv::dbf
