/*
 * Checks helpers that read, replace and locate fields in separated text, and one that blanks empty
 * values. FieldNr and SetFieldNr count fields from 1, but differ past the end: reading gives an
 * empty text, while writing falls on the last field.
 */
#include "routines/delimited.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::routines;

namespace {

TEST(Delimited, FieldNrTakesOneFieldOfALine)
{
    struct Case {
        const char* line;
        int n;
        const char* separator;
        const char* field;
    };
    // Quotes come off only as a pair around the field, so the half left by a split keeps its
    // quote.
    const Case cases[] {
        {"A1;\"Bakker\";12,5  ", 2, ";", "Bakker"}, // quotes removed
        {"A1;\"Bakker\";12,5  ", 3, ";", "12,5"}, // trailing blanks removed
        {"A1;\"Bakker\";12,5  ", 4, ";", ""}, // beyond the last field
        {"A1;\"Bakker\";12  ", 1, ",", "A1;\"Bakker\";12"},
        {"A1;\"Bak;ker\";3", 2, ";", "\"Bak"}, // a separator between quotes still splits
        {"  a |b", 1, "|", "  a"}, // leading blanks stay
        {"a;b", 2, " ", "b"}, // a blank separator is ";"
        {"a<>b<>c", 3, "<>", "c"},
        {"   ", 1, ";", ""},
        {"a;;c", 2, ";", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FieldNr(QString::fromUtf8(c.line), c.n, QString::fromUtf8(c.separator)), QString::fromUtf8(c.field))
            << c.line << " field " << c.n;
}

TEST(Delimited, SetFieldNrReplacesOneField)
{
    struct Case {
        const char* line;
        int n;
        const char* value;
        const char* result;
    };
    // The line ";;" is three empty fields, and an empty line still counts as one.
    const Case cases[] {
        {";;", 2, "x", ";x;"},      {"a;b;c", 1, "langer", "langer;b;c"},
        {"a;bbb;c", 2, "", "a;;c"}, {"a;b;c", 3, "z", "a;b;z"},
        {"a;b", 5, "z", "a;z"}, // fewer fields: the last one takes it
        {"", 1, "z", "z"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SetFieldNr(QString::fromUtf8(c.line), c.n, QString::fromUtf8(c.value)), QString::fromUtf8(c.result))
            << c.line << " field " << c.n;
}

TEST(Delimited, FieldPosAndCharEmpty)
{
    // Case and blanks around names are ignored when matching.
    EXPECT_EQ(FieldPos(QStringLiteral("kl_naam"), QStringLiteral("kl_cod, KL_NAAM ,kl_adr")), 2);
    EXPECT_EQ(FieldPos(QStringLiteral(" kl_cod"), QStringLiteral("kl_cod,kl_naam")), 1);
    // A name not in the list gives 100, not 0 or -1.
    EXPECT_EQ(FieldPos(QStringLiteral("kl_tel"), QStringLiteral("kl_cod,kl_naam")), 100);
    // An empty name returns the number of fields, empty ones included.
    EXPECT_EQ(FieldPos(QString(), QStringLiteral("a,b,c")), 3);
    EXPECT_EQ(FieldPos(QString(), QStringLiteral("a,,c")), 3);

    EXPECT_EQ(CharEmpty(Value(Decimal(0))), Value(QString()));
    // Zero, a null date and false all become empty text, so the type changes too; filled values
    // pass through untouched.
    EXPECT_EQ(CharEmpty(Value(QDate())).type(), ValueType::Text);
    EXPECT_EQ(CharEmpty(Value(false)).type(), ValueType::Text);
    EXPECT_EQ(CharEmpty(Value(Decimal(5))), Value(Decimal(5)));
    EXPECT_EQ(CharEmpty(Value("x")), Value("x"));
}

} // namespace
