// Splits expression and command texts into tokens. Internal to the script library.
#pragma once

#include "platform/base/value.h"

#include <QString>

namespace orv::script::detail {

enum class Tok : std::uint8_t {
    End,
    Newline,
    Number,
    String,
    Date, // date and date-time literals; value holds the QDate or QDateTime
    Logical,
    Null,
    Name,
    LParen,
    RParen,
    Comma,
    Dot,
    Arrow,
    Plus,
    Minus,
    Star,
    Slash,
    Percent,
    Caret,
    Eq,
    EqEq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge,
    Dollar,
    And,
    Or,
    Not,
};

struct Token {
    Tok type = Tok::End;
    int line = 1;
    int column = 1;
    qsizetype start = 0; // offsets in the source
    qsizetype end = 0;
    QString text; // names: as written
    Value value; // literals
};

class Lexer {
public:
    struct State {
        qsizetype pos = 0;
        int line = 1;
        qsizetype lineStart = 0;
    };

    // newlinesAreBlanks: a single expression over several lines; otherwise line ends are tokens (commands).
    Lexer(const QString& source, bool newlinesAreBlanks);

    // Throws ScriptError(Syntax) on a character or literal that cannot be read.
    Token next();
    // Skips the rest of the current line (comments); the next token is the line end.
    void skipLine();

    [[nodiscard]] State state() const { return state_; }
    void restore(const State& s) { state_ = s; }
    [[nodiscard]] const QString& source() const { return src_; }

private:
    [[noreturn]] void error(const QString& description, qsizetype at) const;
    [[nodiscard]] int columnOf(qsizetype at) const { return static_cast<int>(at - state_.lineStart) + 1; }
    [[nodiscard]] QChar peek(qsizetype offset = 0) const;
    void newline(qsizetype afterBreak);
    void skipBlanks();
    Token readNumber(Token t);
    Token readString(Token t, QChar close);
    Token readDate(Token t);
    Token readDotWord(Token t);

    const QString& src_;
    bool newlinesAreBlanks_;
    State state_;
};

} // namespace orv::script::detail
