// Scripted answers for the program's own process tests. Read only when ORVANDA_TEST_MODE is 1: the file named
// by ORVANDA_TEST_SCRIPT answers the dossier screen, the login and the messages as a user would, through the
// same dialogs and checks; what happened is written to ORVANDA_TEST_LOG. One order a line:
//
//     dossier DEMO.DOS          choose in the dossier screen and press OK      (dossier-cancel, dossier-exit)
//     logtype 4                 choose the start mode in the login
//     login BEHEERDER [PASWOORD]  choose the user, type the password, press OK   (login-cancel)
//     chpw OUD NIEUW BEVESTIG   change the chosen user's password in the login
//     answer yes|no|ok|cancel   the answer to the next message (others get their default)
//     main exit | main stay | main wait <file>   what the main window does: leave, stay, leave once the file exists
//     pace <ms> [<notice>]      (anywhere) every notice is logged; each one (or only that one) then holds the
//                               program that long, so that a test can stop it in the middle of a long run
#pragma once

#include <memory>

namespace orv::shell {

class Application;

class TestScript {
public:
    // Null unless the test mode is on and the script can be read.
    static std::unique_ptr<TestScript> fromEnvironment();
    ~TestScript();
    void install(Application& app);

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

} // namespace orv::shell
