// The key-input control: the box of a record's key. On the master key of a data form it is editable only
// while a new key is typed (Status 3); a confirmed key moves the form onto the existing record or starts
// a new one. Keys of a numbering series are proposed and zero-filled to their width.
#pragma once

#include "platform/ui/controls.h"

namespace orv::framework {

class DataForm;

class KeyInput : public ui::TextBox {
public:
    KeyInput(DataForm& form, QString name, std::unique_ptr<ui::Binding> binding, QWidget* parent);

    // The numbering series that proposes new keys ("KLT", "FAK" ...); empty: the user types the key.
    QString series;
    // Numeric keys are filled with leading zeros to this width (0: the field's width when it is a
    // series, else no filling).
    int zeroFill = -1;
    // The form F2 opens to look a key up; it returns the chosen key.
    QString lookupForm;
    // New takes the drawn number as the key at once, without key entry (forms whose keys are never typed).
    bool acceptDrawn = false;

    // Numeric keys are filled with leading zeros.
    [[nodiscard]] bool zeroFills() const { return zeroFill > 0 || (zeroFill < 0 && !series.isEmpty()); }
    // The key as stored: zero-filled when the key is a number and filling applies.
    [[nodiscard]] QString normalised(const QString& typed) const;
    // What the box shows, as the key is stored (a typed "12" is the key "00000012").
    [[nodiscard]] std::optional<Value> displayed() const override;
    // Draws the next number of the series (through the numbering service); empty when there is none.
    QString draw();

    // How numbers are drawn and given back; set by the numbering routines of the session.
    static std::function<QString(const QString& series, int width)> drawNumber;
    static std::function<void(const QString& series, const QString& key)> giveBackNumber;
};

} // namespace orv::framework
