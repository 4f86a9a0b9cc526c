/*
 * Builds expression trees by recursive descent, with one method per level of precedence and one
 * token of look-ahead in tok_. Control runs from parseOr(), the loosest level, down to
 * parsePrimary(), and comes back to parseOr() for parentheses and call arguments. A method starts
 * with tok_ on its first token and returns with tok_ on the first token it did not use. Nodes are
 * made by node(), get their children, and are then closed by finish(), which needs the children in
 * place to work out the depth.
 */
#include "platform/script/parser.h"

#include "platform/script/script_error.h"

namespace orv::script::detail {

Parser::Parser(Lexer& lexer) : lexer_(lexer)
{
    // Reads the first token at once, so that tok_ is filled before a parse method looks at it. A
    // text that starts with an unreadable character therefore throws here.
    advance();
}

void Parser::advance()
{
    tok_ = lexer_.next();
}

void Parser::reset(const Mark& m)
{
    // Lexer state and token belong together: the lexer already stands behind the marked token, so
    // restoring one without the other would skip or repeat a token.
    lexer_.restore(m.state);
    tok_ = m.tok;
}

bool Parser::isName(const char* lowerWord) const
{
    // The type is tested first, so the string "or" is not taken for the word.
    return tok_.type == Tok::Name && tok_.text.compare(QLatin1String(lowerWord), Qt::CaseInsensitive) == 0;
}

void Parser::error(const QString& description) const
{
    throw ScriptError(ErrorKind::Syntax, description, tok_.line, tok_.column);
}

QString Parser::describe(const Token& t) const
{
    switch (t.type) {
    case Tok::End:
        return QStringLiteral("het einde van de tekst");
    case Tok::Newline:
        return QStringLiteral("het einde van de regel");
    default:
        // Quotes the source as written, cut to 40 characters to keep the message short.
        return QLatin1Char('\'') + lexer_.source().mid(t.start, std::min<qsizetype>(t.end - t.start, 40))
            + QLatin1Char('\'');
    }
}

void Parser::unexpected() const
{
    error(QStringLiteral("Onverwacht: %1").arg(describe(tok_)));
}

void Parser::enter()
{
    // Limits the recursion itself, which finish() cannot see: "((((1))))" yields one node of depth
    // 1 but passes here once per parenthesis. The check comes before descending, so deep input
    // ends in a syntax error and not in a full call stack.
    if (++nesting_ > kMaxDepth)
        error(QStringLiteral("Expressie te diep genest (meer dan %1 niveaus)").arg(kMaxDepth));
}

std::shared_ptr<Node> Parser::node(Kind kind, const Token& at)
{
    auto n = std::make_shared<Node>();
    n->kind = kind;
    n->line = at.line;
    n->column = at.column;
    return n;
}

NodePtr Parser::finish(std::shared_ptr<Node> n)
{
    // A leaf has depth 1. In "1+1+1" the first plus gets 2 and the second 3, because the left side
    // grows in a loop without passing enter(). This check is what limits such long chains, and
    // with them the recursion of code that walks the tree.
    int depth = 0;
    for (const auto& a : n->args)
        depth = std::max(depth, a->depth);
    n->depth = depth + 1;
    if (n->depth > kMaxDepth)
        throw ScriptError(ErrorKind::Syntax,
                          QStringLiteral("Expressie te diep genest (meer dan %1 niveaus)").arg(kMaxDepth), n->line,
                          n->column);
    return n;
}

Expression Parser::expression()
{
    // Slots are numbered from 0 within one expression; the final count goes to Access::make()
    // along with the tree.
    slots_ = 0;
    const qsizetype start = tok_.start;
    NodePtr root = parseOr();
    const qsizetype end = tok_.type == Tok::End || tok_.type == Tok::Newline ? tok_.start : tok_.start;
    // The kept text runs up to the token that stopped the parse: in "STORE a + 1 TO b" it is "a +
    // 1".
    return Access::make(std::move(root), slots_, lexer_.source().mid(start, end - start).trimmed());
}

NodePtr Parser::parseOr()
{
    enter();
    NodePtr first = parseAnd();
    if (tok_.type != Tok::Or && !isName("or")) {
        leave();
        return first;
    }
    // A chain becomes one node with many operands: "a or b or c" has three args and depth 2, not a
    // nested pair.
    auto n = node(Kind::Or, tok_);
    n->args.push_back(first);
    while (tok_.type == Tok::Or || isName("or")) {
        advance();
        n->args.push_back(parseAnd());
    }
    leave();
    return finish(n);
}

NodePtr Parser::parseAnd()
{
    NodePtr first = parseNot();
    if (tok_.type != Tok::And && !isName("and"))
        return first;
    auto n = node(Kind::And, tok_);
    n->args.push_back(first);
    while (tok_.type == Tok::And || isName("and")) {
        advance();
        n->args.push_back(parseNot());
    }
    return finish(n);
}

NodePtr Parser::parseNot()
{
    if (tok_.type == Tok::Not || isName("not")) {
        // "not" followed by an operator is a variable of that name ("not = 1" is unlikely, but keep it readable).
        auto n = node(Kind::Unary, tok_);
        n->op = Op::Not;
        advance();
        enter();
        // The operand falls through to parseRelation(), so "not a = b" means not (a = b). The
        // recursion allows "not not a", which is why it is counted with enter().
        n->args.push_back(parseNot());
        leave();
        return finish(n);
    }
    return parseRelation();
}

NodePtr Parser::parseRelation()
{
    // Operators of this level have equal rank and group to the left: "a = b = c" compares the
    // outcome of "a = b" with c.
    NodePtr left = parseAdd();
    for (;;) {
        Op op;
        switch (tok_.type) {
        case Tok::Eq:
            op = Op::Eq;
            break;
        case Tok::EqEq:
            op = Op::ExactEq;
            break;
        case Tok::Ne:
            op = Op::Ne;
            break;
        case Tok::Lt:
            op = Op::Lt;
            break;
        case Tok::Gt:
            op = Op::Gt;
            break;
        case Tok::Le:
            op = Op::Le;
            break;
        case Tok::Ge:
            op = Op::Ge;
            break;
        case Tok::Dollar:
            op = Op::Contains;
            break;
        default:
            return left;
        }
        auto n = node(Kind::Binary, tok_);
        n->op = op;
        advance();
        n->args.push_back(left);
        n->args.push_back(parseAdd());
        left = finish(n);
    }
}

NodePtr Parser::parseAdd()
{
    NodePtr left = parseMul();
    while (tok_.type == Tok::Plus || tok_.type == Tok::Minus) {
        auto n = node(Kind::Binary, tok_);
        n->op = tok_.type == Tok::Plus ? Op::Add : Op::Sub;
        advance();
        n->args.push_back(left);
        n->args.push_back(parseMul());
        // The node so far becomes the left operand of the next, so "10 - 3 - 2" is (10 - 3) - 2 =
        // 5.
        left = finish(n);
    }
    return left;
}

NodePtr Parser::parseMul()
{
    NodePtr left = parseUnary();
    while (tok_.type == Tok::Star || tok_.type == Tok::Slash || tok_.type == Tok::Percent) {
        auto n = node(Kind::Binary, tok_);
        n->op = tok_.type == Tok::Star ? Op::Mul : tok_.type == Tok::Slash ? Op::Div : Op::Mod;
        advance();
        n->args.push_back(left);
        n->args.push_back(parseUnary());
        // Same grouping as in parseAdd(): "8 / 4 * 2" is (8 / 4) * 2 = 4.
        left = finish(n);
    }
    return left;
}

NodePtr Parser::parseUnary()
{
    if (tok_.type == Tok::Minus || tok_.type == Tok::Plus) {
        auto n = node(Kind::Unary, tok_);
        n->op = tok_.type == Tok::Minus ? Op::Neg : Op::Plus;
        advance();
        enter();
        // The operand reaches parsePower() before this node is closed, so "-2^2" is -(2^2), while
        // "-a * b" is (-a) * b.
        n->args.push_back(parseUnary());
        leave();
        return finish(n);
    }
    return parsePower();
}

NodePtr Parser::parsePower()
{
    NodePtr base = parsePrimary();
    if (tok_.type != Tok::Caret)
        return base;
    auto n = node(Kind::Binary, tok_);
    n->op = Op::Pow;
    advance();
    n->args.push_back(base);
    enter();
    // Going through parseUnary() also admits a signed exponent, as in "2^-1".
    n->args.push_back(parseUnary()); // right-associative: 2^3^2 is 2^(3^2)
    leave();
    return finish(n);
}

NodePtr Parser::parsePrimary()
{
    switch (tok_.type) {
    case Tok::Number:
    case Tok::String:
    case Tok::Date:
    case Tok::Logical:
    case Tok::Null: {
        auto n = node(Kind::Literal, tok_);
        n->value = tok_.value;
        advance();
        return finish(n);
    }
    case Tok::LParen: {
        advance();
        NodePtr inner = parseOr();
        if (tok_.type != Tok::RParen)
            error(QStringLiteral("')' verwacht in plaats van %1").arg(describe(tok_)));
        advance();
        // Parentheses leave no node behind; the grouping lives in the shape of the tree alone.
        return inner;
    }
    case Tok::Name:
        return parseName();
    case Tok::End:
    case Tok::Newline:
        error(QStringLiteral("Expressie onvolledig: %1").arg(describe(tok_)));
    default:
        unexpected();
    }
}

std::vector<NodePtr> Parser::parseArguments()
{
    // At "(".
    advance();
    std::vector<NodePtr> args;
    if (tok_.type == Tok::RParen) {
        advance();
        return args;
    }
    for (;;) {
        // An argument must follow a comma: "f(1,)" fails in parsePrimary() on the closing
        // parenthesis.
        args.push_back(parseOr());
        if (tok_.type == Tok::Comma) {
            advance();
            continue;
        }
        if (tok_.type != Tok::RParen)
            error(QStringLiteral("',' of ')' verwacht in plaats van %1").arg(describe(tok_)));
        advance();
        return args;
    }
}

NodePtr Parser::parseName()
{
    // A copy, since tok_ moves on while the node still needs the position of the first name.
    const Token first = tok_;
    QStringList parts {first.text.toLower()};
    advance();
    if (tok_.type == Tok::Arrow) {
        advance();
        if (tok_.type != Tok::Name)
            error(QStringLiteral("Veldnaam verwacht na '->'"));
        parts.push_back(tok_.text.toLower());
        advance();
        auto n = node(Kind::Name, first);
        n->form = NameForm::Arrow;
        n->parts = parts;
        n->slot = slots_++;
        return finish(n);
    }
    while (tok_.type == Tok::Dot) {
        advance();
        if (tok_.type != Tok::Name)
            error(QStringLiteral("Naam verwacht na '.'"));
        parts.push_back(tok_.text.toLower());
        advance();
    }
    if (tok_.type == Tok::LParen) {
        const QString name = parts.join(QLatin1Char('.'));
        // A dotted name is not sought among the builtins. What is not found becomes a Routine
        // call, so a misspelt function is no syntax error here.
        const Builtin* builtin = parts.size() == 1 ? findBuiltin(name) : nullptr;
        enter();
        std::vector<NodePtr> args = parseArguments();
        leave();
        auto n = node(builtin ? Kind::Builtin : Kind::Routine, first);
        n->name = name;
        n->builtin = builtin;
        if (builtin) {
            const int count = static_cast<int>(args.size());
            // A negative maxArgs means no upper limit.
            if (count < builtin->minArgs || (builtin->maxArgs >= 0 && count > builtin->maxArgs)) {
                QString wanted = builtin->minArgs == builtin->maxArgs ? QString::number(builtin->minArgs)
                    : builtin->maxArgs < 0 ? QStringLiteral("minstens %1").arg(builtin->minArgs)
                                           : QStringLiteral("%1 tot %2").arg(builtin->minArgs).arg(builtin->maxArgs);
                throw ScriptError(ErrorKind::Syntax,
                                  QStringLiteral("%1() verwacht %2 argumenten").arg(name.toUpper(), wanted), first.line,
                                  first.column);
            }
            if (name == QLatin1String("iif"))
                n->kind = Kind::Iif;
            if (name == QLatin1String("evaluate") || name == QLatin1String("eval") || name == QLatin1String("type"))
                n->slot = slots_++;
        }
        n->args = std::move(args);
        return finish(n);
    }
    auto n = node(Kind::Name, first);
    n->parts = parts;
    if (parts.size() == 1)
        n->form = NameForm::Plain;
    else if (parts.size() == 2 && parts[0] == QLatin1String("m"))
        n->form = NameForm::MemVar;
    else if (parts.size() == 2)
        n->form = NameForm::Dotted;
    else
        n->form = NameForm::Path;
    // For "a.b" the parser cannot know whether a is an alias or an object, so it records just the
    // form and a slot.
    n->slot = slots_++;
    return finish(n);
}

} // namespace orv::script::detail
