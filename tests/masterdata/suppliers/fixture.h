// A dossier with the tables of the supplier screens, a few code rows and a fixed clock.
#pragma once

#include "driver.h"

#include "framework/keyinput.h"
#include "platform/base/clock.h"
#include "platform/data/database.h"
#include "platform/data/session.h"
#include "schema/codes.h"
#include "schema/suppliers.h"
#include "session/app.h"

#include <QTemporaryDir>

namespace orv::test {

class SupplierDossier : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = data::Database::open(QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("d.db")));
        db->updateAll();
        session::app().setDatabase(db);
        session::app().dossierFolder = dir.path();
        session::app().user = QStringLiteral("JD");
        session::app().userName = QStringLiteral("JAN");
        clock::set(QDateTime(QDate(2026, 3, 2), QTime(9, 15, 30)));
        framework::KeyInput::drawNumber = [this](const QString&, int) { return QString::number(++drawn); };
        code(schema::ldpx, {{"ld_cod", "000020"}, {"ld_oms", "Belgie"}, {"ld_btw", "BE"}});
        code(schema::ldpx, {{"ld_cod", "000040"}, {"ld_oms", "Nederland"}, {"ld_btw", "NL"}});
    }
    void TearDown() override
    {
        framework::KeyInput::drawNumber = {};
        clock::reset();
        session::app().dossierFolder.clear();
        session::app().closeDatabase();
    }

    qint64 code(const data::TableDef& t, std::initializer_list<std::pair<const char*, const char*>> values)
    {
        data::Record r(t);
        for (auto [f, v] : values)
            r.setValue(QString::fromLatin1(f), Value(QString::fromUtf8(v)));
        return db->insertRow(t, r);
    }
    qint64 supplier(const char* cod, const char* name)
    {
        return code(schema::lvpx,
                    {{"lv_cod", cod},
                     {"lv_opv", name},
                     {"lv_nam", name},
                     {"lv_eeg", "BE"},
                     {"lv_lnd", "000020"},
                     {"lv_lvstatus", "G"}});
    }
    // The stored rows of a table whose field equals the value.
    std::vector<data::Record> rows(const data::TableDef& t, const char* field, const QString& value)
    {
        std::vector<data::Record> out;
        data::DataSession s(db);
        auto& a = s.select(t);
        for (a.goTop(); !a.eof(); a.skip())
            if (a.current().value(QString::fromLatin1(field)).text().trimmed() == value)
                out.push_back(a.current());
        return out;
    }

    QTemporaryDir dir;
    std::shared_ptr<data::Database> db;
    Driver drive;
    int drawn = 0;
};

} // namespace orv::test
