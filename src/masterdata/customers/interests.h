// The interest picker "kivintresses" and the interest button of the customer and contact pages. An interest
// string holds one character per interest position, "1" when the interest is set; the labels of the
// positions are the dossier's interest labels (session::App::interests).
#pragma once

#include "platform/ui/form.h"

#include <functional>
#include <optional>

class QTreeWidget;

namespace orv::masterdata::customers {

// Modal, caption "Interesses": every label that is not empty (cut to 20 characters) with a check box, in
// label order. OK hands back a string of 128 characters with "1" at the ticked positions and "0" at every
// other; "Annuleren" hands back the string it was given. Parameter: the interest string (empty: none set).
class InterestPicker : public ui::FormWindow {
public:
    InterestPicker();
    [[nodiscard]] QTreeWidget* list() const { return list_; }
    void accept();
    void cancel();

protected:
    bool init() override;
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;

private:
    QTreeWidget* list_ = nullptr;
    QString given_;
};

// Opens the picker on the string; the string chosen (the same one when cancelled).
QString pickInterests(const QString& flags);

// The button "Interesses": usable while the form edits; `get` and `set` reach the string it edits, and
// `get` returning no value (no current contact) makes the button do nothing.
ui::ControlSpec interestButton(std::function<std::optional<QString>()> get, std::function<void(const QString&)> set);

} // namespace orv::masterdata::customers
