// Table files: a damaged table or memo file gives orv::Error (Corrupt), never a read out of range.
// The input is the table file; when it holds the marker "--MEMO--", what follows it is the memo file.
#include "platform/base/error.h"
#include "platform/files/dbf.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

using namespace orv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype cut = input.indexOf("--MEMO--");
    const QString table = dir.path() + QStringLiteral("/T.DBF");
    const QString memo = dir.path() + QStringLiteral("/T.FPT");
    QFile::remove(memo);
    {
        QFile f(table);
        f.open(QIODevice::WriteOnly);
        f.write(cut < 0 ? input : input.left(cut));
    }
    if (cut >= 0) {
        QFile f(memo);
        f.open(QIODevice::WriteOnly);
        f.write(input.mid(cut + 8));
    }
    try {
        dbf::Reader r(table);
        (void)r.fields();
        (void)r.lastUpdate();
        const qint64 n = r.recordCount();
        for (qint64 i = 0; i < n && i < 64; ++i)
            (void)r.record(i);
        (void)r.record(n);
    } catch (const Error&) { }
    return 0;
}
