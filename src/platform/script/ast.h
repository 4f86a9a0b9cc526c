// The parsed tree of an expression and what evaluating it needs. Internal to the script library.
#pragma once

#include "platform/base/value.h"
#include "platform/script/context.h"
#include "platform/script/expression.h"

#include <QStringList>
#include <memory>
#include <span>
#include <vector>

namespace orv::script::detail {

// Parentheses, calls and operators may nest this deep; deeper texts are refused with a syntax error.
constexpr int kMaxDepth = 256;
// EVALUATE inside EVALUATE inside ... stops here.
constexpr int kMaxEvaluateDepth = 16;

enum class Op : std::uint8_t {
    Add,
    Sub,
    Mul,
    Div,
    Mod,
    Pow,
    Eq, // =  (prefix rule while exact is off)
    ExactEq, // ==
    Ne, // <> != #
    Lt,
    Gt,
    Le,
    Ge,
    Contains, // $
    Neg,
    Plus,
    Not,
};

enum class Kind : std::uint8_t {
    Literal,
    Name, // a variable, field or property
    Unary, // op, args[0]
    Binary, // op, args[0], args[1]
    And, // args[0..n]
    Or, // args[0..n]
    Builtin, // builtin, args
    Routine, // name, args
    Iif, // args[0..2], only one branch evaluated
};

enum class NameForm : std::uint8_t {
    Plain, // x: variable, then field of the current alias, then property of the implicit object
    Dotted, // a.b: field of alias a, else property path
    Arrow, // a->b: field of alias a
    MemVar, // m.x: variable
    Path, // a.b.c: property path
};

struct Node;
using NodePtr = std::shared_ptr<const Node>;
struct Eval;

using BuiltinFn = Value (*)(Eval& ev, const Node& call, std::span<const Value> args);

struct Builtin {
    const char* name;
    int minArgs;
    int maxArgs; // -1: any number
    BuiltinFn fn;
    bool rowIndependent; // same answer on every row given the same arguments (may be folded into a constant)
    bool takesNull; // handles a .NULL. argument itself; otherwise a .NULL. argument gives .NULL.
};

const Builtin* findBuiltin(const QString& lowerName);

struct Node {
    Kind kind = Kind::Literal;
    Op op = Op::Add;
    NameForm form = NameForm::Plain;
    int line = 0;
    int column = 0;
    int depth = 1;
    int slot = -1; // names and EVALUATE/TYPE calls: index into the expression's slot cache
    Value value;
    QStringList parts; // names: lower-case parts
    QString name; // routines: lower-case name as written (dots kept)
    const Builtin* builtin = nullptr;
    std::vector<NodePtr> args;
};

// How a name resolved the last time, valid while the context and its epoch stay the same.
struct Slot {
    enum class As : std::uint8_t { Unresolved, Host, Variable, Field, Property };
    const Context* context = nullptr;
    quint64 epoch = 0;
    As as = As::Unresolved;
    int field = -1; // the field's slot, or the host's
    // EVALUATE and TYPE: the last text and its parsed form.
    QString text;
    std::shared_ptr<Expression> parsed;
};

struct Slots {
    std::vector<Slot> items;
};

struct Eval {
    Context& context;
    Slot* cache;
    int evaluateDepth = 0;
};

Value evaluate(const Node& node, Eval& ev);

// Throws ScriptError at the node's place.
[[noreturn]] void fail(const Node& node, ErrorKind kind, const QString& description);

// Operators shared by the evaluator, the functions and the SQL translation.
int compareText(const QString& left, const QString& right, bool exactOff);
bool isTextType(ValueType t);
// "=" and its kin on two values of one kind; throws orv::Error(Invalid) on a type mismatch. Null for a null operand.
Value compareValues(Op op, const Value& a, const Value& b, bool exact);
bool wildcardMatch(const QString& pattern, const QString& text);

struct Access {
    static const NodePtr& root(const Expression& e) { return e.root_; }
    static int slotCount(const Expression& e) { return e.slotCount_; }
    static Expression make(NodePtr root, int slotCount, QString text);
    // Evaluates from inside another evaluation (EVALUATE), keeping count of the nesting.
    static Value evaluate(const Expression& e, Context& context, int evaluateDepth);
};

// Parses an expression; for EVALUATE, TYPE and the template filler.
Expression parseExpression(const QString& text);

} // namespace orv::script::detail
