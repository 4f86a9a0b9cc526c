/*
 * Checks the part of printing that needs no database: descriptions, the VAT summary, the order of
 * the rows and the cursors made from them. Lines and components go into a PrintBuilder, which
 * groups the amounts by VAT code; close() ends the document and adds the discount row, after which
 * summary() and rows() are read. vatTable() lays the summary out in cells, and makeCursor() turns
 * print rows into named fields. The discounts come from SummaryTerms and the rate texts from a
 * function passed in, so each case can be worked out from a few literal amounts.
 */
#include "sales/print/printcursor.h"

#include "platform/data/cursor.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::sales;
using namespace orv::sales::print;

namespace orv {
// Shows a failed amount as text; GoogleTest finds the function because it stands in the namespace
// of Decimal.
inline void PrintTo(const Decimal& d, std::ostream* os)
{
    *os << d.toStdString();
}
} // namespace orv

namespace {

Decimal d(const char* text)
{
    return Decimal::of(text);
}

// The builder gets its percentages through these texts. Code 4 has a text and a VAT of 0; a code
// not listed gives an empty text and no VAT either.
QString rates(const QString& code)
{
    static const QHash<QString, QString> texts {
        {"1", "6.00 %"}, {"2", "12.00 %"}, {"3", "21.00 %"}, {"4", "0.00 %"},
        {"5", "9.00 %"}, {"6", "15.00 %"}, {"7", "17.00 %"}, {"E", "IC Levering"},
    };
    return texts.value(code);
}

// Fills just what grouping and sorting need: the two keys, the VAT code and the line amount. The
// amount is set directly and not worked out from a quantity and a price.
PrintRow line(const char* rnr, const char* det, const char* vat, const char* amount)
{
    PrintRow r;
    r.rnr = QString::fromLatin1(rnr);
    r.det = QString::fromLatin1(det);
    r.btw = QString::fromLatin1(vat);
    r.totprijs = d(amount);
    return r;
}

// Both percentages are 0 unless given. With vatOnDiscounted the VAT is taken on what is left after
// the cash discount.
SummaryTerms terms(const char* global = "0", const char* cash = "0")
{
    SummaryTerms t;
    t.globalDiscount = d(global);
    t.cashDiscount = d(cash);
    t.vatOnDiscounted = true;
    return t;
}

TEST(PrintCursor, Descriptions)
{
    // The description has blanks on both sides: where it is printed, those at the end are dropped
    // and those in front stay unless trimLeading is set.
    const QString g = QStringLiteral("KRA"), a = QStringLiteral("TH-300"), o = QStringLiteral("  Douchekraan  ");
    struct Case {
        int choice;
        bool weight;
        bool trimLeading;
        QString expected;
    } cases[] = {
        {DescriptionOnly, false, false, "  Douchekraan"},
        {DescriptionOnly, true, false, "  Douchekraan (3 stuks)"},
        {CodeOnly, true, false, "KRA TH-300 (3 stuks)"},
        {CodeAndDescription, false, false, "KRA TH-300                   \r\n  Douchekraan"},
        {CodeAndDescription, false, true, "KRA TH-300                   \r\nDouchekraan"},
    };
    // The quantity 3.4 is passed each time; it shows up, as 3 whole pieces, where the case sets
    // weight.
    for (const Case& c : cases)
        EXPECT_EQ(lineDescription(c.choice, g, a, o, c.weight, d("3.4"), c.trimLeading), c.expected) << c.choice;
    // Without an article code the third choice prints the description only.
    EXPECT_EQ(lineDescription(CodeAndDescription, {}, {}, QStringLiteral("Vrije tekst")), u"Vrije tekst");
    // A longer description is cut at 200 characters.
    EXPECT_EQ(lineDescription(DescriptionOnly, {}, {}, QString(250, u'x')).size(), 200);
    // Components: every line of the text indented by two blanks per level.
    EXPECT_EQ(componentDescription(CodeAndDescription, g, a, QStringLiteral("Kraan"), 2),
              u"    KRA TH-300                   \r\n    Kraan");
    // The group code is filled up to three characters before the separating blank, so KR is
    // followed by two blanks. Level 0 adds no indent.
    EXPECT_EQ(componentDescription(CodeOnly, QStringLiteral("KR"), a, {}, 0), u"KR  TH-300");
}

TEST(PrintCursor, GlobalDiscountTextByLanguage)
{
    // The percentage takes five characters, so 5.00 gets an extra blank in front and 12.50 does
    // not. N and D share one text.
    EXPECT_EQ(globalDiscountText(QStringLiteral("N"), d("5")), u"Globale documentkorting,  5.00 %");
    EXPECT_EQ(globalDiscountText(QStringLiteral("D"), d("12.5")), u"Globale documentkorting, 12.50 %");
    EXPECT_EQ(globalDiscountText(QStringLiteral("F"), d("5")), QString::fromUtf8("Réduction globale,  5.00 %"));
    EXPECT_EQ(globalDiscountText(QStringLiteral("E"), d("5")), u"Global Discount,  5.00 %");
}

// Codes in the order first met, a free text line of amount 0 opens no row; a global discount of 5 % on
// 100.00 and 50.00 gives 5.00 and 2.50 and a closing row of 7.50; the rows sort by section and line, a
// component after its line.
TEST(PrintCursor, VatRowsDiscountsAndOrder)
{
    // 5 % global and 2 % cash discount, the second taken on what the first leaves.
    PrintBuilder b(terms("5", "2"), NewGroups::SkipZeroAmount, rates);
    b.addLine(line("000040", "000020", "3", "100.00"));
    b.addLine(line("000020", "000040", "1", "50.00"));
    // Code 2 has no amount anywhere in this document, and the empty third row of the table shows
    // that it opened none.
    b.addLine(line("000020", "000020", "2", "0"));
    PrintRow component = line("000020", "000020000040", "2", "0");
    // Component 000040 goes in before 000020; rows() has to put them in order.
    b.addComponent(component);
    component.det = QStringLiteral("000020000020");
    b.addComponent(component);
    // The discount row sums the discounts of all codes, so close() comes after the last line.
    b.close(globalDiscountText(QStringLiteral("N"), d("5")), QStringLiteral("EUR"), QStringLiteral("F"));

    const auto table = vatTable(b.summary());
    // Five rows for codes and the totals at index 5. Of the columns, 0 is the code, 1 the amount
    // after the global discount, 2 the amount after the cash discount as well, 3 the VAT, 4 the
    // rate text and 5 the cash discount.
    ASSERT_EQ(table.size(), 6u);
    EXPECT_EQ(table[0][0].text(), u"3");
    EXPECT_EQ(table[0][1].number(), d("95.00"));
    EXPECT_EQ(table[0][5].number(), d("1.90")); // cash discount 2 % of 95.00
    EXPECT_EQ(table[0][2].number(), d("93.10"));
    EXPECT_EQ(table[0][3].number(), d("19.55")); // 21 % of 93.10
    EXPECT_EQ(table[1][0].text(), u"1");
    EXPECT_EQ(table[1][1].number(), d("47.50"));
    // 47.50 less its cash discount of 0.95 is 46.55, and 6 % of that is 2.793.
    EXPECT_EQ(table[1][3].number(), d("2.79")); // 6 % of 46.55
    EXPECT_TRUE(table[2][0].text().isEmpty());
    EXPECT_EQ(table[5][1].number(), d("142.50"));
    // 19.55 + 2.79, and in the next check 1.90 + 0.95.
    EXPECT_EQ(table[5][3].number(), d("22.34"));
    EXPECT_EQ(table[5][5].number(), d("2.85"));
    EXPECT_TRUE(table[5][0].text().isEmpty());

    const auto rows = b.rows();
    QStringList order;
    for (const PrintRow& r : rows)
        order << r.rnr + u'/' + r.det;
    // The keys compare as text. A component's key begins with that of its line, so it follows the
    // line directly, and 999999 puts the discount row last.
    EXPECT_EQ(order,
              QStringList({"000020/000020", "000020/000020000020", "000020/000020000040", "000020/000040",
                           "000040/000020", "999999/999999"}));
    // Set by addComponent; line() does not touch it.
    EXPECT_TRUE(rows[1].klein);
    EXPECT_EQ(rows.back().totprijs, d("7.50"));
    EXPECT_EQ(rows.back().munt, u"EUR");
    EXPECT_EQ(rows.back().taal, u"F");
    EXPECT_EQ(rows.back().doms, u"Globale documentkorting,  5.00 %");

    // Without a global discount there is no closing row.
    PrintBuilder none(terms(), NewGroups::SkipZeroAmount, rates);
    none.addLine(line("000020", "000020", "3", "10.00"));
    none.close(QString(), QString(), QString());
    EXPECT_EQ(none.rows().size(), 1u);
}

// A document with seven codes keeps rows 1 to 5, the totals in row 6 and the sixth and seventh code in
// rows 7 and 8; the totals count every code.
TEST(PrintCursor, MoreThanFiveVatCodes)
{
    PrintBuilder b(terms(), NewGroups::SkipZeroAmount, rates);
    const char* codes[] = {"1", "2", "3", "4", "5", "6", "7"};
    for (const char* c : codes)
        b.addLine(line("000020", c, c, "100.00"));
    b.close(QString(), QString(), QString());
    const auto table = vatTable(b.summary());
    ASSERT_EQ(table.size(), 8u);
    EXPECT_EQ(table[4][0].text(), u"5");
    // The totals keep index 5 however many codes there are, so the sixth code moves on to index 6
    // and the seventh to index 7.
    EXPECT_EQ(table[6][0].text(), u"6");
    EXPECT_EQ(table[6][3].number(), d("15.00"));
    EXPECT_EQ(table[7][0].text(), u"7");
    EXPECT_EQ(table[7][3].number(), d("17.00"));
    EXPECT_EQ(table[5][1].number(), d("700.00"));
    EXPECT_EQ(table[5][3].number(), d("6.00") + d("12.00") + d("21.00") + d("0") + d("9.00") + d("15.00") + d("17.00"));
    // Counted from 1; row 6 is left out because it holds the totals and no code.
    EXPECT_EQ(vatCodeRows(table), (std::vector<int> {1, 2, 3, 4, 5, 7, 8}));
    // No line at all: totals 0.
    PrintBuilder empty(terms(), NewGroups::SkipZeroAmount, rates);
    empty.close(QString(), QString(), QString());
    EXPECT_EQ(vatTable(empty.summary())[5][1].number(), Decimal());
    EXPECT_TRUE(vatCodeRows(vatTable(empty.summary())).empty());
}

// The delivery note opens a row for a zero line with a code, not for one without; fiscal representation
// puts every line under "B" at its own rate without cash discount; a code without a rate text has no VAT.
TEST(PrintCursor, DeliveryNoteRuleFiscalAndUnknownCodes)
{
    PrintBuilder note(terms(), NewGroups::SkipBlankZero, rates);
    // The amount is 0 in both lines, so the code alone decides that the first opens a row and the
    // second does not.
    note.addLine(line("000020", "000020", "2", "0"));
    note.addLine(line("000020", "000040", "", "0"));
    note.close(QString(), QString(), QString());
    EXPECT_EQ(vatCodeRows(vatTable(note.summary())), (std::vector<int> {1}));

    // A cash discount of 3 % is asked for, and its column must still end at 0.
    SummaryTerms fiscal = terms("0", "3");
    fiscal.fiscal = true;
    fiscal.fiscalRate = d("21");
    PrintBuilder f(fiscal, NewGroups::SkipZeroAmount, rates);
    f.addLine(line("000020", "000020", "1", "100.00"));
    f.addLine(line("000020", "000040", "3", "50.00"));
    f.close(QString(), QString(), QString());
    const auto ft = vatTable(f.summary());
    EXPECT_EQ(vatCodeRows(ft), (std::vector<int> {1}));
    EXPECT_EQ(ft[0][0].text(), u"B");
    // rates() knows no code B, so this text comes from fiscalRate. The VAT is 21 % of 100.00 +
    // 50.00, although code 1 has a rate of 6 % elsewhere.
    EXPECT_EQ(ft[0][4].text(), u"21.00 %");
    EXPECT_EQ(ft[0][5].number(), Decimal());
    EXPECT_EQ(ft[0][3].number(), d("31.50"));

    PrintBuilder unknown(terms(), NewGroups::SkipZeroAmount, rates);
    unknown.addLine(line("000020", "000020", "X", "80.00"));
    unknown.close(QString(), QString(), QString());
    const auto ut = vatTable(unknown.summary());
    // Without a rate text there is no percentage to apply, and the VAT stays 0 on an amount of
    // 80.00.
    EXPECT_TRUE(ut[0][4].text().isEmpty());
    EXPECT_EQ(ut[0][3].number(), Decimal());
}

TEST(PrintCursor, CursorFieldsInTheirOrder)
{
    PrintRow r = line("000020", "000020", "3", "12.50");
    r.doms = QStringLiteral("Kraan");
    r.gewicht = d("1.234");
    auto fakt = makeCursor({r}, CursorKind::Invoice, QStringLiteral("fakt2"));
    const auto& t = fakt->table();
    // Positions and the number of fields are checked besides the names, so a field added or moved
    // shows up here. toUpper() makes the check independent of the case in which a name is stored.
    EXPECT_EQ(t.field(0).name.toUpper(), u"FK_RNR");
    EXPECT_EQ(t.field(13).name.toUpper(), u"FK_AFDHF");
    EXPECT_EQ(t.field(t.fieldCount() - 1).name.toUpper(), u"FK_GEWICHT");
    EXPECT_EQ(t.fieldCount(), 25);
    EXPECT_EQ(fakt->current().value(QStringLiteral("FK_TOTPRIJS")).number(), d("12.50"));
    EXPECT_EQ(fakt->current().value(QStringLiteral("FK_DOMS")).text(), u"Kraan");

    // The same row under the other kind gives 24 fields instead of 25, other positions and the
    // prefix LB_.
    auto lvbon = makeCursor({r}, CursorKind::DeliveryNote, QStringLiteral("lvbon2"));
    const auto& l = lvbon->table();
    EXPECT_EQ(l.field(13).name.toUpper(), u"LB_KLEIN");
    EXPECT_EQ(l.field(18).name.toUpper(), u"LB_KORT");
    EXPECT_EQ(l.fieldCount(), 24);
    EXPECT_EQ(lvbon->current().value(QStringLiteral("LB_GEWICHT")).number(), d("1.234"));

    // A free line, a truck load and a weight to the gram fit their fields.
    r.kort = d("100");
    r.aant = d("1.235");
    r.gewicht = d("24500.5");
    r.collis = d("1.5");
    // Each value needs room: three digits before the point for 100, five and a decimal for
    // 24500.5, three decimals for 1.235. All of them have to come back unchanged from both kinds
    // of cursor.
    for (const CursorKind kind : {CursorKind::Invoice, CursorKind::DeliveryNote}) {
        auto c = makeCursor({r}, kind, QStringLiteral("c"));
        const QString p = kind == CursorKind::Invoice ? QStringLiteral("FK_") : QStringLiteral("LB_");
        EXPECT_EQ(c->current().value(p + QStringLiteral("KORT")).number(), d("100"));
        EXPECT_EQ(c->current().value(p + QStringLiteral("GEWICHT")).number(), d("24500.5"));
        EXPECT_EQ(c->current().value(p + QStringLiteral("COLLIS")).number(), d("1.5"));
        EXPECT_EQ(c->current().value(p + QStringLiteral("AANT")).number(), d("1.235"));
    }
}

} // namespace
