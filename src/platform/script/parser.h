// Reads expressions from a token stream. Internal to the script library; the command parser builds on it.
#pragma once

#include "platform/script/ast.h"
#include "platform/script/lexer.h"

namespace orv::script::detail {

class Parser {
public:
    explicit Parser(Lexer& lexer);

    // One expression; stops at the first token that cannot continue it.
    Expression expression();

    const Token& token() const { return tok_; }
    void advance();
    bool isName(const char* lowerWord) const;
    [[noreturn]] void error(const QString& description) const;
    [[noreturn]] void unexpected() const;
    QString describe(const Token& t) const;

    struct Mark {
        Lexer::State state;
        Token tok;
    };
    Mark mark() const { return {lexer_.state(), tok_}; }
    void reset(const Mark& m);

    Lexer& lexer() { return lexer_; }

private:
    NodePtr parseOr();
    NodePtr parseAnd();
    NodePtr parseNot();
    NodePtr parseRelation();
    NodePtr parseAdd();
    NodePtr parseMul();
    NodePtr parseUnary();
    NodePtr parsePower();
    NodePtr parsePrimary();
    NodePtr parseName();
    std::vector<NodePtr> parseArguments();

    std::shared_ptr<Node> node(Kind kind, const Token& at);
    NodePtr finish(std::shared_ptr<Node> n);
    void enter();
    void leave() { --nesting_; }

    Lexer& lexer_;
    Token tok_;
    int nesting_ = 0;
    int slots_ = 0;
};

} // namespace orv::script::detail
