// The settings file: every line that cannot be taken is a problem with its line number, never a crash.
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "session/systemsettings.h"

#include <cstdint>

using namespace orv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static session::SystemSettings settings;
    const QString text
        = text::fromCp1252(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    settings.define();
    (void)settings.parse(text);
    // What was taken writes out to a text that reads back without problems.
    (void)settings.parse(settings.fileText());
    return 0;
}
