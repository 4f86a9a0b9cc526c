// Holds a record lock in a process of its own, for the tests of locks between processes.
//   orv_lock_holder <connection text> <customer code>
// Prints "locked" once the customer's row is locked, then holds it until stdin closes or it is killed.
#include "platform/data/fixture.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "gebruik: %s <database> <klantcode>\n", argv[0]);
        return 2;
    }
    try {
        auto db = orv::data::Database::open(QString::fromLocal8Bit(argv[1]), orv::test::testDictionary());
        orv::data::DataSession session(db);
        auto& k = session.select(orv::test::klant());
        k.setOrder(orv::test::klant().byCode);
        if (!k.seek(QString::fromLocal8Bit(argv[2])) || !k.tryLock()) {
            std::puts("refused");
            return 1;
        }
        std::puts("locked");
        std::fflush(stdout);
        while (std::getchar() != EOF) { }
    } catch (const orv::Error& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
