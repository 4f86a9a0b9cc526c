// The device layer's screens: the balance boxes, the signature form with a simulated tablet, and the
// touch-screen pickers.
#include "devices/balance.h"
#include "devices/signpad.h"
#include "devices/touchscreen.h"
#include "driver.h"
#include "platform/ui/controls.h"
#include "session/app.h"
#include "session/sysvar.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::devices;
using session::sv;

namespace {

// Focus drives the calculation: clicking from one amount into another box counts as leaving the
// first, and that departure triggers the recomputation.
TEST(BalanceContainer, LeavingAnAmountComputesTheBalance)
{
    ui::FormWindow form(QStringLiteral("host"));
    form.setState(ui::FormState::Edit);
    std::map<QString, Value> row {{QStringLiteral("inbedvm"), Value(100)}};
    // The bindings hold row by reference, and row[f] creates an absent amount on its first read.
    // Because c is declared after form and row, it is destroyed before both.
    BalanceContainer c(
        form,
        [&row](const QString& f) -> std::unique_ptr<ui::Binding> {
            return std::make_unique<ui::FunctionBinding>([&row, f] { return row[f]; },
                                                         [&row, f](const Value& v) { row[f] = v; },
                                                         BalanceContainer::amountDef(f));
        },
        &form);
    form.refreshControls();
    test::Driver driver;
    test::Driver::activate(form);
    // One text for each entry of takenOff, in the same order. They add up to 40, so a start of 100
    // leaves 60. Only the fourth is 21, the value expected in tijdbkvm below.
    const char* amounts[] = {"10", "5", "0", "21", "0", "4"};
    for (size_t i = 0; i < BalanceContainer::takenOff.size(); ++i) {
        driver.click(form, QString::fromLatin1(BalanceContainer::takenOff.at(i)));
        driver.type(form, QString::fromLatin1(amounts[i]));
    }
    // After the loop the focus is still in the sixth amount. This click leaves it, so that its 4
    // is counted as well.
    driver.click(form, QStringLiteral("omr"));
    EXPECT_EQ(c.balance(), Decimal(60));
    EXPECT_EQ(c.box(QStringLiteral("saldovm")).displayed()->number(), Decimal(60));
    EXPECT_EQ(row[QStringLiteral("tijdbkvm")].number(), Decimal(21)); // what was typed is kept
    // The amount alone does not recompute; the next departure from one of the six does.
    driver.click(form, QStringLiteral("inbedvm"));
    driver.type(form, QStringLiteral("200"));
    driver.click(form, QStringLiteral("omr"));
    EXPECT_EQ(c.balance(), Decimal(60));
    // Nothing is typed this time; passing through one of the six is enough to pick up the new
    // start: 200 - 40 = 160.
    driver.click(form, QStringLiteral("tijdkvvm"));
    driver.click(form, QStringLiteral("omr"));
    EXPECT_EQ(c.balance(), Decimal(160));
}

// A tablet that signs by itself.
struct SimulatedTablet : SignatureTablet {
    int starts = 0;
    bool ink = false;
    bool cleared = false;
    QImage background;
    // Starting drops the ink, so a test has to set ink after the last start it causes. The
    // background is kept to let a test see which picture the form passed.
    void start(const QImage& bg) override
    {
        ++starts;
        background = bg;
        ink = false;
    }
    void stop() override { }
    void clearScreen() override { cleared = true; }
    bool hasInk() const override { return ink; }
    // Gives a solid black picture in whatever size is asked for and ignores the second argument.
    // The size of the written file therefore shows what the form asked for.
    QImage signature(QSize size, int) const override
    {
        QImage img(size, QImage::Format_RGB32);
        img.fill(Qt::black);
        return img;
    }
};

class SignatureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The system variables are shared by the whole process, so they are reset both before and
        // after a test; a folder or logo set here would otherwise reach the next test.
        session::sysvar().resetToDefaults();
        auto t = std::make_unique<SimulatedTablet>();
        // The raw pointer has to be taken before the move. The form owns the tablet from then on,
        // so this pointer is valid only as long as the form lives.
        tablet = t.get();
        form = std::make_unique<SignatureForm>(std::move(t));
    }
    void TearDown() override { session::sysvar().resetToDefaults(); }
    SimulatedTablet* tablet = nullptr;
    std::unique_ptr<SignatureForm> form;
    QTemporaryDir dir;
};

TEST_F(SignatureTest, AcceptWritesThePictureOnceAndClears)
{
    auto& s = session::sysvar();
    // The folder and the logo are set after SetUp built the form, so the form has to look them up
    // when it needs them and not just at construction.
    s.set(sv.signpadbestandslocatie, dir.path());
    QImage logo(320, 240, QImage::Format_RGB32);
    logo.fill(Qt::gray);
    const QString logoFile = QDir(dir.path()).filePath(QStringLiteral("logo.png"));
    logo.save(logoFile);
    s.set(sv.signpadlogo, logoFile);
    form->sel_bestandsnaam = QStringLiteral(" ../../klant 12 ");
    tablet->penUp(0); // the clear area starts again with the picture
    // Two starts in all: one came before this call, the other from the clear area.
    EXPECT_EQ(tablet->starts, 2);
    EXPECT_FALSE(tablet->background.isNull());
    tablet->ink = true;
    tablet->penUp(1);
    // The second tap comes while the first is still being saved and must not lead to a second
    // file; the folder listing below expects exactly one.
    tablet->penUp(1);
    EXPECT_TRUE(form->issaving);
    EXPECT_TRUE(form->saveTimer.isActive());
    // The test takes over from the timer and calls save() itself, so it needs no event loop and no
    // later tick can save again.
    form->saveTimer.stop();
    form->save();
    EXPECT_EQ(form->Result, 0);
    EXPECT_TRUE(tablet->cleared);
    // The host's name cannot leave the folder.
    const QStringList files = QDir(dir.path()).entryList({QStringLiteral("*.jpg")});
    // The slashes and the outer spaces go, while dots and the inner space stay: " ../../klant 12 "
    // becomes "....klant 12" behind the fixed prefix.
    EXPECT_EQ(files, QStringList {QStringLiteral("HandTekening_....klant 12.jpg")});
    // A name before :: is looked up among namespaces and types only, so the fixture's pointer
    // called tablet does not hide this one.
    EXPECT_EQ(QImage(QDir(dir.path()).filePath(files.value(0))).size(), tablet::picture);
}

TEST_F(SignatureTest, NothingWrittenMeansNoSignature)
{
    form->sel_bestandsnaam = QStringLiteral("klant");
    form->save(); // no folder
    EXPECT_EQ(form->Result, -1);
    // The parent of this folder does not exist either, so the picture cannot be written there and
    // the result is again -1.
    session::sysvar().set(sv.signpadbestandslocatie, QDir(dir.path()).filePath(QStringLiteral("missing/deeper")));
    form->save();
    EXPECT_EQ(form->Result, -1);
}

TEST(TouchPicker, LayoutOnTheMainWindow)
{
    // Five columns of 150 with six gaps of 15 make 840; a sixth column would need 1005, more than
    // the 921 available. The height of 440 adds up as 45 for the caption, four rows of 80 and five
    // gaps of 15. With 5 x 3 = 15 choices a page, 32 choices need 3 pages.
    const PickerLayout captioned = pickerLayout({921, 576}, {150, 80}, 15, 45, 32, true);
    EXPECT_EQ(captioned.columns, 5);
    EXPECT_EQ(captioned.rows, 3);
    EXPECT_EQ(captioned.form, QSize(840, 440));
    EXPECT_EQ(captioned.pages, 3);
    const PickerLayout plain = pickerLayout({921, 576}, {150, 80}, 15, 0, 32, true);
    EXPECT_EQ(plain.rows, 5);
    // Without a caption there are 5 x 5 = 25 choices a page, so 32 fit on 2 pages.
    EXPECT_EQ(plain.pages, 2);
    // Too small an area still gives one row of choices, two columns with page buttons, one without.
    const PickerLayout tiny = pickerLayout({100, 50}, {150, 80}, 15, 0, 5, true);
    EXPECT_EQ(tiny.rows, 1);
    EXPECT_EQ(tiny.columns, 2);
    // Two choices a page, so five choices take 3 pages.
    EXPECT_EQ(tiny.pages, 3);
    EXPECT_EQ(pickerLayout({100, 50}, {150, 80}, 2, 0, 0, false).columns, 1);
    // No choices at all still counts as one page.
    EXPECT_EQ(pickerLayout({100, 50}, {150, 80}, 2, 0, 0, false).pages, 1);
}

TEST(TouchPicker, PagesAndChoices)
{
    TouchPicker p(150, 80);
    p.mainWindowSize = QSize(1024, 768);
    // Without a single choice there is no screen to make, and makescreen() says so.
    EXPECT_FALSE(p.makescreen());
    TouchPicker picker(150, 80);
    picker.mainWindowSize = QSize(1024, 768);
    for (int i = 1; i <= 32; ++i)
        picker.addbutton(QStringLiteral("Product %1").arg(i), QStringLiteral("P%1").arg(i));
    ASSERT_TRUE(picker.makescreen(QStringLiteral("Kies een product")));
    EXPECT_EQ(picker.size(), QSize(840, 440));
    EXPECT_EQ(picker.buttoncountpage(), 15);
    EXPECT_FALSE(picker.buttonvorige->isEnabled());
    EXPECT_TRUE(picker.buttonvolgende->isEnabled());
    EXPECT_EQ(picker.buttonvolgende->objectName(), QStringLiteral("btKey20"));
    picker.buttonvolgende->click();
    picker.buttonvolgende->click();
    EXPECT_EQ(picker.buttoncurrentpage(), 3);
    // Two full pages of 15 hold products 1 to 30, which leaves 31 and 32 for the third.
    EXPECT_EQ(picker.buttoncountpage(), 2);
    EXPECT_FALSE(picker.buttonvolgende->isEnabled());
    // choice() counts from 1 within the current page, not over the whole list.
    EXPECT_EQ(picker.choice(1)->caption(), QStringLiteral("Product 31"));
    session::app().touchscreenResult = QStringLiteral("old");
    picker.choice(2)->click();
    EXPECT_EQ(session::app().touchscreenResult, QStringLiteral("P32"));

    TouchPicker one(150, 80);
    one.mainWindowSize = QSize(1024, 768);
    one.addbutton(QStringLiteral("Zand"), QStringLiteral("Z"));
    one.makescreen();
    EXPECT_FALSE(one.buttonvorige->isEnabled());
    EXPECT_FALSE(one.buttonvolgende->isEnabled());
    one.touched(QStringLiteral("\\x")); // an unknown command does nothing
    EXPECT_FALSE(one.closed());
    one.buttonexit->click();
    // The result still held P32 from the picker above, so an empty one shows that the exit button
    // cleared it.
    EXPECT_TRUE(session::app().touchscreenResult.isEmpty());

    // F9 closes at once and leaves the result as it was.
    TouchPicker f9(150, 80);
    f9.mainWindowSize = QSize(1024, 768);
    f9.addbutton(QStringLiteral("Zand"), QStringLiteral("Z"));
    f9.makescreen();
    // Set after makescreen(), so that the later comparison covers only what the key does.
    session::app().touchscreenResult = QStringLiteral("kept");
    test::Driver::activate(f9);
    test::Driver().key(f9, Qt::Key_F9);
    EXPECT_TRUE(f9.closed());
    EXPECT_EQ(session::app().touchscreenResult, QStringLiteral("kept"));
}

TEST(TouchPicker, PadCapitalisesCaptions)
{
    TouchPickerPad pad(200, 120);
    pad.addbutton(QStringLiteral("  gebroken  puin "), QStringLiteral("GP"));
    // Each run of spaces shrinks to one, the trailing space goes and one leading space stays. This
    // happens in addbutton(), since the entry already has its final caption before makescreen().
    EXPECT_EQ(pad.entries().front().caption, QStringLiteral(" Gebroken Puin"));
    ASSERT_TRUE(pad.makescreen());
    EXPECT_EQ(pad.choice(1)->caption(), QStringLiteral(" Gebroken Puin"));
    EXPECT_FALSE(pad.next->isEnabled());
}

} // namespace
