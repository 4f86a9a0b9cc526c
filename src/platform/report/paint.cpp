#include "platform/report/paint.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace orv::report {

namespace {

// Text is measured at 1200 dots an inch, near the resolution of the PDF writer and the printers.
constexpr double measureDpi = 1200;
constexpr double measureDotsPerMm = measureDpi / 25.4;

const QImage& measureDevice()
{
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(static_cast<int>(measureDpi / 0.0254));
        i.setDotsPerMeterY(static_cast<int>(measureDpi / 0.0254));
        return i;
    }();
    return image;
}

// What the measures of a style depend on: underline and colour change no width.
struct MetricsKey {
    QString family;
    double points;
    bool bold;
    bool italic;
    friend bool operator==(const MetricsKey&, const MetricsKey&) = default;
    friend size_t qHash(const MetricsKey& k, size_t seed = 0)
    {
        return qHashMulti(seed, k.family, k.points, k.bold, k.italic);
    }
};

// A style's font and the widths of what it has measured. A line of the common Latin letters is as wide as
// its characters and the kerning between each pair of them (a ligature of two letters counts as their
// kerning): both are measured once, on the font's own shaping, and a line is then summed instead of shaped.
// Any other line is shaped whole.
class Measure {
public:
    explicit Measure(const QFont& font) : metrics_(font, &measureDevice()) { advances_.fill(-1); }

    [[nodiscard]] const QFontMetricsF& metrics() const { return metrics_; }

    [[nodiscard]] double width(const QString& text)
    {
        // Two sums, so that each character waits for one addition before it rather than two.
        double advances = 0, kernings = 0;
        char16_t before = 0;
        for (const QChar qc : text) {
            const char16_t c = qc.unicode();
            // Shaped whole: what is no Latin letter, and "ff", which a font may join with the letter after it
            // into one glyph (ffi, ffl) that no pair shows.
            if (c < u' ' || c >= summed || (c >= 0x7f && c < 0xa0) || c == u'\u00ad' || (c == u'f' && before == u'f'))
                return metrics_.horizontalAdvance(text);
            advances += advance(c);
            if (before != 0)
                kernings += kerning(before, c);
            before = c;
        }
        return advances + kernings;
    }

private:
    // The characters below this are summed: Latin with its accents, without the combining marks after it.
    static constexpr char16_t summed = 0x250;
    // The pairs of printable ASCII characters have a table of their own kerning.
    static constexpr char16_t ascii = 0x7f;

    // A line is summed character by character: what is known is read inline, what is not is measured once
    // out of line.
    double advance(char16_t c)
    {
        const double a = advances_[c];
        return a >= 0 ? a : measureAdvance(c);
    }
    [[gnu::noinline]] double measureAdvance(char16_t c)
    {
        return advances_[c] = metrics_.horizontalAdvance(QString(QChar(c)));
    }
    double kerning(char16_t a, char16_t b)
    {
        if (a < ascii && b < ascii) {
            const float k = asciiKerning_[asciiPair(a, b)];
            return std::isnan(k) ? measureAsciiKerning(a, b) : k;
        }
        return measureKerning(a, b);
    }
    static std::size_t asciiPair(char16_t a, char16_t b)
    {
        return static_cast<std::size_t>((a - u' ') * (ascii - u' ') + (b - u' '));
    }
    [[gnu::noinline]] double measureAsciiKerning(char16_t a, char16_t b)
    {
        return asciiKerning_[asciiPair(a, b)] = static_cast<float>(measureKerning(a, b));
    }
    double measureKerning(char16_t a, char16_t b)
    {
        const quint32 key = (static_cast<quint32>(a) << 16) | b;
        auto at = kerning_.constFind(key);
        if (at == kerning_.cend()) {
            const QChar pair[] {QChar(a), QChar(b)};
            at = kerning_.insert(key, metrics_.horizontalAdvance(QString(pair, 2)) - advance(a) - advance(b));
        }
        return *at;
    }

    QFontMetricsF metrics_;
    std::array<double, summed> advances_ {};
    std::vector<float> asciiKerning_ = std::vector<float>((ascii - u' ') * (ascii - u' '), std::nanf(""));
    QHash<quint32, double> kerning_;
};

Measure& measureFor(const Style& style)
{
    // Each thread measures with fonts of its own: a print writes its file on a thread of its own.
    thread_local QHash<MetricsKey, std::shared_ptr<Measure>> cache;
    // A page measures with few styles, one after the other: the last ones are found without hashing the family.
    struct Recent {
        MetricsKey key;
        Measure* measure = nullptr;
    };
    thread_local std::array<Recent, 4> recent;
    thread_local std::size_t oldest = 0;
    for (const Recent& r : recent) {
        if (r.measure && r.key.points == style.points && r.key.bold == style.bold && r.key.italic == style.italic
            && r.key.family == style.family)
            return *r.measure;
    }
    MetricsKey key {style.family, style.points, style.bold, style.italic};
    auto& m = cache[key];
    if (!m)
        m = std::make_shared<Measure>(fontFor(style));
    recent[oldest] = Recent {std::move(key), m.get()};
    oldest = (oldest + 1) % recent.size();
    return *m;
}

} // namespace

const QFontMetricsF& fontMetrics(const Style& style)
{
    return measureFor(style).metrics();
}

QFont fontFor(const Style& style)
{
    QFont f(style.family);
    f.setPointSizeF(style.points);
    f.setBold(style.bold);
    f.setItalic(style.italic);
    f.setUnderline(style.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

double textWidth(const Style& style, const QString& text)
{
    return measureFor(style).width(text) / measureDotsPerMm;
}

double lineHeight(const Style& style)
{
    return fontMetrics(style).lineSpacing() / measureDotsPerMm;
}

bool staysOneLine(const Style& style, const QString& text, double width)
{
    return !text.startsWith(u' ') && !text.contains(u'\n') && textWidth(style, text) <= width + 1e-6;
}

QStringList wrapText(const Style& style, const QString& text, double width)
{
    const auto fits = [&](const QString& s) { return textWidth(style, s) <= width + 1e-6; };
    if (staysOneLine(style, text, width))
        return {text};
    QStringList lines;
    for (const QString& paragraph : text.split(u'\n')) {
        // Most paragraphs fit whole: one measure instead of one per word. Word by word, a line never
        // starts with the spaces that lead the paragraph, and each longer line is measured as at least
        // as wide, so the paragraph as one line is what the words would have made.
        qsizetype lead = 0;
        while (lead < paragraph.size() && paragraph[lead] == u' ')
            ++lead;
        const QString whole = paragraph.mid(lead);
        if (fits(whole)) {
            lines.append(whole);
            continue;
        }
        QString line;
        const auto words = paragraph.split(u' ');
        for (qsizetype w = 0; w < words.size(); ++w) {
            QString word = words[w];
            const QString candidate = line.isEmpty() ? word : line + u' ' + word;
            if (fits(candidate)) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty()) {
                lines.append(line);
                line.clear();
            }
            // A word wider than the line goes over several lines.
            while (!fits(word) && word.size() > 1) {
                qsizetype n = 1;
                while (n < word.size() && fits(word.left(n + 1)))
                    ++n;
                lines.append(word.left(n));
                word = word.mid(n);
            }
            line = word;
        }
        lines.append(line);
    }
    return lines;
}

void paintPage(QPainter& painter, const Page& page, double dotsPerMm)
{
    const auto pt = [dotsPerMm](QPointF p) { return p * dotsPerMm; };
    const auto rect = [dotsPerMm](const QRectF& r) {
        return QRectF(r.left() * dotsPerMm, r.top() * dotsPerMm, r.width() * dotsPerMm, r.height() * dotsPerMm);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Font and pen change only where the style does: each change is a state change of the paint engine.
    const Style* font = nullptr; // the style whose font is set
    std::optional<QColor> textPen; // the text colour while the pen is a text pen
    const auto sameFont = [](const Style& a, const Style& b) {
        return a.points == b.points && a.bold == b.bold && a.italic == b.italic && a.underline == b.underline
            && a.family == b.family;
    };
    for (const auto& item : page.items) {
        if (!std::holds_alternative<TextItem>(item))
            textPen.reset();
        if (std::holds_alternative<PictureItem>(item))
            font = nullptr; // a drawing may leave a font of its own
        if (const auto* t = std::get_if<TextItem>(&item)) {
            if (!font || !sameFont(*font, t->style)) {
                painter.setFont(fontFor(t->style));
                font = &t->style;
            }
            if (textPen != t->style.colour) {
                painter.setPen(t->style.colour);
                textPen = t->style.colour;
            }
            int flags = Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
            flags |= t->style.align == Align::Right ? Qt::AlignRight
                : t->style.align == Align::Center   ? Qt::AlignHCenter
                                                    : Qt::AlignLeft;
            painter.drawText(rect(t->box), flags, t->text);
        } else if (const auto* l = std::get_if<LineItem>(&item)) {
            QPen pen(l->colour, std::max(l->pen * dotsPerMm, 0.5));
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLine(pt(l->from), pt(l->to));
        } else if (const auto* b = std::get_if<BoxItem>(&item)) {
            if (b->pen > 0) {
                QPen pen(b->colour, std::max(b->pen * dotsPerMm, 0.5));
                pen.setJoinStyle(Qt::MiterJoin);
                painter.setPen(pen);
            } else {
                painter.setPen(Qt::NoPen);
            }
            painter.setBrush(b->fill.isValid() ? QBrush(b->fill) : QBrush(Qt::NoBrush));
            if (b->radius > 0)
                painter.drawRoundedRect(rect(b->box), b->radius * dotsPerMm, b->radius * dotsPerMm);
            else
                painter.drawRect(rect(b->box));
            painter.setBrush(Qt::NoBrush);
        } else if (const auto* bars = std::get_if<BarsItem>(&item)) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing, false);
            for (const auto& bar : bars->bars)
                painter.fillRect(rect(bar), Qt::black);
            painter.restore();
        } else if (const auto* pic = std::get_if<PictureItem>(&item)) {
            if (!pic->bytes)
                continue;
            const QRectF target = rect(pic->box);
            if (pic->svg) {
                QSvgRenderer svg(*pic->bytes);
                svg.render(&painter, target);
            } else {
                painter.drawImage(target, QImage::fromData(*pic->bytes));
            }
        }
    }
    painter.restore();
}

} // namespace orv::report
