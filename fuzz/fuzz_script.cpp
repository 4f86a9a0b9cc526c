// Stored commands: parsing never crashes, and a program without loops runs to its end or gives orv::Error.
#include "platform/base/error.h"
#include "platform/script/memory_context.h"
#include "platform/script/script.h"

#include <cstdint>

using namespace orv;
using namespace orv::script;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Script s;
    try {
        s = Script::parse(text);
    } catch (const Error&) {
        return 0;
    }
    // A loop may rightly run for ever; those programs are only parsed.
    const QString lower = text.toLower();
    if (lower.contains(QLatin1String("do")) || lower.contains(QLatin1String("for"))
        || lower.contains(QLatin1String("scan")))
        return 0;
    MemoryContext c;
    c.addAlias(QStringLiteral("klpx"), {QStringLiteral("kl_cod"), QStringLiteral("kl_naam")},
               {{Value(QStringLiteral("K001")), Value(QStringLiteral("Janssen"))}});
    c.setVariable(QStringLiteral("m_tel"), Value(3));
    c.addForm(QStringLiteral("frmklant"), [](std::span<const Value>) { return Value(true); });
    c.addLayout(QStringLiteral("factuur"), [](const QString&, const LayoutRequest&) {});
    try {
        (void)s.run(c);
    } catch (const Error&) { }
    return 0;
}
