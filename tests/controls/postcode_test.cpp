/*
 * Drives a postal code box and its town through the keyboard, on a dialog over a small address
 * table. The fixture fills the code table first, because the towns offered come from there. The
 * town has two boxes, a list (ad_gem) and a free text box (ad_gem2), and the tests check which one
 * shows for a given code and option. Both write the same field, which is read back through the
 * form.
 */
#include "dossier.h"

#include "controls/postcode.h"
#include "platform/ui/dialogs.h"
#include "schema/codes.h"

#include <QComboBox>

using namespace orv;
using namespace orv::ui::layout;
using orv::schema::popx;

namespace {

struct Adres : data::TableDef {
    Adres() : TableDef("tst_adres", "Adres") { }
    data::TextField post = text("ad_post", 10, "Postcode");
    data::TextField gemeente = text("ad_gem", 50, "Gemeente");
    data::TextField straat = text("ad_straat", 50, "Straat");
};

const Adres& adres()
{
    static const Adres a;
    return a;
}

class AdresForm : public ui::Dialog {
public:
    explicit AdresForm(bool free) : Dialog(QStringLiteral("tstadres"))
    {
        setCaption(QStringLiteral("Adres"));
        controls::PostalCodeOptions o;
        o.editWhen = ui::EditWhen::Always;
        o.allowInvalidInput = free;
        build(Form {
            {"Straat", ui::text(adres().straat).editWhen(ui::EditWhen::Always)},
            {"Postcode", controls::postalCode(adres().post, adres().gemeente, o)},
        });
    }
    // Reads the field and not a box, so the answer holds whichever of the two town boxes is
    // showing.
    [[nodiscard]] QString town() { return bind(adres().gemeente)->read().text(); }
};

class PostalCodeTest : public test::DossierTest {
protected:
    void SetUp() override
    {
        DossierTest::SetUp();
        // 9050 is stored twice, with Ledeberg before Gentbrugge, so a list that comes out
        // alphabetically cannot be mere insertion order.
        for (auto [nr, nam] : {std::pair {"9000", "Gent"}, {"9050", "Ledeberg"}, {"9050", "Gentbrugge"}}) {
            data::Record r(popx);
            r.set(popx.po_num, QString::fromLatin1(nr));
            r.set(popx.po_nam, QString::fromLatin1(nam));
            data().select(popx).appendRecord(r);
        }
    }
    std::unique_ptr<AdresForm> open(bool free = false)
    {
        auto f = std::make_unique<AdresForm>(free);
        EXPECT_TRUE(f->start());
        test::Driver::activate(*f);
        // The code box gets the focus here, so a test can type a code straight away.
        drive.click(*f, "ad_post");
        return f;
    }
    static QStringList towns(AdresForm& f)
    {
        QStringList out;
        auto* c = dynamic_cast<ui::ComboBox*>(f.control("ad_gem"))->combo();
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }
    static bool shown(AdresForm& f, const char* name)
    {
        return f.control(QString::fromLatin1(name))->widget()->isVisible();
    }
};

TEST_F(PostalCodeTest, TheTownIsChosenFromTheTownsOfTheCode)
{
    auto f = open();
    EXPECT_TRUE(shown(*f, "ad_gem2")); // no code yet: the free box
    EXPECT_FALSE(shown(*f, "ad_gem"));

    drive.type(*f, "9050");
    drive.key(*f, Qt::Key_Tab);
    EXPECT_EQ(drive.focused(*f), QStringLiteral("ad_gem"));
    EXPECT_EQ(towns(*f), (QStringList {"Gentbrugge", "Ledeberg"}));
    EXPECT_FALSE(shown(*f, "ad_gem2"));
    // The list stands on its first town, Gentbrugge; Down moves to Ledeberg and Tab leaves the box
    // with that choice.
    drive.key(*f, Qt::Key_Down);
    drive.key(*f, Qt::Key_Tab);
    EXPECT_EQ(f->town(), QStringLiteral("Ledeberg"));
    picture(*f, QStringLiteral("postcode"));
    drive.click(*f, "ad_gem"); // entering again keeps the town chosen beyond the first
    EXPECT_EQ(drive.text(*f, "ad_gem"), QStringLiteral("Ledeberg"));

    // Another code with one town: entering the list chooses it.
    drive.click(*f, "ad_post");
    drive.type(*f, "9000");
    drive.key(*f, Qt::Key_Tab);
    // The first Tab enters the list and the second leaves it. No key picks a town in between, so
    // Gent can only come from entering.
    drive.key(*f, Qt::Key_Tab);
    EXPECT_EQ(f->town(), QStringLiteral("Gent"));

    // No code: the free box, on the same town field.
    drive.click(*f, "ad_post");
    drive.key(*f, Qt::Key_A, Qt::ControlModifier);
    drive.key(*f, Qt::Key_Backspace);
    drive.key(*f, Qt::Key_Tab);
    EXPECT_TRUE(shown(*f, "ad_gem2"));
    EXPECT_FALSE(shown(*f, "ad_gem"));
    // Clearing the code does not clear the town: the free box takes over the value the list had
    // set.
    EXPECT_EQ(drive.text(*f, "ad_gem2"), QStringLiteral("Gent"));
    drive.click(*f, "ad_gem2");
    drive.type(*f, "Elders");
    drive.key(*f, Qt::Key_Tab);
    EXPECT_EQ(f->town(), QStringLiteral("Elders"));
}

TEST_F(PostalCodeTest, AnUnknownCodeIsRefusedUnlessFreeInputIsAllowed)
{
    auto f = open();
    drive.type(*f, "1234");
    // The message appears while Tab is being handled, so it has to be expected before the key is
    // sent.
    drive.expectMessage(QStringLiteral("Ongeldige invoer !"));
    drive.key(*f, Qt::Key_Tab);
    drive.verifyMessages();
    EXPECT_EQ(drive.focused(*f), QStringLiteral("ad_post"));
    f.reset();

    auto open2 = open(true);
    drive.type(*open2, "9000");
    drive.key(*open2, Qt::Key_Tab);
    EXPECT_FALSE(shown(*open2, "ad_gem")); // never the list
    EXPECT_TRUE(shown(*open2, "ad_gem2"));
    drive.click(*open2, "ad_post");
    drive.type(*open2, "1234");
    drive.key(*open2, Qt::Key_Tab);
    // With free input the unknown 1234 raises no message and lets the focus move on to the town.
    EXPECT_EQ(drive.focused(*open2), QStringLiteral("ad_gem2"));
}

} // namespace
