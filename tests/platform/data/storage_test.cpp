/*
 * Two ways of decoding a column are held against each other. Under both dialects, each sample text
 * goes through storage::decode as a string and through storage::decodeText as bytes, and the two
 * values must agree in type and compare as equal. The first result is the reference, so a new case
 * needs only a field and its texts, with no expected value.
 */
#include "platform/data/storage.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::data;

namespace {

// A column the server gives as text is read from its bytes to the value its text would have given, in every
// form the server writes and in those it never should.
TEST(Storage, AColumnReadFromTheServersBytesIsTheValueItsTextGives)
{
    const auto field = [](FieldType type, int width = 0, int decimals = 0) {
        FieldDef f;
        f.name = QStringLiteral("c");
        f.type = type;
        f.width = width;
        f.decimals = decimals;
        return f;
    };
    // The doubled backslash in the Blob row keeps the hex form as text: \x00ff41 spells the bytes
    // 00, ff and 41, and a real zero byte would end the const char* early. In the Char row, c3 89
    // is one character, É, in two bytes of UTF-8.
    const std::vector<std::pair<FieldDef, std::vector<const char*>>> cases {
        {field(FieldType::Numeric, 10, 2), {"0.00", "-12.50", "1445.19", "12", "+3", "1e3", "", " 7", "abc", "1.2.3"}},
        {field(FieldType::Integer, 8), {"0", "-5", "1000000", "99999999999", "x"}},
        {field(FieldType::Logical), {"1", "0", "t", "f", "true", "false", ""}},
        {field(FieldType::Date),
         {"2026-12-31", "2000-02-29", "2026-02-30", "2026-13-01", "0999-01-01", "0000-01-01", "-infinity", "infinity",
          "2026-1-01", "0044-03-15 BC", "2026-12-31x", "20a6-12-31", ""}},
        {field(FieldType::DateTime), {"2026-12-31 23:59:58", "-infinity", "2026-12-31"}},
        {field(FieldType::Char, 10), {"Bakker", "\xc3\x89", ""}},
        {field(FieldType::Blob), {"\\x00ff41", "\\x"}},
    };
    for (const Dialect d : {Dialect::Postgres, Dialect::Sqlite})
        for (const auto& [f, texts] : cases)
            for (const char* text : texts) {
                const Value want = storage::decode(d, f, SqlValue(QString::fromUtf8(text)));
                const Value got = storage::decodeText(d, f, text);
                EXPECT_EQ(got.type(), want.type()) << text;
                EXPECT_EQ(compare(got, want), 0)
                    << text << " gave " << got.debugText().toStdString() << ", not " << want.debugText().toStdString();
            }
}

} // namespace
