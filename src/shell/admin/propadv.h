// "Geavanceerde instellingen" (Ctrl+F12): what a right click on forms and controls does in this session
// (editing their user properties, all their properties, their translations, or nothing), and the switches for
// stored properties, diagnostic messages and the creation of translations. Only a session with advanced access
// opens it.
#pragma once

#include "platform/ui/dialogs.h"

class QButtonGroup;
class QCheckBox;

namespace orv::shell::admin {

class AdvancedSettings : public ui::Dialog {
public:
    AdvancedSettings();
    // 1 user properties, 2 all properties, 3 translations, 4 nothing.
    [[nodiscard]] int option() const;
    void setOption(int option);
    [[nodiscard]] QCheckBox* loadProperties() const { return load_; }
    [[nodiscard]] QCheckBox* debugMode() const { return debug_; }
    [[nodiscard]] QCheckBox* createTranslation() const { return create_; }
    void accept() override;

protected:
    bool init() override;

private:
    QButtonGroup* options_ = nullptr;
    QCheckBox* load_ = nullptr;
    QCheckBox* debug_ = nullptr;
    QCheckBox* create_ = nullptr;
};

} // namespace orv::shell::admin
