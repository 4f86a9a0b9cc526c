// A dossier of the program's tables in a temporary folder, with the controls' forms registered and the
// services of every form installed, for the screen tests of the controls.
#pragma once

#include "driver.h"

#include "platform/data/database.h"
#include "platform/data/session.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// Readable texts in the failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace orv::test {

class DossierTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    [[nodiscard]] data::DataSession& data() const;
    // Renders a widget to a picture in the temporary pictures folder (ORV_SHOTS, when set).
    static void picture(QWidget& w, const QString& name);

    QTemporaryDir dir;
    std::shared_ptr<data::Database> db;
    Driver drive;
};

} // namespace orv::test
