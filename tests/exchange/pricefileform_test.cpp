// The form of the supplier price files, driven as a clerk does: a layout typed, saved under its name and
// loaded again, then a file read by it with a new reference assigned in the dialog.
#include "driver.h"
#include "exchange/module.h"
#include "exchange/pricefileform.h"
#include "fixture.h"
#include "framework/properties.h"
#include "platform/base/text.h"
#include "schema/articles.h"
#include "session/app.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QTabWidget>

namespace orv::test {
namespace {

using namespace orv::exchange;
using schema::f_arpx;
using schema::f_larpx;

// Each test gets a freshly opened database, a temporary folder as the dossier folder and the
// program's forms registered, and drives them with keys and clicks through drive. The application
// object and the form registry outlive a test, so what SetUp() changes there has to be put back in
// TearDown().
class PriceFileFormTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The session is let go before db is replaced, so it does not keep working on the former
        // database; a new one is made once updateAll() has brought the tables up to date.
        session.reset();
        db = data::Database::open(target());
        db->updateAll();
        session = std::make_unique<data::DataSession>(db);
        session::app().setDatabase(db);
        // The flag belongs to the one application object. TearDown() turns it on again, or a later
        // test would run without permissions too.
        session::app().permissions = false;
        session::app().dossierFolder = folder.path();
        session::app().user = QStringLiteral("JAN");
        exchange::registerForms();
        framework::installFormServices();
    }
    void TearDown() override
    {
        // No form of this test is left open for the next one.
        for (ui::FormWindow* f : ui::FormRegistry::instance().openForms())
            delete f;
        // A handler may refer to variables of the test body, which are gone by now, so it is
        // replaced by an empty one.
        ui::setModalHandler({});
        session::app().permissions = true;
        session::app().dossierFolder.clear();
        // The open forms were deleted above, so none of them still works on the database when it
        // closes.
        session::app().closeDatabase();
        Driver::settle();
        EngineTest::TearDown();
    }
    static void picture(QWidget& w, const QString& name)
    {
        // Pictures are made only when ORV_SHOTS names a folder: with /tmp/s and the name
        // leesdisk_artikel the file is /tmp/s/leesdisk_artikel.png. Without the variable the call
        // returns before it touches the widget.
        const QString shots = qEnvironmentVariable("ORV_SHOTS");
        if (shots.isEmpty())
            return;
        Driver::settle();
        w.grab().save(shots + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    PriceFileForm* open()
    {
        // The cast gives null when no form was opened and also when the form is of another type.
        // It is activated only when there is one, and the callers test the pointer before use.
        auto* f = dynamic_cast<PriceFileForm*>(ui::FormRegistry::instance().open(QStringLiteral("leesdisk")));
        if (f)
            Driver::activate(*f);
        return f;
    }
    void typeInto(ui::FormWindow& f, const char* control, const QString& text)
    {
        drive.click(f, QString::fromLatin1(control));
        drive.type(f, text);
        // Tab leaves the field, so what the form does on leaving has happened before the next
        // step. The second half of the first test needs this: typing the name there loads the
        // layout.
        drive.key(f, Qt::Key_Tab);
    }

    Driver drive;
    QTemporaryDir folder;
};

TEST_P(PriceFileFormTest, ALayoutIsSavedLoadedAndReadsAFile)
{
    const QString file = folder.filePath(QStringLiteral("ACME.TXT"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Two records of 44 columns with a line end. The first eight columns hold the article
        // number; in the second record they are blank, and that is the record the run has to ask
        // about.
        f.write("EH-100  Kraan                  12,50R100    \r\n        Douche                 30,00R300    \r\n");
    }
    {
        // The group is stored before the form opens, so that KRA exists when it is chosen as the
        // group of the layout.
        data::Record g(schema::f_grpx);
        g.set(schema::f_grpx.gr_cod, QStringLiteral("KRA"));
        g.set(schema::f_grpx.gr_oms, QStringLiteral("Kranen"));
        db->insertRow(schema::f_grpx, g);
    }
    PriceFileForm* form = open();
    ASSERT_NE(form, nullptr);
    typeInto(*form, "lvbestand", QStringLiteral("acme"));
    typeInto(*form, "ml_bestand", file);
    form->control(QStringLiteral("ml_type"))->display(Value("A"));
    form->control(QStringLiteral("ml_type"))->commit();
    form->control(QStringLiteral("ml_groep"))->display(Value("KRA"));
    form->control(QStringLiteral("ml_groep"))->commit();
    // First and last column of each field, counted from 1 with both ends included. Columns 29 to
    // 36 of the first record hold three blanks and 12,50, and columns 37 to 44 hold R100 and four
    // blanks.
    for (const auto& [name, v] : std::initializer_list<std::pair<const char*, int>> {{"ml_vnart", 1},
                                                                                     {"ml_ttart", 8},
                                                                                     {"ml_vnomnl", 9},
                                                                                     {"ml_ttomnl", 28},
                                                                                     {"ml_vnakp", 29},
                                                                                     {"ml_ttakp", 36},
                                                                                     {"ml_vnref", 37},
                                                                                     {"ml_ttref", 44}})
        typeInto(*form, name, QString::number(v));
    if (auto* pages = form->findChild<QTabWidget*>()) {
        pages->setCurrentIndex(2);
        picture(*form, QStringLiteral("leesdisk_artikel"));
        pages->setCurrentIndex(4);
        picture(*form, QStringLiteral("leesdisk_groepen"));
        pages->setCurrentIndex(0);
    }
    form->buttons()->pressOk();
    Driver::settle();
    // The name typed as acme comes back in upper case as the file name, in DATA below the dossier
    // folder.
    EXPECT_TRUE(QFile::exists(QDir(folder.path()).filePath(QStringLiteral("DATA/ACME.LEV"))));

    // Opened again, the name loads the layout; the run asks for the new reference.
    form = open();
    ASSERT_NE(form, nullptr);
    typeInto(*form, "lvbestand", QStringLiteral("acme"));
    // Since the form was opened again only the name has been typed, so 36 and KRA have to come
    // from the saved layout.
    EXPECT_EQ(form->layout().value(QStringLiteral("ML_TTAkp")).number(), Decimal(36));
    EXPECT_EQ(form->layout().text(QStringLiteral("ML_Groep")), QStringLiteral("KRA"));
    // The script has to exist before readFile(), because the dialog opens and is answered inside
    // that call. It expects R300, the reference of the record without an article number.
    ModalScript script([&](ui::FormWindow& d) {
        EXPECT_EQ(drive.text(d, QStringLiteral("ref")), QStringLiteral("R300"));
        typeInto(d, "artikel", QStringLiteral("dou-1"));
        drive.click(d, QStringLiteral("groep"));
        // The cast relies on the assign dialog being the one modal form that the run opens.
        static_cast<AssignArticleDialog&>(d).accept();
    });
    form->readFile();
    EXPECT_EQ(form->status()->text(), QStringLiteral("Inlezen is beëindigd !"));
    EXPECT_TRUE(form->progress()->text().contains(QStringLiteral("2 Records Processed, 1 Added, 0 Updated.")))
        << form->progress()->text().toStdString();
    picture(*form, QStringLiteral("leesdisk_inlezen"));
    // A session of its own reads the tables, apart from the selections and positions of the form.
    data::DataSession s(db);
    auto& a = s.select(f_arpx);
    a.setOrder(f_arpx.arcod);
    // The key is the group followed by the article number: KRA and EH-100 make KRAEH-100.
    EXPECT_TRUE(a.seek(QStringLiteral("KRAEH-100"), true));
    auto& l = s.select(f_larpx);
    l.setOrder(f_larpx.LARLEFREF);
    // In this order the reference comes after a part of six characters, which is blank for this
    // record.
    EXPECT_TRUE(l.seek(QString(6, QLatin1Char(' ')) + QStringLiteral("R300"), false));
    drive.verifyMessages();
}

TEST_P(PriceFileFormTest, AnEmptyOrUnsafeNameIsRefused)
{
    PriceFileForm* form = open();
    ASSERT_NE(form, nullptr);
    // The message is announced before OK is pressed, since it appears during the press;
    // verifyMessages() settles the account at the end.
    drive.expectMessage(QStringLiteral("Bestand mag niet leeg gelaten worden !"));
    form->buttons()->pressOk();
    typeInto(*form, "lvbestand", QStringLiteral("../x"));
    drive.expectMessage(QStringLiteral("Ongeldige naam"));
    form->buttons()->pressOk();
    Driver::settle();
    // A refused OK leaves the form open with what was typed, which is why the test closes it
    // itself at the end.
    EXPECT_TRUE(ui::FormRegistry::instance().isOpen(QStringLiteral("leesdisk")));
    EXPECT_FALSE(QDir(folder.path()).exists(QStringLiteral("x.LEV")));
    drive.verifyMessages();
    form->requestClose();
}

} // namespace

// The tests above run once for each engine that engines() returns.
INSTANTIATE_TEST_SUITE_P(Engines, PriceFileFormTest, ::testing::ValuesIn(orv::test::engines()));

} // namespace orv::test
