/*
 * Runs short scripts and text templates against an in-memory context and checks what they return,
 * what they leave behind and which errors they raise. Script::parse turns text into a script and
 * run carries it out on a MemoryContext, which holds the variables, rows, forms, layouts and
 * routines the script reaches. That context outlives a run, so the tests read results from it
 * afterwards and a later run sees what an earlier one stored. The pulse is set outside the
 * context, so the test that installs one has to remove it again.
 */
#include "platform/script/expression.h"
#include "platform/script/memory_context.h"
#include "platform/script/script.h"
#include "platform/script/template.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::script;

namespace {

Value run(const QString& text, MemoryContext& c)
{
    return Script::parse(text).run(c);
}

ScriptError failure(const QString& text, MemoryContext& c)
{
    try {
        Script::parse(text).run(c);
    } catch (const ScriptError& e) {
        return e;
    }
    ADD_FAILURE() << "no error for " << text.toStdString();
    return ScriptError(ErrorKind::Internal, QString(), 0);
}

// debugText puts quotes around text, so the number 6 and the text "6" stay apart. A missing
// variable reads as a default Value; a test for absence must ask the context itself.
std::string var(MemoryContext& c, const char* name)
{
    return c.variable(QString::fromLatin1(name)).value_or(Value()).debugText().toStdString();
}

} // namespace

TEST(Script, LoopsConditionsAndAssignment)
{
    MemoryContext c;
    const Value r = run(QStringLiteral(R"(* sums and counts
NOTE the same script also returns a value, it's "quoted" [or not
lnSum = 0
FOR i = 1 TO 10 STEP 3     && 1 4 7 10
    lnSum = lnSum + i
ENDFOR
lnOdd = 0
n = 0
DO WHILE .T.
    n = n + 1
    IF n > 9
        EXIT
    ENDIF
    IF MOD(n, 2) = 0
        LOOP
    ELSE
        lnOdd = lnOdd + ;
            1
    ENDIF
ENDDO
DO CASE
CASE lnSum < 10
    lcSize = "klein"
CASE lnSum < 30
    lcSize = "middel"
OTHERWISE
    lcSize = "groot"
ENDCASE
STORE 'x' TO a, b, (lcSize + "_naam")
lcName = "teller"
(lcName) = 5
(lcName) = teller + 1
thisform.caption = "Klaar"
RETURN lnSum * 100 + lnOdd
lcNever = "reached")"),
                        c);
    // The FOR loop adds 1 + 4 + 7 + 10 = 22. The DO WHILE adds 1 for n = 1, 3, 5, 7 and 9 and
    // exits at n = 10, so the result is 22 * 100 + 5.
    EXPECT_EQ(r, Value(2205));
    // 22 is not below 10 but is below 30, so the second CASE wins, and STORE later builds the name
    // middel_naam from it.
    EXPECT_EQ(var(c, "lcsize"), "\"middel\"");
    EXPECT_EQ(var(c, "a"), "\"x\"");
    EXPECT_EQ(var(c, "b"), "\"x\"");
    EXPECT_EQ(var(c, "middel_naam"), "\"x\"");
    EXPECT_EQ(var(c, "teller"), "6");
    EXPECT_FALSE(c.variable(QStringLiteral("lcnever")));
    EXPECT_EQ(c.property({QStringLiteral("thisform"), QStringLiteral("caption")}), Value("Klaar"));
    EXPECT_EQ(run(QStringLiteral("x = 1"), c), Value(true));

    // The name given as text is only ever a name, never an expression to read.
    for (const char* bad : {"lcName = 'a + b'\n(lcName) = 1", "lcName = 'x = 1'\n(lcName) = 1",
                            "lcName = 'a..b'\n(lcName) = 1", "lcName = 7\n(lcName) = 1"}) {
        SCOPED_TRACE(bad);
        const ScriptError e = failure(QString::fromUtf8(bad), c);
        EXPECT_EQ(e.kind(), ErrorKind::Invalid);
        EXPECT_EQ(e.line(), 2);
    }
}

TEST(Script, ScanSelectFormsLayoutsAndRoutines)
{
    MemoryContext c;
    c.addAlias(QStringLiteral("klpx"), {QStringLiteral("kl_nr"), QStringLiteral("kl_saldo")},
               {{Value(1), Value(10)}, {Value(2), Value(-5)}, {Value(3), Value(20)}, {Value(4), Value(7)}});
    c.addAlias(QStringLiteral("arpx"), {QStringLiteral("ar_cod")}, {{Value("A1")}});
    std::vector<QString> calls;
    // "factuur" is a form, a layout and a routine at once: each command reaches its own name space.
    c.addForm(QStringLiteral("factuur"), [&](std::span<const Value> a) {
        calls.push_back(QStringLiteral("form ") + a[0].debugText() + QLatin1Char(' ') + a[1].debugText());
        return Value("F-42");
    });
    c.addLayout(QStringLiteral("factuur"), [&](const QString& name, const LayoutRequest& r) {
        calls.push_back(QStringLiteral("layout %1 %2 %3").arg(name).arg(r.preview).arg(r.filter->text()));
    });
    c.addRoutine(QStringLiteral("factuur"), [&](std::span<const Value> a) {
        calls.push_back(QStringLiteral("routine ") + QString::number(a.size()));
        return Value(true);
    });
    const Value r = run(QStringLiteral(R"(SELECT klpx
lnTotaal = 0
lnAantal = 0
SCAN FOR kl_saldo > 0
    lnAantal = lnAantal + 1
    IF kl_nr = 4
        LOOP
    ENDIF
    SELECT arpx
    lnTotaal = lnTotaal + klpx.kl_saldo
ENDSCAN
SELECT klpx
SCAN
    IF kl_nr = 2
        EXIT
    ENDIF
ENDSCAN
lnStop = kl_nr
DO FORM factuur WITH "VF", lnTotaal TO lcNummer
REPORT FORM factuur FOR kl_saldo > 0 PREVIEW
DO factuur WITH 1, 2
=factuur()
lcForm = "FACTUUR"
DO FORM (lcForm) WITH 1, 2
RETURN lcNummer)"),
                        c);
    EXPECT_EQ(r, Value("F-42"));
    // The condition passes rows 1, 3 and 4, which makes lnAantal 3, but row 4 loops before its
    // saldo is added: 10 + 20 = 30. SELECT arpx in the body also proves that SCAN returns to klpx
    // for the next row, where kl_nr is read without an alias.
    EXPECT_EQ(var(c, "lntotaal"), "30");
    EXPECT_EQ(var(c, "lnaantal"), "3");
    // EXIT leaves klpx on the row it had reached, so kl_nr can still be read after ENDSCAN.
    EXPECT_EQ(var(c, "lnstop"), "2");
    // This must be an ASSERT: with fewer calls the indexing below would read past the end.
    ASSERT_EQ(calls.size(), 5U);
    EXPECT_EQ(calls[0], QStringLiteral("form \"VF\" 30"));
    EXPECT_EQ(calls[1], QStringLiteral("layout factuur 1 kl_saldo > 0"));
    EXPECT_EQ(calls[2], QStringLiteral("routine 2"));
    EXPECT_EQ(calls[3], QStringLiteral("routine 0"));
    EXPECT_EQ(calls[4], QStringLiteral("form 1 2"));

    EXPECT_EQ(failure(QStringLiteral("x = 1\nDO FORM nosuch"), c).kind(), ErrorKind::Missing);
    EXPECT_EQ(failure(QStringLiteral("\nREPORT FORM nosuch"), c).line(), 2);
    EXPECT_EQ(failure(QStringLiteral("\n\nSELECT nosuch"), c).line(), 3);
}

TEST(Script, ErrorsCarryTheirLine)
{
    MemoryContext c;
    struct Case {
        const char* text;
        ErrorKind kind;
        int line;
    } cases[] = {
        {"x = 1\nIF x = 1\n  y = 2\n", ErrorKind::Syntax, 4},
        {"x = 1\nENDDO", ErrorKind::Syntax, 2},
        {"DO WHILE .T.\nENDIF", ErrorKind::Syntax, 2},
        {"x = 1\n\nEXIT", ErrorKind::Syntax, 3},
        {"x = 1 +", ErrorKind::Syntax, 1},
        {"x = 1\ny = x + 'a'", ErrorKind::Invalid, 2},
        {"x = 1\nIF .T.\n  y = nosuch\nENDIF", ErrorKind::Missing, 3},
        {"x = 1\nFOR i = 1 TO 'a'\nENDFOR", ErrorKind::Invalid, 2},
        {"klpx.kl_nr == 1", ErrorKind::Syntax, 1},
        {"SET DATE TO BRITISH", ErrorKind::Syntax, 1},
        {"DO CASE\nx = 1\nENDCASE", ErrorKind::Syntax, 2},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        const ScriptError e = failure(QString::fromUtf8(k.text), c);
        EXPECT_EQ(e.kind(), k.kind);
        EXPECT_EQ(e.line(), k.line);
    }
    // Deep nesting of blocks or expressions is refused, not a crash.
    QString deep;
    for (int i = 0; i < 5000; ++i)
        deep += QStringLiteral("IF .T.\n");
    EXPECT_EQ(failure(deep, c).kind(), ErrorKind::Syntax);
    EXPECT_EQ(failure(QStringLiteral("x = ") + QString(100000, QLatin1Char('(')), c).kind(), ErrorKind::Syntax);
}

TEST(Script, SetExactChangesTextEquality)
{
    MemoryContext c;
    // The first = assigns, the second compares. With EXACT off 'abc' = 'ab' holds because the left
    // text begins with the right one; with EXACT on it does not, so a is true and b is false.
    EXPECT_EQ(run(QStringLiteral("a = 'abc' = 'ab'\nSET EXACT ON\nb = 'abc' = 'ab'\nRETURN a AND !b"), c), Value(true));
    EXPECT_TRUE(c.exact());
}

TEST(Template, FillsEveryBracketOnceInOnePass)
{
    MemoryContext c;
    c.setVariable(QStringLiteral("naam"), "Jan  ");
    c.setVariable(QStringLiteral("bedrag"), Decimal::of("12.6"));
    c.setVariable(QStringLiteral("nota"), Value::memo(QStringLiteral("  lang  ")));
    c.setVariable(QStringLiteral("datum"), QDate(2026, 12, 28));
    c.setVariable(QStringLiteral("zelf"), "[zelf]");
    c.setVariable(QStringLiteral("ander"), "[naam]");
    // Numbers are rounded to whole ones with halves away from zero: 12.6 gives 13 and -2.5 gives
    // -3. Memo text loses its outer spaces, plain text keeps them. Dates and logical values get
    // the same marker as unknown names and broken expressions. Inserted text is not read again, so
    // [ander] ends as [naam].
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"Beste [naam], [bedrag] EUR, [nota].", "Beste Jan  , 13 EUR, lang."},
        {"[datum]|[nosuch]|[1 +]|[.T.]", "{VAR NOT FOUND}|{VAR NOT FOUND}|{VAR NOT FOUND}|{VAR NOT FOUND}"},
        {"[zelf] en [ander]", "[zelf] en [naam]"},
        {"geen haken", "geen haken"},
        {"open [naam en nooit dicht", "open [naam en nooit dicht"},
        {"[naam] dan [ zonder einde", "Jan   dan [ zonder einde"},
        {"] eerst, dan [UPPER('x')]", "] eerst, dan X"},
        {"[-2.5][]", "-3{VAR NOT FOUND}"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(fillTemplate(QString::fromUtf8(k.text), c).toStdString(), k.expected);
}

// A run that does not end: the pulse steps while it loops or calls itself, a step that says stop ends it with
// Cancelled at the command it was in, and the pulse hears once that the run is over. A short run never steps.
TEST(Script, ARunThatDoesNotEndStepsThePulseAndStopsWhenItSaysSo)
{
    int steps = 0;
    int ended = 0;
    // Both lambdas refer to locals of this test, so the pulse must be cleared before the test
    // returns.
    setPulse({.step =
                  [&] {
                      if (++steps == 3)
                          throw Error(ErrorKind::Cancelled, QStringLiteral("Onderbroken door de gebruiker"));
                  },
              .ended = [&] { ++ended; }});
    MemoryContext c;
    run(QStringLiteral("x = 1\n"), c);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(ended, 0);

    const ScriptError e = failure(QStringLiteral("n = 0\nDO WHILE .T.\n  n = n + 1\nENDDO\n"), c);
    EXPECT_EQ(e.kind(), ErrorKind::Cancelled);
    EXPECT_EQ(e.line(), 3);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(ended, 1);
    EXPECT_GT(c.variable(QStringLiteral("n"))->number(), Decimal(1));

    // A script that calls itself without end through a routine stops at the nesting limit, not the stack's.
    steps = 0;
    const Script again = Script::parse(QStringLiteral("DO nogmaals\n"));
    c.addRoutine(QStringLiteral("nogmaals"), [&](std::span<const Value>) { return again.run(c); });
    EXPECT_EQ(failure(QStringLiteral("DO nogmaals\n"), c).kind(), ErrorKind::Overflow);
    // Still the 1 from the loop above: the nested runs reach their limit without a second end
    // being reported.
    EXPECT_EQ(ended, 1);
    setPulse({});
}
