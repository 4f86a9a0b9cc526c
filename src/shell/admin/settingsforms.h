// The two settings screens: the options dialog over the settings of the program, and the system settings
// form over the firm's system settings. Their controls are bound to the settings themselves: a change is in
// memory at once, OK stores it, Cancel closes without storing (and without undoing the change in memory).
#pragma once

#include "platform/ui/dialogs.h"

#include <QColor>

namespace orv::shell::admin {

class CodeBox;

class OptionsDialog : public ui::Dialog {
public:
    OptionsDialog();
    void accept() override;
    // "Uitschakelen": no automatic shutdown.
    void clearShutdownTime();
    // "...": the colour picker; a cancelled picker leaves the colour as it is.
    void pickBackColour();
    // Where the colour comes from (a test answers it); an invalid colour is a cancelled picker.
    static std::function<QColor(const QColor& current)> colourPicker;

protected:
    bool init() override;
};

// Creates the options dialog and shows it modally.
void kivOpties();

class SystemSettingsForm : public ui::Dialog {
public:
    SystemSettingsForm();
    void accept() override;

protected:
    bool init() override;

private:
    void postalCodeChanged();
    ui::ComboBox* town_ = nullptr;
};

// The colour of a setting as a number (red + green * 256 + blue * 65536) and back.
QColor colourOf(const Decimal& number);
Decimal numberOf(const QColor& colour);

} // namespace orv::shell::admin
