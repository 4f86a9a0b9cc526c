// The server's client library is loaded at the first call of one of its functions; a library or function
// that cannot be found is told at that call.
#include "platform/base/error.h"
#include "platform/data/postgres/libpq.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace orv;

namespace {

TEST(LibraryFunction, LoadsTheLibraryAtTheFirstCall)
{
    const LibraryFunction<decltype(::PQlibVersion)> version {data::libpqFile, "PQlibVersion"};
    EXPECT_GE(version(), 100000);
    // The functions the program declares are called as the library's own.
    PQconninfoOption* options = orv::PQconninfoParse("host=server dbname=firm", nullptr);
    ASSERT_NE(options, nullptr);
    QStringList given;
    for (PQconninfoOption* o = options; o->keyword; ++o)
        if (o->val)
            given << QString::fromLatin1(o->keyword) + QLatin1Char('=') + QString::fromLatin1(o->val);
    orv::PQconninfoFree(options);
    EXPECT_EQ(given, QStringList({QStringLiteral("dbname=firm"), QStringLiteral("host=server")}));
}

TEST(LibraryFunction, AMissingLibraryOrFunctionIsUnavailable)
{
    struct Case {
        const char* file;
        const char* function;
        const char* named;
    };
    for (const Case& c : {Case {data::libpqFile, "PQnoSuchFunction", "PQnoSuchFunction"},
                          Case {"liborvanda-missing.so.0", "PQlibVersion", "liborvanda-missing.so.0"}}) {
        const LibraryFunction<decltype(::PQlibVersion)> f {c.file, c.function};
        try {
            f();
            ADD_FAILURE() << c.function << " in " << c.file << " was called";
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), ErrorKind::Unavailable);
            EXPECT_TRUE(e.message().contains(QLatin1String(c.named))) << e.message().toStdString();
        }
    }
}

} // namespace
