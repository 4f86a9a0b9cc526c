// A device queue: one text of entries, each closed by a separator. Entries must not hold the separator.
#pragma once

#include <QString>

namespace orv::devices {

class TextQueue {
public:
    explicit TextQueue(QString separator = QStringLiteral("|")) : sep_(std::move(separator)) { }

    void add(const QString& entry) { text_ += entry + sep_; }
    // The first entry, removed; empty when the queue is empty.
    QString take()
    {
        const qsizetype at = text_.indexOf(sep_);
        if (at < 0) {
            text_.clear();
            return {};
        }
        QString first = text_.left(at);
        text_.remove(0, at + sep_.size());
        return first;
    }
    [[nodiscard]] int count() const { return static_cast<int>(text_.count(sep_)); }
    [[nodiscard]] bool isEmpty() const { return text_.isEmpty(); }
    void clear() { text_.clear(); }
    [[nodiscard]] const QString& text() const { return text_; }
    [[nodiscard]] const QString& separator() const { return sep_; }
    void setText(const QString& t) { text_ = t; }

private:
    QString sep_;
    QString text_;
};

} // namespace orv::devices
