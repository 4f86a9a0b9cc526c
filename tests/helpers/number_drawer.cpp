// Draws numbers of a series in a process of its own, for the tests of drawing from several workstations.
//   orv_number_drawer <connection text> <series> <count>
// Waits for a line on stdin (so that all drawers start together), then prints one number per line.
#include "platform/base/error.h"
#include "platform/data/database.h"
#include "platform/data/session.h"
#include "routines/numbering.h"
#include "schema/all.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "gebruik: %s <database> <reeks> <aantal>\n", argv[0]);
        return 2;
    }
    try {
        auto db = orv::data::Database::open(QString::fromLocal8Bit(argv[1]), orv::schema::allTables());
        orv::data::DataSession session(db);
        const QString series = QString::fromLocal8Bit(argv[2]);
        const int count = std::stoi(argv[3]);
        std::puts("ready");
        std::fflush(stdout);
        (void)std::getchar();
        std::string out;
        for (int i = 0; i < count; ++i)
            out += std::to_string(orv::routines::NieuwNummer(session, series)) + "\n";
        std::fputs(out.c_str(), stdout);
    } catch (const orv::Error& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
