// Holds a record lock or the dossier in a process of its own, for the tests of locks between processes.
//   orv_lock_holder <connection text> <customer code>
//   orv_lock_holder <connection text> --dossier shared|exclusive
// Prints "locked" once the customer's row or the dossier is locked ("refused" when it cannot be), then holds
// it until stdin closes or it is killed.
#include "platform/data/fixture.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const bool dossier = argc == 4 && std::strcmp(argv[2], "--dossier") == 0;
    if (argc != 3 && !dossier) {
        std::fprintf(stderr, "gebruik: %s <database> <klantcode> | --dossier shared|exclusive\n", argv[0]);
        return 2;
    }
    try {
        auto db = orv::data::Database::open(QString::fromLocal8Bit(argv[1]), orv::test::testDictionary());
        orv::data::DataSession session(db);
        bool locked = false;
        if (dossier) {
            locked = db->tryLockDossier(&session, std::strcmp(argv[3], "exclusive") == 0);
        } else {
            auto& k = session.select(orv::test::klant());
            k.setOrder(orv::test::klant().byCode);
            locked = k.seek(QString::fromLocal8Bit(argv[2])) && k.tryLock();
        }
        if (!locked) {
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
