// Stores window sizes as a second program of the same workstation and user, for the test of two programs
// that store the same size at the same moment.
//   orv_property_writer <connection text> <value>
// Prints "ready" once the dossier is open; then for each object named on a line of stdin stores its height
// <value> and prints "stored", or the error it met, until stdin closes.
#include "platform/base/error.h"
#include "platform/data/database.h"
#include "schema/shell.h"
#include "session/app.h"
#include "shell/properties.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    using namespace orv;
    if (argc != 3) {
        std::fprintf(stderr, "gebruik: %s <database> <waarde>\n", argv[0]);
        return 2;
    }
    data::Dictionary dictionary;
    dictionary.add(schema::proper);
    try {
        session::app().setDatabase(data::Database::open(QString::fromLocal8Bit(argv[1]), dictionary));
    } catch (const Error& e) {
        std::printf("%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);
    std::string object;
    for (int c = std::getchar(); c != EOF; c = std::getchar()) {
        if (c != '\n') {
            object += static_cast<char>(c);
            continue;
        }
        try {
            shell::userpropertyWrite(session::app().data(), QStringLiteral("Height"), QString::fromLocal8Bit(argv[2]),
                                     QString::fromStdString(object));
            std::puts("stored");
        } catch (const Error& e) {
            std::printf("%s\n", e.message().simplified().toLocal8Bit().constData());
        }
        std::fflush(stdout);
        object.clear();
    }
    session::app().closeDatabase();
    return 0;
}
