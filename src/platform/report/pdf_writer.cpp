#include "platform/report/pdf_writer.h"

#include "platform/report/paint.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QSvgRenderer>
#include <QTextLayout>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <future>
#include <limits>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <thread>
#include <utility>
#include <zlib.h>

namespace orv::report {

namespace {

constexpr double ptPerMm = 72 / 25.4;
// Pen widths as the painter gives them: never thinner than half a dot at 1200 dots an inch.
constexpr double thinnestPen = 0.5 * 72 / 1200;
// Pictures drawn from vectors are stored at this resolution of their box.
constexpr double vectorPictureDpi = 300;

quint16 get16(const QByteArray& b, int at)
{
    if (at < 0 || at + 2 > b.size())
        return 0;
    return static_cast<quint16>((static_cast<uchar>(b[at]) << 8) | static_cast<uchar>(b[at + 1]));
}

qint16 getS16(const QByteArray& b, int at)
{
    return static_cast<qint16>(get16(b, at));
}

quint32 get32(const QByteArray& b, int at)
{
    return (static_cast<quint32>(get16(b, at)) << 16) | get16(b, at + 2);
}

void put16(QByteArray& b, int at, quint16 v)
{
    b[at] = static_cast<char>(v >> 8);
    b[at + 1] = static_cast<char>(v & 0xff);
}

void put32(QByteArray& b, int at, quint32 v)
{
    put16(b, at, static_cast<quint16>(v >> 16));
    put16(b, at + 2, static_cast<quint16>(v & 0xffff));
}

void append16(QByteArray& b, quint16 v)
{
    b.append(static_cast<char>(v >> 8));
    b.append(static_cast<char>(v & 0xff));
}

void append32(QByteArray& b, quint32 v)
{
    append16(b, static_cast<quint16>(v >> 16));
    append16(b, static_cast<quint16>(v & 0xffff));
}

// A number as PDF writes it: at most three decimals, no trailing zeros. Writes at most 24 characters and
// returns their end.
char* number(char* out, double v)
{
    long long n = std::llround(v * 1000);
    if (n < 0) {
        *out++ = '-';
        n = -n;
    }
    out = std::to_chars(out, out + 20, n / 1000).ptr;
    int fraction = static_cast<int>(n % 1000);
    if (fraction == 0)
        return out;
    *out++ = '.';
    for (int unit = 100; fraction != 0; unit /= 10) {
        *out++ = static_cast<char>('0' + fraction / unit);
        fraction %= unit;
    }
    return out;
}

void number(QByteArray& out, double v)
{
    char buffer[24];
    out.append(buffer, number(buffer, v) - buffer);
}

// The room a number and the space after it take at most.
constexpr qsizetype numberRoom = 25;

// Numbers each followed by a space, written at `out`; returns their end.
char* numbers(char* out, std::initializer_list<double> values)
{
    for (double v : values) {
        out = number(out, v);
        *out++ = ' ';
    }
    return out;
}

void numbers(QByteArray& out, std::initializer_list<double> values)
{
    const qsizetype start = out.size();
    out.resize(start + static_cast<qsizetype>(values.size()) * numberRoom);
    out.resize(numbers(out.data() + start, values) - out.constData());
}

// Writes a literal's characters, without the null after them, and returns their end.
template <std::size_t N> char* literal(char* out, const char (&text)[N])
{
    return std::copy_n(text, N - 1, out);
}

char* hex16(char* out, quint16 v)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    out[0] = digits[(v >> 12) & 0xf];
    out[1] = digits[(v >> 8) & 0xf];
    out[2] = digits[(v >> 4) & 0xf];
    out[3] = digits[v & 0xf];
    return out + 4;
}

void hex16(QByteArray& out, quint16 v)
{
    char buffer[4];
    out.append(buffer, hex16(buffer, v) - buffer);
}

// A text string of the info dictionary, in UTF-16 so that every title survives.
QByteArray textString(const QString& text)
{
    QByteArray out("<FEFF");
    for (QChar c : text)
        hex16(out, c.unicode());
    out.append('>');
    return out;
}

// A compressor kept by each thread that compresses: a print compresses every page and many small objects,
// and starting a compressor allocates its tables anew. A reset one gives the same bytes as a new one.
class Deflater {
public:
    Deflater() { ready_ = deflateInit(&stream_, Z_BEST_SPEED) == Z_OK; }
    ~Deflater()
    {
        if (ready_)
            deflateEnd(&stream_);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // The data compressed; empty where that fails (out of memory).
    QByteArray deflated(const QByteArray& data)
    {
        const auto size = compressBound(static_cast<uLong>(data.size()));
        if (!ready_ || data.size() > std::numeric_limits<uInt>::max() || size > std::numeric_limits<uInt>::max()
            || deflateReset(&stream_) != Z_OK)
            return once(data);
        QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
        stream_.avail_in = static_cast<uInt>(data.size());
        stream_.next_out = reinterpret_cast<Bytef*>(out.data());
        stream_.avail_out = static_cast<uInt>(size);
        if (deflate(&stream_, Z_FINISH) != Z_STREAM_END)
            return {};
        out.truncate(static_cast<qsizetype>(stream_.total_out));
        return out;
    }

private:
    static QByteArray once(const QByteArray& data)
    {
        uLongf size = compressBound(static_cast<uLong>(data.size()));
        QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
        if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
                      static_cast<uLong>(data.size()), Z_BEST_SPEED)
            != Z_OK)
            return {};
        out.truncate(static_cast<qsizetype>(size));
        return out;
    }

    z_stream stream_ {};
    bool ready_ = false;
};

QByteArray deflated(const QByteArray& data)
{
    thread_local Deflater deflater;
    return deflater.deflated(data);
}

// Compresses the pages' contents on a thread of its own, in the order they come, while the next pages are
// laid out and written.
class Packer {
public:
    Packer() : thread_([this] { work(); }) { }
    ~Packer()
    {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    Packer(const Packer&) = delete;
    Packer& operator=(const Packer&) = delete;

    std::future<QByteArray> pack(QByteArray data)
    {
        std::packaged_task<QByteArray()> task([data = std::move(data)] { return deflated(data); });
        std::future<QByteArray> packed = task.get_future();
        {
            const std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
        }
        wake_.notify_one();
        return packed;
    }

private:
    void work()
    {
        for (;;) {
            std::packaged_task<QByteArray()> task;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
                if (tasks_.empty())
                    return;
                task = std::move(tasks_.front());
                tasks_.pop_front();
            }
            task();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::packaged_task<QByteArray()>> tasks_;
    bool stopping_ = false;
    std::thread thread_; // last: it starts working on the members above
};

// The tables of TrueType outlines: a font program in the file holds these alone, without names, layout
// features or hinting.
constexpr const char* neededTables[] = {"glyf", "head", "hhea", "hmtx", "loca", "maxp"};

bool hasOutlineTables(const QRawFont& raw)
{
    if (!raw.isValid())
        return false;
    return std::all_of(std::begin(neededTables), std::end(neededTables),
                       [&](const char* tag) { return !raw.fontTable(tag).isEmpty(); });
}

// A glyph's outline without its hinting instructions: text in the file is scaled, never fitted to a grid.
QByteArray withoutInstructions(const QByteArray& glyph)
{
    if (glyph.size() < 10)
        return glyph;
    const int contours = getS16(glyph, 0);
    if (contours >= 0) {
        const int at = 10 + 2 * contours;
        if (at + 2 > glyph.size() || at + 2 + get16(glyph, at) > glyph.size())
            return glyph;
        QByteArray out = glyph.left(at);
        append16(out, 0);
        out.append(glyph.mid(at + 2 + get16(glyph, at)));
        return out;
    }
    int at = 10, last = 10;
    quint16 flags = 0;
    do {
        if (at + 4 > glyph.size())
            return glyph;
        last = at;
        flags = get16(glyph, at);
        at += 4 + ((flags & 0x1) ? 4 : 2) + ((flags & 0x8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0);
    } while (flags & 0x20);
    if (at > glyph.size())
        return glyph;
    QByteArray out = glyph.left(at);
    put16(out, last, flags & ~0x100);
    return out;
}

// One font face as it is embedded: its tables, the glyphs used and the text they stand for.
struct FontFile {
    QRawFont raw; // at a pixel size of one em in font units: outlines and advances in font units
    bool embedded = false; // TrueType outlines; otherwise its glyphs are drawn as paths
    int unitsPerEm = 1000;
    QByteArray head, hhea, maxp, hmtx, loca, glyf, post, os2;
    int glyphCount = 0;
    int metricCount = 0;
    bool longOffsets = false;
    bool bold = false, italic = false; // the face's own weight and slant
    QHash<quint32, qint16> kerning; // by left and right glyph, in font units
    QHash<quint16, QString> text; // what each used glyph stands for
    std::set<quint16> used;
    std::vector<bool> marked; // by glyph: in `used`

    void use(quint16 glyph)
    {
        if (glyph >= marked.size())
            marked.resize(std::max<std::size_t>(glyph + 1u, 2 * marked.size()), false);
        if (!marked[glyph]) {
            marked[glyph] = true;
            used.insert(glyph);
        }
    }
    int object = 0; // the font dictionary, written when the file is finished
    QByteArray name; // its resource name in the pages
    QByteArray baseName;

    // The pairs of the kerning table Qt shapes text with, so that a line is as wide as the engine measured it.
    void readKerning(const QByteArray& kern)
    {
        if (kern.size() < 4 || get16(kern, 0) != 0)
            return;
        int at = 4;
        for (int table = get16(kern, 2); table > 0 && at + 14 <= kern.size(); --table) {
            const quint16 coverage = get16(kern, at + 4);
            const int pairs = get16(kern, at + 6);
            const bool horizontalPairs = (coverage >> 8) == 0 && (coverage & 0x1) && !(coverage & 0x4);
            if (horizontalPairs) {
                for (int p = 0, pair = at + 14; p < pairs && pair + 6 <= kern.size(); ++p, pair += 6) {
                    const quint32 key = get32(kern, pair);
                    kerning[key]
                        = static_cast<qint16>((coverage & 0x8 ? 0 : kerning.value(key)) + getS16(kern, pair + 4));
                }
                at += 14 + 6 * pairs;
            } else {
                at += get16(kern, at + 2);
            }
        }
    }

    // The kerning between two glyphs in thousandths of an em.
    [[nodiscard]] double kern(quint16 left, quint16 right) const
    {
        if (kerning.isEmpty())
            return 0;
        return kerning.value((quint32(left) << 16) | right) * 1000.0 / unitsPerEm;
    }

    // The advance of a glyph in thousandths of an em.
    [[nodiscard]] double advance(quint16 glyph) const
    {
        if (!embedded) {
            const auto advances = raw.advancesForGlyphIndexes(QList<quint32> {glyph});
            return advances.isEmpty() ? 0 : advances.front().x() * 1000.0 / unitsPerEm;
        }
        const int at = glyph < metricCount ? glyph : metricCount - 1;
        return get16(hmtx, at * 4) * 1000.0 / unitsPerEm;
    }

    [[nodiscard]] std::pair<quint32, quint32> glyphRange(quint16 glyph) const
    {
        if (glyph >= glyphCount)
            return {0, 0};
        if (longOffsets)
            return {get32(loca, glyph * 4), get32(loca, glyph * 4 + 4)};
        return {get16(loca, glyph * 2) * 2u, get16(loca, glyph * 2 + 2) * 2u};
    }

    // The used glyphs and the parts of the composite ones among them.
    [[nodiscard]] std::set<quint16> closure() const
    {
        std::set<quint16> all {0};
        std::vector<quint16> open(used.begin(), used.end());
        while (!open.empty()) {
            const quint16 g = open.back();
            open.pop_back();
            if (!all.insert(g).second && g != 0)
                continue;
            const auto [from, to] = glyphRange(g);
            if (to <= from + 10 || to > static_cast<quint32>(glyf.size()) || getS16(glyf, int(from)) >= 0)
                continue;
            int at = static_cast<int>(from) + 10;
            for (;;) {
                if (at + 4 > static_cast<int>(to))
                    break;
                const quint16 flags = get16(glyf, at);
                const quint16 part = get16(glyf, at + 2);
                if (!all.count(part))
                    open.push_back(part);
                at += 4 + ((flags & 0x1) ? 4 : 2);
                if (flags & 0x8)
                    at += 2;
                else if (flags & 0x40)
                    at += 4;
                else if (flags & 0x80)
                    at += 8;
                if (!(flags & 0x20))
                    break;
            }
        }
        return all;
    }

    // A font program with the glyph numbers of the whole font, where only the used glyphs have outlines,
    // cut after the highest used glyph.
    [[nodiscard]] QByteArray subset() const
    {
        const std::set<quint16> keep = closure();
        const int count = std::min<int>(glyphCount, *keep.rbegin() + 1);
        QByteArray newGlyf, newLoca;
        for (int g = 0; g < count; ++g) {
            append32(newLoca, static_cast<quint32>(newGlyf.size()));
            if (!keep.count(static_cast<quint16>(g)))
                continue;
            const auto [from, to] = glyphRange(static_cast<quint16>(g));
            if (to > from && to <= static_cast<quint32>(glyf.size()))
                newGlyf.append(withoutInstructions(glyf.mid(from, to - from)));
            while (newGlyf.size() % 4)
                newGlyf.append('\0');
        }
        append32(newLoca, static_cast<quint32>(newGlyf.size()));
        const int metrics = std::min(metricCount, count);
        // The metrics of the glyphs left out are zeros, which take next to no room once compressed.
        QByteArray newHmtx(qsizetype(metrics) * 4 + qsizetype(count - metrics) * 2, '\0');
        for (const quint16 g : keep) {
            if (g >= count)
                continue;
            if (g < metrics)
                newHmtx.replace(g * 4, 4, hmtx.constData() + g * 4, 4);
            else
                put16(newHmtx, metrics * 4 + (g - metrics) * 2, get16(hmtx, metricCount * 4 + (g - metricCount) * 2));
        }
        QByteArray newHead = head, newHhea = hhea, newMaxp = maxp;
        put32(newHead, 8, 0);
        put16(newHead, 50, 1);
        put16(newHhea, 34, static_cast<quint16>(metrics));
        put16(newMaxp, 4, static_cast<quint16>(count));

        std::map<QByteArray, QByteArray> tables {{"glyf", newGlyf}, {"head", newHead}, {"hhea", newHhea},
                                                 {"hmtx", newHmtx}, {"loca", newLoca}, {"maxp", newMaxp}};
        const auto checksum = [](const QByteArray& data) {
            quint32 sum = 0;
            QByteArray padded = data;
            while (padded.size() % 4)
                padded.append('\0');
            for (int at = 0; at < padded.size(); at += 4)
                sum += get32(padded, at);
            return sum;
        };
        const int n = static_cast<int>(tables.size());
        int power = 1, log = 0;
        while (power * 2 <= n) {
            power *= 2;
            ++log;
        }
        QByteArray file;
        append32(file, 0x00010000);
        append16(file, static_cast<quint16>(n));
        append16(file, static_cast<quint16>(power * 16));
        append16(file, static_cast<quint16>(log));
        append16(file, static_cast<quint16>(n * 16 - power * 16));
        int offset = 12 + 16 * n;
        int headAt = 0;
        for (const auto& [tag, data] : tables) {
            file.append(tag);
            append32(file, checksum(data));
            append32(file, static_cast<quint32>(offset));
            append32(file, static_cast<quint32>(data.size()));
            if (tag == "head")
                headAt = offset;
            offset += (static_cast<int>(data.size()) + 3) / 4 * 4;
        }
        for (const auto& [tag, data] : tables) {
            file.append(data);
            while (file.size() % 4)
                file.append('\0');
        }
        put32(file, headAt + 8, 0xB1B0AFBA - checksum(file));
        return file;
    }
};

// A glyph as a style draws a character: which face, which glyph, how far it moves on.
struct Glyph {
    int font = 0;
    quint16 index = 0;
    double advance = 0; // thousandths of an em
};

// A glyph placed in a line: moved by the kerning with the glyph before it.
struct Placed {
    Glyph glyph;
    double kern = 0; // thousandths of an em, negative to the left
};

// The font of a style: its face and its fallbacks for characters the face lacks.
struct Face {
    // The characters below this are found by their code, the others by a lookup.
    static constexpr char32_t direct = 0x250;

    QFont font;
    int file = 0;
    std::vector<Glyph> latin = std::vector<Glyph>(direct, Glyph {-1});
    QHash<char32_t, Glyph> glyphs;
    // The kerning between two printable ASCII characters drawn in one font, in thousandths of an em; NaN
    // while it is still to be looked up.
    static constexpr char32_t ascii = 0x7f;
    std::vector<double> asciiKerning = std::vector<double>((ascii - u' ') * (ascii - u' '), std::nan(""));
    // The ascent of the size last drawn, in mm.
    double ascentPoints = -1;
    double ascent = 0;
};

struct Picture {
    int object = 0;
    QByteArray name;
};

struct GraphicsState {
    QColor fill = Qt::black;
    QColor stroke = Qt::black;
    double width = 1;
    int cap = 0;
    int join = 0;
    int render = 0;
    int font = -1;
    double size = 0;
};

void colour(QByteArray& out, const QColor& c, const char* op)
{
    numbers(out, {c.redF(), c.greenF(), c.blueF()});
    out.append(op);
    out.append('\n');
}

// The number of colour components of a JPEG, its width and height; 0 components when it is no JPEG.
struct JpegInfo {
    int components = 0;
    int width = 0;
    int height = 0;
};

JpegInfo jpegInfo(const QByteArray& b)
{
    if (b.size() < 4 || uchar(b[0]) != 0xff || uchar(b[1]) != 0xd8)
        return {};
    int at = 2;
    while (at + 4 <= b.size()) {
        if (uchar(b[at]) != 0xff)
            return {};
        const uchar marker = uchar(b[at + 1]);
        if (marker == 0xff) {
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            at += 2;
            continue;
        }
        const int length = get16(b, at + 2);
        if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc) {
            if (at + 10 > b.size())
                return {};
            return {uchar(b[at + 9]), get16(b, at + 7), get16(b, at + 5)};
        }
        at += 2 + length;
    }
    return {};
}

} // namespace

struct PdfWriter::Impl {
    QFile file;
    qint64 written = 0;
    bool failed = false;
    std::vector<qint64> offsets {0}; // by object number; 0 is the free head of the table
    std::vector<int> pages;
    QString title, creator;

    std::vector<FontFile> fonts;
    QHash<QString, int> fontIndex; // by face
    std::map<QString, Face> faces; // by family, weight and slant; kept in place, as lastFace points in
    Face* lastFace = nullptr;
    Style lastStyle;
    std::vector<Placed> placed; // the glyphs of the line being written

    // The contents of pages being compressed, in their order; written when they are.
    struct Packing {
        int object;
        std::future<QByteArray> packed;
    };
    static constexpr std::size_t packingKept = 4; // pages: beyond these the writer waits
    std::unique_ptr<Packer> packer;
    std::deque<Packing> packing;

    // Writes the compressed contents: those done, or all of them.
    void writePacked(bool all)
    {
        while (!packing.empty()
               && (all || packing.size() > packingKept
                   || packing.front().packed.wait_for(std::chrono::seconds(0)) == std::future_status::ready)) {
            packed(packing.front().object, {}, packing.front().packed.get(), true, true);
            packing.pop_front();
        }
    }

    std::vector<Picture> pictures;
    std::vector<std::shared_ptr<const QByteArray>> seen; // keeps the pointers below from being reused
    QHash<QByteArray, int> pictureByPointer;
    QHash<QByteArray, int> pictureByContent;

    // The resources of the page being written.
    std::set<int> pageFonts;
    std::set<int> pagePictures;
    std::vector<int> pageForms;
    // A text that shows the number of pages, which is known only after the last page: a form of its own,
    // drawn on its page and written at the end.
    struct Later {
        int object;
        TextItem item;
        double width, height; // the page's, in points
        GraphicsState state; // the page's where the form is drawn, which the form starts from
    };
    std::vector<Later> later;
    GraphicsState state;
    QByteArray content;
    double pageHeight = 0;

    void put(const QByteArray& bytes)
    {
        if (failed)
            return;
        if (file.write(bytes) != bytes.size())
            failed = true;
        written += bytes.size();
    }
    int reserve()
    {
        offsets.push_back(0);
        return static_cast<int>(offsets.size()) - 1;
    }
    void begin(int object)
    {
        offsets[object] = written;
        put(QByteArray::number(object) + " 0 obj\n");
    }
    void object(int object, const QByteArray& body)
    {
        begin(object);
        put(body);
        put("\nendobj\n");
    }
    // A stream of a few bytes stays as it is: compressed it is hardly smaller, and readying the compressor
    // costs more than writing it (a list's "page n of m" is one small form on each of its thousands of pages).
    static constexpr qsizetype smallStream = 256;

    void stream(int object, const QByteArray& dictionary, const QByteArray& data, bool compress)
    {
        compress = compress && data.size() >= smallStream;
        packed(object, dictionary, compress ? deflated(data) : data, !data.isEmpty(), compress);
    }
    void packed(int object, const QByteArray& dictionary, const QByteArray& packed, bool any, bool compress)
    {
        if (packed.isEmpty() && any)
            failed = true; // compressing ran out of memory: the file is not written whole
        begin(object);
        put("<<" + dictionary + (compress ? " /Filter /FlateDecode" : "") + " /Length "
            + QByteArray::number(packed.size()) + ">>\nstream\n");
        put(packed);
        put("\nendstream\nendobj\n");
    }

    int fileFor(const QRawFont& found)
    {
        // A face Qt gives for several styles (making their weight or slant up) is embedded once.
        const QString key = found.familyName() + u'|' + found.styleName() + u'|'
            + QString::fromLatin1(found.fontTable("head").toHex());
        if (const auto it = fontIndex.constFind(key); it != fontIndex.constEnd())
            return *it;
        FontFile f;
        f.raw = found;
        f.unitsPerEm = std::max(1, qRound(found.unitsPerEm()));
        f.raw.setPixelSize(f.unitsPerEm);
        f.embedded = hasOutlineTables(found);
        if (f.embedded) {
            f.head = found.fontTable("head");
            f.hhea = found.fontTable("hhea");
            f.maxp = found.fontTable("maxp");
            f.hmtx = found.fontTable("hmtx");
            f.loca = found.fontTable("loca");
            f.glyf = found.fontTable("glyf");
            f.post = found.fontTable("post");
            f.os2 = found.fontTable("OS/2");
            f.glyphCount = get16(f.maxp, 4);
            f.metricCount = get16(f.hhea, 34);
            f.longOffsets = getS16(f.head, 50) == 1;
            f.readKerning(found.fontTable("kern"));
            const int locaEntries = f.longOffsets ? f.loca.size() / 4 : f.loca.size() / 2;
            f.embedded = f.head.size() >= 54 && f.hhea.size() >= 36 && f.metricCount > 0
                && f.hmtx.size() >= f.metricCount * 4 && locaEntries >= f.glyphCount + 1;
        }
        // What the face is drawn as, by its own tables, or, for a face without them, by the font database: Qt
        // makes up a weight or slant a family has no face for, and so does the file.
        const QByteArray head = found.fontTable("head"), os2 = found.fontTable("OS/2");
        if (os2.size() >= 64) {
            const quint16 macStyle = get16(head, 44);
            f.bold = (macStyle & 0x1) || get16(os2, 4) >= 600;
            f.italic = (macStyle & 0x2) || (get16(os2, 62) & 0x1) || get32(found.fontTable("post"), 4) != 0;
        } else {
            f.bold = QFontDatabase::weight(found.familyName(), found.styleName()) >= QFont::DemiBold;
            f.italic = QFontDatabase::italic(found.familyName(), found.styleName());
        }
        const int index = static_cast<int>(fonts.size());
        f.name = "F" + QByteArray::number(index + 1);
        QByteArray base;
        for (QChar c : found.familyName() + u'-' + found.styleName())
            if (c.isLetterOrNumber() && c.unicode() < 128)
                base.append(char(c.unicode()));
            else if (c == u'-')
                base.append('-');
        // Subsets are named with a tag of six capitals of their own.
        QByteArray tag;
        for (int i = 0, n = index; i < 6; ++i, n /= 26)
            tag.prepend(char('A' + n % 26));
        f.baseName = tag + '+' + base;
        fonts.push_back(std::move(f));
        fontIndex.insert(key, index);
        return index;
    }

    Face& faceFor(const Style& style)
    {
        if (lastFace && lastStyle.family == style.family && lastStyle.bold == style.bold
            && lastStyle.italic == style.italic)
            return *lastFace;
        const QString key = style.family + u'|' + QChar(style.bold ? u'b' : u'-') + QChar(style.italic ? u'i' : u'-');
        auto it = faces.find(key);
        if (it == faces.end()) {
            Face face;
            Style plain = style;
            plain.underline = false;
            face.font = fontFor(plain);
            face.file = fileFor(QRawFont::fromFont(face.font));
            it = faces.emplace(key, std::move(face)).first;
        }
        lastFace = &it->second;
        lastStyle = style;
        return it->second;
    }

    // The kerning between two glyphs of one font, the characters `a` and `b`.
    double kern(Face& face, char32_t a, char32_t b, const Glyph& left, const Glyph& right)
    {
        if (a < u' ' || a >= Face::ascii || b < u' ' || b >= Face::ascii)
            return fonts[right.font].kern(left.index, right.index);
        double& k = face.asciiKerning[(a - u' ') * (Face::ascii - u' ') + (b - u' ')];
        if (std::isnan(k))
            k = fonts[right.font].kern(left.index, right.index);
        return k;
    }

    Glyph glyph(Face& face, char32_t c)
    {
        if (c < Face::direct) {
            if (face.latin[c].font < 0)
                face.latin[c] = findGlyph(face, c);
            return face.latin[c];
        }
        if (const auto it = face.glyphs.constFind(c); it != face.glyphs.constEnd())
            return *it;
        const Glyph g = findGlyph(face, c);
        face.glyphs.insert(c, g);
        return g;
    }

    Glyph findGlyph(Face& face, char32_t c)
    {
        if (c < 0x20 || (c >= 0x7f && c < 0xa0))
            c = u' ';
        const QString text = QString::fromUcs4(&c, 1);
        Glyph g {face.file, 0, 0};
        const auto indexes = fonts[face.file].raw.glyphIndexesForString(text);
        if (indexes.size() == 1 && indexes.front() != 0) {
            g.index = static_cast<quint16>(indexes.front());
        } else {
            // The font Qt would fall back on for a character its face does not have.
            QTextLayout layout(text, face.font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            for (const QGlyphRun& run : layout.glyphRuns()) {
                const auto found = run.glyphIndexes();
                if (!found.isEmpty() && found.front() != 0) {
                    g.font = fileFor(run.rawFont());
                    g.index = static_cast<quint16>(found.front());
                    break;
                }
            }
        }
        FontFile& f = fonts[g.font];
        g.advance = f.advance(g.index);
        if (g.index != 0 && !f.text.contains(g.index))
            f.text.insert(g.index, text);
        return g;
    }

    QPointF at(double xMm, double yMm) const { return {xMm * ptPerMm, pageHeight - yMm * ptPerMm}; }

    void setFill(const QColor& c)
    {
        if (state.fill != c) {
            colour(content, c, "rg");
            state.fill = c;
        }
    }
    void setStroke(const QColor& c, double width, int cap, int join)
    {
        if (state.stroke != c) {
            colour(content, c, "RG");
            state.stroke = c;
        }
        if (state.width != width) {
            number(content, width);
            content.append(" w\n");
            state.width = width;
        }
        if (state.cap != cap) {
            content.append(QByteArray::number(cap) + " J\n");
            state.cap = cap;
        }
        if (state.join != join) {
            content.append(QByteArray::number(join) + " j\n");
            state.join = join;
        }
    }

    void text(const TextItem& item)
    {
        Face& face = faceFor(item.style);
        std::vector<Placed>& glyphs = placed;
        glyphs.clear();
        double width = 0, trailing = 0; // thousandths of an em
        bool lacking = false; // a character no font has a glyph for, or one drawn as outlines
        char32_t before = 0;
        const QChar* chars = item.text.constData();
        for (qsizetype i = 0, n = item.text.size(); i < n; ++i) {
            char32_t c = chars[i].unicode();
            if (chars[i].isHighSurrogate() && i + 1 < n && chars[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(chars[i], chars[i + 1]);
                ++i;
            }
            Placed p {glyph(face, c)};
            lacking = lacking || (p.glyph.index == 0 && c > u' ') || !fonts[p.glyph.font].embedded;
            if (!glyphs.empty() && glyphs.back().glyph.font == p.glyph.font)
                p.kern = kern(face, before, c, glyphs.back().glyph, p.glyph);
            width += p.kern + p.glyph.advance;
            trailing = c == u' ' ? trailing + p.kern + p.glyph.advance : 0;
            glyphs.push_back(p);
            before = c;
        }
        if (glyphs.empty())
            return;
        const double scale = item.style.points / 1000; // points a thousandth of an em
        // Spaces at the end of a line take no part in its alignment.
        const double aligned = (width - trailing) * scale / ptPerMm;
        double left = item.box.left();
        if (item.style.align == Align::Right)
            left = item.box.right() - aligned;
        else if (item.style.align == Align::Center)
            left = item.box.left() + (item.box.width() - aligned) / 2;
        // The baseline lies an ascent below the top, the largest of the faces the line is drawn in.
        const double dotsPerMm = 1200 / 25.4;
        if (face.ascentPoints != item.style.points) {
            face.ascentPoints = item.style.points;
            face.ascent = fontMetrics(item.style).ascent() / dotsPerMm;
        }
        double ascent = face.ascent;
        for (const Placed& p : glyphs)
            if (p.glyph.font != face.file)
                ascent = std::max(
                    ascent, fonts[p.glyph.font].raw.ascent() * scale * 1000 / fonts[p.glyph.font].unitsPerEm / ptPerMm);
        const double baseline = item.box.top() + ascent;
        const QPointF origin = at(left, baseline);
        setFill(item.style.colour);
        // Where a character shows as the box of a missing glyph or as outlines, the line keeps its text for
        // search and copy.
        if (lacking)
            content.append("/Span << /ActualText " + textString(item.text) + " >> BDC\n");

        double x = origin.x();
        bool outlined = false;
        for (size_t from = 0; from < glyphs.size();) {
            const int font = glyphs[from].glyph.font;
            FontFile& f = fonts[font];
            size_t to = from;
            while (to < glyphs.size() && glyphs[to].glyph.font == font)
                ++to;
            // A weight the face lacks as a stroke around its outlines, a slant as a skew.
            const bool stroked = item.style.bold && !f.bold;
            const double slant = item.style.italic && !f.italic ? 0.2 : 0;
            if (stroked)
                setStroke(item.style.colour, item.style.points / 30, 0, 1);
            const int render = stroked ? 2 : 0;
            if (f.embedded) {
                content.append("BT\n");
                if (state.font != font || state.size != item.style.points) {
                    content.append('/' + f.name + ' ');
                    number(content, item.style.points);
                    content.append(" Tf\n");
                    state.font = font;
                    state.size = item.style.points;
                }
                if (state.render != render) {
                    content.append(QByteArray::number(render) + " Tr\n");
                    state.render = render;
                }
                // The line's matrix, the glyphs' codes and the kerning between them, written straight into room
                // made for them: a page has hundreds of lines.
                const qsizetype start = content.size();
                content.resize(start + 6 * numberRoom + 16 + static_cast<qsizetype>(to - from) * 32);
                char* out = numbers(content.data() + start, {1, 0, slant, 1, x, origin.y()});
                out = literal(out, "Tm\n[<");
                for (size_t i = from; i < to; ++i) {
                    if (i > from && glyphs[i].kern != 0) {
                        out = literal(out, "> ");
                        out = number(out, -glyphs[i].kern);
                        out = literal(out, " <");
                    }
                    out = hex16(out, glyphs[i].glyph.index);
                    f.use(glyphs[i].glyph.index);
                    x += (glyphs[i].kern + glyphs[i].glyph.advance) * scale;
                }
                out = literal(out, ">] TJ\nET\n");
                content.resize(out - content.constData());
                pageFonts.insert(font);
            } else {
                // A face that cannot be embedded: its glyphs as filled outlines.
                outlined = true;
                const double unit = item.style.points / f.unitsPerEm;
                for (size_t i = from; i < to; ++i) {
                    x += glyphs[i].kern * scale;
                    const QPainterPath path = f.raw.pathForGlyph(glyphs[i].glyph.index);
                    const auto point = [&](const QPainterPath::Element& el) {
                        numbers(content, {x + (el.x - slant * el.y) * unit, origin.y() - el.y * unit});
                    };
                    for (int e = 0; e < path.elementCount(); ++e) {
                        const QPainterPath::Element& el = path.elementAt(e);
                        point(el);
                        if (el.type == QPainterPath::CurveToElement && e + 2 < path.elementCount()) {
                            point(path.elementAt(e + 1));
                            point(path.elementAt(e + 2));
                            e += 2;
                            content.append("c\n");
                        } else {
                            content.append(el.isMoveTo() ? "m\n" : "l\n");
                        }
                    }
                    if (path.elementCount() > 0)
                        content.append(stroked ? "B\n" : "f\n");
                    x += glyphs[i].glyph.advance * scale;
                }
            }
            from = to;
        }
        if (outlined)
            invisibleText(item.text, origin, width * scale, item.style.points);
        if (lacking)
            content.append("EMC\n");
        if (item.style.underline) {
            const QFontMetricsF& metrics = fontMetrics(item.style);
            const double thickness = std::max(metrics.lineWidth() / dotsPerMm, 0.05);
            const double below = metrics.underlinePos() / dotsPerMm;
            const QPointF a = at(left, baseline + below + thickness);
            numbers(content, {a.x(), a.y(), width * scale, thickness * ptPerMm});
            content.append("re f\n");
        }
    }

    // Text drawn as outlines is found and copied through the same words in the default face, laid invisibly
    // over them and stretched to their width.
    void invisibleText(const QString& text, QPointF origin, double width, double points)
    {
        Style plain;
        plain.points = points;
        Face& face = faceFor(plain);
        FontFile& f = fonts[face.file];
        if (!f.embedded)
            return;
        QByteArray codes;
        double advance = 0;
        for (const char32_t c : text.toUcs4()) {
            const Glyph g = glyph(face, c);
            if (g.font != face.file || g.index == 0)
                continue;
            hex16(codes, g.index);
            f.use(g.index);
            advance += g.advance;
        }
        if (codes.isEmpty() || advance <= 0 || width <= 0)
            return;
        content.append("BT\n/" + f.name + ' ');
        number(content, points);
        content.append(" Tf\n3 Tr\n");
        state.font = face.file;
        state.size = points;
        state.render = 3;
        number(content, 100 * width / (advance * points / 1000));
        content.append(" Tz\n");
        numbers(content, {1, 0, 0, 1, origin.x(), origin.y()});
        content.append("Tm\n<" + codes + "> Tj\n100 Tz\nET\n");
        pageFonts.insert(face.file);
    }

    void line(const LineItem& l)
    {
        setStroke(l.colour, std::max(l.pen * ptPerMm, thinnestPen), 0, state.join);
        const QPointF a = at(l.from.x(), l.from.y()), b = at(l.to.x(), l.to.y());
        numbers(content, {a.x(), a.y()});
        content.append("m ");
        numbers(content, {b.x(), b.y()});
        content.append("l S\n");
    }

    void box(const BoxItem& b)
    {
        const bool stroke = b.pen > 0, fill = b.fill.isValid();
        if (!stroke && !fill)
            return;
        if (stroke)
            setStroke(b.colour, std::max(b.pen * ptPerMm, thinnestPen), state.cap, 0);
        if (fill)
            setFill(b.fill);
        const QRectF& r = b.box;
        const double radius = std::min({b.radius, r.width() / 2, r.height() / 2});
        if (radius <= 0) {
            const QPointF bottomLeft = at(r.left(), r.bottom());
            numbers(content, {bottomLeft.x(), bottomLeft.y(), r.width() * ptPerMm, r.height() * ptPerMm});
            content.append("re ");
        } else {
            // Quarter circles as cubic Béziers, the control points at this fraction of the radius.
            const double k = radius * 0.5522847498;
            const auto move = [&](double x, double y) {
                const QPointF p = at(x, y);
                numbers(content, {p.x(), p.y()});
                content.append("m\n");
            };
            const auto lineTo = [&](double x, double y) {
                const QPointF p = at(x, y);
                numbers(content, {p.x(), p.y()});
                content.append("l\n");
            };
            const auto curve = [&](double x1, double y1, double x2, double y2, double x3, double y3) {
                const QPointF p1 = at(x1, y1), p2 = at(x2, y2), p3 = at(x3, y3);
                numbers(content, {p1.x(), p1.y(), p2.x(), p2.y(), p3.x(), p3.y()});
                content.append("c\n");
            };
            const double l = r.left(), t = r.top(), rr = r.right(), bb = r.bottom();
            move(l + radius, t);
            lineTo(rr - radius, t);
            curve(rr - radius + k, t, rr, t + radius - k, rr, t + radius);
            lineTo(rr, bb - radius);
            curve(rr, bb - radius + k, rr - radius + k, bb, rr - radius, bb);
            lineTo(l + radius, bb);
            curve(l + radius - k, bb, l, bb - radius + k, l, bb - radius);
            lineTo(l, t + radius);
            curve(l, t + radius - k, l + radius - k, t, l + radius, t);
            content.append("h ");
        }
        content.append(stroke && fill ? "B\n" : fill ? "f\n" : "S\n");
    }

    void bars(const BarsItem& b)
    {
        if (b.bars.empty())
            return;
        setFill(Qt::black);
        // Each bar filled on its own: a viewer fits a lone rectangle to its pixels, so no bar turns grey at
        // its edges.
        for (const QRectF& bar : b.bars) {
            const QPointF p = at(bar.left(), bar.bottom());
            numbers(content, {p.x(), p.y(), bar.width() * ptPerMm, bar.height() * ptPerMm});
            content.append("re f\n");
        }
    }

    // An image XObject of the pixels, with their transparency as a soft mask.
    int raster(QImage image)
    {
        if (image.isNull())
            return 0;
        image = image.convertToFormat(QImage::Format_ARGB32);
        const int w = image.width(), h = image.height();
        bool alpha = false;
        bool gray = true;
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                alpha = alpha || qAlpha(row[x]) != 255;
                gray = gray && qRed(row[x]) == qGreen(row[x]) && qGreen(row[x]) == qBlue(row[x]);
            }
        }
        QByteArray pixels, mask;
        pixels.reserve(qsizetype(w) * h * (gray ? 1 : 3));
        if (alpha)
            mask.reserve(qsizetype(w) * h);
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                pixels.append(char(qRed(row[x])));
                if (!gray) {
                    pixels.append(char(qGreen(row[x])));
                    pixels.append(char(qBlue(row[x])));
                }
                if (alpha)
                    mask.append(char(qAlpha(row[x])));
            }
        }
        const QByteArray size = " /Width " + QByteArray::number(w) + " /Height " + QByteArray::number(h);
        int smask = 0;
        if (alpha) {
            smask = reserve();
            stream(smask, "/Type /XObject /Subtype /Image" + size + " /ColorSpace /DeviceGray /BitsPerComponent 8",
                   mask, true);
        }
        const int object = reserve();
        stream(object,
               "/Type /XObject /Subtype /Image" + size + (gray ? " /ColorSpace /DeviceGray" : " /ColorSpace /DeviceRGB")
                   + " /BitsPerComponent 8" + (smask ? " /SMask " + QByteArray::number(smask) + " 0 R" : ""),
               pixels, true);
        return object;
    }

    int pictureObject(const PictureItem& p)
    {
        const QByteArray& bytes = *p.bytes;
        if (!p.svg) {
            const JpegInfo jpeg = jpegInfo(bytes);
            if (jpeg.components == 1 || jpeg.components == 3) {
                const int object = reserve();
                stream(object,
                       "/Type /XObject /Subtype /Image /Width " + QByteArray::number(jpeg.width) + " /Height "
                           + QByteArray::number(jpeg.height)
                           + (jpeg.components == 1 ? " /ColorSpace /DeviceGray" : " /ColorSpace /DeviceRGB")
                           + " /BitsPerComponent 8 /Filter /DCTDecode",
                       bytes, false);
                return object;
            }
            return raster(QImage::fromData(bytes));
        }
        QSvgRenderer renderer(bytes);
        if (!renderer.isValid())
            return 0;
        const auto pixels = [](double mm) { return std::clamp(qRound(mm / 25.4 * vectorPictureDpi), 1, 6000); };
        QImage image(pixels(p.box.width()), pixels(p.box.height()), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            renderer.render(&painter, QRectF(0, 0, image.width(), image.height()));
        }
        return raster(image);
    }

    void picture(const PictureItem& p)
    {
        if (!p.bytes || p.box.width() <= 0 || p.box.height() <= 0)
            return;
        // A picture is stored once: found again by its bytes, or by their content when read twice.
        const QByteArray* const identity = p.bytes.get();
        QByteArray key(reinterpret_cast<const char*>(&identity), sizeof identity);
        if (p.svg)
            key += QByteArray::number(p.box.width(), 'f', 2) + 'x' + QByteArray::number(p.box.height(), 'f', 2);
        int index = pictureByPointer.value(key, -1);
        if (index < 0) {
            const QByteArray contentKey = p.svg ? *p.bytes + key.mid(qsizetype(sizeof identity)) : *p.bytes;
            index = pictureByContent.value(contentKey, -1);
            if (index < 0) {
                const int object = pictureObject(p);
                index = static_cast<int>(pictures.size());
                pictures.push_back({object, "Im" + QByteArray::number(index + 1)});
                pictureByContent.insert(contentKey, index);
            }
            pictureByPointer.insert(key, index);
            seen.push_back(p.bytes);
        }
        const Picture& picture = pictures[static_cast<size_t>(index)];
        if (!picture.object)
            return;
        pagePictures.insert(index);
        const QPointF bottomLeft = at(p.box.left(), p.box.bottom());
        content.append("q ");
        numbers(content, {p.box.width() * ptPerMm, 0, 0, p.box.height() * ptPerMm, bottomLeft.x(), bottomLeft.y()});
        content.append("cm /" + picture.name + " Do Q\n");
    }

    // The form's name on its page.
    static QByteArray formName(int object) { return 'N' + QByteArray::number(object); }

    void laterText(const TextItem& item, double width)
    {
        const int form = reserve();
        later.push_back({form, item, width, pageHeight, state});
        pageForms.push_back(form);
        content.append('/' + formName(form) + " Do\n");
    }

    // The fonts of the page or form being written.
    [[nodiscard]] QByteArray fontResources()
    {
        QByteArray resources;
        if (!pageFonts.empty()) {
            resources += " /Font <<";
            for (int f : pageFonts)
                resources += " /" + fonts[f].name + ' ' + QByteArray::number(fontObject(f)) + " 0 R";
            resources += " >>";
        }
        return resources;
    }

    // The texts that wait for the number of pages, with that number.
    void writeLater(int count)
    {
        const QString number = QString::number(count);
        for (Later& l : later) {
            content.truncate(0);
            pageFonts.clear();
            pageHeight = l.height;
            state = l.state;
            state.font = -1; // the form names its font in its own resources
            l.item.text.replace(pagesMark, number);
            text(l.item);
            QByteArray dictionary = "/Type /XObject /Subtype /Form /BBox [0 0 ";
            numbers(dictionary, {l.width, l.height});
            dictionary += "] /Resources <<" + fontResources() + " >>";
            stream(l.object, dictionary, content, true);
        }
        later.clear();
    }

    void write(const Page& page)
    {
        const double width = page.width * ptPerMm;
        pageHeight = page.height * ptPerMm;
        content.truncate(0);
        pageFonts.clear();
        pagePictures.clear();
        pageForms.clear();
        state = GraphicsState {};
        for (const auto& item : page.items) {
            if (const auto* t = std::get_if<TextItem>(&item); t && t->pagesLater)
                laterText(*t, width);
            else if (t)
                text(*t);
            else if (const auto* l = std::get_if<LineItem>(&item))
                line(*l);
            else if (const auto* b = std::get_if<BoxItem>(&item))
                box(*b);
            else if (const auto* bars = std::get_if<BarsItem>(&item))
                this->bars(*bars);
            else if (const auto* p = std::get_if<PictureItem>(&item))
                picture(*p);
        }
        const int contents = reserve();
        if (!packer)
            packer = std::make_unique<Packer>();
        const qsizetype size = content.size();
        packing.push_back({contents, packer->pack(std::exchange(content, {}))});
        content.reserve(size + size / 8);
        writePacked(false);
        QByteArray resources = "/ProcSet [/PDF /Text /ImageB /ImageC]" + fontResources();
        if (!pagePictures.empty() || !pageForms.empty()) {
            resources += " /XObject <<";
            for (int p : pagePictures)
                resources += " /" + pictures[p].name + ' ' + QByteArray::number(pictures[p].object) + " 0 R";
            for (int f : pageForms)
                resources += " /" + formName(f) + ' ' + QByteArray::number(f) + " 0 R";
            resources += " >>";
        }
        QByteArray dictionary = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
        numbers(dictionary, {width, pageHeight});
        dictionary += "] /Resources << " + resources + " >> /Contents " + QByteArray::number(contents) + " 0 R >>";
        const int object = reserve();
        this->object(object, dictionary);
        pages.push_back(object);
    }

    int fontObject(int index)
    {
        FontFile& f = fonts[index];
        if (!f.object)
            f.object = reserve();
        return f.object;
    }

    void writeFont(const FontFile& f)
    {
        const double unit = 1000.0 / f.unitsPerEm;
        const int program = reserve();
        stream(program, {}, f.subset(), true);

        const double italicAngle = f.post.size() >= 8 ? getS16(f.post, 4) + get16(f.post, 6) / 65536.0 : 0;
        const double ascent = getS16(f.hhea, 4) * unit, descent = getS16(f.hhea, 6) * unit;
        const double capHeight = f.os2.size() >= 90 && get16(f.os2, 0) >= 2 ? getS16(f.os2, 88) * unit : ascent;
        QByteArray descriptor = "<< /Type /FontDescriptor /FontName /" + f.baseName + " /Flags "
            + QByteArray::number(italicAngle != 0 ? 32 + 64 : 32) + " /FontBBox [";
        numbers(descriptor,
                {getS16(f.head, 36) * unit, getS16(f.head, 38) * unit, getS16(f.head, 40) * unit,
                 getS16(f.head, 42) * unit});
        descriptor += "] /ItalicAngle ";
        numbers(descriptor, {italicAngle});
        descriptor += "/Ascent ";
        numbers(descriptor, {ascent});
        descriptor += "/Descent ";
        numbers(descriptor, {descent});
        descriptor += "/CapHeight ";
        numbers(descriptor, {capHeight});
        descriptor += "/StemV 80 /FontFile2 " + QByteArray::number(program) + " 0 R >>";
        const int descriptorObject = reserve();
        object(descriptorObject, descriptor);

        QByteArray widths = "[";
        std::optional<int> previous;
        for (quint16 g : f.used) {
            if (previous && *previous + 1 == g) {
                widths += ' ';
            } else {
                if (previous)
                    widths += "]\n";
                widths += QByteArray::number(g) + " [";
            }
            number(widths, f.advance(g));
            previous = g;
        }
        if (previous)
            widths += ']';
        widths += ']';
        const int cid = reserve();
        object(cid,
               "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + f.baseName
                   + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor "
                   + QByteArray::number(descriptorObject) + " 0 R /CIDToGIDMap /Identity /W " + widths + " >>");

        QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                          "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                          "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                          "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
        std::vector<quint16> mapped;
        for (quint16 g : f.used)
            if (f.text.contains(g))
                mapped.push_back(g);
        for (size_t from = 0; from < mapped.size(); from += 100) {
            const size_t to = std::min(mapped.size(), from + 100);
            cmap += QByteArray::number(qulonglong(to - from)) + " beginbfchar\n";
            for (size_t i = from; i < to; ++i) {
                cmap += '<';
                hex16(cmap, mapped[i]);
                cmap += "> <";
                for (QChar c : f.text.value(mapped[i]))
                    hex16(cmap, c.unicode());
                cmap += ">\n";
            }
            cmap += "endbfchar\n";
        }
        cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
        const int toUnicode = reserve();
        stream(toUnicode, {}, cmap, true);

        object(f.object,
               "<< /Type /Font /Subtype /Type0 /BaseFont /" + f.baseName + " /Encoding /Identity-H /DescendantFonts ["
                   + QByteArray::number(cid) + " 0 R] /ToUnicode " + QByteArray::number(toUnicode) + " 0 R >>");
    }

    // `pagesShown`: the number the texts that wait for it show; 0: the pages written.
    bool finish(int pagesShown)
    {
        writePacked(true);
        writeLater(pagesShown > 0 ? pagesShown : static_cast<int>(pages.size()));
        for (const FontFile& f : fonts)
            if (f.object)
                writeFont(f);
        QByteArray kids;
        for (int p : pages)
            kids += QByteArray::number(p) + " 0 R ";
        object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(qsizetype(pages.size())) + " >>");
        object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        const int info = reserve();
        object(info,
               "<< /Title " + textString(title) + " /Creator " + textString(creator) + " /Producer "
                   + textString(creator) + " >>");
        const qint64 table = written;
        QByteArray xref = "xref\n0 " + QByteArray::number(qsizetype(offsets.size())) + "\n0000000000 65535 f \n";
        for (size_t i = 1; i < offsets.size(); ++i)
            xref += QByteArray::number(offsets[i]).rightJustified(10, '0') + " 00000 n \n";
        xref += "trailer\n<< /Size " + QByteArray::number(qsizetype(offsets.size())) + " /Root 1 0 R /Info "
            + QByteArray::number(info) + " 0 R >>\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n";
        put(xref);
        if (!file.flush())
            failed = true;
        file.close();
        return !failed && file.error() == QFileDevice::NoError;
    }
};

// The pages given to the writer are written on a thread of its own, in their order, while the engine lays out
// the next ones. A few pages wait at most: beyond them the engine waits for the writer.
struct PdfWriter::Queue {
    static constexpr std::size_t kept = 4;

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Page> pages;
    // Pages written, freed by the thread that gives the pages: what it allocates again comes from its own
    // memory, without waiting for the writing thread's.
    std::vector<Page> written;
    bool closing = false; // no more pages come
    bool dropped = false; // the pages still waiting are not written
    bool broken = false; // a page failed: the writing thread alone reads and sets this
    std::thread thread;

    void run(Impl& writer)
    {
        for (;;) {
            Page page;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [this] { return closing || dropped || !pages.empty(); });
                if (dropped || pages.empty())
                    return;
                page = std::move(pages.front());
                pages.pop_front();
            }
            changed.notify_all();
            if (broken)
                continue;
            try {
                writer.write(page);
            } catch (...) {
                // A page that could not be made (out of memory): the file is not written whole, and the pages
                // after it go unwritten.
                writer.failed = true;
                broken = true;
            }
            try {
                const std::lock_guard lock(mutex);
                written.push_back(std::move(page));
            } catch (const std::bad_alloc&) {
                // No room to hand the page back: it is freed here.
            }
        }
    }
    void add(Page page)
    {
        std::vector<Page> done;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [this] { return pages.size() < kept; });
            pages.push_back(std::move(page));
            done.swap(written);
        }
        changed.notify_all();
    }
    // Waits until every page given is written, or, dropped, until the page being written is.
    void close(bool drop)
    {
        {
            const std::lock_guard lock(mutex);
            closing = true;
            dropped = drop;
        }
        changed.notify_all();
        if (thread.joinable())
            thread.join();
    }
};

PdfWriter::PdfWriter(const QString& path) : d_(std::make_unique<Impl>())
{
    d_->file.setFileName(path);
}

PdfWriter::~PdfWriter()
{
    if (queue_)
        queue_->close(true);
}

bool PdfWriter::embeds(const Style& style)
{
    static QHash<QString, bool> known;
    const QString key = style.family + u'|' + QChar(style.bold ? u'b' : u'-') + QChar(style.italic ? u'i' : u'-');
    if (const auto it = known.constFind(key); it != known.constEnd())
        return *it;
    Style plain = style;
    plain.underline = false;
    const bool embeds = hasOutlineTables(QRawFont::fromFont(fontFor(plain)));
    known.insert(key, embeds);
    return embeds;
}

bool PdfWriter::open(const QString& title, const QString& creator)
{
    d_->title = title;
    d_->creator = creator;
    if (!d_->file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    d_->reserve(); // the catalog
    d_->reserve(); // the page tree
    d_->put("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
    return !d_->failed;
}

void PdfWriter::add(const Page& page)
{
    add(Page(page));
}

void PdfWriter::add(Page&& page)
{
    if (!queue_) {
        queue_ = std::make_unique<Queue>();
        queue_->thread = std::thread([this] { queue_->run(*d_); });
    }
    queue_->add(std::move(page));
}

bool PdfWriter::finish()
{
    if (queue_) {
        queue_->close(false);
        queue_.reset();
    }
    return d_->finish(pages_);
}

} // namespace orv::report
