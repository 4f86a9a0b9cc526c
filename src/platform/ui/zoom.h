// The zoom dialog: a text box's text in a wide box of its own, to read or edit a long text.
#pragma once

#include "platform/ui/dialogs.h"

#include <optional>

namespace orv::ui {

// "Zoom": parameters are the text, the read-only flag and the length (a number: the most characters).
// OK hands the text back as the result, Cancel false.
class ZoomDialog : public Dialog {
public:
    ZoomDialog();
    [[nodiscard]] TextBox* text() const { return text_; }
    void accept() override;
    void cancel() override;

    // Shows the text; the edited text after OK, nullopt after Cancel or when the dialog did not open.
    static std::optional<QString> ask(const QString& text, bool readOnly, int length);

protected:
    bool init() override;

private:
    TextBox* text_ = nullptr;
};

} // namespace orv::ui
