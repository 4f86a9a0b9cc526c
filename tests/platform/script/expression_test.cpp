/*
 * Tests the expressions of the script language by parsing short texts, evaluating them in a
 * context held in memory and comparing the value or the place of the error. Most tests are tables
 * of cases that go through a few helpers: one evaluates a text, one returns the syntax error it
 * gives, and one compares both type and value. Variables, aliases, properties and routines are put
 * in the context first, as evaluation looks names up there. The test of the built-in functions
 * also sets the clock and puts it back afterwards.
 */
#include "platform/base/clock.h"
#include "platform/script/expression.h"
#include "platform/script/memory_context.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::script;

namespace {

// The text is parsed anew at each call, so nothing an expression remembers about its names carries
// over to the next case.
Value eval(const QString& text, Context& c)
{
    return Expression::parse(text).evaluate(c);
}

// The context is new and empty, which suits expressions that use no names.
Value eval(const QString& text)
{
    MemoryContext c;
    return eval(text, c);
}

ScriptError parseError(const QString& text)
{
    try {
        Expression::parse(text);
    } catch (const ScriptError& e) {
        return e;
    }
    ADD_FAILURE() << "no error for " << text.toStdString();
    return ScriptError(ErrorKind::Internal, QString(), 0, 0);
}

// Same type and same value.
void expectValue(const QString& text, const Value& expected, Context& c)
{
    SCOPED_TRACE(text.toStdString());
    Value v;
    try {
        v = eval(text, c);
    } catch (const Error& e) {
        // FAIL returns from this helper alone, so the rest of the caller's table still runs.
        FAIL() << e.message().toStdString();
    }
    // The type is compared separately, so that a number and a text that look alike do not pass for
    // equal.
    EXPECT_EQ(v.type(), expected.type()) << v.debugText().toStdString();
    EXPECT_EQ(v.debugText().toStdString(), expected.debugText().toStdString());
}

} // namespace

TEST(Expression, SyntaxErrorsGiveLineAndColumn)
{
    // Lines and columns count from 1. An expression that breaks off is reported just past its end,
    // "1 +" at column 4, and an unclosed text at its opening quote. A wrong number of arguments
    // points to the name of the function, and a date that does not exist is already a syntax
    // error.
    struct Case {
        const char* text;
        int line;
        int column;
    } cases[] = {
        {"1 +", 1, 4},
        {"a = (b", 1, 7},
        {"x\n  + * 2", 2, 5},
        {"'abc", 1, 1},
        {"1 + {^2026-02-30}", 1, 5},
        {"&lcName = 1", 1, 1},
        {"UPPER()", 1, 1},
        {"a b", 1, 3},
        {"SUBSTR('abc', 1, 2, 3)", 1, 1},
        {"x ; y", 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ScriptError e = parseError(QString::fromUtf8(c.text));
        EXPECT_EQ(e.kind(), ErrorKind::Syntax);
        EXPECT_EQ(e.line(), c.line);
        EXPECT_EQ(e.column(), c.column);
    }
}

TEST(Expression, DeepNestingIsASyntaxErrorNotACrash)
{
    // Each text below repeats one construct this many times, far beyond the depth that is allowed.
    const int n = 100000;
    const QString parens = QString(n, QLatin1Char('(')) + QStringLiteral("1") + QString(n, QLatin1Char(')'));
    const QString minus = QString(n, QLatin1Char('-')) + QStringLiteral("1");
    QString chain = QStringLiteral("1");
    // This chain has no brackets at all, yet its length alone must get it refused.
    for (int i = 0; i < n; ++i)
        chain += QStringLiteral("+1");
    QString nots;
    for (int i = 0; i < n; ++i)
        nots += QStringLiteral("NOT ");
    nots += QStringLiteral(".T.");
    QString calls;
    for (int i = 0; i < n; ++i)
        calls += QStringLiteral("ABS(");
    calls += QStringLiteral("1") + QString(n, QLatin1Char(')'));
    for (const QString& text : {parens, minus, chain, nots, calls})
        EXPECT_EQ(parseError(text).kind(), ErrorKind::Syntax);
    // Well within the limit it works.
    EXPECT_EQ(eval(QString(100, QLatin1Char('(')) + QStringLiteral("1") + QString(100, QLatin1Char(')'))), Value(1));
}

TEST(Expression, TextComparisonFollowsPrefixAndExactRules)
{
    // With exact off, = is true when the left side begins with the right: 'abc' = 'ab' holds and
    // 'ab' = 'abc' does not. Blanks at the end do not matter between texts that are otherwise
    // equal, but 'abc' = 'ab ' fails, as the blank takes part in the comparison. <>, <= and >
    // follow the same rule, so they change with the setting too, while == does not.
    struct Case {
        const char* text;
        bool exactOff;
        bool exactOn;
    } cases[] = {
        {"'abc' = 'ab'", true, false},   {"'ab' = 'abc'", false, false}, {"'abc' = ''", true, false},
        {"'ab ' = 'ab'", true, true},    {"'ab' = 'ab '", true, true},   {"'abc' = 'ab '", false, false},
        {"'abc' == 'ab'", false, false}, {"'ab  ' == 'ab'", true, true}, {"'abc' <> 'ab'", false, true},
        {"'abc' != 'ab'", false, true},  {"'abc' # 'ab'", false, true},  {"'abc' <= 'ab'", true, false},
        {"'abc' > 'ab'", false, true},   {"'B' > 'ABC'", true, true},    {"'ab' $ 'xaby'", true, true},
        {"'' $ 'abc'", false, false},    {"'Ab' = 'ab'", false, false},  {"'ab' < 'ab '", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new context starts with exact off, so the first check needs no setting.
        MemoryContext ctx;
        EXPECT_EQ(eval(QString::fromUtf8(c.text), ctx).logical(), c.exactOff);
        ctx.setExact(true);
        EXPECT_EQ(eval(QString::fromUtf8(c.text), ctx).logical(), c.exactOn);
    }
}

TEST(Expression, OperatorsOnNumbersDatesTextAndLogicals)
{
    MemoryContext c;
    // Some results depend on a rule: 2 ** 3 ** 2 groups from the right, 2 ** 9 = 512; the power
    // goes before the minus sign, so -2 ^ 2 is -4; and -7 % 3 takes the sign of the divisor and
    // gives 2. A number added to a date counts days, but added to a date with a time it counts
    // seconds, so 90 makes 10:01:30. Subtracting texts moves the blanks at the end of the first
    // behind the second.
    struct Case {
        const char* text;
        Value expected;
    } cases[] = {
        {"0.1 + 0.2 == 0.3", true},
        {"2 + 3 * 4", 14},
        {"(2 + 3) * 4", 20},
        {"10 / 4", Decimal::of("2.5")},
        {"7 % 3", 1},
        {"-7 % 3", 2},
        {"2 ^ 10", 1024},
        {"2 ** 3 ** 2", 512},
        {"-2 ^ 2", -4},
        {"2 ^ -1", Decimal::of("0.5")},
        {"{^2026-12-28} + 4", QDate(2027, 1, 1)},
        {"{^2027-01-01} - {^2026-12-28}", 4},
        {"{^2026-12-28 10:00} + 90", QDateTime(QDate(2026, 12, 28), QTime(10, 1, 30))},
        {"'ab  ' + 'cd'", "ab  cd"},
        {"'ab  ' - 'cd'", "abcd  "},
        {".T. AND NOT .F.", true},
        {"!.T. OR .F.", false},
        {"1 < 2 .AND. 'a' < 'b'", true},
        {"{} < {^1900-01-01}", true},
        {".NULL. + 1", Value()},
        {"x.and.y", false},
    };
    // In x.and.y the dots belong to the operator and are not a path of properties, so the two
    // variables are combined to false.
    c.setVariable(QStringLiteral("x"), true);
    c.setVariable(QStringLiteral("y"), false);
    for (const auto& k : cases)
        expectValue(QString::fromUtf8(k.text), k.expected, c);

    // The form of these texts is right but the types do not go together, which gives kind Invalid
    // and not Syntax.
    for (const char* bad : {"1 + 'a'", "'a' * 2", ".T. + 1", "1 AND .T.", "{^2026-01-01} + {^2026-01-02}"}) {
        SCOPED_TRACE(bad);
        try {
            eval(QString::fromUtf8(bad));
            ADD_FAILURE();
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.kind(), ErrorKind::Invalid);
            EXPECT_EQ(e.line(), 1);
            EXPECT_GT(e.column(), 0);
        }
    }
    try {
        eval(QStringLiteral("1 / (2 - 2)"));
        ADD_FAILURE();
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::DivideByZero);
        // The error points to the division sign, not to the divisor that came out as zero.
        EXPECT_EQ(e.column(), 3);
    }
}

TEST(Expression, BuiltInFunctions)
{
    // A fixed time, a Monday, makes the results of DATE, TIME, DATETIME and SECONDS known:
    // 14:30:15 is 52215 seconds after midnight.
    clock::set(QDateTime(QDate(2026, 12, 28), QTime(14, 30, 15)));
    MemoryContext c;
    // EVALUATE works out the whole text before its result is used, so EVALUATE(lcexpr) * 2 is 6
    // and not 1 + 2 * 2 = 5.
    c.setVariable(QStringLiteral("lcexpr"), "1 + 2");
    // Several cases add up different functions, each scaled to its own digits: AT gives 4, RAT 6
    // and OCCURS 2, so 4 + 60 + 200 = 264. IIF leaves the branch it does not choose unevaluated,
    // or 1 / 0 would raise an error.
    struct Case {
        const char* text;
        // Halves round away from zero: 2.35 - 3 = -0.65. STR drops decimals to fit its width, so
        // 1234.5 in five places is " 1235", and it gives asterisks when the whole part does not
        // fit. TYPE gives "U" both for an unknown name and for a text that does not parse.
        Value expected;
    } cases[] = {
        // text
        {"UPPER('café') + LOWER('ÉA')", "CAFÉéa"},
        {"PROPER('jan DE smet')", "Jan De Smet"},
        {"ALLTRIM('  a b  ') + '|' + TRIM(' a  ') + '|' + LTRIM('  a ')", "a b| a|a "},
        {"SUBSTR('abcdef', 2, 3) + SUBSTR('abcdef', 5) + SUBSTR('abc', 9)", "bcdef"},
        {"LEFT('abc', 2) + RIGHT('abc', 2) + LEFT('abc', -1)", "abbc"},
        {"PADL(7, 3, '0') + PADR('ab', 4) + '|' + PADC('x', 5, '*')", "007ab  |**x**"},
        {"STR(3.14159, 6, 2) + '|' + STR(42) + '|' + STR(123456, 3) + '|' + STR(1234.5, 5, 2)",
         "  3.14|        42|***| 1235"},
        {"VAL('  12.5abc') + VAL('x') + VAL('-3')", Decimal::of("9.5")},
        {"LEN('abc  ')", 5},
        {"AT('a', 'banana', 2) + RAT('a', 'banana') * 10 + OCCURS('an', 'banana') * 100", 264},
        {"ATC('NA', 'banana')", 3},
        {"STRTRAN('a-b-c-d', '-', '+', 2, 1)", "a-b+c-d"},
        {"STRTRAN('aaa', 'a')", ""},
        {"CHRTRAN('abcabc', 'ab', 'X')", "XcXc"},
        {"STUFF('abcdef', 2, 3, 'XY')", "aXYef"},
        {"SPACE(2) + REPLICATE('ab', 3)", "  ababab"},
        {"CHR(128) + STR(ASC('€'), 3)", "€128"},
        {"LIKE('J*s?n', 'Janssen')", true},
        {"LIKE('J*s', 'Janssen')", false},
        {"TRANSFORM(1234.5, '@E 999,999.99') + '|' + TRANSFORM(-5, '999') + '|' + TRANSFORM(0, '@Z 99')",
         "  1.234,50| -5|  "},
        {"TRANSFORM(1234567, '999,999') + '|' + TRANSFORM('ab12', '@R !!-99') + '|' + TRANSFORM(12.5)",
         "***,***|AB-12|12.5"},
        // logical and general
        {"IIF(.T., 1, 1 / 0)", 1},
        {"EMPTY('  ') AND EMPTY(0) AND EMPTY({}) AND !EMPTY('a')", true},
        {"INLIST('abc', 'x', 'ab') AND !INLIST(3, 1, 2)", true},
        {"BETWEEN(5, 1, 5) AND !BETWEEN({^2026-01-01}, {^2026-02-01}, {^2026-03-01})", true},
        {"MAX(3, 7, 5) + MIN(3, 7, 5)", 10},
        {"MAX('b', 'abc')", "b"},
        {"NVL(.NULL., 5)", 5},
        {"VARTYPE(.NULL.) + VARTYPE({}) + TYPE('1 + 1') + TYPE('nosuch') + TYPE('1 +')", "XDNUU"},
        {"EVALUATE(lcexpr) * 2", 6},
        // numbers
        {"ROUND(2.345, 2) + ROUND(-2.5, 0)", Decimal::of("-0.65")},
        {"ROUND(1250, -2)", 1300},
        {"INT(-2.7) + ABS(-3) + MOD(-7, 3) + CEILING(1.2) + FLOOR(-1.2) + SIGN(-9)", 2},
        // dates
        {"DATE()", QDate(2026, 12, 28)},
        {"DATE(2026, 2, 30)", QDate()},
        {"TIME()", "14:30:15"},
        {"YEAR({^2026-12-28}) + MONTH({^2026-12-28}) + DAY({^2026-12-28}) + YEAR({})", 2066},
        {"STR(DOW({^2026-12-28}), 1) + STR(DOW({^2026-12-28}, 2), 1) + CDOW({^2026-12-28}) + CMONTH({^2026-12-28})",
         "21MaandagDecember"},
        {"GOMONTH({^2026-01-31}, 1)", QDate(2026, 2, 28)},
        {"DTOS({^2026-12-28}) + DTOC({^2026-12-28}) + DTOC({})", "2026122828/12/2026  /  /    "},
        {"CTOD('28/12/26')", QDate(2026, 12, 28)},
        {"CTOD('31/02/2026')", QDate()},
        {"TTOC({^2026-12-28 09:05:00}) + '|' + TTOC({^2026-12-28 09:05:00}, 1)", "28/12/2026 09:05:00|20261228090500"},
        {"HOUR(DATETIME()) * 100 + MINUTE(DATETIME())", 1430},
        {"SECONDS()", Decimal::of("52215")},
    };
    for (const auto& k : cases)
        expectValue(QString::fromUtf8(k.text), k.expected, c);
    // The clock is shared by the whole program, so later tests would otherwise keep the fixed
    // time.
    clock::reset();

    // Function names are case-insensitive; an unknown one goes to the routines of the context.
    c.addRoutine(QStringLiteral("ut"), [](std::span<const Value> a) { return Value(a[0].text().trimmed().toUpper()); });
    expectValue(QStringLiteral("uT(' ab ') + upper('c') + Alltrim(' d ')"), "ABCd", c);
    // A text that evaluates itself stops with an error, not a stack overflow.
    c.setVariable(QStringLiteral("lcself"), "EVALUATE(lcself)");
    // The variable holds a call that evaluates the variable again, so without a limit this would
    // go on without end.
    EXPECT_THROW(eval(QStringLiteral("EVALUATE(lcself)"), c), ScriptError);
    try {
        eval(QStringLiteral("1 + nosuch(1)"), c);
        ADD_FAILURE();
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Missing);
        // The error points to the name of the missing routine, not to the start of the expression.
        EXPECT_EQ(e.column(), 5);
    }
}

TEST(Expression, NamesResolveVariableFieldThenProperty)
{
    // Bare field names read the selected alias, which is klpx at the start although arpx is added
    // after it. The dot and the arrow both reach a field through its alias.
    MemoryContext c;
    c.addAlias(QStringLiteral("klpx"), {QStringLiteral("kl_nr"), QStringLiteral("kl_naam")},
               {{Value(1), Value("Jansen")}, {Value(2), Value("Peeters")}});
    c.addAlias(QStringLiteral("arpx"), {QStringLiteral("ar_cod")}, {{Value("A1")}});
    // With this, `caption` without an object in front reads thisform.caption.
    c.setImplicitObject(QStringLiteral("thisform"));
    c.defineProperty(QStringLiteral("thisform.caption"), "Klanten");
    c.defineProperty(QStringLiteral("thisform.txtnaam.value"), "Jan");

    expectValue(QStringLiteral("KL_NAAM + klpx.kl_naam + arpx->ar_cod + STR(klpx->kl_nr, 1)"), "JansenJansenA11", c);
    expectValue(QStringLiteral("caption + Thisform.TxtNaam.Value"), "KlantenJan", c);

    // A filter expression caches how names resolved; a new variable of the same name takes over, and moving the
    // row changes the value it reads.
    const Expression e = Expression::parse(QStringLiteral("kl_naam"));
    EXPECT_EQ(e.evaluate(c), Value("Jansen"));
    // Rows count from 0, so 1 is the row of Peeters.
    c.setRow(QStringLiteral("klpx"), 1);
    EXPECT_EQ(e.evaluate(c), Value("Peeters"));
    // The expression has already found the field twice, so this shows that a remembered place does
    // not hide a newer variable.
    c.setVariable(QStringLiteral("kl_naam"), "variabele");
    EXPECT_EQ(e.evaluate(c), Value("variabele"));
    // The prefix m. asks for the variable and the alias for the field, so both stay within reach
    // when they share a name.
    expectValue(QStringLiteral("m.kl_naam + klpx.kl_naam"), "variabelePeeters", c);
    // Bare names now read arpx, so ar_cod is found without its alias.
    c.selectAlias(QStringLiteral("arpx"));
    expectValue(QStringLiteral("ar_cod"), "A1", c);

    // Whichever part of the name is unknown, the error points to where the whole name begins.
    for (const char* unknown : {"nosuch", "klpx.nosuch", "nosuch->x", "m.nosuch", "a.b.c"}) {
        SCOPED_TRACE(unknown);
        try {
            eval(QString::fromUtf8(unknown), c);
            ADD_FAILURE();
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.kind(), ErrorKind::Missing);
            EXPECT_EQ(e.column(), 1);
        }
    }
}

TEST(Expression, LiteralsQuoteAnyTextAndWriteDates)
{
    // The text holds both kinds of quote, closing brackets, the signs for a comment and a
    // continued line, and a line break, so putting one pair of delimiters around it would not do.
    // It must come back unchanged.
    const QString any = QStringLiteral("it's \"quoted\" [x] ]] && ; \n second line");
    EXPECT_EQ(eval(quoteLiteral(any)), Value(any));
    // Inside a literal a doubled closing sign stands for one: '' in quotes, ]] in brackets and ""
    // in double quotes. The temporary context lives until the end of the statement, so the
    // reference to it stays valid during the call.
    expectValue(QStringLiteral("'it''s' + [a]]b] + \"\"\"\""), "it'sa]b\"", *std::make_unique<MemoryContext>());
    MemoryContext c;
    expectValue(QStringLiteral("{^2026-12-28}"), QDate(2026, 12, 28), c);
    expectValue(QStringLiteral("{28/12/2026}"), QDate(2026, 12, 28), c);
    expectValue(QStringLiteral("{^2026-12-28 14:30}"), QDateTime(QDate(2026, 12, 28), QTime(14, 30)), c);
    expectValue(QStringLiteral("{}"), QDate(), c);
    // A date with blanks in place of its digits is the empty date, just like {}.
    expectValue(QStringLiteral("{  /  /    }"), QDate(), c);
    // A number may begin or end with its point, and may have an exponent: 0.5 + 1 + 100 = 101.5.
    expectValue(QStringLiteral(".5 + 1. + 1e2"), Decimal::of("101.5"), c);
    // A semicolon at the end of a line continues the expression on the next one, also with a
    // comment after it, so this is 1 + 2.
    expectValue(QStringLiteral("1 + ; && goes on\n 2"), 3, c);
}
