// A stored expression, parsed once into a tree and evaluated many times (filters run it per row).
#pragma once

#include "platform/base/value.h"
#include "platform/script/script_error.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace orv::script {

class Context;

namespace detail {
struct Node;
struct Slots;
struct Access;
} // namespace detail

// Copies share the parsed tree. Each copy keeps its own cache of resolved names, so one Expression object is used
// by one thread at a time; copy it for another thread.
class Expression {
public:
    Expression();
    ~Expression();
    Expression(const Expression& other);
    Expression& operator=(const Expression& other);
    Expression(Expression&& other) noexcept;
    Expression& operator=(Expression&& other) noexcept;

    // Throws ScriptError (ErrorKind::Syntax, with line and column) on a malformed or too deeply nested text.
    // Line breaks count as blanks.
    static Expression parse(const QString& text);

    // True for a default-constructed Expression.
    [[nodiscard]] bool isNull() const { return root_ == nullptr; }
    [[nodiscard]] const QString& text() const { return text_; }

    // Throws ScriptError (or the host's orv::Error) when evaluation fails.
    Value evaluate(Context& context) const;
    // For filters and conditions: the value must be logical; .NULL. counts as false.
    bool test(Context& context) const;
    // The names the expression reads, in small letters (of a dotted name its last part), so that a caller can
    // keep only those. None when it evaluates texts as expressions (EVALUATE, TYPE), which may read any name.
    [[nodiscard]] std::optional<QStringList> names() const;
    // The routines it calls (and the arrays it reads, which look alike), in small letters as written.
    [[nodiscard]] QStringList calls() const;

private:
    friend struct detail::Access;
    std::shared_ptr<const detail::Node> root_;
    int slotCount_ = 0;
    mutable std::unique_ptr<detail::Slots> slots_;
    QString text_;
};

// The literal form that quotes any text: between double quotes, each double quote inside written twice.
// quoteLiteral("say \"hi\"") is "say ""hi""". Parsing it gives the text back unchanged.
QString quoteLiteral(const QString& text);

} // namespace orv::script
