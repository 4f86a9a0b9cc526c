#include "devices/module.h"

#include "devices/signpad.h"
#include "devices/touchscreen.h"
#include "platform/ui/form.h"

namespace orv::devices {

void registerForms()
{
    ui::FormRegistry& r = ui::FormRegistry::instance();
    // The pickers open with buttons of a comfortable size for a finger; callers that want another size
    // create them themselves.
    r.add(QStringLiteral("kivtouchscreen"), [] { return std::make_unique<TouchPicker>(150, 80); });
    r.add(QStringLiteral("kivtouchscreenipad"), [] { return std::make_unique<TouchPickerPad>(200, 120); });
    r.add(QStringLiteral("kivsignpad"), [] { return std::make_unique<SignatureForm>(); });
}

} // namespace orv::devices
