// What a check answers: valid, refused silently (the check told the user itself, or nothing needs saying),
// or refused with a message the caller shows.
//
//     Refusal CustomerForm::controleData()
//     {
//         if (text::trim(record()[klpx.kl_nam]).isEmpty())
//             return Refusal::because(QStringLiteral("Geef een naam"));
//         if (!askAboutCredit())
//             return Refusal::silent();
//         return {};   // valid
//     }
//
//     if (const Refusal r = controleData()) {
//         if (!r.isSilent())
//             ui::showMessage(r.message(), ui::MessageType::Warning);
//         return false;
//     }
#pragma once

#include <QString>
#include <utility>

namespace orv {

class Refusal {
public:
    // Valid: nothing is refused.
    Refusal() = default;
    [[nodiscard]] static Refusal silent() { return Refusal(Kind::Silent, {}); }
    // Refused with a message; an empty message refuses silently.
    [[nodiscard]] static Refusal because(QString message)
    {
        return message.isEmpty() ? silent() : Refusal(Kind::Message, std::move(message));
    }
    // For checks that answer a message or nothing: refused with the message when there is one.
    [[nodiscard]] static Refusal ifMessage(QString message)
    {
        return message.isEmpty() ? Refusal() : Refusal(Kind::Message, std::move(message));
    }

    // True when refused (in either way).
    [[nodiscard]] bool refused() const { return kind_ != Kind::Valid; }
    explicit operator bool() const { return refused(); }
    [[nodiscard]] bool valid() const { return kind_ == Kind::Valid; }
    // True when refused without a message to show.
    [[nodiscard]] bool isSilent() const { return kind_ == Kind::Silent; }
    // The message to show (empty when valid or silent).
    [[nodiscard]] const QString& message() const { return message_; }

    bool operator==(const Refusal&) const = default;

private:
    enum class Kind { Valid, Silent, Message };
    Refusal(Kind kind, QString message) : kind_(kind), message_(std::move(message)) { }
    Kind kind_ = Kind::Valid;
    QString message_;
};

} // namespace orv
