// "Document instellingen": the workstation's copies per code, the series' last number and fixed text in
// place, the print options stored by Ok.
#include "driver.h"
#include "mail_support.h"
#include "printing/counters.h"
#include "printing/docsettings.h"
#include "printing/module.h"
#include "routines/numbering.h"
#include "schema/codes.h"
#include "schema/numbering.h"
#include "schema/shell.h"
#include "session/app.h"
#include "session/systemsettings.h"

#include <QFile>
#include <QTabWidget>

using namespace orv;
using namespace orv::printing;
using namespace orv::printing::test;
using orv::test::Driver;

namespace {

class DocumentSettings : public MailDossier {
protected:
    void SetUp() override
    {
        MailDossier::SetUp();
        addMaster(QStringLiteral("FAK"), {}, {});
        auto& n = session::app().data().select(schema::nrpx);
        ASSERT_GT(findMaster(n, QStringLiteral("FAK")), 0);
        n.set(schema::nrpx.nr_laatste, 41);
    }
    data::Record counter(const QString& code)
    {
        data::DataSession other(db);
        auto& n = other.select(schema::nrpx);
        EXPECT_GT(findMaster(n, code), 0);
        return n.current();
    }
    int rowsOfThisWorkstation()
    {
        data::DataSession other(db);
        auto& u = other.select(schema::f_usset);
        int count = 0;
        for (u.goTop(); !u.eof(); u.skip(1))
            count += u[schema::f_usset.uss_user].trimmed() == u"WS1";
        return count;
    }
    // Opened by the name the main menu's "Documenten" opens.
    DocumentSettingsForm* open()
    {
        printing::registerForms();
        auto* f = dynamic_cast<DocumentSettingsForm*>(ui::FormRegistry::instance().open(QStringLiteral("instdoc2")));
        EXPECT_TRUE(f);
        if (f)
            Driver::activate(*f);
        return f;
    }
    Driver drive;
};

TEST_F(DocumentSettings, CopiesAndCountersAreEditedInPlaceAndANumberDrawnMeanwhileStays)
{
    DocumentSettingsForm* f = open();
    EXPECT_EQ(rowsOfThisWorkstation(), 8);
    snapshot(*f, QStringLiteral("docsettings-bst"));

    // The copies of purchase orders for this workstation, as printing reads them.
    drive.click(*f, QStringLiteral("bst_copies"));
    drive.type(*f, QStringLiteral("3"));
    f->showPage(3); // "Facturen"
    EXPECT_EQ(drive.text(*f, QStringLiteral("fak_laatste")), QStringLiteral("41"));
    snapshot(*f, QStringLiteral("docsettings-fak"));

    // Another workstation draws an invoice number while the box shows 41.
    {
        data::DataSession other(db);
        EXPECT_EQ(routines::NieuwNummer(other, QStringLiteral("FAK")), 42);
    }
    // Passing through the box without changing it writes nothing; the fixed text is written alone.
    drive.click(*f, QStringLiteral("fak_laatste"));
    drive.click(*f, QStringLiteral("fak_tekst"));
    drive.type(*f, QStringLiteral("Betaalbaar binnen 30 dagen"));
    drive.click(*f, QStringLiteral("fak_laatste"));
    EXPECT_EQ(counter(QStringLiteral("FAK"))[schema::nrpx.nr_laatste].toInt(), 42);
    EXPECT_EQ(counter(QStringLiteral("FAK"))[schema::nrpx.nr_tekst], QStringLiteral("Betaalbaar binnen 30 dagen"));
    // A number the user types is written.
    drive.type(*f, QStringLiteral("100"));
    drive.click(*f, QStringLiteral("fak_tekst"));
    EXPECT_EQ(counter(QStringLiteral("FAK"))[schema::nrpx.nr_laatste].toInt(), 100);

    // A series without its master row: nothing to show or change.
    f->showPage(4); // "Creditnota's"
    EXPECT_TRUE(drive.text(*f, QStringLiteral("kdn_laatste")).isEmpty()
                || drive.text(*f, QStringLiteral("kdn_laatste")) == u"0");
    EXPECT_FALSE(f->control(QStringLiteral("kdn_laatste"))->editable());

    f->control(QStringLiteral("ms_hdfak"))->binding().write(Value(true));
    f->ok();
    Driver::settle();
    data::DataSession other(db);
    auto& u = other.select(schema::f_usset);
    u.setOrder(schema::f_usset.code);
    ASSERT_TRUE(u.seek(QStringLiteral("WS1").leftJustified(15) + QStringLiteral("BST"), true));
    EXPECT_EQ(u[schema::f_usset.uss_copies].toInt(), 3);
    QFile file(session::SystemSettings::filePath(session::app().progdir()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("ms_hdfak"), Qt::CaseInsensitive));

    // Opened again: no new rows.
    DocumentSettingsForm* again = open();
    EXPECT_EQ(rowsOfThisWorkstation(), 8);
    again->requestClose();
    Driver::settle();
}

TEST_F(DocumentSettings, AKnownPostalCodeOfTheDeliveryAddressGivesItsTown)
{
    auto& towns = session::app().data().select(schema::popx);
    for (const auto& [code, name] : {std::pair {"9000", "Gent"}, {"9030", "Mariakerke"}, {"9030", "Drongen"}}) {
        data::Record r(schema::popx);
        r.set(schema::popx.po_num, QString::fromLatin1(code));
        r.set(schema::popx.po_nam, QString::fromLatin1(name));
        towns.appendRecord(r);
    }
    DocumentSettingsForm* f = open();
    const auto town = [] { return session::msys()[session::ms.ms_lawpl].trimmed(); };
    drive.click(*f, QStringLiteral("ms_lapnr"));
    drive.type(*f, QStringLiteral("9000"));
    drive.click(*f, QStringLiteral("ms_lawpl"));
    EXPECT_EQ(town(), QStringLiteral("Gent"));
    // A town of the code that is typed stays; an unknown code leaves the town alone.
    drive.type(*f, QStringLiteral("Mariakerke"));
    drive.click(*f, QStringLiteral("ms_lapnr"));
    drive.type(*f, QStringLiteral("9030"));
    drive.click(*f, QStringLiteral("ms_lawpl"));
    EXPECT_EQ(town(), QStringLiteral("Mariakerke"));
    drive.click(*f, QStringLiteral("ms_lapnr"));
    drive.type(*f, QStringLiteral("9999"));
    drive.click(*f, QStringLiteral("ms_lawpl"));
    EXPECT_EQ(town(), QStringLiteral("Mariakerke"));
    f->requestClose();
    Driver::settle();
    session::msys().resetToDefaults();
}

} // namespace
