// Text files from outside: lines and framed records (as the start-up files read them), fields of delimited lines
// and supplier price-file lines, and delimited files read into rows. Every read moves on and ends.
#include "platform/base/error.h"
#include "routines/delimited.h"
#include "routines/files.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

using namespace orv;
using namespace orv::routines;

namespace {

void readAll(const QByteArray& bytes, bool framed)
{
    QBuffer b;
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    while (b.size() - b.pos() >= 1) {
        const qint64 before = b.pos();
        (void)(framed ? F_ReadLnX(b, 600) : F_ReadLn(b, 600));
        if (b.pos() <= before)
            std::abort(); // no progress: the reader's callers loop for ever
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    readAll(bytes, false);
    readAll(bytes, true);

    const QString line = QString::fromLatin1(bytes.left(2000));
    static const PriceFileField layout[] = {
        {QStringLiteral("AR_COD"), ValueType::Text, 1, 10, Value(QString())},
        {QStringLiteral("AR_PRIJS"), ValueType::Number, 11, 20, Value(0)},
        {QStringLiteral("AR_DATUM"), ValueType::Date, 21, 28, Value(QDate())},
        {QStringLiteral("AR_ACTIEF"), ValueType::Logical, 3, 3, Value(false)},
        {QStringLiteral("AR_NR"), ValueType::Number, 2, 0, Value(0)},
    };
    for (bool delimited : {false, true})
        for (const PriceFileField& f : layout)
            (void)Read_Var(f.field, line, delimited, layout);
    for (int n : {0, 1, 2, 5})
        (void)SetFieldNr(line, n, FieldNr(line, n), QStringLiteral(";"));
    (void)FieldPos(line.left(10), line);

    const QString path = dir.path() + QStringLiteral("/prijzen.csv");
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    QList<QStringList> rows;
    (void)csvToArray(path, rows, {}, 40);
    return 0;
}
