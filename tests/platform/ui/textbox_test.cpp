#include "sheet.h"

#include "platform/base/error.h"
#include "platform/ui/buttons.h"
#include "platform/ui/calculator.h"
#include "platform/ui/controls.h"
#include "platform/ui/theme.h"
#include "platform/ui/zoom.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QKeySequence>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

using namespace orv;
using namespace orv::ui;
using namespace orv::ui::layout;
using orv::test::Driver;
using orv::test::fields;
using orv::test::ModalScript;
using orv::test::Sheet;

namespace {

class TextBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        textBoxServices().vatRate = [](const QString& code) -> std::optional<Decimal> {
            if (code == QLatin1String("21"))
                return Decimal(21);
            if (code == QLatin1String("0"))
                return Decimal(0);
            return std::nullopt;
        };
        textBoxServices().priceDecimals = [] { return 2; };
    }
    void TearDown() override { textBoxServices() = {}; }
    Driver drive;
};

TEST_F(TextBoxTest, StarTakesTheVatOffAndF10ConvertsFrancsAndEuros)
{
    QString code;
    Sheet f(Form {{"Prijs", number(fields().prijs).price([] { return 2; }, [&code] { return code; })},
                  {"Omschrijving", text(fields().oms)}});
    Driver::activate(f);
    struct Case {
        const char* vat;
        const char* typed;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* shown;
    };
    const Case cases[] = {
        {"21", "121", Qt::Key_Asterisk, Qt::NoModifier, "100,00"}, // rounded to the price decimals
        {"0", "121", Qt::Key_Asterisk, Qt::NoModifier, "121"}, // no rate: the key is only consumed
        {"", "121,5", Qt::Key_Asterisk, Qt::NoModifier, "121,5"}, // no code: the same
        {"21", "100", Qt::Key_F10, Qt::NoModifier, "2,4789"},
        {"21", "1", Qt::Key_F10, Qt::ShiftModifier, "40,3399"},
    };
    for (const Case& c : cases) {
        code = QString::fromLatin1(c.vat);
        drive.click(f, "f_prijs");
        drive.type(f, QString::fromLatin1(c.typed));
        if (c.key == Qt::Key_Asterisk)
            drive.type(f, QStringLiteral("*"));
        else
            drive.key(f, c.key, c.mods);
        EXPECT_EQ(drive.text(f, "f_prijs"), QString::fromLatin1(c.shown)) << c.vat << " " << c.typed;
    }
    // A code the VAT list does not hold lets the "*" through as typed; the number is then refused.
    code = QStringLiteral("XX");
    drive.click(f, "f_prijs");
    drive.type(f, QStringLiteral("5*"));
    EXPECT_EQ(drive.text(f, "f_prijs"), QStringLiteral("5*"));
    drive.expectMessage("Ongeldig getal");
    drive.key(f, Qt::Key_Tab);
    drive.verifyMessages();
    EXPECT_EQ(drive.focused(f), QStringLiteral("f_prijs"));
}

// A whole number shows with thousands points; the box reads its own text back as the number it showed, not as
// a number with decimals.
TEST_F(TextBoxTest, AWholeNumberShownWithThousandsReadsBackAsItself)
{
    std::vector<QString> validated;
    Sheet f(Form {{"Teller", number(fields().teller).validate([&](const Value& v) {
                       validated.push_back(v.number().toString());
                       return Refusal();
                   })},
                  {"Omschrijving", text(fields().oms)}});
    Driver::activate(f);
    drive.click(f, "f_teller");
    drive.type(f, QStringLiteral("1500"));
    drive.key(f, Qt::Key_Tab);
    EXPECT_EQ(drive.text(f, "f_teller"), QStringLiteral("1.500"));
    // Passed through again and left, then written at the save.
    drive.click(f, "f_teller");
    drive.key(f, Qt::Key_Tab);
    EXPECT_TRUE(f.writebuffer());
    EXPECT_EQ(f.value("f_teller").number(), Decimal(1500));
    ASSERT_FALSE(validated.empty());
    for (const QString& v : validated)
        EXPECT_EQ(v, QStringLiteral("1500"));
}

// A number is shown with a decimal comma and, when asked, a point between each three digits of its whole part.
TEST(FormatNumber, ShowsTheDecimalCommaAndTheThousandsPoints)
{
    const struct {
        const char* number;
        int decimals;
        bool thousands;
        const char* shown;
    } cases[] = {
        {"0", 2, true, "0,00"},
        {"999", 2, true, "999,00"},
        {"1000", 0, true, "1.000"},
        {"1000", 0, false, "1000"},
        {"100000", 3, true, "100.000,000"},
        {"1234567.5", 2, true, "1.234.567,50"},
        {"-1234.5", 2, true, "-1.234,50"},
        {"-123456", 0, true, "-123.456"},
        {"-0.5", 2, true, "-0,50"},
        {"12.3456", 4, false, "12,3456"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatNumber(Decimal::of(c.number), c.decimals, c.thousands), QString::fromLatin1(c.shown))
            << c.number << " with " << c.decimals << " decimals";
}

TEST_F(TextBoxTest, LookupTakesTheChosenKeyAndMovesOnOrKeepsTheValueWhenCancelled)
{
    int changes = 0;
    std::vector<Value> args;
    FormRegistry::instance().add(QStringLiteral("tst_serklt"),
                                 [] { return std::make_unique<FormWindow>(QStringLiteral("tst_serklt")); });
    Sheet f(Form {{"Klant",
                   text(fields().code)
                       .upper()
                       .lookupForm(QStringLiteral("tst_serklt"))
                       .lookupFilter([] { return QStringLiteral("kl_actief"); })
                       .onChange([&] { ++changes; })},
                  {"Omschrijving", text(fields().oms)}});
    Driver::activate(f);
    drive.click(f, "f_code");
    drive.type(f, QStringLiteral("k1"));
    {
        ModalScript script([&](FormWindow& lookup) {
            args = lookup.parameters;
            lookup.result = Value(QStringLiteral("K00012"));
        });
        drive.key(f, Qt::Key_F2);
    }
    ASSERT_GE(args.size(), 6u);
    EXPECT_EQ(args[0].text(), QStringLiteral("K1"));
    EXPECT_EQ(args[4].text(), QStringLiteral("kl_actief"));
    EXPECT_EQ(f.value("f_code").text(), QStringLiteral("K00012"));
    EXPECT_EQ(drive.focused(f), QStringLiteral("f_oms"));
    EXPECT_EQ(changes, 1);

    // Cancelled: the value stays; the old value is now empty, so leaving runs the hook once more.
    drive.click(f, "f_code");
    {
        ModalScript script([](FormWindow& lookup) { lookup.result = Value(QString()); });
        drive.key(f, Qt::Key_F2);
    }
    EXPECT_EQ(drive.text(f, "f_code"), QStringLiteral("K00012"));
    EXPECT_EQ(drive.focused(f), QStringLiteral("f_code"));
    drive.key(f, Qt::Key_Tab);
    EXPECT_EQ(changes, 2);
    drive.click(f, "f_code");
    drive.key(f, Qt::Key_Tab);
    EXPECT_EQ(changes, 2); // entered and left unchanged
}

TEST_F(TextBoxTest, ZoomGivesItsTextOnlyAfterOkAndNeverToAReadOnlyBox)
{
    Sheet f(Form {{"Omschrijving", text(fields().oms)},
                  {"Opmerking", text(fields().opm)},
                  {"Code", text(fields().code).readOnly()}});
    f.set("f_code", Value(QStringLiteral("ABC")));
    Driver::activate(f);
    auto doubleClick = [&](const char* name) {
        QTest::mouseDClick(f.control(QString::fromLatin1(name))->focusWidget(), Qt::LeftButton);
        Driver::settle();
    };
    int maxLength = 0;
    {
        ModalScript script([&](FormWindow& zoom) {
            maxLength = static_cast<ZoomDialog&>(zoom).text()->edit()->maxLength();
            drive.type(zoom, QStringLiteral("Een lange omschrijving"));
            drive.key(zoom, Qt::Key_Return);
        });
        doubleClick("f_oms");
    }
    EXPECT_EQ(maxLength, 30);
    EXPECT_EQ(drive.text(f, "f_oms"), QStringLiteral("Een lange omschrijving"));
    // Cancel on another field does not bring the earlier zoom's text.
    {
        ModalScript script([&](FormWindow& zoom) {
            drive.type(zoom, QStringLiteral("weg"));
            drive.key(zoom, Qt::Key_Escape);
        });
        doubleClick("f_opm");
    }
    EXPECT_EQ(drive.text(f, "f_opm"), QString());
    // A read-only box shows its text and keeps it.
    bool editable = true;
    {
        ModalScript script([&](FormWindow& zoom) {
            editable = static_cast<ZoomDialog&>(zoom).text()->editable();
            drive.key(zoom, Qt::Key_Return);
        });
        doubleClick("f_code");
    }
    EXPECT_FALSE(editable);
    EXPECT_EQ(drive.text(f, "f_code"), QStringLiteral("ABC"));
}

TEST_F(TextBoxTest, BackspaceAtTheStartAndTheCalculatorsResult)
{
    Sheet f(Form {{"Omschrijving", text(fields().oms)}, {"Aantal", number(fields().aantal)}});
    Driver::activate(f);
    drive.click(f, "f_oms");
    drive.type(f, QStringLiteral("abc"));
    drive.key(f, Qt::Key_Home);
    drive.key(f, Qt::Key_Backspace);
    EXPECT_EQ(drive.text(f, "f_oms"), QStringLiteral("abc"));

    Calculator::instance().line()->setText(QStringLiteral("12,5 * (3 + 1)"));
    ASSERT_TRUE(Calculator::instance().evaluate());
    drive.click(f, "f_aantal");
    drive.key(f, Qt::Key_F9);
    Calculator::instance().hide();
    Driver::activate(f);
    drive.click(f, "f_oms");
    drive.expectMessage("Wenst u de berekende waarde over te nemen ?", AnswerYes);
    drive.click(f, "f_aantal");
    drive.verifyMessages();
    EXPECT_EQ(drive.text(f, "f_aantal"), QStringLiteral("50,000"));
    // F9 twice clears the flag: no question.
    drive.key(f, Qt::Key_F9);
    Driver::activate(f);
    drive.key(f, Qt::Key_F9);
    Calculator::instance().hide();
    Driver::activate(f);
    drive.click(f, "f_oms");
    drive.click(f, "f_aantal");
    EXPECT_EQ(Calculator::calculate(QStringLiteral("1/0")), std::nullopt);
    EXPECT_EQ(Calculator::calculate(QStringLiteral("-2*1.234,5")), Decimal::of("-2469"));
}

TEST_F(TextBoxTest, CompareMarksWhileSearching)
{
    Sheet f(Form {{"Omschrijving", text(fields().oms)}, {"Prijs", number(fields().prijs)}});
    f.search = true;
    Driver::activate(f);
    drive.click(f, "f_prijs");
    drive.key(f, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(f.compareMarks["f_prijs"], QStringLiteral("+"));
    EXPECT_EQ(f.control("f_prijs")->widget()->property("compare").toString(), QStringLiteral("from"));
    drive.click(f, "f_oms");
    drive.key(f, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(f.compareMarks["f_oms"], QStringLiteral("*"));
    drive.key(f, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(f.compareMarks.count("f_oms"), 0u);
    EXPECT_EQ(f.control("f_oms")->widget()->property("compare").toString(), QString());
    // Outside a search the keys are the box's own and the marks go.
    f.search = false;
    f.refreshControls();
    EXPECT_EQ(f.control("f_prijs")->widget()->property("compare").toString(), QString());
}

TEST_F(TextBoxTest, StoredPropertiesMapTheUserSwitchesByKindOfControl)
{
    Sheet f(Form {{"Omschrijving", text(fields().oms)},
                  {"", check(fields().vlag, QStringLiteral("Vlag"))},
                  {"", button(QStringLiteral("Zoeken"), [] {})}});
    auto* box = f.control("f_oms");
    auto* flag = f.control("f_vlag");
    auto* bt = f.control("btzoeken");
    ASSERT_TRUE(box && flag && bt);
    // Text box: the switches follow the user properties after the rows, text values lose trailing blanks.
    box->applyStored({{QStringLiteral("CAPTION"), QStringLiteral("Naam   "), {}, false},
                      {QStringLiteral("ENABLED"), {}, {}, false},
                      {QStringLiteral("NIETBESTAAND"), {}, {}, true}});
    EXPECT_EQ(box->caption, QStringLiteral("Naam"));
    EXPECT_TRUE(box->userEnabled); // "ENABLED" alone lasts no longer than the mapping
    box->applyStored({{QStringLiteral("_NIET_WIJZIGBAAR"), {}, {}, true}});
    EXPECT_FALSE(box->editable());
    // Check box: without rows the design stays; any row maps all switches again.
    flag->userVisible = false;
    flag->applyStored({});
    EXPECT_FALSE(flag->userVisible);
    flag->applyStored({{QStringLiteral("CAPTION"), QStringLiteral("Vlag  "), {}, false}});
    EXPECT_TRUE(flag->userVisible);
    EXPECT_EQ(dynamic_cast<CheckBox*>(flag)->box()->text(), QStringLiteral("Vlag  ")); // shown as stored
    // Button: only "_GEBRUIKT" counts, with or without rows.
    bt->userVisible = false;
    bt->applyStored({{QStringLiteral("_NIET_WIJZIGBAAR"), {}, {}, true}});
    EXPECT_TRUE(bt->userVisible);
    EXPECT_TRUE(bt->userEnabled);
    bt->applyStored({{QStringLiteral("_GEBRUIKT"), {}, {}, false},
                     {QStringLiteral("CAPTION"), QStringLiteral("Zoek "), {}, false}});
    EXPECT_FALSE(bt->shown());
    EXPECT_EQ(dynamic_cast<Button*>(bt)->button()->text(), QStringLiteral("Zoek "));

    // With a reader installed every control asks for its rows by its path when it is made.
    QStringList asked;
    Control::storedReader() = [&asked](const QString& path) {
        asked << path;
        return path == QLatin1String("SHEET.F_OMS")
            ? std::vector<StoredProperty> {{QStringLiteral("_VERPLICHT"), {}, {}, true}}
            : std::vector<StoredProperty> {};
    };
    Sheet g(Form {{"Omschrijving", text(fields().oms)}, {"Code", text(fields().code)}});
    Control::storedReader() = {};
    EXPECT_EQ(asked, (QStringList {"SHEET.F_OMS", "SHEET.F_CODE"}));
    EXPECT_TRUE(g.control("f_oms")->mandatory);
    EXPECT_TRUE(g.control("f_oms")->widget()->property("mandatory").toBool());
}

TEST(SelectOnEntryTest, EnteringABoxByKeySelectsItsTextSoThatTypingReplacesIt)
{
    Sheet f(Form {{"Code", text(fields().code)}, {"Omschrijving", text(fields().oms)}});
    Driver::activate(f);
    Driver drive;
    drive.click(f, "f_oms");
    drive.type(f, QStringLiteral("OUD"));
    drive.click(f, "f_code");
    drive.key(f, Qt::Key_Return);
    ASSERT_EQ(drive.focused(f), QStringLiteral("f_oms"));
    // Typed straight into the widget, not through the driver, which selects by itself.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("NIEUW"));
    EXPECT_EQ(drive.text(f, "f_oms"), QStringLiteral("NIEUW"));
}

} // namespace

namespace {

// A box whose tab-stop condition is false when the form is made is passed by Enter and Tab, in both
// directions; a click still enters it. The condition is asked once.
TEST(TabStopTest, TheConditionIsAskedOnceAndEnterAndTabPassTheBoxBy)
{
    int asked = 0;
    bool stop = false;
    Sheet f(Form {{"Code", text(fields().code)},
                  {"Omschrijving", text(fields().oms).tabStopOnlyIf([&] {
                       ++asked;
                       return stop;
                   })},
                  {"Opmerking", text(fields().opm)}});
    Driver::activate(f);
    Driver drive;
    drive.click(f, "f_code");
    drive.key(f, Qt::Key_Return);
    EXPECT_EQ(drive.focused(f), QStringLiteral("f_opm"));
    drive.key(f, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(drive.focused(f), QStringLiteral("f_code"));
    stop = true; // asked once: no effect any more
    drive.key(f, Qt::Key_Tab);
    EXPECT_EQ(drive.focused(f), QStringLiteral("f_opm"));
    drive.click(f, "f_oms");
    EXPECT_EQ(drive.focused(f), QStringLiteral("f_oms"));
    EXPECT_EQ(asked, 1);
}

// Tab, Shift+Tab, Enter and a click each leave the box once: its validation and its leave hook run once, and a
// refused value keeps the focus in the box.
TEST(LeaveTest, EachWayOutLeavesTheBoxOnce)
{
    int checked = 0, left = 0;
    Sheet f(Form {{"Code", text(fields().code)},
                  {"Omschrijving",
                   text(fields().oms)
                       .validate([&](const Value& v) {
                           ++checked;
                           return v.text() == QLatin1String("fout") ? Refusal::silent() : Refusal();
                       })
                       .onLeave([&] { ++left; })},
                  {"Opmerking", text(fields().opm)}});
    Driver::activate(f);
    Driver drive;
    const struct {
        const char* way;
        std::function<void()> leave;
        const char* to;
    } ways[] = {
        {"Tab", [&] { drive.key(f, Qt::Key_Tab); }, "f_opm"},
        {"Shift+Tab", [&] { drive.key(f, Qt::Key_Tab, Qt::ShiftModifier); }, "f_code"},
        {"Enter", [&] { drive.key(f, Qt::Key_Return); }, "f_opm"},
        {"a click", [&] { drive.click(f, "f_code"); }, "f_code"},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        drive.click(f, "f_oms");
        checked = left = 0;
        drive.type(f, QStringLiteral("goed"));
        w.leave();
        EXPECT_EQ(drive.focused(f), QLatin1String(w.to));
        EXPECT_EQ(checked, 1);
        EXPECT_EQ(left, 1);
    }
    drive.click(f, "f_oms");
    drive.type(f, QStringLiteral("fout"));
    drive.key(f, Qt::Key_Tab);
    EXPECT_EQ(drive.focused(f), QStringLiteral("f_oms"));
}

// A change hook that fails at a Tab shows its message and keeps the focus in the box; the next Tab stores the box
// and runs the hook again.
TEST(LeaveTest, AFailedChangeHookLeavesTheBoxToBeStoredAgain)
{
    bool full = true;
    QStringList stored;
    Control* box = nullptr;
    Sheet f(Form {{"Omschrijving",
                   text(fields().oms)
                       .onChange([&] {
                           if (full)
                               throw Error(ErrorKind::Io, QStringLiteral("schijf vol"));
                           stored << box->displayed()->text();
                       })
                       .into(&box)},
                  {"Opmerking", text(fields().opm)}});
    Driver::activate(f);
    Driver drive;
    drive.click(f, "f_oms");
    drive.type(f, QStringLiteral("eerste"));
    drive.expectMessage(QStringLiteral("schijf vol"));
    drive.key(f, Qt::Key_Tab);
    drive.verifyMessages();
    EXPECT_EQ(drive.focused(f), QStringLiteral("f_oms"));
    full = false;
    drive.type(f, QStringLiteral("tweede"));
    drive.key(f, Qt::Key_Tab);
    EXPECT_EQ(drive.focused(f), QStringLiteral("f_opm"));
    EXPECT_EQ(stored, QStringList {QStringLiteral("tweede")});
}

} // namespace

// A change hook reads as old value what the box held when it was entered, also after a lookup; once the hook
// has run the stored value is the old one.
TEST_F(TextBoxTest, AChangeHookSeesTheValueTheBoxWasEnteredWith)
{
    FormRegistry::instance().add(QStringLiteral("tst_seroms"),
                                 [] { return std::make_unique<FormWindow>(QStringLiteral("tst_seroms")); });
    QStringList seen;
    Control* box = nullptr;
    Sheet f(Form {{"Omschrijving",
                   text(fields().oms)
                       .lookupForm(QStringLiteral("tst_seroms"))
                       .onChange([&] { seen << box->oldValue.text() + u'>' + box->displayed()->text(); })
                       .into(&box)},
                  {"Code", text(fields().code)}});
    Driver::activate(f);
    drive.click(f, "f_oms");
    drive.type(f, QStringLiteral("eerste"));
    drive.key(f, Qt::Key_Tab);
    drive.click(f, "f_oms");
    drive.type(f, QStringLiteral("tweede"));
    drive.key(f, Qt::Key_Tab);
    drive.click(f, "f_oms");
    {
        ModalScript script([](FormWindow& lookup) { lookup.result = Value(QStringLiteral("derde")); });
        drive.key(f, Qt::Key_F2);
    }
    EXPECT_EQ(seen, (QStringList {">eerste", "eerste>tweede", "tweede>derde"}));
    EXPECT_EQ(box->oldValue.text(), QStringLiteral("derde"));
}

// Every writable property of the editor can be stored for the control, besides the control's own.
TEST_F(TextBoxTest, TheEditorsWritablePropertiesAreStoredPropertiesToo)
{
    Sheet f(Form {{"Omschrijving", text(fields().oms)}});
    Control* box = f.control("f_oms");
    const QStringList names = box->propertyNames();
    EXPECT_TRUE(names.contains(QStringLiteral("_VERPLICHT")));
    EXPECT_TRUE(names.contains(QStringLiteral("TOOLTIP")));
    EXPECT_TRUE(names.contains(QStringLiteral("MAXLENGTH")));
    EXPECT_TRUE(names.contains(QStringLiteral("PLACEHOLDERTEXT")));
    // What the value or the form's state decides is not offered.
    for (const char* decided : {"TEXT", "READONLY", "OBJECTNAME"})
        EXPECT_FALSE(names.contains(QString::fromLatin1(decided))) << decided;
    box->applyStored({{QStringLiteral("TOOLTIP"), QStringLiteral("Naam van de klant"), {}, false},
                      {QStringLiteral("MAXLENGTH"), {}, Decimal(12), false}});
    auto* edit = dynamic_cast<TextBox*>(box)->edit();
    EXPECT_EQ(edit->toolTip(), QStringLiteral("Naam van de klant"));
    EXPECT_EQ(edit->maxLength(), 12);
    EXPECT_EQ(box->property(QStringLiteral("maxlength")).number(), Decimal(12));
}

// A form refreshes all its controls after each change. A control that finds what it showed unchanged is left
// alone; whatever it shows that did change is shown again.
TEST_F(TextBoxTest, ARefreshShowsWhatChangedAndLeavesTheOtherControlsAlone)
{
    bool open = true;
    bool visible = true;
    int decimals = 2;
    Sheet f(Form {
        {"Omschrijving", text(fields().oms).editOnlyIf([&] { return open; }).showOnlyIf([&] { return visible; })},
        {"Prijs", number(fields().prijs).price([&] { return decimals; })},
        {"Opmerking", text(fields().opm)},
    });
    Control* oms = f.control("f_oms");
    QLineEdit* omsEdit = dynamic_cast<TextBox*>(oms)->edit();
    QLineEdit* prijsEdit = dynamic_cast<TextBox*>(f.control("f_prijs"))->edit();
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<bool()> shown;
        qint64 applied; // the controls that had anything to show again
    };
    const Case cases[] = {
        {"nothing", [] {}, [&] { return omsEdit->text() == QLatin1String("Bier"); }, 0},
        {"the value under the box (another record, a row another workstation wrote)",
         [&] { oms->binding().write(Value(QStringLiteral("Cola"))); },
         [&] { return omsEdit->text() == QLatin1String("Cola"); }, 1},
        {"the form's state", [&] { f.setState(FormState::Browse); },
         [&] { return omsEdit->isReadOnly() && prijsEdit->isReadOnly(); }, 3},
        {"the box's condition", [&] { open = false; }, [&] { return omsEdit->isReadOnly(); }, 1},
        {"the box's condition to be shown", [&] { visible = false; }, [&] { return oms->widget()->isHidden(); }, 1},
        {"the decimals of prices", [&] { decimals = 3; }, [&] { return prijsEdit->text() == QLatin1String("2,500"); },
         1},
        {"another text put in the box", [&] { oms->display(Value(QStringLiteral("Wijn"))); },
         [&] { return omsEdit->text() == QLatin1String("Bier"); }, 1},
        {"a stored property", [&] { oms->setProperty(QStringLiteral("_VERPLICHT"), Value(true)); },
         [&] { return omsEdit->property("mandatory").toBool(); }, 0}, // applied by the property itself
    };
    for (const Case& c : cases) {
        open = visible = true;
        decimals = 2;
        oms->setProperty(QStringLiteral("_VERPLICHT"), Value(false));
        f.setState(FormState::Edit);
        f.set("f_oms", Value(QStringLiteral("Bier")));
        f.set("f_prijs", Value(Decimal::fromScaled(25, 1)));
        f.refreshControls();
        c.change();
        const qint64 before = Control::appliedRefreshes;
        f.refreshControls();
        EXPECT_TRUE(c.shown()) << c.what;
        EXPECT_EQ(Control::appliedRefreshes - before, c.applied) << c.what;
    }
}

namespace {

// A key as a keyboard sends it, and a state that a box and a plain line edit are both put in before it.
struct Key {
    int key;
    Qt::KeyboardModifiers mods;
    const char* text;
};
struct BoxState {
    const char* what;
    std::function<void(QLineEdit*)> make;
};

} // namespace

// Before each key the focused box is asked whether it takes the key itself, before any shortcut: a box answers
// as a plain line edit does, for typed characters and for the keys a line edit or a shortcut may want, whatever
// the state of the box.
TEST(TextBoxKeys, ABoxTakesTheKeysBeforeTheShortcutsAsALineEditDoes)
{
    Sheet f(Form {{"Omschrijving", text(fields().oms)}});
    QLineEdit* box = dynamic_cast<TextBox*>(f.control("f_oms"))->edit();
    QLineEdit plain;
    const Key keys[] = {
        {Qt::Key_A, Qt::NoModifier, "a"},          {Qt::Key_A, Qt::ShiftModifier, "A"},
        {Qt::Key_5, Qt::KeypadModifier, "5"},      {Qt::Key_Space, Qt::NoModifier, " "},
        {Qt::Key_C, Qt::ControlModifier, ""},      {Qt::Key_V, Qt::ControlModifier, ""},
        {Qt::Key_A, Qt::AltModifier, ""},          {Qt::Key_Delete, Qt::NoModifier, ""},
        {Qt::Key_Insert, Qt::ShiftModifier, ""},   {Qt::Key_Home, Qt::ShiftModifier, ""},
        {Qt::Key_Left, Qt::NoModifier, ""},        {Qt::Key_F2, Qt::NoModifier, ""},
        {Qt::Key_Tab, Qt::NoModifier, "\t"},       {Qt::Key_Escape, Qt::NoModifier, ""},
        {Qt::Key_Return, Qt::NoModifier, "\r"},    {Qt::Key_A, Qt::ControlModifier, ""},
        {Qt::Key_Z, Qt::ControlModifier, ""},      {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, ""},
        {Qt::Key_PageUp, Qt::ControlModifier, ""}, {Qt::Key_Control, Qt::ControlModifier, ""},
        {Qt::Key_X, Qt::ControlModifier, ""},      {Qt::Key_Backspace, Qt::ControlModifier, ""},
    };
    const auto takes = [](QWidget* w, const Key& k) {
        QKeyEvent e(QEvent::ShortcutOverride, k.key, k.mods, QString::fromLatin1(k.text));
        e.ignore();
        QCoreApplication::sendEvent(w, &e);
        return e.isAccepted();
    };
    // Each key asked again in another state of the box: text selected or not, something to undo or not.
    const BoxState states[] = {
        {"selected",
         [](QLineEdit* e) {
             e->setText(QStringLiteral("Wijn"));
             e->selectAll();
         }},
        {"read-only",
         [](QLineEdit* e) {
             e->setText(QStringLiteral("Bier"));
             e->selectAll();
             e->setReadOnly(true);
         }},
        {"typed",
         [](QLineEdit* e) {
             e->setReadOnly(false);
             e->setText(QString());
             e->insert(QStringLiteral("Bier"));
         }},
    };
    for (const BoxState& s : states) {
        s.make(box);
        s.make(&plain);
        for (const Key& k : keys)
            EXPECT_EQ(takes(box, k), takes(&plain, k))
                << QKeySequence(k.key | int(k.mods)).toString().toStdString() << ", " << s.what;
    }
}

// Selecting all of an empty box is taken by the box, as a plain line edit takes it, and draws nothing again;
// in a box with text it selects the text.
TEST(TextBoxKeys, SelectingAllOfAnEmptyBoxDrawsNothing)
{
    Sheet f(Form {{"Omschrijving", text(fields().oms)}});
    QLineEdit* box = dynamic_cast<TextBox*>(f.control("f_oms"))->edit();
    Driver::activate(f);
    box->setFocus();
    box->clear();
    Driver::settle();
    const auto selectAll = [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
        press.ignore();
        QCoreApplication::sendEvent(box, &press);
        Driver::settle();
        return press.isAccepted();
    };
    {
        const test::Paints paints(f);
        EXPECT_TRUE(selectAll());
        EXPECT_EQ(paints.count, 0);
    }
    EXPECT_EQ(std::tuple(box->text(), box->selectionStart(), box->cursorPosition()), std::tuple(QString(), -1, 0));
    box->setText(QStringLiteral("Bier"));
    EXPECT_TRUE(selectAll());
    EXPECT_EQ(box->selectedText(), QStringLiteral("Bier"));
}

// A box draws a text that needs no shaping without it and any other text shaped, in the font it was given.
TEST(TextBoxKeys, ABoxShapesOnlyATextThatNeedsIt)
{
    Sheet f(Form {{"Omschrijving", text(fields().oms)}});
    QLineEdit* box = dynamic_cast<TextBox*>(f.control("f_oms"))->edit();
    QFont bold = box->font();
    bold.setBold(true);
    box->setFont(bold);
    const auto plain = [&] { return bool(box->font().styleStrategy() & QFont::PreferNoShaping); };
    for (const auto& [text, shaped] :
         {std::pair {"Bier", false}, std::pair {"مرحبا", true}, std::pair {"Wijn", false}}) {
        box->setText(QString::fromUtf8(text));
        EXPECT_EQ(plain(), !shaped) << text;
        EXPECT_TRUE(box->font().bold()) << text;
    }
    box->clear();
    QTest::keyClicks(box, QStringLiteral("Kaas"));
    EXPECT_TRUE(plain());
}

// A modifier pressed alone goes on to the form, as it goes from a plain line edit, and leaves the box as it was.
TEST(TextBoxKeys, AModifierPressedAloneGoesOnToTheForm)
{
    Sheet f(Form {{"Omschrijving", text(fields().oms)}});
    QLineEdit* box = dynamic_cast<TextBox*>(f.control("f_oms"))->edit();
    QWidget holder;
    auto* plain = new QLineEdit(&holder);
    struct Reached : QObject {
        int keys = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            keys += e->type() == QEvent::KeyPress;
            return false;
        }
    } boxForm, plainHolder;
    box->parentWidget()->installEventFilter(&boxForm);
    holder.installEventFilter(&plainHolder);
    for (QLineEdit* e : {box, plain}) {
        e->setText(QStringLiteral("Bier"));
        e->setSelection(1, 2);
    }
    const std::pair<int, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_Shift, Qt::ShiftModifier},       {Qt::Key_Control, Qt::ControlModifier},
        {Qt::Key_Alt, Qt::AltModifier},           {Qt::Key_Meta, Qt::MetaModifier},
        {Qt::Key_AltGr, Qt::GroupSwitchModifier}, {Qt::Key_Control, Qt::ControlModifier | Qt::ShiftModifier},
    };
    for (const auto& [key, mods] : keys)
        for (QLineEdit* e : {box, plain}) {
            QKeyEvent press(QEvent::KeyPress, key, mods);
            QCoreApplication::sendEvent(e, &press);
        }
    EXPECT_EQ(boxForm.keys, plainHolder.keys);
    EXPECT_EQ(boxForm.keys, int(std::size(keys)));
    for (QLineEdit* e : {box, plain})
        EXPECT_EQ(std::tuple(e->text(), e->selectionStart(), e->selectionLength(), e->isUndoAvailable()),
                  std::tuple(QStringLiteral("Bier"), 1, 2, false));
}

namespace {

// What a line edit shows and keeps: its text, caret and selection, its modified flag, its undo history (read once
// the box may be edited again) and how an undo goes after a character typed at the end.
QString kept(QLineEdit* e, int textChanges)
{
    QString seen = QStringLiteral("'%1' caret %2 selected %3+%4 modified %5 changes %6")
                       .arg(e->text())
                       .arg(e->cursorPosition())
                       .arg(e->selectionStart())
                       .arg(e->selectionLength())
                       .arg(e->isModified())
                       .arg(textChanges);
    e->setReadOnly(false);
    seen += QStringLiteral(" undo %1 redo %2").arg(e->isUndoAvailable()).arg(e->isRedoAvailable());
    e->end(false);
    e->insert(QStringLiteral("X"));
    e->undo();
    return seen + QStringLiteral(" then '%1'").arg(e->text());
}

} // namespace

// A character typed into a box, alone, with Shift or on the keypad, leaves it as it leaves a plain line edit of the
// same length: text, caret, selection, undo and the edits reported, in any script.
TEST(TextBoxKeys, ACharacterTypedIntoABoxLeavesItAsInALineEdit)
{
    Sheet f(Form {{"Omschrijving", text(fields().oms)}});
    QLineEdit* box = dynamic_cast<TextBox*>(f.control("f_oms"))->edit();
    QLineEdit plain;
    plain.setMaxLength(box->maxLength());
    int edits[2] = {0, 0};
    QObject::connect(box, &QLineEdit::textEdited, box, [&] { ++edits[0]; });
    QObject::connect(&plain, &QLineEdit::textEdited, &plain, [&] { ++edits[1]; });
    const BoxState states[] = {
        {"empty", [](QLineEdit* e) { e->clear(); }},
        {"all selected",
         [](QLineEdit* e) {
             e->setText(QStringLiteral("Bier"));
             e->selectAll();
         }},
        {"the caret inside",
         [](QLineEdit* e) {
             e->setText(QStringLiteral("Bier"));
             e->setCursorPosition(2);
         }},
        {"full", [](QLineEdit* e) { e->setText(QString(e->maxLength(), QLatin1Char('x'))); }},
        {"read-only",
         [](QLineEdit* e) {
             e->setText(QStringLiteral("Bier"));
             e->setReadOnly(true);
         }},
    };
    const Key keys[] = {
        {Qt::Key_A, Qt::NoModifier, "a"},      {Qt::Key_A, Qt::ShiftModifier, "A"},
        {Qt::Key_5, Qt::KeypadModifier, "5"},  {Qt::Key_Space, Qt::NoModifier, " "},
        {Qt::Key_Eacute, Qt::NoModifier, "é"}, {Qt::Key_unknown, Qt::NoModifier, "م"},
    };
    for (const BoxState& s : states)
        for (const Key& k : keys) {
            for (QLineEdit* e : {box, &plain}) {
                e->setReadOnly(false);
                s.make(e);
                QKeyEvent press(QEvent::KeyPress, k.key, k.mods, QString::fromUtf8(k.text));
                QKeyEvent release(QEvent::KeyRelease, k.key, k.mods, QString::fromUtf8(k.text));
                QCoreApplication::sendEvent(e, &press);
                QCoreApplication::sendEvent(e, &release);
            }
            const QString why = QStringLiteral("%1, %2").arg(QString::fromUtf8(k.text), QString::fromLatin1(s.what));
            EXPECT_EQ(kept(box, edits[0]), kept(&plain, edits[1])) << why.toStdString();
        }
}

// A value shown again and the entry into a box may skip work the line edit would do, never what it would leave:
// the box ends as the line edit's own calls leave it (the text set again with the caret at the start, the whole
// text selected), painted alike in the program's look, whatever was typed, selected or undone in it before.
TEST_F(TextBoxTest, AValueShownAgainOrAnEntryLeavesTheBoxAsTheLineEditsOwnCallsWould)
{
    const test::ProgramLook look;
    Sheet f(Form {{"Code", text(fields().code)}, {"Omschrijving", text(fields().oms)}});
    auto* box = dynamic_cast<TextBox*>(f.control("f_oms"));
    QLineEdit* edit = box->edit();
    Driver::activate(f);
    struct State {
        const char* what;
        std::function<void()> make;
    };
    const State states[] = {
        {"empty", [&] { edit->setText(QString()); }},
        {"shown, the caret at the start",
         [&] {
             edit->setText(QStringLiteral("Bier"));
             edit->setCursorPosition(0);
         }},
        {"entered, all selected",
         [&] {
             edit->setText(QStringLiteral("Bier"));
             edit->selectAll();
         }},
        {"part selected",
         [&] {
             edit->setText(QStringLiteral("Bier"));
             edit->setSelection(1, 2);
         }},
        {"the caret inside",
         [&] {
             edit->setText(QStringLiteral("Bier"));
             edit->setCursorPosition(2);
         }},
        {"typed",
         [&] {
             edit->setText(QStringLiteral("Bie"));
             edit->end(false);
             edit->insert(QStringLiteral("r"));
         }},
        {"typed and undone",
         [&] {
             edit->setText(QStringLiteral("Bier"));
             edit->end(false);
             edit->insert(QStringLiteral("x"));
             edit->undo();
         }},
        {"with a mask",
         [&] {
             edit->setInputMask(QStringLiteral("99:99"));
             edit->setText(QStringLiteral("1230"));
         }},
        {"disabled",
         [&] {
             edit->setText(QStringLiteral("Bier"));
             edit->setEnabled(false);
         }},
        {"typed, taken as it is, then read-only",
         [&] {
             edit->setText(QStringLiteral("Bie"));
             edit->end(false);
             edit->insert(QStringLiteral("r"));
             edit->setModified(false);
             edit->setReadOnly(true);
         }},
    };
    struct Act {
        const char* what;
        std::function<void()> byBox, byEdit;
    };
    const Act acts[] = {
        {"shown again", [&] { box->display(Value(edit->text())); },
         [&] {
             edit->setText(edit->text());
             edit->setCursorPosition(0);
         }},
        {"entered", [&] { box->selectOnEntry(); }, [&] { edit->selectAll(); }},
    };
    int changes = 0;
    QObject::connect(edit, &QLineEdit::textChanged, edit, [&] { ++changes; });
    for (const bool focused : {false, true}) {
        (focused ? edit : dynamic_cast<TextBox*>(f.control("f_code"))->edit())->setFocus();
        ASSERT_EQ(edit->hasFocus(), focused);
        for (const State& s : states)
            for (const Act& a : acts) {
                const auto run = [&](const std::function<void()>& act) {
                    edit->setEnabled(true);
                    edit->setReadOnly(false);
                    edit->setInputMask(QString());
                    if (focused)
                        edit->setFocus();
                    s.make();
                    changes = 0;
                    act();
                    const QImage painted = edit->grab().toImage();
                    return std::pair {kept(edit, changes), painted};
                };
                const auto [byBox, boxPainted] = run(a.byBox);
                const auto [byEdit, editPainted] = run(a.byEdit);
                const std::string what = std::string(s.what) + ", " + a.what + (focused ? ", focused" : "");
                EXPECT_EQ(byBox.toStdString(), byEdit.toStdString()) << what;
                EXPECT_TRUE(boxPainted == editPainted) << what;
            }
    }
}
