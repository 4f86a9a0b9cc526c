/*
 * Builds the content of a printed sales document: the description texts, the sorted rows, the VAT
 * table and the cursor the layout runs over. PrintBuilder collects line rows and component rows
 * and passes the line amounts to its VAT summary; close must come after the last line, because it
 * settles the summary and appends the discount row. After that, rows gives the sorted copy,
 * vatTable lays out the summary, and makeCursor copies the rows into a cursor whose field names
 * and order depend on the kind of document.
 */
#include "sales/print/printcursor.h"

#include "platform/data/cursor.h"

#include <algorithm>

namespace orv::sales::print {

namespace {

// As text, no six-digit section code sorts above this key, which puts the discount row at the end.
const QString discountKey = QStringLiteral("999999");
const QString lineBreak = QStringLiteral("\r\n");
// Equal to the width of the DOMS field in makeCursor; the two must change together.
constexpr int descriptionWidth = 200;

QString trimRight(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

QString piecesSuffix(bool weightLine, const Decimal& pieces)
{
    // A weight line gets the suffix even when its count is 0, as " (0 stuks)".
    if (!weightLine)
        return {};
    return QStringLiteral(" (%1 stuks)").arg(pieces.round(0).toString(0));
}

QString indent(const QString& text, int level)
{
    if (level <= 0)
        return text;
    // The text is split at the line break so that the description under an article code moves in
    // with it. At level 2 each part gets four blanks.
    const QString blanks(2 * level, u' ');
    QStringList parts = text.split(lineBreak);
    for (QString& p : parts)
        p = blanks + p;
    return parts.join(lineBreak);
}

} // namespace

QString lineDescription(int choice, const QString& group, const QString& article, const QString& description,
                        bool weightLine, const Decimal& pieces, bool trimLeading)
{
    // The suffix is added before the cut to 200 characters, so a very long description can push it
    // out.
    const QString suffix = piecesSuffix(weightLine, pieces);
    const QString code = trimRight(article);
    // Padded and cut to three characters, so that the article codes line up: group "AB" and
    // article "X1" give "AB  X1".
    const QString grc = group.leftJustified(3, u' ', true);
    QString out;
    if (choice == CodeOnly) {
        // This choice prints the code even when it is empty; the combined choice falls back to the
        // description alone in that case.
        out = grc + u' ' + code + suffix;
    } else if (choice == CodeAndDescription && !code.isEmpty()) {
        const QString text = trimLeading ? description.trimmed() : trimRight(description);
        out = grc + u' ' + article.leftJustified(25, u' ', true) + lineBreak + text + suffix;
    } else {
        out = trimRight(description) + suffix;
    }
    return out.left(descriptionWidth);
}

QString componentDescription(int choice, const QString& group, const QString& article, const QString& description,
                             int level)
{
    const QString code = trimRight(article);
    const QString grc = group.leftJustified(3, u' ', true);
    QString out;
    if (choice == CodeOnly)
        out = grc + u' ' + code;
    else if (choice == CodeAndDescription && !code.isEmpty())
        out = grc + u' ' + article.leftJustified(25, u' ', true) + lineBreak + trimRight(description);
    else
        out = trimRight(description);
    // The blanks are put in before the cut, so they count towards the 200 characters.
    return indent(out, level).left(descriptionWidth);
}

QString globalDiscountText(const QString& language, const Decimal& percentage)
{
    // Any language other than F or E, an empty one included, gets the Dutch text.
    const QString l = language.trimmed().toUpper();
    const QString lead = l == u"F" ? QStringLiteral("Réduction globale, ")
        : l == u"E"                ? QStringLiteral("Global Discount, ")
                                   : QStringLiteral("Globale documentkorting, ");
    return lead + fiscalRateText(percentage);
}

std::vector<VatTableRow> emptyVatTable()
{
    // Six rows from the start, so that the totals row at index 5 exists however few codes the
    // document has.
    std::vector<VatTableRow> table(6);
    for (auto& row : table)
        row.fill(Value(QString()));
    // Index 4 is the rate text, which has no total and stays empty.
    for (int c : {1, 2, 3, 5})
        table[5][static_cast<size_t>(c)] = Value(Decimal());
    return table;
}

std::vector<VatTableRow> vatTable(const VatSummary& summary)
{
    std::vector<VatTableRow> table = emptyVatTable();
    const auto& groups = summary.groups();
    size_t row = 0;
    for (const VatGroup& g : groups) {
        // Five codes before the totals row, the others after it.
        const size_t at = row < 5 ? row : row + 1;
        // The first five groups go to indexes 0 to 4; the sixth would land on the totals, goes to
        // index 6 and makes the table grow by one row. Each further group adds one more.
        if (at >= table.size()) {
            table.emplace_back();
            table.back().fill(Value(QString()));
        }
        table[at]
            = {Value(g.code), Value(g.base), Value(g.vatBasis), Value(g.vat), Value(g.rateText), Value(g.cashDiscount)};
        ++row;
    }
    table[5][1] = Value(summary.totalExcl());
    table[5][2] = Value(summary.totalVatBasis());
    table[5][3] = Value(summary.totalVat());
    table[5][5] = Value(summary.totalCashDiscount());
    return table;
}

std::vector<int> vatCodeRows(const std::vector<VatTableRow>& table)
{
    std::vector<int> rows;
    // Index 5 holds the totals and is passed over. The numbers given back count from 1: two codes
    // give 1 and 2, six codes give 1 to 5 and 7.
    for (size_t i = 0; i < table.size(); ++i)
        if (i != 5 && !table[i][0].text().isEmpty())
            rows.push_back(static_cast<int>(i) + 1);
    return rows;
}

PrintBuilder::PrintBuilder(SummaryTerms terms, NewGroups rule, VatSummary::RateText rateText)
    : summary_(std::move(terms), std::move(rateText), rule)
{ }

void PrintBuilder::addLine(PrintRow row)
{
    // The summary reads the row first, since the next statement moves it away.
    summary_.add(row.btw, row.totprijs);
    rows_.push_back(std::move(row));
}

void PrintBuilder::addComponent(PrintRow row)
{
    row.klein = true;
    rows_.push_back(std::move(row));
}

void PrintBuilder::close(const QString& discountText, const QString& currency, const QString& language)
{
    // A second call would settle the summary again and add a second discount row.
    if (closed_)
        return;
    closed_ = true;
    summary_.close();
    const Decimal discount = summary_.totalGlobalDiscount();
    // The row is appended directly and not through addLine, so that the discount does not count as
    // an amount under a VAT code. Its amount is written as a positive number.
    if (discount > Decimal()) {
        PrintRow r;
        r.rnr = r.det = discountKey;
        r.afddet = r.afdpr = true;
        r.munt = currency;
        r.taal = language;
        r.doms = discountText;
        r.totprijs = discount;
        rows_.push_back(std::move(r));
    }
}

std::vector<PrintRow> PrintBuilder::rows() const
{
    std::vector<PrintRow> sorted = rows_;
    // The keys are padded so that section and line code compare at fixed places. Line "000010" is
    // followed by blanks and sorts before its component "000010000020", as a blank comes before a
    // digit. Sub-components share the key of their top component, and the stable sort leaves them
    // in the order they were added.
    std::stable_sort(sorted.begin(), sorted.end(), [](const PrintRow& a, const PrintRow& b) {
        const QString ka = a.rnr.leftJustified(6) + a.det.leftJustified(12);
        const QString kb = b.rnr.leftJustified(6) + b.det.leftJustified(12);
        return ka < kb;
    });
    return sorted;
}

std::unique_ptr<data::Cursor> makeCursor(const std::vector<PrintRow>& rows, CursorKind kind, const QString& alias)
{
    using data::FieldType;
    const bool invoice = kind == CursorKind::Invoice;
    const QString p = invoice ? QStringLiteral("FK_") : QStringLiteral("LB_");
    auto def = std::make_unique<data::CursorDef>(alias);
    // The fields in the order of the cursor, each with how a row fills it.
    struct Column {
        QString name;
        FieldType type;
        int width, decimals;
        std::function<Value(const PrintRow&)> value;
    };
    const auto text = [](QString PrintRow::*m) { return [m](const PrintRow& r) { return Value(r.*m); }; };
    const auto number = [](Decimal PrintRow::*m) { return [m](const PrintRow& r) { return Value(r.*m); }; };
    const auto flag = [](bool PrintRow::*m) { return [m](const PrintRow& r) { return Value(r.*m); }; };
    // This one list both defines the fields and fills them, so a new field needs a single entry.
    // These first twelve are common to both kinds; the rest differ in order, and FISK exists on
    // the invoice alone.
    std::vector<Column> columns {
        {QStringLiteral("RNR"), FieldType::Char, 6, 0, text(&PrintRow::rnr)},
        {QStringLiteral("DET"), FieldType::Char, 12, 0, text(&PrintRow::det)},
        {QStringLiteral("ROMS"), FieldType::Char, 50, 0, text(&PrintRow::roms)},
        {QStringLiteral("OMSTOT"), FieldType::Char, 50, 0, [](const PrintRow&) { return Value(QString()); }},
        {QStringLiteral("AFDDET"), FieldType::Logical, 1, 0, flag(&PrintRow::afddet)},
        {QStringLiteral("MUNT"), FieldType::Char, 3, 0, text(&PrintRow::munt)},
        {QStringLiteral("TAAL"), FieldType::Char, 1, 0, text(&PrintRow::taal)},
        {QStringLiteral("GRO"), FieldType::Char, 3, 0, text(&PrintRow::gro)},
        {QStringLiteral("ART"), FieldType::Char, 25, 0, text(&PrintRow::art)},
        {QStringLiteral("AFDPR"), FieldType::Logical, 1, 0, flag(&PrintRow::afdpr)},
        {QStringLiteral("BACKORDER"), FieldType::Numeric, 12, 2, number(&PrintRow::backorder)},
        {QStringLiteral("BTW"), FieldType::Char, 1, 0, text(&PrintRow::btw)},
    };
    // Wide enough for every value of the document line behind it: a free line (100 % discount) or a
    // delivery of ten tonnes must print, not break the print off.
    const Column kort {QStringLiteral("KORT"), FieldType::Numeric, 6, 2, number(&PrintRow::kort)};
    const Column afdhf {QStringLiteral("AFDHF"), FieldType::Logical, 1, 0, flag(&PrintRow::afdhf)};
    const Column lnr {QStringLiteral("LNR"), FieldType::Char, 6, 0, [](const PrintRow&) { return Value(QString()); }};
    const Column doms {QStringLiteral("DOMS"), FieldType::Char, 200, 0, text(&PrintRow::doms)};
    const Column aant {QStringLiteral("AANT"), FieldType::Numeric, 12, 3, number(&PrintRow::aant)};
    const Column vke {QStringLiteral("VKE"), FieldType::Char, 4, 0, text(&PrintRow::vke)};
    const Column prijs {QStringLiteral("PRIJS"), FieldType::Numeric, 14, 4, number(&PrintRow::prijs)};
    const Column totprijs {QStringLiteral("TOTPRIJS"), FieldType::Numeric, 14, 4, number(&PrintRow::totprijs)};
    const Column klein {QStringLiteral("KLEIN"), FieldType::Logical, 1, 0, flag(&PrintRow::klein)};
    const Column alg {QStringLiteral("ALG"), FieldType::Numeric, 5, 0, number(&PrintRow::alg)};
    const Column collis {QStringLiteral("COLLIS"), FieldType::Numeric, 10, 2, number(&PrintRow::collis)};
    if (invoice) {
        const Column fisk {QStringLiteral("FISK"), FieldType::Logical, 1, 0, flag(&PrintRow::fisk)};
        const Column gewicht {QStringLiteral("GEWICHT"), FieldType::Numeric, 12, 3, number(&PrintRow::gewicht)};
        columns.insert(columns.end(),
                       {kort, afdhf, lnr, doms, aant, vke, prijs, totprijs, klein, alg, fisk, collis, gewicht});
    } else {
        const Column gewicht {QStringLiteral("GEWICHT"), FieldType::Numeric, 12, 3, number(&PrintRow::gewicht)};
        columns.insert(columns.end(),
                       {afdhf, klein, lnr, doms, aant, vke, kort, prijs, totprijs, gewicht, alg, collis});
    }
    for (const Column& c : columns)
        def->add(p + c.name, c.type, c.width, c.decimals);
    auto cursor = std::make_unique<data::Cursor>(std::move(def), alias);
    for (const PrintRow& r : rows) {
        data::Record record(cursor->table());
        // The index in the list is also the field number, because the fields were added to the
        // definition in the same order.
        for (size_t i = 0; i < columns.size(); ++i)
            record.setValue(static_cast<int>(i), columns[i].value(r));
        cursor->addRow(record);
    }
    cursor->goTop();
    return cursor;
}

} // namespace orv::sales::print
