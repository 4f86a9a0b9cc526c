/*
 * Checks how stored properties change a form and its controls, and how a right click lets the user
 * edit them. Rows are keyed by a path, the form's name alone or followed by a control's name, plus
 * a property code and a workstation. Tests write rows before opening the form, since its
 * constructor already reads a switch from them. Depending on two session flags, a right click does
 * nothing, opens a short menu of switches, or opens the full editor as a modal form. Results are
 * checked on the live form and in the table.
 */
#include "dossier.h"

#include "controls/properties.h"
#include "framework/properties.h"
#include "platform/base/text.h"
#include "platform/ui/layout.h"
#include "schema/shell.h"
#include "session/app.h"
#include "session/properties.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace orv;
using namespace orv::ui::layout;
using orv::controls::PropertyEditor;
using orv::schema::proper;

namespace {

struct Fields : data::TableDef {
    Fields() : TableDef("tst_propfields", "Velden") { }
    data::TextField naam = text("naam", 30, "Naam");
    data::TextField code = text("code", 10, "Code");
    data::BoolField extra = logical("extra", "Extra");
};

const Fields& fields()
{
    static const Fields f;
    return f;
}

// A form whose switch decides whether it makes one of its boxes; TXT10 extends the name TXT1.
class PropForm : public ui::Dialog {
public:
    PropForm() : Dialog(QStringLiteral("tstprop"))
    {
        setCaption(QStringLiteral("Eigenschappen"));
        // Has to be read before build, because it decides which controls are made at all.
        extra = framework::formSwitch(*this, QStringLiteral("SHOW_EXTRA"));
        auto naam = ui::text(fields().naam).name(QStringLiteral("txt1")).editWhen(ui::EditWhen::Always);
        auto code = ui::text(fields().code).name(QStringLiteral("txt10")).editWhen(ui::EditWhen::Always);
        if (extra)
            build(Form {{"Naam", naam}, {"Code", code}, {"", ui::check(fields().extra, "Extra").name("extra")}});
        else
            build(Form {{"Naam", naam}, {"Code", code}});
    }
    bool extra = false;
};

class PropertiesTest : public test::DossierTest {
protected:
    // The type of the value picks the column: logical, number, or text for anything else. So "800"
    // in quotes lands in the text column. An empty user means the row belongs to no particular
    // workstation.
    void row(const char* path, const char* code, const Value& v, const char* user = "")
    {
        data::Record r(proper);
        r.set(proper.prop_name, QString::fromLatin1(path));
        r.set(proper.prop_code, QString::fromLatin1(code));
        r.set(proper.prop_user, QString::fromLatin1(user));
        if (v.type() == ValueType::Logical)
            r.set(proper.prop_logval, v.logical());
        else if (v.type() == ValueType::Number)
            r.set(proper.prop_numval, v.number());
        else
            r.set(proper.prop_chrval, v.text());
        data().select(proper).appendRecord(r);
    }
    // The rows of one path, every workstation's included: "CODE=value" in table order.
    QStringList rowsOf(const QString& path)
    {
        QStringList out;
        auto& a = data().select(proper);
        a.setOrder(proper.prop);
        // The path is padded to 150 characters for the seek, and the loop ends at the first row
        // with another path. Rows of TSTPROP.TXT10 therefore never count as rows of TSTPROP.TXT1.
        for (a.seek(text::padRight(path, 150), true); !a.eof() && a[proper.prop_name] == path; a.skip())
            out << a[proper.prop_code] + QLatin1Char('=')
                    + (a[proper.prop_logval] ? QStringLiteral("T") : a[proper.prop_chrval]);
        return out;
    }
    std::unique_ptr<PropForm> open()
    {
        auto f = std::make_unique<PropForm>();
        EXPECT_TRUE(f->start());
        test::Driver::activate(*f);
        return f;
    }
    // Sends the menu event straight to the widget, in local and global coordinates. It is handled
    // before sendEvent returns, and settle lets whatever follows from it finish.
    static void rightClick(QWidget* w)
    {
        const QPoint at(4, 4);
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
        QApplication::sendEvent(w, &e);
        test::Driver::settle();
    }
    static QWidget* box(ui::FormWindow& f, const char* name) { return f.control(QString::fromLatin1(name))->widget(); }
};

TEST_F(PropertiesTest, FormAndControlsApplyTheirStoredRowsButNoWorkstationRows)
{
    row("TSTPROP", "SHOW_EXTRA", true);
    row("TSTPROP", "CAPTION", "Klantgegevens");
    row("TSTPROP", "WIDTH", "800", "PC1");
    row("TSTPROP.TXT1", "_NIET_WIJZIGBAAR", true);
    row("TSTPROP.TXT1", "CAPTION", "Naam klant  ");
    row("TSTPROP.TXT10", "_GEBRUIKT", false, "PC1");
    row("TSTPROP.TXT10", "_VERPLICHT", true, "PC1");
    // This path merely begins with the form's name. It must not touch TXT10, just as the PC1 rows
    // above must not.
    row("TSTPROPX.TXT10", "_NIET_WIJZIGBAAR", true);

    auto f = open();
    EXPECT_TRUE(f->extra); // read before the form was built
    EXPECT_NE(f->control("extra"), nullptr);
    EXPECT_EQ(f->caption(), QStringLiteral("Klantgegevens"));
    EXPECT_FALSE(f->control("txt1")->editable());
    // The blanks stored after the caption are dropped.
    EXPECT_EQ(f->control("txt1")->caption, QStringLiteral("Naam klant"));
    ui::Control* code = f->control("txt10");
    EXPECT_TRUE(code->editable());
    EXPECT_TRUE(code->shown());
    EXPECT_FALSE(code->mandatory);
    EXPECT_TRUE(box(*f, "txt10")->isVisible());

    // Without stored properties the design holds.
    session::app().loadProperties = false;
    // The rows are still in the table; a form opened now ignores them, its switch included.
    auto plain = open();
    EXPECT_FALSE(plain->extra);
    EXPECT_EQ(plain->caption(), QStringLiteral("Eigenschappen"));
    EXPECT_TRUE(plain->control("txt1")->editable());
}

TEST_F(PropertiesTest, RightClickOffersTheUserPropertiesAndSwitchesOneAtOnce)
{
    auto f = open();
    rightClick(box(*f, "txt1")); // not in the property-editing mode: no menu
    EXPECT_EQ(PropertyEditor::lastMenu(), nullptr);

    session::app().allowPropChange = true;
    // Returns the entries as they stood when the menu opened, a plus marking a ticked one, and
    // only then triggers the chosen entry. The effect of a choice on the ticks is thus visible in
    // the next call.
    auto choose = [&](const QString& entry) {
        rightClick(box(*f, "txt1"));
        QMenu* m = PropertyEditor::lastMenu();
        if (!m) {
            ADD_FAILURE() << "no menu";
            return QStringList();
        }
        QStringList offered;
        QAction* chosen = nullptr;
        for (QAction* a : m->actions()) {
            offered << a->text() + (a->isChecked() ? QStringLiteral("+") : QString());
            if (a->text() == entry)
                chosen = a;
        }
        if (chosen)
            chosen->trigger();
        // Triggering the action in code does not close the menu, so that is done here before the
        // next right click.
        m->close();
        test::Driver::settle();
        return offered;
    };
    EXPECT_EQ(choose(QStringLiteral("VERPLICHT")),
              (QStringList {"GEBRUIKT+", "NIET_WIJZIGBAAR", "NIET_WIJZIGBAAR_EDIT", "VERPLICHT"}));
    // The menu shows the name without the underscore that the stored code carries.
    EXPECT_EQ(rowsOf("TSTPROP.TXT1"), QStringList {"_VERPLICHT=T"});
    EXPECT_TRUE(f->control("txt1")->mandatory);

    EXPECT_TRUE(choose(QStringLiteral("VERPLICHT")).contains("VERPLICHT+"));
    // Unticking keeps the row and stores false. rowsOf prints a false logical as its text column,
    // which is empty, hence nothing after the equals sign.
    EXPECT_EQ(rowsOf("TSTPROP.TXT1"), QStringList {"_VERPLICHT="});
    EXPECT_FALSE(f->control("txt1")->mandatory);

    // Unticking "used" stores false and hides the box.
    choose(QStringLiteral("GEBRUIKT"));
    EXPECT_FALSE(f->control("txt1")->shown());
}

TEST_F(PropertiesTest, FullEditorStoresOnlyChangedValuesAndResetsOneObject)
{
    session::app().allowPropChange = true;
    session::app().allProperties = true;
    row("TSTPROP", "CAPTION", "Formulier");
    row("TSTPROP.TXT10", "_VERPLICHT", true);
    // A workstation row on the edited box: it must survive each edit below, and so it appears in
    // the expected rows until the reset.
    row("TSTPROP.TXT1", "WIDTH", "120", "PC1");
    auto f = open();

    auto edit = [&](const std::function<void(PropertyEditor&)>& steps) {
        // The handler must be in place before the right click, because the editor runs modally
        // inside that click and the steps are carried out there. It is removed afterwards so that
        // it does not catch a later form.
        ui::setModalHandler([&](ui::FormWindow& w) {
            auto& ed = dynamic_cast<PropertyEditor&>(w);
            test::Driver::activate(ed);
            steps(ed);
        });
        rightClick(box(*f, "txt1"));
        ui::setModalHandler({});
    };
    auto entry = [](PropertyEditor& ed, const char* name) {
        for (size_t i = 0; i < ed.rows().size(); ++i)
            if (ed.rows()[i].name == QLatin1String(name))
                return static_cast<int>(i);
        ADD_FAILURE() << "no property " << name;
        return -1;
    };
    auto ok = [](PropertyEditor& ed) { QTest::mouseClick(ed.buttons()->ok(), Qt::LeftButton); };

    // Accepting without a change adds no row, so the values the editor merely shows are not
    // written back.
    edit(ok);
    EXPECT_EQ(rowsOf("TSTPROP.TXT1"), QStringList {"WIDTH=120"});

    edit([&](PropertyEditor& ed) {
        EXPECT_EQ(ed.caption(), QStringLiteral("Properties <TSTPROP.TXT1>"));
        ed.choose(entry(ed, "CAPTION"));
        // The editor shows the value box that fits the type of the chosen property: text for
        // CAPTION, a number for STATUS.
        EXPECT_TRUE(ed.control("chrval")->shown());
        EXPECT_FALSE(ed.control("numval")->shown());
        drive.click(ed, "chrval");
        drive.type(ed, "Klantnaam ");
        ed.choose(entry(ed, "STATUS"));
        EXPECT_TRUE(ed.control("numval")->shown());
        drive.click(ed, "numval");
        drive.type(ed, "3");
        picture(ed, QStringLiteral("property_editor"));
        ok(ed);
    });
    // The blank typed after "Klantnaam" is not stored.
    EXPECT_EQ(rowsOf("TSTPROP.TXT1"), (QStringList {"WIDTH=120", "CAPTION=Klantnaam"}));
    EXPECT_EQ(f->control("txt1")->caption, QStringLiteral("Klantnaam")); // applied at once
    const auto stored = session::storedProperty(data(), "TSTPROP.TXT1", "CAPTION");
    ASSERT_TRUE(stored);
    // Only the text column carries the value; the logical and number columns keep false and zero.
    EXPECT_FALSE(stored->logical);
    EXPECT_EQ(stored->number, Decimal());

    // Every writable property of the box is offered, not a fixed few: its tooltip too.
    edit([&](PropertyEditor& ed) {
        ed.choose(entry(ed, "TOOLTIP"));
        EXPECT_TRUE(ed.control("chrval")->shown());
        drive.click(ed, "chrval");
        drive.type(ed, "Naam zoals op de factuur");
        ok(ed);
    });
    EXPECT_EQ(f->control("txt1")->focusWidget()->toolTip(), QStringLiteral("Naam zoals op de factuur"));
    EXPECT_EQ(rowsOf("TSTPROP.TXT1"),
              (QStringList {"WIDTH=120", "CAPTION=Klantnaam", "TOOLTIP=Naam zoals op de factuur"}));

    edit([&](PropertyEditor& ed) {
        // Reopening the editor loads the stored value into its row, and Escape leaves without
        // storing anything.
        EXPECT_EQ(ed.rows()[static_cast<size_t>(entry(ed, "CAPTION"))].chrVal, QStringLiteral("Klantnaam"));
        drive.key(ed, Qt::Key_Escape);
    });

    // The form's own switch, edited on the form's background, decides what the form builds next time.
    ui::setModalHandler([&](ui::FormWindow& w) {
        auto& ed = dynamic_cast<PropertyEditor&>(w);
        test::Driver::activate(ed);
        EXPECT_EQ(ed.caption(), QStringLiteral("Properties <TSTPROP>"));
        ed.choose(entry(ed, "SHOW_EXTRA"));
        EXPECT_TRUE(ed.control("logval")->shown());
        drive.click(ed, "logval"); // ticks it
        ok(ed);
    });
    // The click goes to the form itself and not to a box, so the path is TSTPROP without a control
    // name.
    rightClick(f.get());
    ui::setModalHandler({});
    EXPECT_EQ(rowsOf("TSTPROP"), (QStringList {"CAPTION=Formulier", "SHOW_EXTRA=T"}));
    // The switch is read in the constructor, so it takes a newly opened form to see it.
    EXPECT_TRUE(open()->extra);

    // Reset works by itself, with no OK after it. It removes the rows of this one path, the PC1
    // row included, and leaves TXT10 and the form alone although their paths share its beginning.
    edit([&](PropertyEditor& ed) { QTest::mouseClick(ed.control("reset")->widget(), Qt::LeftButton); });
    EXPECT_TRUE(rowsOf("TSTPROP.TXT1").isEmpty());
    EXPECT_EQ(rowsOf("TSTPROP.TXT10"), QStringList {"_VERPLICHT=T"});
    EXPECT_EQ(rowsOf("TSTPROP"), (QStringList {"CAPTION=Formulier", "SHOW_EXTRA=T"}));
}

} // namespace
