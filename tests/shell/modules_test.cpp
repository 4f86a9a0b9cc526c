// The start-up makes the shared routines reachable by name from stored expressions and layouts.
#include "platform/base/error.h"
#include "platform/data/database.h"
#include "platform/data/session.h"
#include "platform/report/script_bridge.h"
#include "platform/script/data_context.h"
#include "platform/script/expression.h"
#include "shell/modules.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv;

namespace {

// Knows no name, field or element, so an expression evaluated against it can only get its value
// from constants and routines.
class NoScope final : public report::Scope {
public:
    [[nodiscard]] std::optional<Value> lookup(const QString&) const override { return std::nullopt; }
    [[nodiscard]] std::optional<Value> field(const QString&, const QString&) const override { return std::nullopt; }
    [[nodiscard]] std::optional<Value> element(const QString&, int) const override { return std::nullopt; }
};

TEST(StartupRoutines, StoredExpressionsAndLayoutsCallTheRegisteredRoutines)
{
    // Has to come before the expressions below, which have no other source for these routines.
    shell::installRoutines();

    QTemporaryDir dir;
    const data::Dictionary dictionary;
    auto db = data::Database::open(QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("d.db")), dictionary);
    data::DataSession session(db);
    script::DataContext context(session);
    const auto eval
        = [&](const char* text) { return script::Expression::parse(QString::fromLatin1(text)).evaluate(context); };
    // NullLead pads 12 with zeros to eight places; ReverseOrder takes each digit from 9, so
    // 00000042 becomes 99999957. The odd capitals show that case does not matter in a routine's
    // name.
    EXPECT_EQ(eval("NULLLEAD(12, 8) + '/' + ReverseOrder('00000042')"), Value(QStringLiteral("00000012/99999957")));
    EXPECT_THROW(eval("GeenRoutine(1)"), Error);

    // A caller's own routines come first; the program's stay reachable beside them.
    context.routines = [](const QString& name, std::span<const Value>) -> std::optional<Value> {
        // The name arrives in lower case, however the expression spells it.
        if (name == QLatin1String("reverseorder"))
            return Value(QStringLiteral("eigen"));
        // No value means "not mine", and the search goes on to the program's routines.
        return std::nullopt;
    };
    // "eigen" comes from the caller's routine, "05" from the program's NullLead.
    EXPECT_EQ(eval("ReverseOrder('1') + NullLead(5, 2)"), Value(QStringLiteral("eigen05")));

    report::ScriptEvaluator layouts;
    EXPECT_EQ(layouts.compile(QStringLiteral("nulllead(7, 3)"))->evaluate(NoScope()), Value(QStringLiteral("007")));
}

} // namespace
