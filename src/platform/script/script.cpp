/*
 * Turns a command text into a tree of statements and runs that tree against a Context.
 * Script::parse() lets ScriptParser read the whole text first, so a syntax error on the last line
 * shows up before the first command has run. Script::run() then gives the tree to a Runner, which
 * keeps no state but the result and asks the Context for variables, aliases, forms and routines.
 * Jumps such as EXIT and RETURN travel upwards as Flow values returned from block to block, and
 * failures travel as exceptions that carry a line.
 */
#include "platform/script/script.h"

#include "platform/script/ast.h"
#include "platform/script/context.h"
#include "platform/script/lexer.h"
#include "platform/script/parser.h"

namespace orv::script {
namespace detail {

// Blocks (IF inside DO WHILE inside ...) may nest this deep.
constexpr int kMaxBlockDepth = 100;

// Where an assignment goes: a name as written, or a name given as text by an expression: (lcName) = 5.
struct Target {
    // Lower case. With arrow set there are two parts, alias and field; otherwise the parts are the
    // names between the dots.
    QStringList parts;
    bool arrow = false;
    // Null when the name is written out; if set, parts stays empty and assign() works the name out
    // at run time.
    Expression byText;
    // Kept for messages, as a computed name can turn out wrong long after parsing.
    int line = 0;
    int column = 0;
};

// A name of a form, layout, alias or routine: as written, or given as text: DO FORM (lcForm).
struct NameRef {
    // Lower case, with dots kept: "DO FORM Klant.Edit" gives "klant.edit". Unused when byText is
    // set.
    QString fixed;
    Expression byText;
};

// Declared ahead because a statement holds blocks of statements; std::vector accepts an element
// type that is completed later.
struct Stmt;
using Block = std::vector<Stmt>;

// One struct serves all commands, and kind decides which members are filled. run() indexes exprs,
// targets and blocks by position without checking, so the parser must fill them exactly as run()
// expects.
struct Stmt {
    enum class K {
        Assign,
        Store,
        Evaluate,
        If,
        Case,
        While,
        For,
        Scan,
        Select,
        DoForm,
        DoRoutine,
        Report,
        Return,
        Exit,
        Loop,
        SetExact,
    };
    K kind = K::Evaluate;
    int line = 0;
    // For Report this holds the optional FOR filter, for DoForm and DoRoutine the WITH arguments.
    // It is empty for a SCAN without FOR and a RETURN without a value.
    std::vector<Expression> exprs; // If/While/Scan: condition; For: start, end, step; Case: one per CASE
    // One for Assign, one or more for Store, the loop variable for For, and the optional TO of
    // DoForm.
    std::vector<Target> targets;
    std::vector<Block> blocks; // If: then, else; Case: one per CASE, then OTHERWISE; loops: the body
    NameRef name;
    bool preview = false;
    bool toPrinter = false;
    bool on = false;
    // If set, the last block has no condition, so blocks is one longer than exprs.
    bool hasOtherwise = false;
};

struct Program {
    Block body;
};

namespace {

// Checks names that come from a text at run time and so have not passed the lexer. "_x1" is
// accepted and "1x" is not; the empty part that splitting "a..b" gives is refused too.
bool validNamePart(const QString& s)
{
    if (s.isEmpty() || !(s[0].isLetter() || s[0] == QLatin1Char('_')))
        return false;
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); });
}

class ScriptParser {
public:
    // The lexer keeps a reference to the text, so the text must outlive this object. Passing false
    // makes line ends tokens, which is how statements are told apart.
    explicit ScriptParser(const QString& text) : lexer_(text, false), p_(lexer_) { }

    Block program()
    {
        // No stop words: the outermost block runs to the end of the text.
        Block b = block({});
        if (p_.token().type != Tok::End)
            p_.unexpected();
        return b;
    }

private:
    bool atWord(const char* w) const { return p_.isName(w); }

    bool atAny(std::initializer_list<const char*> words) const
    {
        return std::any_of(words.begin(), words.end(), [&](const char* w) { return atWord(w); });
    }

    void endOfStatement()
    {
        // Checks without consuming; the line end stays the current token and block() skips it
        // along with blank lines.
        if (p_.token().type != Tok::Newline && p_.token().type != Tok::End)
            p_.error(QStringLiteral("Einde van de opdracht verwacht in plaats van %1").arg(p_.describe(p_.token())));
    }

    // Words after ENDIF, ENDDO, NEXT ... are ignored, as they often repeat the condition.
    void endOfClosing()
    {
        // Drops the rest of the line unread, so a repeated condition after ENDIF need not even
        // consist of valid tokens. The token read next is the line end, just where
        // endOfStatement() wants to be.
        lexer_.skipLine();
        p_.advance();
    }

    void expectWord(const char* w, const QString& description)
    {
        if (!atWord(w))
            p_.error(description);
        p_.advance();
    }

    Block block(std::initializer_list<const char*> stops)
    {
        // Parsing and running both recurse once per nested block, so this limit bounds the call
        // stack of both.
        if (++depth_ > kMaxBlockDepth)
            p_.error(QStringLiteral("Opdrachten te diep genest (meer dan %1 niveaus)").arg(kMaxBlockDepth));
        Block b;
        for (;;) {
            while (p_.token().type == Tok::Newline)
                p_.advance();
            // A stop word stays the current token, so that the caller can see which one ended the
            // block. Reaching the end of the text also stops here; the caller then reports the
            // missing closing word.
            if (p_.token().type == Tok::End || atAny(stops))
                break;
            // Nothing comes back for a comment line, which has already been read up to its line
            // end.
            if (auto s = statement()) {
                b.push_back(std::move(*s));
                endOfStatement();
            }
        }
        --depth_;
        return b;
    }

    // The closing word of a block, or an error naming the line where the block began.
    void close(const char* word, const char* opening, int line)
    {
        // The error stands at the place where the word was expected, often the end of the text, so
        // the message adds the line of the opening command.
        if (!atWord(word))
            p_.error(QStringLiteral("%1 ontbreekt voor %2 van regel %3")
                         .arg(QString::fromLatin1(word).toUpper(), QLatin1String(opening))
                         .arg(line));
        endOfClosing();
    }

    bool nextIsAssignment()
    {
        // Looks one token ahead and rewinds. This keeps command words usable as variables: "select
        // = 3" is an assignment, "select klant" a command.
        const auto m = p_.mark();
        bool eq = false;
        try {
            p_.advance();
            eq = p_.token().type == Tok::Eq;
        } catch (const ScriptError&) {
            // Not an assignment; "NOTE it's ..." is a comment whatever follows.
        }
        // Also needed after an exception, so that the caller sees the same word again and can skip
        // the line as a comment.
        p_.reset(m);
        return eq;
    }

    NameRef nameRef(const QString& what)
    {
        NameRef n;
        if (p_.token().type == Tok::LParen) {
            p_.advance();
            n.byText = p_.expression();
            if (p_.token().type != Tok::RParen)
                p_.error(QStringLiteral("')' verwacht"));
            p_.advance();
            return n;
        }
        if (p_.token().type != Tok::Name)
            p_.error(QStringLiteral("Naam van %1 verwacht").arg(what));
        QStringList parts {p_.token().text.toLower()};
        p_.advance();
        while (p_.token().type == Tok::Dot) {
            p_.advance();
            if (p_.token().type != Tok::Name)
                p_.error(QStringLiteral("Naam verwacht na '.'"));
            parts.push_back(p_.token().text.toLower());
            p_.advance();
        }
        n.fixed = parts.join(QLatin1Char('.'));
        return n;
    }

    Target target()
    {
        Target t;
        t.line = p_.token().line;
        t.column = p_.token().column;
        if (p_.token().type == Tok::LParen) {
            p_.advance();
            // The expression is stored, not evaluated; its value may differ each time the
            // statement runs.
            t.byText = p_.expression();
            if (p_.token().type != Tok::RParen)
                p_.error(QStringLiteral("')' verwacht"));
            p_.advance();
            return t;
        }
        if (p_.token().type != Tok::Name)
            p_.error(QStringLiteral("Naam verwacht in plaats van %1").arg(p_.describe(p_.token())));
        t.parts.push_back(p_.token().text.toLower());
        p_.advance();
        if (p_.token().type == Tok::Arrow) {
            p_.advance();
            if (p_.token().type != Tok::Name)
                p_.error(QStringLiteral("Veldnaam verwacht na '->'"));
            t.parts.push_back(p_.token().text.toLower());
            t.arrow = true;
            p_.advance();
            // Nothing may follow the field name, so "a->b.c" stops at the dot and the caller
            // rejects it.
            return t;
        }
        while (p_.token().type == Tok::Dot) {
            p_.advance();
            if (p_.token().type != Tok::Name)
                p_.error(QStringLiteral("Naam verwacht na '.'"));
            t.parts.push_back(p_.token().text.toLower());
            p_.advance();
        }
        // What has to follow is left to the caller, since the same method reads the left side of
        // "=", the names after STORE ... TO and the variable of FOR.
        return t;
    }

    std::vector<Expression> withArguments()
    {
        std::vector<Expression> args;
        // Without WITH the list is empty; after WITH at least one expression is required.
        if (!atWord("with"))
            return args;
        p_.advance();
        for (;;) {
            args.push_back(p_.expression());
            if (p_.token().type != Tok::Comma)
                return args;
            p_.advance();
        }
    }

    // Reads one statement up to, not including, its line end, or returns nothing for a comment.
    // The first token decides; what starts with a name is tried as a command, then as an
    // assignment, and last as a call.
    std::optional<Stmt> statement()
    {
        const Token t = p_.token();
        Stmt s;
        s.line = t.line;
        // "note" opens a comment unless "=" follows, so "note = 5" still assigns to a variable of
        // that name.
        if (t.type == Tok::Star || (atWord("note") && !nextIsAssignment())) {
            lexer_.skipLine();
            p_.advance();
            return std::nullopt;
        }
        // "= f(x)" evaluates the expression for its effects; the value is dropped.
        if (t.type == Tok::Eq) {
            p_.advance();
            s.kind = Stmt::K::Evaluate;
            s.exprs.push_back(p_.expression());
            return s;
        }
        // A parenthesis at the start of a line can open nothing but a computed target, as in
        // (lcName) = 5. A calculation cannot start a statement this way.
        if (t.type == Tok::LParen) {
            s.kind = Stmt::K::Assign;
            s.targets.push_back(target());
            if (p_.token().type != Tok::Eq)
                p_.error(QStringLiteral("'=' verwacht na de naam tussen haakjes"));
            p_.advance();
            s.exprs.push_back(p_.expression());
            return s;
        }
        if (t.type != Tok::Name)
            p_.unexpected();
        // With "=" as the next token the word is a variable, even if it is also a command word.
        if (!nextIsAssignment()) {
            // For a word that is no command, keyword() returns without having moved, so reading
            // can go on from the same token.
            if (auto k = keyword(s))
                return k;
        }
        // An assignment, or a call standing on its own.
        const auto m = p_.mark();
        // The new variable hides the method of the same name within its own initialiser, hence
        // "this->".
        Target target = this->target();
        if (p_.token().type == Tok::Eq) {
            p_.advance();
            s.kind = Stmt::K::Assign;
            s.targets.push_back(std::move(target));
            s.exprs.push_back(p_.expression());
            return s;
        }
        // No "=" followed, so the names are read again as an expression: for "a.b(1)" target()
        // took "a.b" and stopped at the parenthesis.
        p_.reset(m);
        Expression e = p_.expression();
        // The root must be a call. "foo 1" leaves a plain name and "f(1) + 2" a sum; both are
        // reported as an unknown command.
        const Kind kind = Access::root(e)->kind;
        if (kind != Kind::Routine && kind != Kind::Builtin)
            throw ScriptError(ErrorKind::Syntax, QStringLiteral("Onbekende opdracht '%1'").arg(t.text), t.line,
                              t.column);
        s.kind = Stmt::K::Evaluate;
        s.exprs.push_back(std::move(e));
        return s;
    }

    std::optional<Stmt> keyword(Stmt& s)
    {
        const int line = p_.token().line;
        const QString word = p_.token().text.toLower();
        static const QStringList closers
            = {QStringLiteral("else"),    QStringLiteral("endif"), QStringLiteral("enddo"),
               QStringLiteral("endcase"), QStringLiteral("case"),  QStringLiteral("otherwise"),
               QStringLiteral("endfor"),  QStringLiteral("next"),  QStringLiteral("endscan")};
        // A closing word that belongs to the open block is caught by block() before it gets here.
        // What arrives is out of place, such as ENDIF inside a DO WHILE that has no open IF of its
        // own.
        if (closers.contains(word))
            p_.error(QStringLiteral("%1 zonder bijhorend begin").arg(word.toUpper()));
        if (word == QLatin1String("if")) {
            p_.advance();
            s.kind = Stmt::K::If;
            // The expression ends by itself at THEN, because a name cannot continue a complete
            // expression. The same holds for TO, STEP and WITH in other commands.
            s.exprs.push_back(p_.expression());
            if (atWord("then"))
                p_.advance();
            endOfStatement();
            s.blocks.push_back(block({"else", "endif"}));
            if (atWord("else")) {
                p_.advance();
                endOfStatement();
                // The second block exists only if ELSE was written; run() looks at the number of
                // blocks to know.
                s.blocks.push_back(block({"endif"}));
            }
            close("endif", "IF", line);
            return s;
        }
        if (word == QLatin1String("do")) {
            p_.advance();
            // WHILE, CASE and FORM are tested before the routine name, so a routine with one of
            // these names cannot be started with DO.
            if (atWord("while")) {
                p_.advance();
                s.kind = Stmt::K::While;
                s.exprs.push_back(p_.expression());
                endOfStatement();
                s.blocks.push_back(loopBody({"enddo"}));
                close("enddo", "DO WHILE", line);
                return s;
            }
            if (atWord("case")) {
                p_.advance();
                s.kind = Stmt::K::Case;
                endOfStatement();
                for (;;) {
                    // No block is open between DO CASE and the first CASE, so blank lines and
                    // comments are skipped by hand. A command at this point ends the loop, and
                    // close() then asks for ENDCASE.
                    while (p_.token().type == Tok::Newline
                           || (p_.token().type == Tok::Star || (atWord("note") && !nextIsAssignment()))) {
                        if (p_.token().type != Tok::Newline)
                            lexer_.skipLine();
                        p_.advance();
                    }
                    // OTHERWISE must come last: once it has been read, a further CASE or OTHERWISE
                    // ends the loop and makes close() report an error.
                    if (atWord("case") && !s.hasOtherwise) {
                        p_.advance();
                        s.exprs.push_back(p_.expression());
                        endOfStatement();
                        // Pushed together with its condition, so that exprs[i] belongs to
                        // blocks[i].
                        s.blocks.push_back(block({"case", "otherwise", "endcase"}));
                    } else if (atWord("otherwise") && !s.hasOtherwise) {
                        p_.advance();
                        endOfStatement();
                        s.hasOtherwise = true;
                        s.blocks.push_back(block({"case", "otherwise", "endcase"}));
                    } else {
                        break;
                    }
                }
                close("endcase", "DO CASE", line);
                return s;
            }
            if (atWord("form")) {
                p_.advance();
                s.kind = Stmt::K::DoForm;
                s.name = nameRef(QStringLiteral("een formulier"));
                s.exprs = withArguments();
                // TO names the target that receives what the form returns.
                if (atWord("to")) {
                    p_.advance();
                    s.targets.push_back(target());
                }
                return s;
            }
            s.kind = Stmt::K::DoRoutine;
            s.name = nameRef(QStringLiteral("een routine"));
            s.exprs = withArguments();
            return s;
        }
        if (word == QLatin1String("for")) {
            p_.advance();
            s.kind = Stmt::K::For;
            Target var = target();
            // A computed name, a field such as a->b and a path such as thisform.x are refused,
            // because run() counts with setVariable() and needs a variable name.
            if (!var.byText.isNull() || var.arrow || (var.parts.size() > 1 && var.parts[0] != QLatin1String("m")))
                p_.error(QStringLiteral("FOR verwacht een variabele"));
            s.targets.push_back(std::move(var));
            if (p_.token().type != Tok::Eq)
                p_.error(QStringLiteral("'=' verwacht na de variabele van FOR"));
            p_.advance();
            s.exprs.push_back(p_.expression());
            expectWord("to", QStringLiteral("TO verwacht in FOR"));
            s.exprs.push_back(p_.expression());
            if (atWord("step")) {
                p_.advance();
                // A third expression means a step was given; without it run() uses 1.
                s.exprs.push_back(p_.expression());
            }
            endOfStatement();
            s.blocks.push_back(loopBody({"endfor", "next"}));
            // Checked here and not with close(), which accepts one closing word, while this loop
            // may end with ENDFOR or NEXT.
            if (!atAny({"endfor", "next"}))
                p_.error(QStringLiteral("ENDFOR ontbreekt voor FOR van regel %1").arg(line));
            endOfClosing();
            return s;
        }
        if (word == QLatin1String("scan")) {
            p_.advance();
            s.kind = Stmt::K::Scan;
            if (atWord("for")) {
                p_.advance();
                s.exprs.push_back(p_.expression());
            }
            endOfStatement();
            s.blocks.push_back(loopBody({"endscan"}));
            close("endscan", "SCAN", line);
            return s;
        }
        if (word == QLatin1String("select")) {
            p_.advance();
            s.kind = Stmt::K::Select;
            s.name = nameRef(QStringLiteral("een alias"));
            return s;
        }
        if (word == QLatin1String("store")) {
            p_.advance();
            s.kind = Stmt::K::Store;
            s.exprs.push_back(p_.expression());
            expectWord("to", QStringLiteral("TO verwacht in STORE"));
            s.targets.push_back(target());
            // "STORE 0 TO a, b" fills several targets from one expression.
            while (p_.token().type == Tok::Comma) {
                p_.advance();
                s.targets.push_back(target());
            }
            return s;
        }
        if (word == QLatin1String("return")) {
            p_.advance();
            s.kind = Stmt::K::Return;
            if (p_.token().type != Tok::Newline && p_.token().type != Tok::End)
                s.exprs.push_back(p_.expression());
            return s;
        }
        if (word == QLatin1String("exit") || word == QLatin1String("loop")) {
            // Refusing these outside a loop while parsing means that Runner need not deal with an
            // EXIT or LOOP that has no loop to act on.
            if (loops_ == 0)
                p_.error(QStringLiteral("%1 buiten een lus").arg(word.toUpper()));
            p_.advance();
            s.kind = word == QLatin1String("exit") ? Stmt::K::Exit : Stmt::K::Loop;
            return s;
        }
        if (word == QLatin1String("report")) {
            p_.advance();
            expectWord("form", QStringLiteral("FORM verwacht na REPORT"));
            s.kind = Stmt::K::Report;
            s.name = nameRef(QStringLiteral("een lay-out"));
            // The options may come in any order; the first word that is none of them ends the
            // command.
            for (;;) {
                if (atWord("for")) {
                    p_.advance();
                    s.exprs.push_back(p_.expression());
                } else if (atWord("preview")) {
                    p_.advance();
                    s.preview = true;
                } else if (atWord("to")) {
                    p_.advance();
                    expectWord("printer", QStringLiteral("PRINTER verwacht na TO"));
                    s.toPrinter = true;
                } else {
                    return s;
                }
            }
        }
        if (word == QLatin1String("set")) {
            p_.advance();
            expectWord("exact", QStringLiteral("Alleen SET EXACT ON of OFF bestaat"));
            s.kind = Stmt::K::SetExact;
            // OFF needs no assignment, as s.on starts out false.
            if (atWord("on"))
                s.on = true;
            else if (!atWord("off"))
                p_.error(QStringLiteral("ON of OFF verwacht"));
            p_.advance();
            return s;
        }
        // Not a command word, and no token has been used.
        return std::nullopt;
    }

    Block loopBody(std::initializer_list<const char*> stops)
    {
        // A plain IF or CASE block leaves the count alone, so EXIT within an IF within a loop is
        // still accepted.
        ++loops_;
        Block b = block(stops);
        --loops_;
        return b;
    }

    // Must be declared before p_: members are built in this order, and the constructor of Parser
    // already reads a token from the lexer.
    Lexer lexer_;
    Parser p_;
    int depth_ = 0;
    int loops_ = 0; // EXIT and LOOP stand only inside a loop
};

// Tells how a statement ended. Anything but Normal makes the enclosing blocks return at once; Exit
// and Loop are absorbed by the nearest loop, Return goes up to Script::run().
enum class Flow { Normal, Exit, Loop, Return };

class Runner {
public:
    explicit Runner(Context& c) : ctx_(c) { }

    Flow block(const Block& b)
    {
        for (const Stmt& s : b) {
            const Flow f = statement(s);
            if (f != Flow::Normal)
                return f;
        }
        return Flow::Normal;
    }

    // The result of a script that ends without RETURN.
    Value result = Value(true);

private:
    Flow statement(const Stmt& s)
    {
        try {
            pulse(); // the screens paint, and Esc may stop a run that does not end
            return run(s);
        } catch (const ScriptError&) {
            // Already has its position. An error from a nested statement was given its line by the
            // inner call, and the outer IF or loop must not replace that by its own line.
            throw;
        } catch (const Error& e) {
            // Errors from the Context or from run() know no line; the first line of the statement
            // is added here.
            throw ScriptError(e.kind(), e.message(), s.line);
        }
    }

    QString nameOf(const NameRef& n)
    {
        if (n.byText.isNull())
            return n.fixed;
        const Value v = n.byText.evaluate(ctx_);
        if (!isTextType(v.type()))
            throw Error(ErrorKind::Invalid, "Naam tussen haakjes moet een tekst zijn");
        // Lowered and trimmed to match names written out in the script: " Klant " becomes "klant".
        return v.text().trimmed().toLower();
    }

    // Decides at run time where a value goes: a single name or m.name is a variable, alias and
    // field is an error, and the rest is a property. A single name is thus not tried as a
    // property.
    void assign(const Target& t, const Value& v)
    {
        QStringList parts = t.parts;
        bool arrow = t.arrow;
        if (!t.byText.isNull()) {
            const Value name = t.byText.evaluate(ctx_);
            if (!isTextType(name.type()))
                throw ScriptError(ErrorKind::Invalid, QStringLiteral("Naam tussen haakjes moet een tekst zijn"), t.line,
                                  t.column);
            const QString text = name.text().trimmed().toLower();
            arrow = text.contains(QLatin1String("->"));
            // The text "thisform.caption" gives two parts and "a->b" gives alias and field. In
            // "a->b.c" the second part keeps its dot, which validNamePart() refuses.
            parts = arrow ? text.split(QStringLiteral("->")) : text.split(QLatin1Char('.'));
            if ((arrow && parts.size() != 2) || !std::all_of(parts.begin(), parts.end(), validNamePart))
                throw ScriptError(ErrorKind::Invalid, QStringLiteral("Ongeldige naam '%1'").arg(name.text()), t.line,
                                  t.column);
        }
        if (parts.size() == 1) {
            ctx_.setVariable(parts[0], v);
            return;
        }
        if (!arrow && parts.size() == 2 && parts[0] == QLatin1String("m")) {
            ctx_.setVariable(parts[1], v);
            return;
        }
        // "a.b" is a field if alias a exists at this moment and a property otherwise, so the same
        // line can have different outcomes in different contexts.
        if (arrow || (parts.size() == 2 && ctx_.hasAlias(parts[0])))
            throw ScriptError(ErrorKind::Invalid,
                              QStringLiteral("Het veld '%1' kan niet met een toewijzing worden gewijzigd")
                                  .arg(parts.join(arrow ? QStringLiteral("->") : QStringLiteral("."))),
                              t.line, t.column);
        if (!ctx_.setProperty(parts, v))
            throw ScriptError(ErrorKind::Missing,
                              QStringLiteral("Onbekende eigenschap '%1'").arg(parts.join(QLatin1Char('.'))), t.line,
                              t.column);
    }

    std::vector<Value> values(const std::vector<Expression>& exprs)
    {
        std::vector<Value> out;
        out.reserve(exprs.size());
        for (const auto& e : exprs)
            out.push_back(e.evaluate(ctx_));
        return out;
    }

    // Translates how the body ended for the loop around it: EXIT sets stop, LOOP counts as a
    // normal end so that the next round follows, and RETURN sets stop and is passed on. The method
    // does not clear stop, so the caller starts it at false.
    Flow loopBody(const Block& body, bool& stop)
    {
        const Flow f = block(body);
        if (f == Flow::Exit || f == Flow::Return)
            stop = true;
        return f == Flow::Return ? Flow::Return : Flow::Normal;
    }

    Flow run(const Stmt& s)
    {
        switch (s.kind) {
        case Stmt::K::Assign:
            assign(s.targets[0], s.exprs[0].evaluate(ctx_));
            return Flow::Normal;
        case Stmt::K::Store: {
            // Evaluated once, so a routine called in the expression runs once however many targets
            // follow. If a later target fails, the earlier ones keep their new value.
            const Value v = s.exprs[0].evaluate(ctx_);
            for (const auto& t : s.targets)
                assign(t, v);
            return Flow::Normal;
        }
        case Stmt::K::Evaluate:
            s.exprs[0].evaluate(ctx_);
            return Flow::Normal;
        case Stmt::K::If:
            if (s.exprs[0].test(ctx_))
                return block(s.blocks[0]);
            return s.blocks.size() > 1 ? block(s.blocks[1]) : Flow::Normal;
        case Stmt::K::Case:
            // The first true condition wins and the ones after it are not evaluated.
            for (size_t i = 0; i < s.exprs.size(); ++i)
                if (s.exprs[i].test(ctx_))
                    return block(s.blocks[i]);
            return s.hasOtherwise ? block(s.blocks.back()) : Flow::Normal;
        case Stmt::K::While: {
            bool stop = false;
            while (!stop && s.exprs[0].test(ctx_))
                if (loopBody(s.blocks[0], stop) == Flow::Return)
                    return Flow::Return;
            return Flow::Normal;
        }
        // Bounds and step are evaluated once, before the first round. The counter lives in the
        // Context, where the body can see and change it: FOR i = 1 TO 3 runs with 1, 2 and 3 and
        // leaves i at 4.
        case Stmt::K::For: {
            const Target& var = s.targets[0];
            const QString name = var.parts.size() == 1 ? var.parts[0] : var.parts[1];
            auto number = [&](const Expression& e) {
                const Value v = e.evaluate(ctx_);
                if (v.type() != ValueType::Number)
                    throw Error(ErrorKind::Invalid, "FOR verwacht getallen");
                return v.number();
            };
            const Decimal start = number(s.exprs[0]);
            const Decimal end = number(s.exprs[1]);
            const Decimal step = s.exprs.size() > 2 ? number(s.exprs[2]) : Decimal(1);
            ctx_.setVariable(name, start);
            bool stop = false;
            for (;;) {
                // Read back in each round because the body may have changed or released the
                // variable; a value that is no longer a number is an error.
                const Value current = ctx_.variable(name).value_or(Value());
                if (current.type() != ValueType::Number)
                    throw Error(ErrorKind::Invalid, "De variabele van FOR is geen getal meer");
                const Decimal i = current.number();
                // A negative step counts down: 3 TO 1 STEP -1 runs with 3, 2 and 1 and stops at 0.
                // If the start is already past the end, the body does not run at all.
                if (step.sign() >= 0 ? i > end : i < end)
                    break;
                if (loopBody(s.blocks[0], stop) == Flow::Return)
                    return Flow::Return;
                // EXIT leaves before the step is added, so the variable keeps the value of the
                // round that was broken off. After LOOP the step is still added.
                if (stop)
                    break;
                const Value after = ctx_.variable(name).value_or(Value());
                if (after.type() != ValueType::Number)
                    throw Error(ErrorKind::Invalid, "De variabele van FOR is geen getal meer");
                ctx_.setVariable(name, after.number() + step);
            }
            return Flow::Normal;
        }
        case Stmt::K::Scan: {
            const QString alias = ctx_.currentAlias();
            if (alias.isEmpty())
                throw Error(ErrorKind::Missing, "SCAN zonder geselecteerde alias");
            Flow outcome = Flow::Normal;
            // The Context moves through the rows and calls back for the body. The callback can say
            // no more than go on or stop, so a RETURN is remembered in outcome and handed up once
            // scan() is back.
            ctx_.scan(alias, s.exprs.empty() ? nullptr : &s.exprs[0], [&] {
                bool stop = false;
                if (loopBody(s.blocks[0], stop) == Flow::Return)
                    outcome = Flow::Return;
                return !stop;
            });
            return outcome;
        }
        case Stmt::K::Select:
            ctx_.selectAlias(nameOf(s.name));
            return Flow::Normal;
        case Stmt::K::DoForm: {
            const std::vector<Value> args = values(s.exprs);
            rest(); // the form is the user's
            const Value r = ctx_.openForm(nameOf(s.name), args);
            if (!s.targets.empty())
                assign(s.targets[0], r);
            return Flow::Normal;
        }
        case Stmt::K::DoRoutine: {
            const std::vector<Value> args = values(s.exprs);
            const QString name = nameOf(s.name);
            // An empty optional means that no routine has this name. The returned value is not
            // used; a script that needs it calls the routine in an expression.
            if (!ctx_.callRoutine(name, args))
                throw Error(ErrorKind::Missing, QStringLiteral("Onbekende routine '%1'").arg(name));
            return Flow::Normal;
        }
        case Stmt::K::Report: {
            LayoutRequest r;
            // Points into the statement itself, which stays alive for the whole run; null means no
            // filter.
            r.filter = s.exprs.empty() ? nullptr : &s.exprs[0];
            r.preview = s.preview;
            r.toPrinter = s.toPrinter;
            ctx_.runLayout(nameOf(s.name), r);
            return Flow::Normal;
        }
        case Stmt::K::Return:
            // The value is set aside in result, as Flow can carry just the fact of the return.
            result = s.exprs.empty() ? Value(true) : s.exprs[0].evaluate(ctx_);
            return Flow::Return;
        case Stmt::K::Exit:
            return Flow::Exit;
        case Stmt::K::Loop:
            return Flow::Loop;
        case Stmt::K::SetExact:
            ctx_.setExact(s.on);
            return Flow::Normal;
        }
        return Flow::Normal;
    }

    Context& ctx_;
};

} // namespace
} // namespace detail

Script::Script() = default;
Script::~Script() = default;
// Copying a Script copies the pointer to the parsed program, so copies share one tree. That works
// because run() leaves the tree unchanged.
Script::Script(const Script&) = default;
Script& Script::operator=(const Script&) = default;
Script::Script(Script&&) noexcept = default;
Script& Script::operator=(Script&&) noexcept = default;

Script Script::parse(const QString& text)
{
    detail::ScriptParser parser(text);
    Script s;
    s.program_ = std::make_shared<detail::Program>();
    // The first error throws out of here, so a caller does not get a half-read Script.
    s.program_->body = parser.program();
    return s;
}

Value Script::run(Context& context) const
{
    // A Script that was default-constructed has no program and behaves like an empty text.
    if (!program_)
        return Value(true);
    // Needs a name: an unnamed temporary would be destroyed at the end of this line instead of at
    // the end of the run.
    const Running running;
    detail::Runner runner(context);
    // The Flow can be ignored: the parser keeps EXIT and LOOP inside loops, and after RETURN the
    // value is already in result.
    runner.block(program_->body);
    return runner.result;
}

} // namespace orv::script
