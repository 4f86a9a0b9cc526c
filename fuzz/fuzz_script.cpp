// Stored commands: parsing never crashes, and a program without loops runs to its end or gives orv::Error.
#include "platform/base/error.h"
#include "platform/script/memory_context.h"
#include "platform/script/script.h"

#include <QRegularExpression>
#include <cstdint>

using namespace orv;
using namespace orv::script;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20))
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Script s;
    try {
        s = Script::parse(text);
    } catch (const Error&) {
        return 0;
    }
    // A loop may rightly run for ever (DO WHILE .T., FOR to a large number); those programs are only parsed.
    static const QRegularExpression loop(QStringLiteral("\\b(while|for)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (loop.match(text).hasMatch())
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
