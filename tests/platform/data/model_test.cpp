// Random operations on a work area, compared after each one with a plain in-memory model of what the
// area promises: rows in key order (texts bytewise as if padded, upper-cased segments upper-cased, empty
// dates lowest, equal keys in record order), seeks, skips, filters, deleted rows, rolled-back
// transactions and buffered edits. ORV_MODEL_SEED and ORV_MODEL_STEPS run it with another seed or longer.
#include "fixture.h"

#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/data/storage.h"

#include <deque>
#include <map>
#include <optional>
#include <random>
#include <sstream>

using namespace orv;
using namespace orv::data;

namespace {

// The where() call sits in the constructor body because the members it needs, actief and actieven,
// are set by their initialisers before that body runs. The field widths come back as plain numbers
// in storedText() calls, segKey(), opSet() and opSeek(), so a changed width has to change there
// too.
struct Stock : TableDef {
    Stock() : TableDef("tst_model", "Model") { where(actieven, actief, TagCondition::Op::Equal, true); }
    TextField code = text("code", 6);
    TextField naam = text("naam", 12);
    NumField bedrag = number("bedrag", 7, 2);
    DateField datum = date("datum");
    BoolField actief = logical("actief");
    Tag byCode = uniqueTag("code", {code});
    Tag byNaam = tag("naam", {upper(naam)});
    Tag byBedrag = tag("bedrag", {bedrag});
    Tag byDatum = tag("datum", {datum, bedrag});
    Tag actieven = tag("actief", {upper(naam)});
};

const Stock& stock()
{
    static const Stock s;
    return s;
}

// ------------------------------------------------------------------ the model

struct Row {
    // Above 0 for a stored row, below 0 for a new row that is still pending, 0 while not known.
    qint64 recno = 0;
    QString code, naam;
    Decimal bedrag;
    QDate datum;
    bool actief = false;
    bool deleted = false;
};

enum class Seg { Code, UpperNaam, Bedrag, Datum };

// Translates a tag index into the segments of its key. Record order (-1) gives an empty list,
// which leaves the record number to decide. The actieven tag shares its segment with byNaam; its
// condition on actief is applied in Model::visible().
std::vector<Seg> segmentsOf(int order)
{
    const Stock& t = stock();
    if (order == t.byCode.index)
        return {Seg::Code};
    if (order == t.byNaam.index || order == t.actieven.index)
        return {Seg::UpperNaam};
    if (order == t.byBedrag.index)
        return {Seg::Bedrag};
    if (order == t.byDatum.index)
        return {Seg::Datum, Seg::Bedrag};
    return {};
}

// Bytewise on UTF-8, the shorter text counting as padded with blanks.
int comparePaddedBytes(const QString& a, const QString& b)
{
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    // The loop runs to the longer length and reads a blank past the end, so "AB" equals "AB  " and
    // "A" comes before "A-" (32 against 45). The bytes are read as unsigned; as signed ones the
    // UTF-8 bytes of é would come below the ASCII letters.
    for (qsizetype i = 0; i < std::max(x.size(), y.size()); ++i) {
        const int cx = i < x.size() ? static_cast<unsigned char>(x[i]) : ' ';
        const int cy = i < y.size() ? static_cast<unsigned char>(y[i]) : ' ';
        if (cx != cy)
            return cx < cy ? -1 : 1;
    }
    return 0;
}

Value segValue(Seg s, const Row& r)
{
    switch (s) {
    case Seg::Code:
        return r.code;
    case Seg::UpperNaam:
        return text::upper(r.naam);
    case Seg::Bedrag:
        return r.bedrag;
    case Seg::Datum:
        return r.datum;
    }
    return {};
}

int segCompare(Seg s, const Value& a, const Value& b)
{
    switch (s) {
    case Seg::Code:
    case Seg::UpperNaam:
        return comparePaddedBytes(a.text(), b.text());
    case Seg::Bedrag:
        return a.number() < b.number() ? -1 : (b.number() < a.number() ? 1 : 0);
    case Seg::Datum: {
        const QDate x = a.date(), y = b.date();
        // With an empty date the difference of the two flags is the answer: empty against filled
        // gives 0 - 1 = -1, filled against empty 1, and two empty ones 0.
        if (!x.isValid() || !y.isValid())
            return x.isValid() - y.isValid();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    }
    return 0;
}

// Gives the segment as text of its field's width, so that segments can be joined: 1.50 becomes
// three blanks and 1.50, an empty date eight blanks. This text decides whether a seek found its
// key. It does not serve for sorting, since as text -1.00 would come before -5.00; segCompare()
// does that.
QString segKey(Seg s, const Row& r)
{
    auto pad = [](const QString& v, int w) { return v + QString(std::max<qsizetype>(0, w - v.size()), u' '); };
    switch (s) {
    case Seg::Code:
        return pad(r.code, 6);
    case Seg::UpperNaam:
        return pad(text::upper(r.naam), 12);
    case Seg::Bedrag: {
        const QString n = r.bedrag.toString(2);
        return QString(std::max<qsizetype>(0, 7 - n.size()), u' ') + n;
    }
    case Seg::Datum:
        return r.datum.isValid() ? r.datum.toString(QStringLiteral("yyyyMMdd")) : QString(8, u' ');
    }
    return {};
}

// opFilter() casts pick(3) to this type, so the values have to run from 0 without gaps, and a new
// one needs a higher bound there.
enum class FilterKind { None, Predicate, Sql };

struct Pending {
    Row row;
    Row original;
    bool isNew = false;
};

// The area as a plain list, with the pointer kept as a record number instead of a position. The
// visible rows are worked out afresh from `rows` at each move, so a new order or filter is no more
// than a new member value. Of the methods here, find() sees pending rows and sorted() does not:
// goTop(), skip() and seek() are for times without pending edits.
struct Model {
    std::vector<Row> rows; // in record order
    int order = -1;
    FilterKind filter = FilterKind::None;
    Decimal threshold;
    bool showDeleted = false;
    std::optional<qint64> at; // the row the pointer stands on; none at end of file
    bool bof = true;
    std::map<qint64, Pending> pending;
    std::vector<qint64> newOrder; // pending new rows in the order they were added

    // A pending row hides the stored one, so the pointer is compared with the edited values. The
    // result points into `pending` or `rows` and holds until that container changes; push_back and
    // erase_if can move the rows.
    Row* find(qint64 recno)
    {
        if (auto it = pending.find(recno); it != pending.end())
            return &it->second.row;
        for (auto& r : rows)
            if (r.recno == recno)
                return &r;
        return nullptr;
    }
    Row* stored(qint64 recno)
    {
        for (auto& r : rows)
            if (r.recno == recno)
                return &r;
        return nullptr;
    }
    [[nodiscard]] qint64 maxRecno() const
    {
        qint64 m = 0;
        for (const auto& r : rows)
            m = std::max(m, r.recno);
        return m;
    }
    // Expects the code as stored, cut and trimmed. Deleted rows still hold their code, so they
    // count. `except` leaves out the row being changed; 0 leaves out none, since stored numbers
    // are above 0.
    [[nodiscard]] bool codeTaken(const QString& code, qint64 except) const
    {
        for (const auto& r : rows)
            if (r.recno != except && r.code == code)
                return true;
        return false;
    }

    // States the same conditions as filterFor(), apart from the engine; the two have to change
    // together. With a threshold of 2.00 the Predicate filter keeps an inactive row of 5.00 and an
    // active one of 1.50, the Sql filter just the first.
    [[nodiscard]] bool passesFilter(const Row& r) const
    {
        switch (filter) {
        case FilterKind::None:
            return true;
        case FilterKind::Predicate:
            return !r.actief || r.bedrag < threshold;
        case FilterKind::Sql:
            return r.bedrag >= threshold;
        }
        return true;
    }
    [[nodiscard]] bool visible(const Row& r) const
    {
        if (r.deleted && !showDeleted)
            return false;
        if (order == stock().actieven.index && !r.actief)
            return false;
        return passesFilter(r);
    }
    // Order of two rows: the key segments, then the record number.
    [[nodiscard]] int compareRows(const Row& a, const Row& b) const
    {
        // Two different rows do not compare as 0, because record numbers are unique. neighbour()
        // relies on that to walk through rows with equal keys without missing or repeating one.
        for (Seg s : segmentsOf(order))
            if (int c = segCompare(s, segValue(s, a), segValue(s, b)))
                return c;
        return a.recno < b.recno ? -1 : (a.recno > b.recno ? 1 : 0);
    }
    [[nodiscard]] std::vector<const Row*> sorted() const
    {
        // Each row's key once, then the order of the keys and record numbers.
        const auto segs = segmentsOf(order);
        std::vector<std::pair<std::vector<Value>, const Row*>> keyed;
        for (const auto& r : rows) {
            if (!visible(r))
                continue;
            std::vector<Value> key;
            for (Seg s : segs)
                key.push_back(segValue(s, r));
            keyed.emplace_back(std::move(key), &r);
        }
        std::sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
            for (size_t i = 0; i < segs.size(); ++i)
                if (int c = segCompare(segs[i], a.first[i], b.first[i]))
                    return c < 0;
            return a.second->recno < b.second->recno;
        });
        std::vector<const Row*> out;
        for (const auto& k : keyed)
            out.push_back(k.second);
        return out;
    }

    void goTop()
    {
        auto v = sorted();
        at = v.empty() ? std::nullopt : std::optional<qint64>(v.front()->recno);
        bof = v.empty();
    }
    void goBottom()
    {
        auto v = sorted();
        at = v.empty() ? std::nullopt : std::optional<qint64>(v.back()->recno);
        bof = v.empty();
    }
    // The place reached by a step back from the first row: still on that row, with bof raised.
    // goTop() lands there with bof down.
    void standAtBof()
    {
        auto v = sorted();
        at = v.empty() ? std::nullopt : std::optional<qint64>(v.front()->recno);
        bof = true;
    }
    // The next visible row after `from` in the order.
    std::optional<qint64> neighbour(const Row& from, bool forward) const
    {
        // Finds the place of `from` by comparing instead of looking for the row itself, since it
        // may have been deleted, filtered out or left out by the tag. The pointer may stand on
        // such a hidden row, and the next step goes on from its place in the order.
        auto v = sorted();
        if (forward) {
            for (const Row* r : v)
                if (compareRows(*r, from) > 0)
                    return r->recno;
        } else {
            for (auto it = v.rbegin(); it != v.rend(); ++it)
                if (compareRows(**it, from) < 0)
                    return (*it)->recno;
        }
        return std::nullopt;
    }
    void skip(int n)
    {
        if (n == 0)
            return;
        const bool forward = n > 0;
        int steps = std::abs(n);
        // From end of file a step forward does nothing, and the first step back lands on the last
        // row. That step is counted here: skip(-2) over rows 1, 2, 3 sets 3 and leaves one step,
        // which reaches 2.
        if (!at) {
            if (forward)
                return;
            auto v = sorted();
            if (v.empty()) {
                standAtBof();
                return;
            }
            at = v.back()->recno;
            bof = false;
            --steps;
        } else if (bof && !forward) {
            return;
        }
        while (steps-- > 0) {
            // find() must know the number in `at`, as its result is dereferenced; that is why pack
            // and rollback are followed by goTop().
            auto next = neighbour(*find(*at), forward);
            if (!next) {
                if (forward)
                    at.reset(), bof = false;
                else
                    standAtBof();
                return;
            }
            at = next;
            bof = false;
        }
    }
    // A seek on the leading segments of the order: the first visible row at or above them.
    bool seek(const std::vector<Value>& tuple, const QString& wanted, bool exact)
    {
        const auto segs = segmentsOf(order);
        // Compares just the segments given in `tuple`, so a date without an amount stops at the
        // first row of that date, and an empty tuple at the first visible row. The pointer moves
        // even when the result is false: with codes AA and ABC, a seek for AB lands on ABC and is
        // found, while an exact seek for AB lands on ABC too but reports false.
        for (const Row* r : sorted()) {
            int c = 0;
            for (size_t i = 0; i < tuple.size() && c == 0; ++i)
                c = segCompare(segs[i], segValue(segs[i], *r), tuple[i]);
            if (c < 0)
                continue;
            at = r->recno;
            bof = false;
            QString key;
            for (Seg s : segs)
                key += segKey(s, *r);
            // Trailing blanks do not count in an exact seek. Otherwise they do: AB padded with
            // four blanks does not match ABC.
            return exact ? text::trimRight(key) == text::trimRight(wanted) : key.startsWith(wanted);
        }
        at.reset();
        bof = false;
        return false;
    }
};

// ------------------------------------------------------------------ the run

std::string show(const Row& r)
{
    std::ostringstream o;
    o << "#" << r.recno << " [" << r.code.toStdString() << "|" << r.naam.toStdString() << "|" << r.bedrag.toStdString()
      << "|" << r.datum.toString(Qt::ISODate).toStdString() << "|" << r.actief << "]" << (r.deleted ? "*" : "");
    return o.str();
}

// Applies the same random operations to the area of `session` and to the model. `audit_` is a
// second session on the same database with areas and settings of its own, so it shows what is
// stored without disturbing the pointer or the pending rows under test. The op methods log what
// they do; comparePointer() and audit() tell whether both sides still agree. A failed ASSERT ends
// just the helper it is in, so the loops check HasFailure() before going on.
class ModelTest : public orv::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        db->updateStructure(stock());
        audit_ = std::make_unique<DataSession>(db);
        // The fixed default makes ordinary runs repeat the same operations. Setting the seed that
        // a failed run reports replays it, as long as the draws in the code stay the same.
        seed_ = qEnvironmentVariableIsEmpty("ORV_MODEL_SEED") ? 20260628u
                                                              : qEnvironmentVariable("ORV_MODEL_SEED").toUInt();
        steps_
            = qEnvironmentVariableIsEmpty("ORV_MODEL_STEPS") ? 3000 : qEnvironmentVariableIntValue("ORV_MODEL_STEPS");
        rng_.seed(seed_);
    }

    WorkArea& area() { return session->select(stock()); }

    // Gives 0 to n - 1; n must be at least 1, so callers that pick from the rows first check that
    // there are some. An added or removed draw changes the operations after it.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool chance(int percent) { return pick(100) < percent; }
    template <class T> const T& pickOf(const std::vector<T>& v)
    {
        return v[static_cast<size_t>(pick(static_cast<int>(v.size())))];
    }

    // --- values: given as a user would type them, stored as the field keeps them ---
    QString anyCode()
    {
        static const QString letters = QStringLiteral("ABCabc019 -");
        QString s;
        const int n = 1 + pick(6);
        for (int i = 0; i < n; ++i)
            s += letters[pick(static_cast<int>(letters.size()))];
        if (chance(10))
            s += QStringLiteral("  ");
        if (chance(5))
            s += QStringLiteral("XYZ"); // cut to the width
        return s;
    }
    // Cuts first and trims after: at width 6, AB with four blanks and XYZ becomes AB. Trimming
    // first would find nothing to trim and leave the blanks.
    static QString storedText(const QString& s, int width) { return text::trimRight(s.left(width)); }
    QString freshCode()
    {
        // Draws until the stored form is free, yet returns the code as drawn, so the engine does
        // the cutting and trimming itself. Pending rows count with both their old and new code:
        // the old one is in the table until the commit, and another row taking it over could clash
        // with it.
        for (;;) {
            QString c = anyCode();
            const QString stored = storedText(c, 6);
            bool used = model_.codeTaken(stored, 0);
            for (const auto& [r, p] : model_.pending)
                used = used || p.row.code == stored || p.original.code == stored;
            if (!used)
                return c;
        }
    }
    QString anyNaam()
    {
        // Parts that differ just in case, and letters beyond ASCII, test upper-casing and bytewise
        // order. Four parts of three characters make 12, the width of the field, so what gets cut
        // off is blanks.
        static const std::vector<QString> parts {QStringLiteral("ab"), QStringLiteral("Ab"),  QStringLiteral("AB"),
                                                 QStringLiteral("é"),  QStringLiteral("É"),   QStringLiteral("ÿ"),
                                                 QStringLiteral("ß"),  QStringLiteral("a b"), QStringLiteral("zz"),
                                                 QStringLiteral("Ø"),  QStringLiteral("-"),   QStringLiteral("0")};
        QString s;
        const int n = pick(5);
        for (int i = 0; i < n; ++i)
            s += pickOf(parts);
        if (chance(10))
            s += QStringLiteral("   ");
        return s;
    }
    // An amount given with up to three decimals; `stored` gets it rounded half away from zero to two.
    Decimal anyBedrag(Decimal* stored)
    {
        static const std::vector<long long> fixed {0, 1, -1, 5, -5, 150, -150, 200, 999999, -99999, 10, 15}; // cents
        long long milli = chance(50) ? pickOf(fixed) * 10 : (pick(200001) - 100000);
        if (chance(10))
            milli = (pick(21) - 10) * 10 + 5; // a half cent
        // The sign is put on after the division, which makes a half go away from zero: -95
        // thousandths give (95 + 5) / 10 = 10 and so -10 cents. Callers send the returned amount
        // to the engine and keep *stored for the model.
        const long long cents = (std::abs(milli) + 5) / 10 * (milli < 0 ? -1 : 1);
        *stored = Decimal::fromScaled(cents, 2);
        return Decimal::fromScaled(milli, 3);
    }
    QDate anyDatum()
    {
        static const std::vector<QDate> dates {QDate(),           QDate(2024, 2, 29), QDate(2025, 12, 31),
                                               QDate(2026, 1, 1), QDate(1999, 1, 1),  QDate(2100, 6, 15)};
        return pickOf(dates);
    }

    // Takes the values as typed, not as stored, so that cutting, trimming and rounding are left to
    // the code under test.
    Record recordOf(const QString& code, const QString& naam, const Decimal& bedrag, const QDate& datum, bool actief)
    {
        Record r(stock());
        r.set(stock().code, code);
        r.set(stock().naam, naam);
        r.set(stock().bedrag, bedrag);
        r.set(stock().datum, datum);
        r.set(stock().actief, actief);
        return r;
    }

    Filter filterFor(FilterKind kind, const Decimal& threshold)
    {
        const Stock& t = stock();
        if (kind == FilterKind::Predicate)
            return Filter::predicate(
                [threshold](const Record& r) { return !r[stock().actief] || r[stock().bedrag] < threshold; },
                QStringLiteral("!actief OR bedrag < x"));
        Filter f;
        if (kind == FilterKind::Sql) {
            // The condition is given twice, as SQL with a parameter and as a test on a record, and
            // both must say the same. For None the filter stays as constructed.
            f.text = QStringLiteral("bedrag >= x");
            f.sql = QStringLiteral("bedrag >= ?");
            f.params = {storage::encode(db->dialect(), t.field(t.bedrag.index), Value(threshold))};
            f.full = [threshold](const Record& r) { return r[stock().bedrag] >= threshold; };
        }
        return f;
    }

    // --- comparing ---
    static std::string differs(const Record& rec, const Row& r)
    {
        const Stock& t = stock();
        Row got;
        got.recno = rec.recno();
        got.code = rec[t.code];
        got.naam = rec[t.naam];
        got.bedrag = rec[t.bedrag];
        got.datum = rec[t.datum];
        got.actief = rec[t.actief];
        got.deleted = rec.deleted();
        if (got.recno == r.recno && got.code == r.code && got.naam == r.naam && got.bedrag == r.bedrag
            && got.datum == r.datum && got.actief == r.actief && got.deleted == r.deleted)
            return {};
        return "area " + show(got) + " model " + show(r);
    }

    void comparePointer()
    {
        WorkArea& a = area();
        ASSERT_EQ(a.eof(), !model_.at.has_value()) << "eof; area recno " << a.recno();
        ASSERT_EQ(a.bof(), model_.bof) << "bof";
        if (model_.at) {
            ASSERT_EQ(a.recno(), *model_.at);
            const std::string d = differs(a.current(), *model_.find(*model_.at));
            ASSERT_TRUE(d.empty()) << d;
        }
    }

    std::vector<qint64> expectedOrder() const
    {
        std::vector<qint64> out;
        for (const Row* r : model_.sorted())
            out.push_back(r->recno);
        return out;
    }

    // Every visible row in order both ways, the count, and every stored row as it is, from another session.
    void audit()
    {
        auditOrder();
        if (!::testing::Test::HasFailure())
            auditContent();
    }

    void auditOrder()
    {
        // The settings are made anew at each audit, because auditContent() leaves this session in
        // record order, without a filter and with deleted rows shown.
        audit_->setShowDeleted(model_.showDeleted);
        WorkArea& a = audit_->select(stock());
        a.setOrder(model_.order);
        a.setFilter(filterFor(model_.filter, model_.threshold));
        const std::vector<qint64> want = expectedOrder();
        std::vector<qint64> forward, backward;
        for (a.goTop(); !a.eof(); a.skip())
            forward.push_back(a.recno());
        // Stepping back from the first row does not leave it but raises bof, so bof is tested
        // after the skip; waiting for eof would add the first row without end. An empty area is at
        // eof from the start.
        for (a.goBottom(); !a.eof();) {
            backward.insert(backward.begin(), a.recno());
            a.skip(-1);
            if (a.bof())
                break;
        }
        ASSERT_EQ(forward, want) << "forward scan";
        ASSERT_EQ(backward, want) << "backward scan";
        ASSERT_EQ(a.count(), static_cast<qint64>(want.size()));
    }

    // Every stored row as it is, deleted ones included.
    void auditContent()
    {
        WorkArea& a = audit_->select(stock());
        audit_->setShowDeleted(true);
        a.setOrder(-1);
        a.clearFilter();
        // The model keeps its rows by rising record number, so in record order the i-th row read
        // belongs to rows[i]. The check after the loop catches rows missing at the end.
        size_t i = 0;
        for (a.goTop(); !a.eof(); a.skip(), ++i) {
            ASSERT_LT(i, model_.rows.size()) << "extra row " << a.recno();
            const std::string d = differs(a.current(), model_.rows[i]);
            ASSERT_TRUE(d.empty()) << d;
        }
        ASSERT_EQ(i, model_.rows.size());
    }

    // Runs an engine operation; `expected` is the error kind the model predicts, none for success.
    template <class F> void expectOutcome(F&& op, std::optional<ErrorKind> expected)
    {
        std::optional<ErrorKind> got;
        QString message;
        try {
            op();
        } catch (const Error& e) {
            got = e.kind();
            message = e.message();
        }
        if (got != expected)
            ADD_FAILURE() << "expected " << (expected ? errorKindName(*expected) : "success") << ", got "
                          << (got ? errorKindName(*got) : "success") << " " << message.toStdString();
    }

    // --- operations ---
    void opAppend(bool duplicate)
    {
        Row r;
        QString code = freshCode();
        if (duplicate && !model_.rows.empty()) {
            code = pickOf(model_.rows).code;
        }
        r.code = storedText(code, 6);
        const QString naam = anyNaam();
        r.naam = storedText(naam, 12);
        const Decimal bedrag = anyBedrag(&r.bedrag);
        r.datum = anyDatum();
        r.actief = chance(60);
        log("append " + show(r));
        // Decided from the stored form before the call. A refused append leaves the model's
        // pointer where it was, and comparePointer() then holds the area to that.
        const bool clash = model_.codeTaken(r.code, 0);
        expectOutcome([&] { area().appendRecord(recordOf(code, naam, bedrag, r.datum, r.actief)); },
                      clash ? std::optional(ErrorKind::DuplicateKey) : std::nullopt);
        if (clash || area().eof())
            return;
        r.recno = area().recno();
        EXPECT_GT(r.recno, model_.maxRecno()) << "record numbers rise";
        // Adding at the end keeps `rows` in record order, which the check above confirms. The new
        // row becomes the current one even when the order or the filter leaves it out.
        model_.rows.push_back(r);
        model_.at = r.recno;
        model_.bof = false;
    }

    // Changes one field of the current row (pending in a buffered area).
    void opSet(bool buffered)
    {
        const Stock& t = stock();
        Row* row = model_.at ? model_.find(*model_.at) : nullptr;
        Row changed = row ? *row : Row {};
        std::optional<ErrorKind> error;
        int field = 0;
        Value given;
        switch (pick(6)) {
        case 0: { // now and then the code of another row, which the unique tag refuses
            field = t.code.index;
            // A code in use is given to unbuffered rows alone, because a buffered area meets the
            // clash at the commit, which opBuffered() tests by itself. The draw may hit the row's
            // own code; codeTaken() leaves that row out and no error is expected.
            given = chance(20) && !model_.rows.empty() && !buffered ? pickOf(model_.rows).code : freshCode();
            changed.code = storedText(given.text(), 6);
            if (row && model_.codeTaken(changed.code, row->recno))
                error = ErrorKind::DuplicateKey;
            break;
        }
        case 1:
            field = t.naam.index;
            given = anyNaam();
            changed.naam = storedText(given.text(), 12);
            break;
        case 2:
            field = t.bedrag.index;
            if (chance(5)) {
                given = chance(50) ? Decimal(10000) : Decimal(-1000); // too wide for N(7,2), sign included
                error = ErrorKind::Overflow;
            } else {
                given = anyBedrag(&changed.bedrag);
            }
            break;
        case 3:
            field = t.datum.index;
            given = anyDatum();
            changed.datum = given.date();
            break;
        default:
            field = t.actief.index;
            given = !changed.actief;
            changed.actief = given.logical();
            break;
        }
        // Comes last because it overrides the kind chosen above: without a row, even a too wide
        // amount is expected to give Invalid.
        if (!row)
            error = ErrorKind::Invalid; // end of file: nothing to change
        log("set " + t.field(field).name.toStdString() + " = " + given.debugText().toStdString());
        expectOutcome([&] { area().setValue(field, given); }, error);
        if (!error)
            *row = changed;
    }

    // Deleting sets a mark: the row stays in the table and the pointer stays on it, even when
    // deleted rows are hidden. In a buffered area find() gives the pending row, so the mark waits
    // for the commit.
    void opDelete(bool deleted)
    {
        log(deleted ? "delete" : "recall");
        if (deleted)
            area().remove();
        else
            area().recall();
        if (model_.at)
            model_.find(*model_.at)->deleted = deleted;
    }

    // Builds the same key twice: `key` is the text given to the area, `tuple` the typed values the
    // model compares. The key often comes from a stored row, so that hits are common; a code or
    // name may then be cut to its first characters to test a partial key.
    void opSeek()
    {
        const Stock& t = stock();
        const int order = model_.order;
        const bool exact = chance(40);
        QString key;
        std::vector<Value> tuple;
        const Row* from = model_.rows.empty() || chance(20) ? nullptr : &pickOf(model_.rows);
        if (order == t.byCode.index) {
            key = from ? from->code : anyCode().left(6);
            if (chance(40) && key.size() > 1)
                key = key.left(1 + pick(static_cast<int>(key.size()) - 1));
            if (chance(15))
                key = text::padRight(key, 6);
            tuple = {text::trimRight(key)};
        } else if (order == t.byNaam.index || order == t.actieven.index) {
            key = (from ? from->naam : anyNaam()).left(12);
            if (chance(50))
                key = text::lower(key); // the key is upper-cased as the tag is
            if (chance(40) && key.size() > 1)
                key = key.left(1 + pick(static_cast<int>(key.size()) - 1));
            tuple = {text::upper(text::trimRight(key))};
        } else if (order == t.byBedrag.index) {
            Decimal b;
            if (from)
                b = from->bedrag;
            else
                anyBedrag(&b);
            key = text::padLeft(b.toString(2), 7);
            tuple = {b};
        } else if (order == t.byDatum.index) {
            const QDate d = from ? from->datum : anyDatum();
            key = d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString(8, u' ');
            tuple = {d};
            // With the amount added, the key is 8 + 7 = 15 characters and covers both segments;
            // without it the seek is on the date alone.
            if (chance(40)) {
                Decimal b;
                if (from)
                    b = from->bedrag;
                else
                    anyBedrag(&b);
                key += text::padLeft(b.toString(2), 7);
                tuple.push_back(b);
            }
        }
        if (chance(5)) {
            key.clear();
            tuple.clear();
        }
        log("seek '" + key.toStdString() + "'" + (exact ? " exact" : ""));
        // Record order has no key to seek on; returning here also keeps front() below off an empty
        // list.
        if (order < 0) {
            expectOutcome([&] { area().seek(key, exact); }, ErrorKind::Invalid);
            return;
        }
        const QString wanted = segmentsOf(order).front() == Seg::UpperNaam ? text::upper(key) : key;
        const bool want = model_.seek(tuple, wanted, exact);
        const bool got = area().seek(key, exact);
        EXPECT_EQ(got, want) << "found";
        EXPECT_EQ(area().found(), want);
    }

    void opFilter()
    {
        model_.filter = static_cast<FilterKind>(pick(3));
        anyBedrag(&model_.threshold);
        log("filter " + std::to_string(static_cast<int>(model_.filter)) + " at " + model_.threshold.toStdString());
        area().setFilter(filterFor(model_.filter, model_.threshold));
    }

    // Unbuffered writes inside a transaction that is mostly rolled back.
    void opTransaction()
    {
        const bool keep = chance(30);
        log(keep ? "transaction (committed)" : "transaction (rolled back)");
        const std::vector<Row> before = model_.rows;
        {
            // The inner block matters: without a commit the changes are undone when tx is
            // destroyed at its end, before the model is put back and the rows are compared.
            Transaction tx(*db);
            const int n = 1 + pick(4);
            for (int i = 0; i < n && !::testing::Test::HasFailure(); ++i) {
                switch (pick(4)) {
                case 0:
                    // A refused duplicate must leave the transaction usable, as the loop goes on
                    // writing in it and may commit.
                    opAppend(chance(20));
                    break;
                case 1:
                    opSet(false);
                    break;
                case 2:
                    opDelete(true);
                    break;
                default:
                    opDelete(false);
                    break;
                }
                comparePointer();
            }
            if (keep)
                tx.commit();
        }
        if (!keep)
            model_.rows = before;
        // The rows read before the rollback may be gone: stand somewhere known.
        area().goTop();
        model_.goTop();
        auditContent();
    }

    // Edits in a table-buffered area that are committed or reverted.
    void opBuffered()
    {
        WorkArea& a = area();
        a.setBuffering(Buffering::Table);
        const int n = 1 + pick(4);
        for (int i = 0; i < n && !::testing::Test::HasFailure(); ++i) {
            if (chance(35) || model_.rows.empty()) {
                log("buffered append");
                a.append();
                Row r;
                r.recno = a.recno();
                EXPECT_LT(r.recno, 0) << "a pending new row has no record number yet";
                model_.pending[r.recno] = {r, r, true};
                model_.newOrder.push_back(r.recno);
                model_.at = r.recno;
                model_.bof = false;
                const QString code = freshCode();
                a.set(stock().code, code);
                model_.pending[r.recno].row.code = storedText(code, 6);
            } else {
                const qint64 recno = pickOf(model_.rows).recno;
                log("buffered goto " + std::to_string(recno));
                EXPECT_TRUE(a.goTo(recno));
                model_.at = recno;
                model_.bof = false;
                // A row visited a second time keeps its earlier edits; starting again from the
                // stored row would lose them.
                if (!model_.pending.count(recno))
                    model_.pending[recno] = {*model_.stored(recno), *model_.stored(recno), false};
            }
            comparePointer();
            const int edits = 1 + pick(3);
            for (int e = 0; e < edits && !::testing::Test::HasFailure(); ++e) {
                if (chance(20))
                    opDelete(chance(70));
                else
                    opSet(true);
                comparePointer();
            }
        }
        if (::testing::Test::HasFailure())
            return;
        // Now and then a code that another stored row has: the whole commit is refused.
        bool clash = false;
        if (chance(20)) {
            // Just rows without pending edits serve as the source: the code of an edited row may
            // change in the same commit, and then there might be no clash.
            std::vector<const Row*> others;
            for (const auto& r : model_.rows)
                if (!model_.pending.count(r.recno))
                    others.push_back(&r);
            Row* row = model_.at ? model_.find(*model_.at) : nullptr;
            if (!others.empty() && row) {
                const QString code = pickOf(others)->code;
                log("buffered duplicate code " + code.toStdString());
                a.set(stock().code, code);
                row->code = code;
                // A new row deleted again is never stored, so it clashes with nothing.
                clash = !(*model_.at < 0 && row->deleted);
                comparePointer();
            }
        }
        if (chance(60)) {
            log(clash ? "commit (refused)" : "commit");
            // Taken before the commit, as commitModel() recognises the new rows by numbers above
            // it.
            const qint64 maxBefore = model_.maxRecno();
            expectOutcome([&] { a.commit(); }, clash ? std::optional(ErrorKind::DuplicateKey) : std::nullopt);
            if (clash) {
                EXPECT_TRUE(a.hasPending()) << "a refused commit keeps the rows pending";
                auditContent(); // and wrote nothing
                comparePointer();
                revertModel();
                a.revert();
            } else {
                commitModel(maxBefore);
            }
        } else {
            log("revert");
            revertModel();
            a.revert();
        }
        a.setBuffering(Buffering::None);
        comparePointer();
        auditContent();
    }

    void revertModel()
    {
        // A new row under the pointer disappears, which leaves the area at end of file. On an
        // edited stored row the pointer stays, and find() gives the stored values again once
        // `pending` is empty.
        if (model_.at && model_.pending.count(*model_.at) && *model_.at < 0)
            model_.at.reset(), model_.bof = false;
        model_.pending.clear();
        model_.newOrder.clear();
    }

    // Applies the pending rows as the commit stores them; new rows get their record numbers in the order
    // they were added.
    void commitModel(qint64 maxBefore)
    {
        for (auto& [recno, p] : model_.pending)
            if (!p.isNew)
                *model_.stored(recno) = p.row;
        std::vector<qint64> added;
        {
            audit_->setShowDeleted(true);
            WorkArea& s = audit_->select(stock());
            s.setOrder(-1);
            s.clearFilter();
            for (s.goTop(); !s.eof(); s.skip())
                if (s.recno() > maxBefore)
                    added.push_back(s.recno());
        }
        size_t next = 0;
        // The remembered pointer follows its row from the temporary to the final number. If that
        // row was deleted before the commit, it gets no number and the pointer stays at end of
        // file.
        std::optional<qint64> current = model_.at;
        if (current && *current < 0)
            model_.at.reset(), model_.bof = false;
        // With three new rows, the second deleted again, and 41 and 42 read back, the first gets
        // 41 and the third 42. The ASSERT keeps the index within `added`.
        for (qint64 id : model_.newOrder) {
            Row r = model_.pending[id].row;
            if (r.deleted)
                continue; // a new row deleted again is not stored
            ASSERT_LT(next, added.size()) << "new row not stored";
            r.recno = added[next++];
            if (current == id)
                model_.at = r.recno;
            model_.rows.push_back(r);
        }
        EXPECT_EQ(next, added.size()) << "more rows stored than were added";
        model_.pending.clear();
        model_.newOrder.clear();
    }

    void step()
    {
        const Stock& t = stock();
        WorkArea& a = area();
        // The bounds below are cumulative percentages: 8 steps in 100 append a new row, the next 2
        // try a duplicate, 9 change a field, and the last 10 skip one row.
        const int r = pick(100);
        if (r < 8) {
            opAppend(false);
        } else if (r < 10) {
            opAppend(true);
        } else if (r < 19) {
            opSet(false);
        } else if (r < 25) {
            opDelete(true);
        } else if (r < 26) {
            opDelete(false);
        } else if (r < 27) {
            // Packing removes the deleted rows; the others keep their record numbers.
            log("pack");
            db->pack(stock());
            std::erase_if(model_.rows, [](const Row& row) { return row.deleted; });
            a.goTop();
            model_.goTop();
        } else if (r < 32) {
            static const std::vector<int> orders {
                -1, t.byCode.index, t.byNaam.index, t.byBedrag.index, t.byDatum.index, t.actieven.index};
            model_.order = pickOf(orders);
            log("order " + std::to_string(model_.order));
            a.setOrder(model_.order);
        } else if (r < 47) {
            opSeek();
        } else if (r < 64) {
            static const std::vector<int> counts {1, 1, 1, 2, 3, 5, -1, -1, -1, -2, -3, -5, 0};
            const int n = pickOf(counts);
            log("skip " + std::to_string(n));
            a.skip(n);
            model_.skip(n);
        } else if (r < 68) {
            log("top");
            a.goTop();
            model_.goTop();
        } else if (r < 72) {
            log("bottom");
            a.goBottom();
            model_.goBottom();
        } else if (r < 76) {
            const qint64 recno
                = chance(80) && !model_.rows.empty() ? pickOf(model_.rows).recno : model_.maxRecno() + 1 + pick(3);
            log("goto " + std::to_string(recno));
            // stored() does not look at the filter, the order or the deleted mark: a row can be
            // reached by number even when a scan would leave it out.
            const bool exists = model_.stored(recno) != nullptr;
            EXPECT_EQ(a.goTo(recno), exists);
            if (exists)
                model_.at = recno, model_.bof = false;
        } else if (r < 80) {
            opFilter();
        } else if (r < 83) {
            model_.showDeleted = !model_.showDeleted;
            log(model_.showDeleted ? "show deleted" : "hide deleted");
            session->setShowDeleted(model_.showDeleted);
        } else if (r < 86) {
            opTransaction();
        } else if (r < 90) {
            opBuffered();
        } else {
            log("skip 1");
            a.skip(1);
            model_.skip(1);
        }
    }

    // Called before the operation runs, so that a failing one is in the list. The last 25 entries
    // are kept, which keeps the failure message readable.
    void log(std::string s)
    {
        recent_.push_back(std::to_string(stepNo_) + ": " + std::move(s));
        if (recent_.size() > 25)
            recent_.pop_front();
    }

    std::string recentOps() const
    {
        std::string out;
        for (const auto& s : recent_)
            out += s + "\n";
        return out;
    }

    std::unique_ptr<DataSession> audit_;
    Model model_;
    std::mt19937 rng_;
    unsigned seed_ = 0;
    int steps_ = 0;
    int stepNo_ = 0;
    std::deque<std::string> recent_;
};

TEST_P(ModelTest, RandomOperationsAgreeWithTheModel)
{
    for (int i = 0; i < 25; ++i)
        opAppend(false);
    audit();
    for (stepNo_ = 0; stepNo_ < steps_ && !HasFailure(); ++stepNo_) {
        step();
        if (!HasFailure())
            comparePointer();
        // The pointer is compared after each step, the whole table after steps 49, 99 and so on,
        // as an audit reads the rows several times.
        if (!HasFailure() && stepNo_ % 50 == 49)
            audit();
    }
    if (!HasFailure())
        audit();
    if (HasFailure())
        ADD_FAILURE() << "seed " << seed_ << " (ORV_MODEL_SEED), step " << stepNo_ << "; last operations:\n"
                      << recentOps();
}

INSTANTIATE_TEST_SUITE_P(Engines, ModelTest, ::testing::ValuesIn(orv::test::engines()),
                         [](const auto& info) { return info.param; });

} // namespace
