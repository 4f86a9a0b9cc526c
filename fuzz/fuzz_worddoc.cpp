// Letter documents: a damaged package or part gives orv::Error, never a read out of range or a crash, whether
// it is read, its fields listed, merged or appended to.
#include "platform/base/error.h"
#include "platform/files/worddoc.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

using namespace orv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/brief.docx");
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    try {
        const files::WordDocument d = files::WordDocument::open(path);
        files::MergeTable t;
        t.columns = d.mergeFields();
        t.rows = {QStringList(t.columns), QStringList(t.columns)};
        files::WordDocument merged = d.merged(t, files::MergeLayout::FormLetters);
        (void)merged.plainText();
        merged.append(d);
        (void)d.merged(t, files::MergeLayout::Catalogue).plainText();
    } catch (const Error&) { }
    return 0;
}
