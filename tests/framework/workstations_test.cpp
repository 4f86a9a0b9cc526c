// Two workstations on the same customer: the form of this process and one in a process of its own
// (tests/helpers/form_editor.cpp), over each engine. Who edits first holds the record; the other is told
// and changes nothing, and gets the other's values once it may edit.
#include "driver.h"
#include "shared_form.h"

#include "session/app.h"

#include <QProcess>

using namespace orv;
using orv::test::Driver;
using orv::test::klant;

namespace {

const char* const kLocked = "Record wordt gewijzigd door een andere gebruiker !";

// The other workstation: its form driven line by line.
class Workstation {
public:
    Workstation(const QString& target, const QString& code, bool formfield)
    {
        p_.start(QStringLiteral(ORV_FORM_EDITOR),
                 {target, code, formfield ? QStringLiteral("1") : QStringLiteral("0")});
        EXPECT_TRUE(p_.waitForStarted(5000));
        EXPECT_EQ(readUntil("ready").join(QLatin1Char('\n')), QStringLiteral("ready"));
    }
    ~Workstation()
    {
        p_.write("quit\n");
        p_.closeWriteChannel();
        if (!p_.waitForFinished(10000))
            p_.kill();
    }
    // What the other form said to one command: its messages, then "status <status> <name>".
    QStringList send(const char* command)
    {
        p_.write(QByteArray(command) + '\n');
        return readUntil("status ");
    }

private:
    QStringList readUntil(const char* start)
    {
        QStringList said;
        while (true) {
            while (!p_.canReadLine())
                if (!p_.waitForReadyRead(20000)) {
                    ADD_FAILURE() << "the other workstation said nothing: " << p_.readAllStandardError().toStdString();
                    return said;
                }
            said << QString::fromUtf8(p_.readLine()).trimmed();
            if (said.back().startsWith(QLatin1String(start)))
                return said;
        }
    }
    QProcess p_;
};

class WorkstationsTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        session::app().setDatabase(db);
        test::addKlant(*session, QStringLiteral("000010"), QStringLiteral("Bakkerij Janssens"));
        test::addKlant(*session, QStringLiteral("000020"), QStringLiteral("Garage De Smet"));
    }
    void TearDown() override
    {
        session::app().closeDatabase();
        EngineTest::TearDown();
    }
    QString stored(const QString& code)
    {
        data::DataSession s(db);
        auto& a = s.select(klant());
        a.setOrder(klant().byCode);
        return a.seek(code, true) ? a[klant().naam] : QStringLiteral("<missing>");
    }
    Driver drive;
};

TEST_P(WorkstationsTest, TheSecondToEditIsToldAndChangesNothing)
{
    for (auto [formfield, code, name] :
         {std::tuple {true, "000010", "Bakkerij Janssens"}, std::tuple {false, "000020", "Garage De Smet"}}) {
        SCOPED_TRACE(formfield ? "record object" : "table row");
        test::SharedKlantForm here(formfield);
        here.parameters = {Value(QString::fromLatin1(code))};
        ASSERT_TRUE(here.start());
        Driver::activate(here);
        Workstation other(target(), QString::fromLatin1(code), formfield);

        // The other edits first: here, editing and deleting are refused and nothing changes.
        EXPECT_TRUE(other.send("key F6").back().startsWith(QLatin1String("status 2")));
        drive.expectMessage(kLocked);
        drive.key(here, Qt::Key_F6);
        EXPECT_EQ(here.state(), ui::FormState::Browse);
        drive.expectMessage(kLocked);
        drive.key(here, Qt::Key_F7);
        EXPECT_EQ(here.state(), ui::FormState::Browse);
        EXPECT_EQ(stored(QString::fromLatin1(code)), QString::fromLatin1(name));
        drive.verifyMessages();

        // Once the other has saved, this one edits what the other stored.
        other.send("type Andere werkpost");
        EXPECT_EQ(other.send("key PgDn").back(), QStringLiteral("status 1 Andere werkpost"));
        drive.key(here, Qt::Key_F6);
        ASSERT_EQ(here.state(), ui::FormState::Edit);
        EXPECT_EQ(drive.text(here, "naam"), QStringLiteral("Andere werkpost"));
        drive.type(here, QStringLiteral("Deze werkpost"));

        // Now the other is told, for an edit and for a delete, and stays browsing.
        for (const char* key : {"key F6", "key F7"}) {
            const QStringList said = other.send(key);
            EXPECT_EQ(said,
                      QStringList({QStringLiteral("message ") + QString::fromLatin1(kLocked),
                                   QStringLiteral("status 1 Andere werkpost")}))
                << key;
        }
        drive.key(here, Qt::Key_PageDown);
        EXPECT_EQ(here.state(), ui::FormState::Browse);
        EXPECT_EQ(stored(QString::fromLatin1(code)), QStringLiteral("Deze werkpost"));
        EXPECT_EQ(other.send("key F6").back(), QStringLiteral("status 2 Deze werkpost"));
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, WorkstationsTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return info.param; });

} // namespace
