// A small dossier for the administration screens: the shell's tables and the code tables the settings
// screens list, a main window with the main menu, and a clerk logged in.
#pragma once

#include "driver.h"

#include "platform/data/session.h"
#include "platform/ui/mainwindow.h"

#include <QMenu>
#include <QTemporaryDir>

namespace orv::test {

// "sqlite" always, "postgres" when ORV_TEST_PG names a server.
std::vector<std::string> adminEngines();

class AdminTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The engine of the dossier: SQLite unless a test on each engine says otherwise.
    [[nodiscard]] virtual std::string engine() const { return "sqlite"; }

    // Rows of the shell's tables.
    void addUser(const QString& name, const QString& initials, const QString& group);
    void addGroup(const QString& code, bool open, bool edit = true, bool remove = true, bool add = true,
                  bool advanced = false);
    void addModule(const QString& code, const QString& description, const QString& program = "ORVANDA");
    void refuse(const QString& key, const QString& user, bool allowed = false);
    // Logs the user in as the start-up does.
    void login(const QString& initials, const QString& group);

    // The permis row of a key and user: nullopt without one, else its allowed flag.
    std::optional<bool> permisRow(const QString& key, const QString& user);
    int permisRows();

    // The menu entry whose caption (without its key) is `caption`, in the pad.
    QAction* entry(const QString& pad, const QString& caption) const;
    [[nodiscard]] std::vector<ui::FormWindow*> open(const QString& name) const;

    QTemporaryDir dir;
    QString pgDatabase; // the database of its own on the test server, dropped at the end
    data::Dictionary dict;
    std::shared_ptr<data::Database> db;
    Driver drive;
    std::unique_ptr<ui::MainWindow> window;
};

// An administration test that runs on each engine (INSTANTIATE_TEST_SUITE_P with adminEngines()).
class AdminEngineTest : public AdminTest, public ::testing::WithParamInterface<std::string> {
protected:
    [[nodiscard]] std::string engine() const override { return GetParam(); }
};

} // namespace orv::test
