#include "platform/report/engine.h"

#include "platform/base/clock.h"
#include "platform/base/error.h"
#include "platform/report/barcode.h"
#include "platform/report/format.h"
#include "platform/report/output.h"
#include "platform/report/paint.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace orv::report {

namespace {

QString where(const Layout& layout, int line, const QString& label)
{
    QString w = layout.name;
    if (line > 0)
        w += QStringLiteral(", regel %1").arg(line);
    if (!label.isEmpty())
        w += QStringLiteral(", ") + label;
    return w;
}

[[noreturn]] void rethrow(const Layout& layout, int line, const QString& label, const Error& e, bool compiling)
{
    const ErrorKind kind = compiling ? ErrorKind::Syntax : e.kind();
    throw Error(kind, where(layout, line, label) + QStringLiteral(": ") + e.message());
}

struct TextPart {
    QString literal;
    std::unique_ptr<CompiledExpression> expression;
    ValueFormat format;
    bool pages = false; // the number of pages, as it is
};

struct Picture {
    std::shared_ptr<const QByteArray> bytes;
    bool svg = false;
    QSizeF size; // natural size, for the aspect ratio
};

Picture readPicture(const QByteArray& bytes)
{
    Picture p;
    p.bytes = std::make_shared<const QByteArray>(bytes);
    p.svg = bytes.left(512).contains("<svg") || bytes.startsWith("<?xml");
    if (p.svg) {
        QSvgRenderer r(bytes);
        if (!r.isValid())
            return {};
        p.size = r.defaultSize();
    } else {
        QBuffer buffer;
        buffer.setData(bytes);
        QImageReader reader(&buffer);
        p.size = reader.size();
        if (!p.size.isValid())
            return {};
    }
    return p;
}

struct CElement {
    const Element* element = nullptr;
    int index = 0;
    double lineHeight = 0; // of its style, for a text or field
    ValueFormat format; // of a field
    std::unique_ptr<CompiledExpression> value;
    std::vector<TextPart> parts;
    std::unique_ptr<CompiledExpression> when;
    Picture picture;
};

struct CBand {
    const Band* band = nullptr;
    std::unique_ptr<CompiledExpression> when;
    std::vector<CElement> elements;
    bool fixed = true; // no element stretches: the band is as high as its layout says
};

struct CGroup {
    const Group* group = nullptr;
    QString label; // as a message names it
    std::unique_ptr<CompiledExpression> key;
    const CBand* header = nullptr;
    const CBand* footer = nullptr;
};

struct CVariable {
    const Variable* variable = nullptr;
    QString name; // lower case
    QString label; // as a message names it
    std::unique_ptr<CompiledExpression> expression;
    Decimal sum;
    long long count = 0;
    Value extreme, first, last;
    bool any = false;

    void clear()
    {
        sum = Decimal();
        count = 0;
        extreme = first = last = Value();
        any = false;
    }
    [[nodiscard]] Value current() const
    {
        switch (variable->calculation) {
        case Calculation::Sum:
            return sum;
        case Calculation::Count:
            return Value(count);
        case Calculation::Average:
            return count == 0 ? Decimal() : sum / Decimal(count);
        case Calculation::Minimum:
        case Calculation::Maximum:
            return extreme;
        case Calculation::First:
            return first;
        case Calculation::Last:
            return last;
        }
        return {};
    }
};

class RunScope : public Scope {
public:
    const RunData* data = nullptr;
    QHash<QString, Value> values;
    QHash<QString, const std::vector<Value>*> arrays;
    QHash<QString, const RowSource*> tables;
    // The report variables as last published, by their place in the layout; their names in small letters.
    QHash<QString, int> variableIndex;
    std::vector<Value> variables;
    // While group footers and the summary print: the previous row's values, by field name in small letters.
    const QHash<QString, int>* previousNames = nullptr;
    const std::vector<Value>* previousRow = nullptr;
    int page = 0, pages = 0, copy = 1, row = 0, rows = 0;
    mutable bool pagesAsked = false;
    // The number of pages is filled in by the sink after the run: it reads as the mark that stands for it.
    bool pagesLater = false;

    [[nodiscard]] Value pagesValue() const
    {
        pagesAsked = true;
        return pagesLater ? Value(QString(pagesMark)) : Value(pages);
    }

    [[nodiscard]] std::optional<Value> rowField(const QString& name) const
    {
        if (previousRow) {
            const auto it = previousNames->find(name.toLower());
            if (it == previousNames->end())
                return std::nullopt;
            return static_cast<std::size_t>(*it) < previousRow->size() ? (*previousRow)[static_cast<std::size_t>(*it)]
                                                                       : Value();
        }
        if (data->rows && !data->rows->eof())
            return data->rows->field(name);
        return std::nullopt;
    }

    [[nodiscard]] std::optional<Value> lookup(const QString& name) const override
    {
        const QString n = name.toLower();
        if (const auto v = variableIndex.constFind(n); v != variableIndex.cend())
            return variables[static_cast<std::size_t>(*v)];
        if (n.startsWith(u'_')) {
            if (n == u"_page")
                return Value(page);
            if (n == u"_pages")
                return pagesValue();
            if (n == u"_copy")
                return Value(copy);
            if (n == u"_row")
                return Value(row);
            if (n == u"_rows")
                return Value(rows);
            if (n == u"_last")
                return Value(row >= rows);
            if (n == u"_date")
                return Value(clock::today());
        }
        if (auto f = rowField(name))
            return f;
        if (const auto v = values.find(n); v != values.end())
            return *v;
        return std::nullopt;
    }

    [[nodiscard]] int resolve(const QString& name) const override
    {
        const QString n = name.toLower();
        // A name met again (a text evaluated anew on each row) keeps its slot.
        if (const auto known = slotOf.constFind(n); known != slotOf.cend())
            return *known;
        Slot slot;
        if (const auto v = variableIndex.constFind(n); v != variableIndex.cend()) {
            slot = {Slot::Variable, *v, {}, false};
        } else if (n.startsWith(u'_') && builtins().contains(n)) {
            slot = {builtins().value(n), -1, {}, false};
        } else {
            const auto named = values.constFind(n);
            const bool hasValue = named != values.cend();
            if (const int field = fieldIndex(n); field >= 0)
                slot = {Slot::Field, field, hasValue ? *named : Value(), hasValue};
            else if (hasValue)
                slot = {Slot::Named, -1, *named, true};
            else
                return -1;
        }
        resolved.push_back(std::move(slot));
        const int at = static_cast<int>(resolved.size()) - 1;
        slotOf.insert(n, at);
        return at;
    }

    [[nodiscard]] std::optional<Value> read(int at) const override
    {
        if (at < 0 || static_cast<std::size_t>(at) >= resolved.size())
            return std::nullopt;
        const Slot& slot = resolved[static_cast<std::size_t>(at)];
        switch (slot.kind) {
        case Slot::Variable:
            return variables[static_cast<std::size_t>(slot.index)];
        case Slot::Page:
            return Value(page);
        case Slot::Pages:
            return pagesValue();
        case Slot::Copy:
            return Value(copy);
        case Slot::Row:
            return Value(row);
        case Slot::Rows:
            return Value(rows);
        case Slot::Last:
            return Value(row >= rows);
        case Slot::Date:
            return Value(clock::today());
        case Slot::Field: {
            const auto i = static_cast<std::size_t>(slot.index);
            if (previousRow)
                return i < previousRow->size() ? (*previousRow)[i] : Value();
            if (data->rows && !data->rows->eof())
                return data->rows->value(slot.index);
            break;
        }
        case Slot::Named:
            break;
        }
        if (slot.hasValue)
            return slot.value;
        return std::nullopt;
    }

    [[nodiscard]] std::optional<Value> field(const QString& alias, const QString& name) const override
    {
        if (!data->alias.isEmpty() && alias.compare(data->alias, Qt::CaseInsensitive) == 0)
            return rowField(name);
        // A table that stands on no row (its key was not found) shows the blanks of its fields.
        const auto t = tables.find(alias.toLower());
        if (t == tables.end() || !*t)
            return std::nullopt;
        return (*t)->field(name);
    }

    [[nodiscard]] std::optional<Value> element(const QString& array, int index) const override
    {
        const auto a = arrays.find(array.toLower());
        if (a == arrays.end() || index < 1 || static_cast<std::size_t>(index) > (*a)->size())
            return std::nullopt;
        return (**a)[static_cast<std::size_t>(index - 1)];
    }

private:
    // Where a name resolved: what lookup would find for it, in the same order.
    struct Slot {
        enum Kind : std::uint8_t { Variable, Page, Pages, Copy, Row, Rows, Last, Date, Field, Named } kind = Named;
        int index = -1; // of the variable, or of the field among the cursor's
        Value value; // the caller's value of the name, which a field shows when the cursor stands on no row
        bool hasValue = false;
    };
    static const QHash<QString, Slot::Kind>& builtins()
    {
        static const QHash<QString, Slot::Kind> kinds {
            {QStringLiteral("_page"), Slot::Page}, {QStringLiteral("_pages"), Slot::Pages},
            {QStringLiteral("_copy"), Slot::Copy}, {QStringLiteral("_row"), Slot::Row},
            {QStringLiteral("_rows"), Slot::Rows}, {QStringLiteral("_last"), Slot::Last},
            {QStringLiteral("_date"), Slot::Date},
        };
        return kinds;
    }
    // The place of the first field of that name (in small letters) among the cursor's; -1 for none.
    int fieldIndex(const QString& name) const
    {
        if (!data->rows)
            return -1;
        if (!fieldsKnown) {
            const QStringList names = data->rows->fieldNames();
            for (qsizetype i = names.size(); i-- > 0;)
                fields.insert(names[i].toLower(), static_cast<int>(i));
            fieldsKnown = true;
        }
        return fields.value(name, -1);
    }
    mutable std::vector<Slot> resolved;
    mutable QHash<QString, int> slotOf; // by name in small letters
    mutable QHash<QString, int> fields;
    mutable bool fieldsKnown = false;
};

// A printed band before it has a place on the page: x is final, y counts from the band's top.
struct Instance {
    double height = 0;
    std::vector<Item> items;
    // A band of fixed height that was only measured: its items are laid out when they are needed.
    const CBand* band = nullptr;
    double x = 0;
};

double itemTop(const Item& item)
{
    return std::visit(
        [](const auto& i) -> double {
            using T = std::decay_t<decltype(i)>;
            if constexpr (std::is_same_v<T, LineItem>)
                return std::min(i.from.y(), i.to.y());
            else if constexpr (std::is_same_v<T, BarsItem>)
                return i.bars.empty() ? 0 : i.bars.front().top();
            else
                return i.box.top();
        },
        item);
}

double itemBottom(const Item& item)
{
    return std::visit(
        [](const auto& i) -> double {
            using T = std::decay_t<decltype(i)>;
            if constexpr (std::is_same_v<T, LineItem>)
                return std::max(i.from.y(), i.to.y());
            else if constexpr (std::is_same_v<T, BarsItem>)
                return i.bars.empty() ? 0 : i.bars.front().bottom();
            else
                return i.box.bottom();
        },
        item);
}

void moveItem(Item& item, double dy)
{
    std::visit(
        [dy](auto& i) {
            using T = std::decay_t<decltype(i)>;
            if constexpr (std::is_same_v<T, LineItem>) {
                i.from.ry() += dy;
                i.to.ry() += dy;
            } else if constexpr (std::is_same_v<T, BarsItem>) {
                for (auto& b : i.bars)
                    b.translate(0, dy);
            } else {
                i.box.translate(0, dy);
            }
        },
        item);
}

// Cuts an instance at `cut` (from its top): what lies above stays, the rest is returned moved up.
// A line of text, a picture or a barcode is never cut; a line or a box that crosses is cut in two.
Instance splitInstance(Instance& inst, double cut)
{
    double at = cut;
    for (const auto& item : inst.items) {
        const bool atomic = !std::holds_alternative<LineItem>(item) && !std::holds_alternative<BoxItem>(item);
        if (atomic && itemTop(item) < at - 0.01 && itemBottom(item) > cut + 0.01)
            at = std::min(at, itemTop(item));
    }
    if (at < 0.5)
        at = cut; // nothing fits above it: let the first item stand, it overflows a little
    Instance rest;
    rest.height = std::max(0.0, inst.height - at);
    std::vector<Item> kept;
    for (auto& item : inst.items) {
        const double top = itemTop(item), bottom = itemBottom(item);
        if (bottom <= at + 0.01
            || (at == cut && top < at - 0.01 && !std::holds_alternative<LineItem>(item)
                && !std::holds_alternative<BoxItem>(item))) {
            kept.push_back(std::move(item));
        } else if (top >= at - 0.01) {
            moveItem(item, -at);
            rest.items.push_back(std::move(item));
        } else if (auto* l = std::get_if<LineItem>(&item)) {
            LineItem upper = *l, lower = *l;
            // Only vertical or sloping lines cross a cut; split them where they cross it.
            const double t = (at - l->from.y()) / (l->to.y() - l->from.y());
            const QPointF middle = l->from + (l->to - l->from) * t;
            upper.to = middle;
            lower.from = middle;
            lower.from.ry() -= at;
            lower.to.ry() -= at;
            kept.emplace_back(upper);
            rest.items.emplace_back(lower);
        } else if (auto* b = std::get_if<BoxItem>(&item)) {
            BoxItem upper = *b, lower = *b;
            upper.box.setBottom(at);
            lower.box.setTop(0);
            lower.box.setBottom(b->box.bottom() - at);
            kept.emplace_back(upper);
            rest.items.emplace_back(lower);
        }
    }
    inst.items = std::move(kept);
    inst.height = at;
    return rest;
}

bool truthy(const Value& v)
{
    return v.type() == ValueType::Logical ? v.logical() : !v.isEmpty();
}

struct Compiled {
    const Layout* layout = nullptr;
    std::vector<std::unique_ptr<CBand>> bands;
    std::vector<CGroup> groups;
    std::vector<CVariable> variables;
    const CBand* title = nullptr;
    const CBand* pageHeader = nullptr;
    const CBand* detail = nullptr;
    const CBand* pageFooter = nullptr;
    const CBand* summary = nullptr;
    QHash<QString, Picture> pictures; // pictures named by a field, read once per run
    // Every name that the bands other than the detail read, in small letters: of the row before, only these
    // can show. None when one of their expressions may read any.
    std::optional<QSet<QString>> names;
    // Every name that an expression of the layout reads; none when one may read any. And the routines (or
    // arrays) they call.
    std::optional<QSet<QString>> reads;
    QSet<QString> calls;
    // Of those, what decides where the pages break; and whether that reads a variable.
    std::optional<QSet<QString>> paging;
    bool pagingVariables = true;
};

// As many rows as a cursor has, with nothing in them: the pages of a layout whose breaks read no field are
// counted over these.
class BlankRows final : public RowSource {
public:
    BlankRows(qint64 rows, QStringList names) : rows_(rows), names_(std::move(names)) { }
    void first() override { at_ = 0; }
    void next() override { ++at_; }
    [[nodiscard]] bool eof() const override { return at_ >= rows_; }
    [[nodiscard]] std::optional<Value> field(const QString& name) const override
    {
        if (eof() || !names_.contains(name, Qt::CaseInsensitive))
            return std::nullopt;
        return Value();
    }
    [[nodiscard]] QStringList fieldNames() const override { return names_; }
    [[nodiscard]] Value value(int field) const override { return {}; }
    [[nodiscard]] qint64 count() override { return rows_; }

private:
    qint64 rows_;
    qint64 at_ = 0;
    QStringList names_;
};

// One laying out of the run. Each finished page goes to the sink; without a sink the pages are only counted.
class Pass {
public:
    Pass(Compiled& c, RunScope& scope, const RunOptions& options, PageSink* sink)
        : c_(c), layout_(*c.layout), scope_(scope), options_(options), sink_(sink), values_(sink && sink->readsValues())
    { }

    void execute();
    [[nodiscard]] int pages() const { return pages_; }
    // A text that holds the mark for the number of pages took more than one line, or might with that number.
    [[nodiscard]] bool spilled() const { return spilled_; }

private:
    void openPage(bool titlePage = false);
    void closePage();
    void newPage()
    {
        closePage();
        openPage();
    }
    [[nodiscard]] bool atPageTop() const { return std::abs(y_ - contentTop_) < 0.01 && column_ == 0; }

    void printBand(const CBand* band);
    void printDetail();
    void printGroupHeaders(std::size_t from);
    void printFooters(std::size_t from);
    void update();
    void resetVariables(const QString& scopeName);
    void publishVariables();

    Instance render(const CBand& band, double x);
    // The band's height; its items too when the height depends on them.
    Instance measure(const CBand& band, double x);
    // The band as this pass places it: a pass that only counts the pages measures.
    Instance lay(const CBand& band, double x) { return sink_ ? render(band, x) : measure(band, x); }
    void place(Instance inst);
    void put(Instance& inst, double at);
    void flushColumns();
    Value evaluate(const CompiledExpression& e, int line, const QString& label);

    Compiled& c_;
    const Layout& layout_;
    RunScope& scope_;
    const RunOptions& options_;
    PageSink* sink_;
    const bool values_; // the texts of fields carry their values and formats
    Page page_; // the page being laid out
    std::size_t lastItems_ = 0; // the items of the page before
    bool spilled_ = false;
    int pages_ = 0; // the pages opened so far
    double y_ = 0, limit_ = 0, contentTop_ = 0;
    bool pageOpen_ = false, titlePage_ = false;
    int instance_ = 0;
    int column_ = 0;
    double rowHeight_ = 0;
    std::size_t openLevels_ = 0; // groups whose header printed and whose footer did not yet
    QHash<QString, int> previousNames_;
    std::vector<int> previousFields_; // the fields of the previous row that an expression can read
    std::vector<Value> previous_;
    // What a band's elements come to while it is laid out.
    struct Laid {
        const CElement* ce;
        QStringList lines; // empty where the text stands on one line
        QString text;
        Value value;
        double grow = 0;
        double shift = 0;
        bool pagesLater = false; // the text holds the mark for the number of pages
    };
    // Lists kept from one band to the next, so that laying out a band allocates none.
    std::vector<Laid> laid_;
    std::vector<Item> spareItems_;
};

Value Pass::evaluate(const CompiledExpression& e, int line, const QString& label)
{
    try {
        return e.evaluate(scope_);
    } catch (const Error& err) {
        rethrow(layout_, line, label, err, false);
    }
}

void Pass::publishVariables()
{
    if (scope_.variables.size() != c_.variables.size()) {
        scope_.variables.assign(c_.variables.size(), Value());
        scope_.variableIndex.clear();
        // A name that two variables share reads the last.
        for (std::size_t i = 0; i < c_.variables.size(); ++i)
            scope_.variableIndex.insert(c_.variables[i].name, static_cast<int>(i));
    }
    for (std::size_t i = 0; i < c_.variables.size(); ++i)
        scope_.variables[i] = c_.variables[i].current();
}

void Pass::resetVariables(const QString& scopeName)
{
    for (auto& v : c_.variables) {
        if (v.variable->reset.compare(scopeName, Qt::CaseInsensitive) == 0)
            v.clear();
    }
    publishVariables();
}

void Pass::update()
{
    // Where the pages are only counted, variables are kept up only when the breaks depend on them.
    if (!sink_ && !c_.pagingVariables)
        return;
    for (auto& v : c_.variables) {
        const Variable& def = *v.variable;
        const Value value = v.expression ? evaluate(*v.expression, def.line, v.label) : Value();
        switch (def.calculation) {
        case Calculation::Sum:
        case Calculation::Average:
            if (!value.isNull() && value.type() != ValueType::Number)
                throw Error(ErrorKind::Invalid,
                            where(layout_, def.line, v.label)
                                + QStringLiteral(": %1 is geen getal").arg(value.debugText()));
            v.sum += value.number();
            ++v.count;
            break;
        case Calculation::Count:
            ++v.count;
            break;
        case Calculation::Minimum:
        case Calculation::Maximum:
            if (!value.isNull()
                && (!v.any || (def.calculation == Calculation::Minimum ? value < v.extreme : value > v.extreme)))
                v.extreme = value;
            break;
        case Calculation::First:
            if (!v.any)
                v.first = value;
            break;
        case Calculation::Last:
            v.last = value;
            break;
        }
        v.any = true;
    }
    publishVariables();
}

Instance Pass::render(const CBand& band, double x0)
{
    const int instance = ++instance_;
    // The elements are laid out in a list kept from the band before: a print lays out a band for every row.
    std::vector<Laid> laid = std::move(laid_);
    laid.clear();
    laid.reserve(band.elements.size());
    for (const auto& ce : band.elements) {
        const Element& e = *ce.element;
        if (ce.when && !truthy(evaluate(*ce.when, e.line, e.label)))
            continue;
        Laid l {&ce, {}, {}, {}};
        if (e.kind == ElementKind::Text || e.kind == ElementKind::Field) {
            if (e.kind == ElementKind::Text) {
                for (const auto& part : ce.parts) {
                    const QString shown = part.expression
                        ? formatValue(evaluate(*part.expression, e.line, e.label), part.format, layout_.decimalPoint,
                                      layout_.thousands)
                        : part.literal;
                    // Where the data itself holds the mark, the number of pages is counted first after all.
                    if (scope_.pagesLater) {
                        const bool mark = part.pages && shown == QString(pagesMark);
                        l.pagesLater = l.pagesLater || mark;
                        spilled_ = spilled_ || (!mark && shown.contains(pagesMark));
                    }
                    l.text += shown;
                }
            } else {
                l.value = evaluate(*ce.value, e.line, e.label);
                l.text = formatValue(l.value, ce.format, layout_.decimalPoint, layout_.thousands, e.blankZero);
            }
            // Where the number of pages is filled in later, the line is measured with the widest number it takes,
            // of five figures.
            bool oneLine = false;
            if (l.pagesLater) {
                QString widest = l.text;
                widest.replace(pagesMark, QStringLiteral("00000"));
                oneLine = staysOneLine(e.style, widest, e.width);
                spilled_ = spilled_ || (!oneLine && wrapText(e.style, widest, e.width).size() != 1);
            }
            const double lh = ce.lineHeight;
            if (l.value.type() == ValueType::Number) {
                // An amount that does not fit is never cut: it shows as stars.
                if (textWidth(e.style, l.text) > e.width + 0.01)
                    l.text = QStringLiteral("***");
            } else if (!oneLine && !staysOneLine(e.style, l.text, e.width)) {
                l.lines = wrapText(e.style, l.text, e.width);
            }
            const auto lines = std::max<qsizetype>(1, l.lines.size());
            if (e.stretch) {
                l.grow = std::max(0.0, static_cast<double>(lines) * lh - e.height);
            } else {
                const auto fit = std::max<qsizetype>(1, static_cast<qsizetype>(std::floor((e.height + 0.05) / lh)));
                if (l.lines.size() > fit)
                    l.lines = l.lines.mid(0, fit);
            }
        } else if (e.kind == ElementKind::Code128 || e.kind == ElementKind::Code39 || e.kind == ElementKind::Picture) {
            if (ce.value)
                l.value = evaluate(*ce.value, e.line, e.label);
        }
        laid.push_back(std::move(l));
    }
    double growth = 0;
    for (auto& l : laid) {
        const Element& e = *l.ce->element;
        if (e.floats) {
            for (const auto& s : laid) {
                const Element& se = *s.ce->element;
                if (&s != &l && se.stretch && se.y + se.height <= e.y + 0.01)
                    l.shift = std::max(l.shift, s.shift + s.grow);
            }
        }
        growth = std::max(growth, l.shift + l.grow);
    }

    Instance inst;
    inst.height = band.band->height + growth;
    inst.items = std::move(spareItems_);
    inst.items.clear();
    inst.items.reserve(laid.size());
    for (auto& l : laid) {
        const Element& e = *l.ce->element;
        const double x = x0 + e.x;
        const double y = e.y + l.shift;
        const Origin origin {band.band->kind, instance, l.ce->index};
        switch (e.kind) {
        case ElementKind::Text:
        case ElementKind::Field: {
            const double lh = l.ce->lineHeight;
            // No list of lines: the text stands on one line.
            const auto lines = std::max<qsizetype>(1, l.lines.size());
            for (qsizetype i = 0; i < lines; ++i) {
                // Made with its style, not with a default one that is then replaced: a long list makes an item
                // for every field of every row. The laid text goes to its item: nothing reads it after.
                TextItem t {.box = QRectF(x, y + static_cast<double>(i) * lh, e.width, lh),
                            .text = l.lines.isEmpty() ? std::move(l.text) : l.lines[i],
                            .style = e.style};
                if (values_) {
                    if (e.kind == ElementKind::Field
                        && (l.value.type() == ValueType::Number || l.value.type() == ValueType::Date))
                        t.value = l.value;
                    t.format = e.format;
                }
                t.origin = origin;
                t.pagesLater = l.pagesLater && t.text.contains(pagesMark);
                inst.items.emplace_back(std::move(t));
            }
            break;
        }
        case ElementKind::Line: {
            LineItem li;
            li.from = QPointF(x, y);
            li.to = QPointF(x0 + e.x2, e.y2 + l.shift);
            if (e.stretch)
                (li.from.y() > li.to.y() ? li.from : li.to).ry() += growth - l.shift;
            li.pen = e.pen;
            li.colour = e.style.colour;
            li.origin = origin;
            inst.items.emplace_back(li);
            break;
        }
        case ElementKind::Box: {
            BoxItem b;
            b.box = QRectF(x, y, e.width, e.height + (e.stretch ? growth - l.shift : 0));
            b.pen = e.pen;
            b.colour = e.style.colour;
            b.fill = e.fill;
            b.radius = e.radius;
            b.origin = origin;
            inst.items.emplace_back(b);
            break;
        }
        case ElementKind::Picture: {
            Picture p = l.ce->picture;
            if (l.ce->value) {
                if (l.value.type() == ValueType::Blob) {
                    p = readPicture(l.value.bytes());
                } else if (!l.value.text().trimmed().isEmpty()) {
                    const QString path = QDir(layout_.folder).filePath(l.value.text().trimmed());
                    auto& cached = c_.pictures[path];
                    if (!cached.bytes) {
                        QFile f(path);
                        if (f.open(QIODevice::ReadOnly))
                            cached = readPicture(f.readAll());
                    }
                    p = cached;
                }
            }
            if (!p.bytes || !p.size.isValid())
                break;
            QSizeF size = p.size;
            size.scale(e.width, e.height, Qt::KeepAspectRatio);
            PictureItem pi;
            pi.box = QRectF(QPointF(x, y), size);
            pi.bytes = p.bytes;
            pi.svg = p.svg;
            pi.origin = origin;
            inst.items.emplace_back(pi);
            break;
        }
        case ElementKind::Code128:
        case ElementKind::Code39: {
            const QString data
                = l.value.type() == ValueType::Number ? l.value.number().toString() : l.value.text().trimmed();
            if (data.isEmpty())
                break;
            barcode::Symbol symbol;
            try {
                symbol = e.kind == ElementKind::Code128 ? barcode::code128(data) : barcode::code39(data, e.checkDigit);
            } catch (const Error& err) {
                rethrow(layout_, e.line, e.label, err, false);
            }
            double barHeight = e.height;
            if (e.humanReadable) {
                const double lh = lineHeight(e.style);
                const double gap = 0.6;
                barHeight = std::max(e.height / 2, e.height - lh - gap);
                TextItem t;
                t.box = QRectF(x, y + barHeight + gap, e.width, lh);
                t.text = symbol.text;
                t.style = e.style;
                t.style.align = Align::Center;
                t.origin = origin;
                inst.items.emplace_back(std::move(t));
            }
            BarsItem bars;
            bars.bars = barcode::layBars(symbol, QRectF(x, y, e.width, barHeight));
            bars.data = symbol.text;
            bars.origin = origin;
            inst.items.emplace_back(std::move(bars));
            break;
        }
        }
    }
    laid_ = std::move(laid);
    return inst;
}

Instance Pass::measure(const CBand& band, double x)
{
    if (!band.fixed)
        return render(band, x);
    Instance inst;
    inst.height = band.band->height;
    inst.band = &band;
    inst.x = x;
    return inst;
}

void Pass::put(Instance& inst, double at)
{
    for (auto& item : inst.items) {
        moveItem(item, at);
        page_.items.push_back(std::move(item));
    }
    // The emptied list holds the items of the next band.
    inst.items.clear();
    if (inst.items.capacity() > spareItems_.capacity())
        spareItems_ = std::move(inst.items);
}

void Pass::flushColumns()
{
    if (column_ > 0) {
        y_ += rowHeight_;
        column_ = 0;
        rowHeight_ = 0;
    }
}

void Pass::place(Instance inst)
{
    flushColumns();
    while (true) {
        if (y_ + inst.height <= limit_ + 0.01) {
            put(inst, y_);
            y_ += inst.height;
            return;
        }
        const double fresh = limit_ - contentTop_;
        if (fresh < 1) {
            // Page header and footer leave no room: print over the footer rather than never end.
            put(inst, y_);
            y_ += inst.height;
            return;
        }
        if (!atPageTop() && inst.height <= fresh + 0.01) {
            newPage();
            continue;
        }
        // Taller than a page: fill this page and go on on the next.
        if (inst.band)
            inst = render(*inst.band, inst.x);
        Instance rest = splitInstance(inst, limit_ - y_);
        if (inst.items.empty() && !atPageTop()) {
            inst = std::move(rest);
            newPage();
            continue;
        }
        put(inst, y_);
        newPage();
        inst = std::move(rest);
        if (inst.items.empty())
            return;
    }
}

void Pass::printBand(const CBand* band)
{
    if (!band)
        return;
    if (band->when && !truthy(evaluate(*band->when, band->band->line, QStringLiteral("band"))))
        return;
    place(lay(*band, layout_.page.left));
}

void Pass::openPage(bool titlePage)
{
    page_ = Page();
    // A page holds about as many items as the one before it.
    page_.items.reserve(lastItems_);
    page_.width = layout_.page.pageWidth();
    page_.height = layout_.page.pageHeight();
    page_.landscape = layout_.page.landscape;
    page_.number = ++pages_;
    pageOpen_ = true;
    titlePage_ = titlePage;
    scope_.page = page_.number;
    y_ = contentTop_ = layout_.page.top;
    column_ = 0;
    rowHeight_ = 0;
    limit_ = layout_.page.pageHeight() - layout_.page.bottom - (c_.pageFooter ? c_.pageFooter->band->height : 0);
    if (titlePage) {
        limit_ = layout_.page.pageHeight() - layout_.page.bottom;
        return;
    }
    resetVariables(QStringLiteral("_page"));
    if (pages_ == 1 && c_.title && !c_.title->band->newPage)
        printBand(c_.title);
    printBand(c_.pageHeader);
    contentTop_ = y_;
    for (std::size_t i = 0; i < openLevels_; ++i) {
        if (c_.groups[i].header && c_.groups[i].header->band->reprint)
            printBand(c_.groups[i].header);
    }
}

void Pass::closePage()
{
    if (!pageOpen_)
        return;
    flushColumns();
    pageOpen_ = false;
    // A page that is only counted needs no footer: it stands in its own room.
    if (c_.pageFooter && !titlePage_ && sink_) {
        const CBand& footer = *c_.pageFooter;
        if (!footer.when || truthy(evaluate(*footer.when, footer.band->line, QStringLiteral("band pagefooter")))) {
            Instance inst = render(footer, layout_.page.left);
            put(inst, layout_.page.pageHeight() - layout_.page.bottom - footer.band->height);
        }
    }
    lastItems_ = page_.items.size();
    if (sink_ && page_.number >= options_.firstPage && page_.number <= options_.lastPage)
        sink_->add(std::move(page_));
    page_.items.clear();
    if (options_.progress && !options_.progress(pages_))
        throw Error(ErrorKind::Cancelled, QStringLiteral("%1: afdrukken onderbroken").arg(layout_.name));
}

void Pass::printGroupHeaders(std::size_t from)
{
    // A header does not stay alone at the foot of a page: it needs room for the first detail too.
    double needed = c_.detail ? c_.detail->band->height : 0;
    for (std::size_t i = from; i < c_.groups.size(); ++i)
        needed += c_.groups[i].header ? c_.groups[i].header->band->height : 0;
    if (!atPageTop() && y_ + needed > limit_ + 0.01)
        newPage();
    for (std::size_t i = from; i < c_.groups.size(); ++i) {
        printBand(c_.groups[i].header);
        openLevels_ = i + 1;
    }
}

void Pass::printFooters(std::size_t from)
{
    scope_.previousRow = &previous_;
    for (std::size_t i = c_.groups.size(); i-- > from;) {
        openLevels_ = i;
        printBand(c_.groups[i].footer);
        resetVariables(c_.groups[i].group->name);
    }
    scope_.previousRow = nullptr;
}

void Pass::printDetail()
{
    const double x0 = layout_.page.left;
    const auto& page = layout_.page;
    if (page.columns > 1 && c_.detail) {
        const double width = page.columnWidth > 0
            ? page.columnWidth
            : (page.printableWidth() - page.columnGap * (page.columns - 1)) / page.columns;
        if (c_.detail->when
            && !truthy(evaluate(*c_.detail->when, c_.detail->band->line, QStringLiteral("band detail"))))
            return update();
        if (column_ == 0 && y_ + c_.detail->band->height > limit_ + 0.01 && !atPageTop())
            newPage();
        update();
        Instance inst = lay(*c_.detail, x0 + column_ * (width + page.columnGap));
        put(inst, y_);
        rowHeight_ = std::max(rowHeight_, inst.height);
        if (++column_ == page.columns)
            flushColumns();
        return;
    }
    if (!c_.detail) {
        update();
        return;
    }
    const CBand& band = *c_.detail;
    if (band.when && !truthy(evaluate(*band.when, band.band->line, QStringLiteral("band detail"))))
        return update();
    // Find the page first, so that the page footer above the break does not count this row yet.
    // Without variables the band is laid out once, before its page is found, as a band that stretches is.
    const bool once = c_.variables.empty();
    Instance measured = once ? lay(band, x0) : measure(band, x0);
    if (y_ + measured.height > limit_ + 0.01 && !atPageTop() && measured.height <= limit_ - contentTop_ + 0.01)
        newPage();
    update();
    place(once ? std::move(measured) : lay(band, x0));
}

void Pass::execute()
{
    const RowSource* rows = scope_.data->rows;
    for (auto& v : c_.variables)
        v.clear();
    publishVariables();
    scope_.row = 0;
    openLevels_ = 0;
    scope_.previousNames = &previousNames_;
    if (rows) {
        scope_.data->rows->first();
        const QStringList names = rows->fieldNames();
        // A name that two fields share reads the first, as on the current row.
        for (qsizetype i = names.size(); i-- > 0;)
            previousNames_.insert(names[i].toLower(), static_cast<int>(i));
        // Only what the expressions can read of the previous row is kept of each row.
        previousFields_.clear();
        for (auto it = previousNames_.cbegin(); it != previousNames_.cend(); ++it)
            if (!c_.names || c_.names->contains(it.key()))
                previousFields_.push_back(it.value());
        std::sort(previousFields_.begin(), previousFields_.end());
        previous_.assign(static_cast<std::size_t>(names.size()), Value());
    }
    if (c_.title && c_.title->band->newPage) {
        openPage(true);
        printBand(c_.title);
        closePage();
    }
    openPage();
    std::vector<Value> keys(c_.groups.size());
    std::vector<Value> now(c_.groups.size());
    bool first = true;
    const auto advance = [&] {
        if (rows)
            scope_.data->rows->next();
    };
    while (rows ? !rows->eof() : first) {
        ++scope_.row;
        for (std::size_t i = 0; i < c_.groups.size(); ++i)
            now[i] = evaluate(*c_.groups[i].key, 0, c_.groups[i].label);
        std::size_t changed = c_.groups.size();
        if (first) {
            changed = 0;
        } else {
            for (std::size_t i = 0; i < c_.groups.size(); ++i) {
                if (compare(now[i], keys[i]) != 0) {
                    changed = i;
                    break;
                }
            }
        }
        if (changed < c_.groups.size()) {
            if (!first) {
                printFooters(changed);
                bool breakPage = false;
                for (std::size_t i = changed; i < c_.groups.size(); ++i)
                    breakPage = breakPage || c_.groups[i].group->newPage;
                if (breakPage)
                    newPage();
            }
            printGroupHeaders(changed);
        }
        keys.swap(now);
        printDetail();
        if (rows)
            for (const int field : previousFields_)
                previous_[static_cast<std::size_t>(field)] = rows->value(field);
        first = false;
        advance();
    }
    if (!first)
        printFooters(0);
    // From here on the fields are those of the last row.
    scope_.previousRow = rows && !first ? &previous_ : nullptr;
    if (c_.summary) {
        const CBand& s = *c_.summary;
        if (!s.when || truthy(evaluate(*s.when, s.band->line, QStringLiteral("band summary")))) {
            if (s.band->newPage)
                newPage();
            Instance inst = lay(s, layout_.page.left);
            if (s.band->atBottom) {
                flushColumns();
                if (y_ + inst.height > limit_ + 0.01)
                    newPage();
                y_ = std::max(y_, limit_ - inst.height);
            }
            place(std::move(inst));
        }
    }
    closePage();
    scope_.previousRow = nullptr;
}

std::vector<TextPart> splitPlaceholders(const QString& text, Evaluator& evaluator, const Layout& layout,
                                        const Element& e)
{
    std::vector<TextPart> parts;
    QString literal;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if ((c == u'{' || c == u'}') && i + 1 < text.size() && text[i + 1] == c) {
            literal += c;
            ++i;
        } else if (c == u'{') {
            const auto end = text.indexOf(u'}', i + 1);
            if (end < 0)
                throw Error(ErrorKind::Syntax, where(layout, e.line, e.label) + QStringLiteral(": '{' zonder '}'"));
            if (!literal.isEmpty())
                parts.push_back({literal, nullptr, {}});
            literal.clear();
            QString inner = text.mid(i + 1, end - i - 1);
            QString picture;
            if (const auto bar = inner.lastIndexOf(u'|'); bar >= 0) {
                picture = inner.mid(bar + 1);
                inner.truncate(bar);
            }
            const bool pages = picture.isEmpty() && inner.compare(QLatin1String("_pages"), Qt::CaseInsensitive) == 0;
            try {
                parts.push_back({{}, evaluator.compile(inner), valueFormat(picture), pages});
            } catch (const Error& err) {
                rethrow(layout, e.line, e.label, err, true);
            }
            i = end;
        } else {
            literal += c;
        }
    }
    if (!literal.isEmpty())
        parts.push_back({literal, nullptr, {}});
    return parts;
}

std::unique_ptr<CompiledExpression> compileAt(Evaluator& evaluator, const QString& text, const Layout& layout, int line,
                                              const QString& label)
{
    try {
        return evaluator.compile(text);
    } catch (const Error& err) {
        rethrow(layout, line, label, err, true);
    }
}

// Compiles with another evaluator and gathers the names that what it compiled reads.
class NameGatherer final : public Evaluator {
public:
    explicit NameGatherer(Evaluator& inner) : inner_(inner) { }
    [[nodiscard]] std::unique_ptr<CompiledExpression> compile(const QString& text) override
    {
        auto compiled = inner_.compile(text);
        const auto read = compiled->names();
        const auto add = [&](std::optional<QSet<QString>>& into) {
            if (!into)
                return;
            if (!read) {
                into.reset();
                return;
            }
            for (const QString& name : *read)
                into->insert(name.toLower());
        };
        if (gathering_)
            add(names_);
        add(all_);
        add(since_);
        for (const QString& call : compiled->calls())
            calls_.insert(call.toLower());
        return compiled;
    }
    // Whether what is compiled from now on counts for names().
    void gather(bool on) { gathering_ = on; }
    [[nodiscard]] std::optional<QSet<QString>> names() const { return names_; }
    [[nodiscard]] std::optional<QSet<QString>> all() const { return all_; }
    [[nodiscard]] const QSet<QString>& calls() const { return calls_; }
    // The names read by what was compiled since the last call.
    std::optional<QSet<QString>> taken() { return std::exchange(since_, QSet<QString>()); }

private:
    Evaluator& inner_;
    bool gathering_ = true;
    std::optional<QSet<QString>> names_ = QSet<QString>();
    std::optional<QSet<QString>> all_ = QSet<QString>();
    std::optional<QSet<QString>> since_ = QSet<QString>();
    QSet<QString> calls_;
};

// Adds names to names; none (any name) stays none, and makes none.
void merge(std::optional<QSet<QString>>& into, const std::optional<QSet<QString>>& more)
{
    if (!into)
        return;
    if (!more)
        into.reset();
    else
        into->unite(*more);
}

Compiled compileLayout(const Layout& layout, Evaluator& evaluator)
{
    Compiled c;
    c.layout = &layout;
    NameGatherer ev(evaluator);
    // What a pass that only counts the pages reads: whether a band prints, and what a band whose height
    // depends on its elements holds.
    std::optional<QSet<QString>> paging = QSet<QString>();
    // A band of fixed height is laid out to be split where it is taller than the room a page may leave it:
    // under the title, the page header and the group headers, above the page footer.
    double room = layout.page.pageHeight() - layout.page.top - layout.page.bottom;
    for (const auto& band : layout.bands)
        if (band.kind == BandKind::PageHeader || band.kind == BandKind::PageFooter || band.kind == BandKind::GroupHeader
            || (band.kind == BandKind::Title && !band.newPage))
            room -= band.height;
    for (const auto& band : layout.bands) {
        auto cb = std::make_unique<CBand>();
        cb->band = &band;
        ev.gather(band.kind != BandKind::Detail);
        static_cast<void>(ev.taken());
        if (!band.printWhen.isEmpty())
            cb->when = compileAt(ev, band.printWhen, layout, band.line, QStringLiteral("band"));
        merge(paging, ev.taken());
        int index = 0;
        for (const auto& e : band.elements) {
            CElement ce;
            ce.element = &e;
            ce.index = index++;
            if (!e.printWhen.isEmpty())
                ce.when = compileAt(ev, e.printWhen, layout, e.line, e.label);
            if (e.stretch)
                cb->fixed = false;
            if (e.kind == ElementKind::Text || e.kind == ElementKind::Field)
                ce.lineHeight = lineHeight(e.style);
            switch (e.kind) {
            case ElementKind::Text:
                ce.parts = splitPlaceholders(e.content, ev, layout, e);
                break;
            case ElementKind::Field:
                ce.format = valueFormat(e.format);
                [[fallthrough]];
            case ElementKind::Code128:
            case ElementKind::Code39:
                ce.value = compileAt(ev, e.content, layout, e.line, e.label);
                break;
            case ElementKind::Picture:
                if (e.fromField) {
                    ce.value = compileAt(ev, e.content, layout, e.line, e.label);
                } else {
                    QFile f(QDir(layout.folder).filePath(e.content));
                    if (!f.open(QIODevice::ReadOnly))
                        throw Error(ErrorKind::Missing,
                                    where(layout, e.line, e.label) + QStringLiteral(": afbeelding niet gevonden"));
                    ce.picture = readPicture(f.readAll());
                    if (!ce.picture.bytes)
                        throw Error(ErrorKind::Syntax,
                                    where(layout, e.line, e.label) + QStringLiteral(": geen leesbare afbeelding"));
                }
                break;
            case ElementKind::Line:
            case ElementKind::Box:
                break;
            }
            cb->elements.push_back(std::move(ce));
        }
        if (!cb->fixed || band.height > room - 0.01)
            merge(paging, ev.taken());
        const CBand* raw = cb.get();
        switch (band.kind) {
        case BandKind::Title:
            c.title = raw;
            break;
        case BandKind::PageHeader:
            c.pageHeader = raw;
            break;
        case BandKind::Detail:
            c.detail = raw;
            break;
        case BandKind::PageFooter:
            c.pageFooter = raw;
            break;
        case BandKind::Summary:
            c.summary = raw;
            break;
        case BandKind::GroupHeader:
        case BandKind::GroupFooter:
            break;
        }
        c.bands.push_back(std::move(cb));
    }
    // Group keys and variables are read on the current row.
    ev.gather(false);
    static_cast<void>(ev.taken());
    for (const auto& g : layout.groups) {
        CGroup cg;
        cg.group = &g;
        cg.label = QStringLiteral("group ") + g.name;
        cg.key = compileAt(ev, g.key, layout, 0, cg.label);
        merge(paging, ev.taken());
        for (const auto& cb : c.bands) {
            if (cb->band->group.compare(g.name, Qt::CaseInsensitive) != 0)
                continue;
            if (cb->band->kind == BandKind::GroupHeader)
                cg.header = cb.get();
            else if (cb->band->kind == BandKind::GroupFooter)
                cg.footer = cb.get();
        }
        c.groups.push_back(std::move(cg));
    }
    for (const auto& v : layout.variables) {
        CVariable cv;
        cv.variable = &v;
        cv.name = v.name.toLower();
        cv.label = QStringLiteral("variable ") + v.name;
        if (!v.expression.isEmpty())
            cv.expression = compileAt(ev, v.expression, layout, v.line, cv.label);
        c.variables.push_back(std::move(cv));
    }
    // Variables are kept up while the pages are counted where what decides the pages reads one.
    const std::optional<QSet<QString>> variables = ev.taken();
    c.pagingVariables = !paging || std::any_of(c.variables.begin(), c.variables.end(), [&](const CVariable& v) {
        return paging->contains(v.name);
    });
    if (c.pagingVariables)
        merge(paging, variables);
    c.names = ev.names();
    c.reads = ev.all();
    c.paging = paging;
    c.calls = ev.calls();
    return c;
}

} // namespace

Engine::Engine(Evaluator* evaluator) : evaluator_(evaluator)
{
    if (!evaluator_) {
        own_ = std::make_unique<SimpleEvaluator>();
        evaluator_ = own_.get();
    }
}

Engine::~Engine() = default;

QString documentTitle(const Layout& layout)
{
    return QFileInfo(layout.name).completeBaseName();
}

namespace {

// How a layout names the number of pages: only as "{_pages}" in the words of its texts, where it takes no
// part in what prints where and a sink can fill it in after the last page; or elsewhere too, where a run
// first counts the pages.
enum class PagesNamed { Nowhere, InTexts, Elsewhere };

PagesNamed pagesNamed(const Layout& layout)
{
    const QLatin1String name("_pages");
    const QLatin1String shown("{_pages}");
    const auto in = [&](const QString& text) { return text.contains(name, Qt::CaseInsensitive); };
    bool inTexts = false;
    for (const auto& band : layout.bands) {
        if (in(band.printWhen))
            return PagesNamed::Elsewhere;
        for (const auto& e : band.elements) {
            if (in(e.printWhen))
                return PagesNamed::Elsewhere;
            if (!in(e.content))
                continue;
            if (e.kind != ElementKind::Text
                || e.content.count(name, Qt::CaseInsensitive) != e.content.count(shown, Qt::CaseInsensitive))
                return PagesNamed::Elsewhere;
            inTexts = true;
        }
    }
    for (const auto& g : layout.groups)
        if (in(g.key))
            return PagesNamed::Elsewhere;
    for (const auto& v : layout.variables)
        if (in(v.expression))
            return PagesNamed::Elsewhere;
    return inTexts ? PagesNamed::InTexts : PagesNamed::Nowhere;
}

} // namespace

DocumentSink::DocumentSink(Document& document)
    : document_(document), kept_(document.pages.size()),
      run_(document.pages.empty() ? 0 : document.pages.back().run + 1)
{ }

void DocumentSink::start(const Layout& layout)
{
    if (!document_.pages.empty())
        return;
    document_.title = documentTitle(layout);
    document_.print.printer = layout.page.printer;
    document_.print.paper = layout.page.paper;
    document_.print.tray = layout.page.tray;
    document_.print.copies = layout.page.copies;
}

void DocumentSink::add(Page&& page)
{
    page.run = run_;
    document_.pages.push_back(std::move(page));
}

void DocumentSink::restart()
{
    document_.pages.resize(kept_);
}

void DocumentSink::pagesCounted(int pages)
{
    const QString number = QString::number(pages);
    for (auto page = document_.pages.begin() + static_cast<std::ptrdiff_t>(kept_); page != document_.pages.end();
         ++page)
        for (auto& item : page->items)
            if (auto* t = std::get_if<TextItem>(&item); t && t->pagesLater) {
                t->text.replace(pagesMark, number);
                t->pagesLater = false;
            }
}

std::optional<QSet<QString>> Engine::names(const Layout& layout)
{
    const Compiled compiled = compileLayout(layout, *evaluator_);
    return compiled.reads;
}

void Engine::run(const Layout& layout, const RunData& data, Document& document, const RunOptions& options)
{
    DocumentSink sink(document);
    run(layout, data, sink, options);
}

void Engine::run(const Layout& layout, const RunData& data, PageSink& sink, const RunOptions& options)
{
    Compiled compiled = compileLayout(layout, *evaluator_);
    RunScope scope;
    scope.data = &data;
    scope.copy = options.copy;
    for (auto it = data.values.begin(); it != data.values.end(); ++it)
        scope.values.insert(it.key().toLower(), it.value());
    for (auto it = data.arrays.begin(); it != data.arrays.end(); ++it)
        scope.arrays.insert(it.key().toLower(), &it.value());
    for (auto it = data.tables.begin(); it != data.tables.end(); ++it)
        scope.tables.insert(it.key().toLower(), it.value());
    // The rows are counted when the layout may ask how many there are.
    const auto reads = [&](const char* name) { return !compiled.reads || compiled.reads->contains(name); };
    scope.rows = !data.rows ? 1 : reads("_rows") || reads("_last") ? static_cast<int>(data.rows->count()) : 0;
    // Where every name the layout reads is known and it calls no routine, which might read the cursor
    // itself, the cursor reads only the fields of those names.
    struct Reading {
        RowSource* rows = nullptr;
        ~Reading()
        {
            if (rows) {
                rows->readLater(nullptr);
                rows->readOnly(std::nullopt);
            }
        }
    } reading;
    const bool arraysOnly = std::all_of(compiled.calls.begin(), compiled.calls.end(),
                                        [&](const QString& call) { return scope.arrays.contains(call); });
    const bool some = data.rows && compiled.reads && arraysOnly;
    if (some)
        reading.rows = data.rows;

    sink.start(layout);
    const PagesNamed pages = pagesNamed(layout);
    // A layout that only shows the number of pages is laid out once, where the sink fills that number in
    // afterwards; again as below when one of those texts would not stay on its line.
    if (pages == PagesNamed::InTexts && sink.fillsInPages()) {
        if (some)
            data.rows->readOnly(compiled.reads);
        scope.pagesLater = true;
        Pass pass(compiled, scope, options, &sink);
        pass.execute();
        scope.pagesLater = false;
        if (!pass.spilled()) {
            sink.pagesCounted(pass.pages());
            return;
        }
        sink.restart();
    }
    // A layout that prints the number of pages is counted first, and laid out again until that number holds.
    // The last pass is the one the sink keeps.
    if (pages != PagesNamed::Nowhere) {
        // Where what decides the breaks reads no field of the cursor, only its number of rows counts.
        const QStringList fields = data.rows ? data.rows->fieldNames() : QStringList();
        const bool rowsOnly = some
            && std::none_of(compiled.paging->begin(), compiled.paging->end(),
                            [&](const QString& n) { return fields.contains(n, Qt::CaseInsensitive); });
        RunData blank;
        std::optional<BlankRows> rows;
        if (rowsOnly) {
            blank = data;
            rows.emplace(data.rows->count(), fields);
            blank.rows = &*rows;
            scope.data = &blank;
        } else if (some) {
            data.rows->readOnly(compiled.paging);
            data.rows->readLater(&*compiled.reads);
        }
        Pass count(compiled, scope, options, nullptr);
        count.execute();
        scope.pages = count.pages();
        scope.data = &data;
    }
    if (some)
        data.rows->readOnly(compiled.reads);
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (attempt > 0)
            sink.restart();
        scope.pagesAsked = false;
        Pass pass(compiled, scope, options, &sink);
        pass.execute();
        if (!scope.pagesAsked || scope.pages == pass.pages() || attempt == 3)
            break;
        scope.pages = pass.pages();
    }
}

bool print(const Layout& layout, const RunData& data, Output& output, const RunOptions& options, Evaluator* evaluator,
           QString* error)
{
    Document document;
    try {
        Engine(evaluator).run(layout, data, document, options);
    } catch (const Error& e) {
        if (error)
            *error = e.message();
        return false;
    }
    if (!output.write(document)) {
        if (error)
            *error = output.errorText();
        return false;
    }
    return true;
}

} // namespace orv::report
