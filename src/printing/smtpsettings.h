// "Email configuratie": the mail server the e-mail sender reaches, for the whole dossier. The fields
// change the settings in memory as they are edited; OK stores the settings that changed, Cancel closes
// without storing (the edits stay in memory and go with the next store of the settings).
#pragma once

#include "platform/ui/dialogs.h"

#include <QPushButton>

namespace orv::printing {

class SmtpSettingsDialog : public ui::Dialog {
public:
    SmtpSettingsDialog();
    void accept() override;
    // What was typed in the last field counts as edited too.
    void cancel() override;
};

// Opens the dialog modally.
void editSmtpSettings();

// The button "Email config" that opens the dialog, for a screen that offers it.
class EmailConfigButton : public QPushButton {
public:
    explicit EmailConfigButton(QWidget* parent = nullptr);
};

} // namespace orv::printing
