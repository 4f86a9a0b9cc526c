// Translated captions: what a form shows when translation is on, and the right click that edits a caption's
// translation.
#include "driver.h"

#include "framework/properties.h"
#include "platform/ui/buttons.h"
#include "platform/ui/captions.h"
#include "platform/ui/choices.h"
#include "platform/ui/layout.h"
#include "platform/ui/theme.h"
#include "session/app.h"
#include "session/sysvar.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

// Lets a failed comparison print the text itself. It stands in the global namespace because
// QString does, and that is where GoogleTest finds it by the type of the argument.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace orv;
using namespace orv::ui::layout;
using orv::test::Driver;

namespace {

// A form with one of each kind of captioned object that the tests look at. The names of the form,
// the page frame, the page and the object, joined by dots in upper case, make the key of a
// translation: the label of naam has TST_VERTAAL.DATA.PAGE1.LBLNAAM.
class CaptionForm : public ui::FormWindow {
public:
    CaptionForm() : ui::FormWindow(QStringLiteral("tst_vertaal"))
    {
        // Two kinds of caption are not plain text. One that begins with $ names its key directly,
        // so $TITEL is looked up as TITEL; one that begins with & is an expression, worked out as
        // "Som: 12" in translation mode.
        build(Pages(
            {Page(QStringLiteral("Algemeen"),
                  Column {
                      Form {{"Naam", ui::text({}).name(QStringLiteral("naam"))},
                            {"", ui::check({}, QStringLiteral("Actief")).name(QStringLiteral("actief"))},
                            {"", ui::label(QStringLiteral("$TITEL")).name(QStringLiteral("titel"))},
                            {"Verborgen", ui::label(QStringLiteral("Nooit")).name(QStringLiteral("nooit")).when([] {
                                 return false;
                             })},
                            {"", ui::label(QStringLiteral("&'Som: ' + '12'")).name(QStringLiteral("som"))},
                            {"Soort",
                             ui::optionGroup({},
                                             {{QStringLiteral("Klant"), Value(QStringLiteral("K"))},
                                              {QStringLiteral("Leverancier"), Value(QStringLiteral("L"))}})
                                 .name(QStringLiteral("soort"))},
                            {"Lijst",
                             ui::listBox({},
                                         ui::RowSource::values({{QStringLiteral("Eerste"), Value(1)},
                                                                {QStringLiteral("Tweede"), Value(2)}}))
                                 .name(QStringLiteral("lijst"))}},
                      Group(QStringLiteral("Adres"), Form {{"Straat", ui::text({}).name(QStringLiteral("straat"))}}),
                      Form {{"", ui::button(QStringLiteral("Bewaren"), [] {})}},
                  },
                  QStringLiteral("page1")),
             Page(QStringLiteral("$TWEEDE"), Form {{"Nota", ui::text({}).name(QStringLiteral("nota"))}},
                  QStringLiteral("page2"))},
            QStringLiteral("data")));
    }
    // Gives null when no object of that type and name exists, so the callers ask only for names
    // that the form above creates.
    template <class W> W* widget(const QString& name) const { return findChild<W*>(name); }
    QString labelOf(const QString& control) const
    {
        // The label of a control is named lbl plus the control's name. The result of the search is
        // used directly, so the control must have a label.
        return findChild<QLabel*>(QStringLiteral("lbl") + control)->text();
    }
};

// Replaces the dictionary and the translation editor by two functions on the map texts, so a test
// can see what a form looks up and what an edit changes. Both functions hold a pointer to the
// fixture and have to be removed before it is destroyed.
class CaptionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The framework's own services go in first; the edit function set below then takes the
        // place of theirs.
        framework::installFormServices();
        // The dossier's translations in the session's language.
        session::app().translateKey = [this](const QString& key, const QString&) {
            auto it = texts.find(key);
            return it == texts.end() ? QString() : it->second;
        };
        // Notes the key and the caption shown at that moment as KEY=caption, then stores Nieuw as
        // the translation. The caption on the form changes only if the form looks the key up again
        // afterwards.
        ui::captionServices().edit = [this](const QString& key, const QString& caption) {
            edited << key + QStringLiteral("=") + caption;
            texts[key] = QStringLiteral("Nieuw");
        };
    }
    void TearDown() override
    {
        session::app().translateKey = nullptr;
        session::app().translate = false;
        session::sysvar().set(session::sv.vertaal, false);
        // Puts the framework's editor back in place of the function that refers to this fixture.
        framework::installCaptionServices();
    }
    void rightClick(QWidget* w)
    {
        // The event carries the same point twice, in the widget and on the screen. It is sent
        // directly, so it has been handled when the call returns and the test can check the result
        // at once.
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(w, &e);
    }
    // Options and list items are known by their position, counted from 1: OPTION2 is Leverancier
    // and LIST1 is Eerste. Klant, Tweede and the page frame's other objects without an entry stay
    // as designed.
    std::map<QString, QString> texts {
        {QStringLiteral("TST_VERTAAL.DATA.PAGE1.LBLNAAM"), QStringLiteral("Nom")},
        {QStringLiteral("TST_VERTAAL.DATA.PAGE1.ACTIEF"), QStringLiteral("Actif")},
        {QStringLiteral("TITEL"), QStringLiteral("Titre")},
        {QStringLiteral("TST_VERTAAL.DATA.PAGE1.SOORT.OPTION2"), QStringLiteral("Fournisseur")},
        {QStringLiteral("TST_VERTAAL.DATA.PAGE1.LIJST.LIST1"), QStringLiteral("Premier")},
        {QStringLiteral("TST_VERTAAL.DATA.PAGE1.GRPADRES"), QStringLiteral("Adresse")},
        {QStringLiteral("TST_VERTAAL.DATA.PAGE1.BTBEWAREN"), QStringLiteral("Enregistrer")},
        {QStringLiteral("TST_VERTAAL.DATA.PAGE1.CAPTION"), QStringLiteral("Général")},
        {QStringLiteral("TWEEDE"), QStringLiteral("$TWEEDE")}, // a key without a text in set-up mode
        {QStringLiteral("TST_VERTAAL.DATA.PAGE1.LBLSTRAAT"), QString()},
    };
    QStringList edited;
    Driver drive;
};

TEST_F(CaptionTest, CaptionsShowTheirTranslationOnlyWhileTranslationIsOn)
{
    {
        // Off: every caption as designed, "$" and "&" included.
        CaptionForm f;
        EXPECT_EQ(f.labelOf(QStringLiteral("naam")), QStringLiteral("Naam"));
        EXPECT_EQ(f.widget<QLabel>(QStringLiteral("titel"))->text(), QStringLiteral("$TITEL"));
        EXPECT_EQ(f.widget<QTabWidget>(QStringLiteral("data"))->tabText(1), QStringLiteral("$TWEEDE"));
        // A label whose creation condition is false is not made, nor its row.
        EXPECT_EQ(f.control(QStringLiteral("nooit")), nullptr);
        // The row's own label would be named after its caption, so the whole form is searched for
        // the text Verborgen.
        for (const QLabel* l : f.findChildren<QLabel*>())
            EXPECT_NE(l->text(), QStringLiteral("Verborgen"));
        // While translation is off the right click does not reach the edit function.
        rightClick(f.widget<QLabel>(QStringLiteral("titel")));
        EXPECT_TRUE(edited.isEmpty());
    }
    // The session's translation mode: the keys are the paths in upper case, or the "$" code.
    session::app().translate = true;
    // A new form is needed, because the switch was turned after the first one had been built with
    // its captions as designed.
    CaptionForm f;
    EXPECT_EQ(f.labelOf(QStringLiteral("naam")), QStringLiteral("Nom"));
    EXPECT_EQ(f.control(QStringLiteral("naam"))->caption, QStringLiteral("Nom")); // its messages name it so
    EXPECT_EQ(f.widget<QLabel>(QStringLiteral("titel"))->text(), QStringLiteral("Titre"));
    // The quotes and the plus sign are gone: the expression has been worked out, where the mode
    // without translation shows captions as designed.
    EXPECT_EQ(f.widget<QLabel>(QStringLiteral("som"))->text(), QStringLiteral("Som: 12"));
    EXPECT_EQ(f.widget<QRadioButton>(QStringLiteral("Option1"))->text(), QStringLiteral("Klant")); // no text
    EXPECT_EQ(f.widget<QRadioButton>(QStringLiteral("Option2"))->text(), QStringLiteral("Fournisseur"));
    // Items are translated one by one, so a list may show a mix of translated and designed texts.
    EXPECT_EQ(dynamic_cast<ui::ListBox*>(f.control(QStringLiteral("lijst")))->texts(),
              (QStringList {"Premier", "Tweede"}));
    EXPECT_EQ(f.widget<QGroupBox>(QStringLiteral("grpadres"))->title(), QStringLiteral("Adresse"));
    EXPECT_EQ(f.labelOf(QStringLiteral("straat")), QStringLiteral("Straat")); // an empty translation
    EXPECT_EQ(f.widget<QPushButton>(QStringLiteral("btbewaren"))->text(), QStringLiteral("Enregistrer"));
    auto* tabs = f.widget<QTabWidget>(QStringLiteral("data"));
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Général"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("$TWEEDE"));
    // Check boxes follow the setting alone.
    EXPECT_EQ(f.widget<QCheckBox>(QStringLiteral("actief"))->text(), QStringLiteral("Actief"));
    // Now the other switch alone. Either of the two translates the labels, but the check box
    // follows only the setting vertaal, so its text changes from Actief to Actif here.
    session::app().translate = false;
    session::sysvar().set(session::sv.vertaal, true);
    CaptionForm bySetting;
    EXPECT_EQ(bySetting.widget<QCheckBox>(QStringLiteral("actief"))->text(), QStringLiteral("Actif"));
    EXPECT_EQ(bySetting.labelOf(QStringLiteral("naam")), QStringLiteral("Nom"));
}

TEST_F(CaptionTest, RightClickEditsTheTranslationOfTheObjectUnderTheMouse)
{
    session::app().translate = true;
    CaptionForm f;
    // The form is made the active one before the clicks, as it would be for a user.
    Driver::activate(f);
    rightClick(f.widget<QLabel>(QStringLiteral("lblnaam")));
    rightClick(f.widget<QLabel>(QStringLiteral("titel")));
    rightClick(f.widget<QPushButton>(QStringLiteral("btbewaren")));
    // An option group edits the text of its chosen option, and at this point it has none, so this
    // click adds nothing to the list.
    rightClick(f.widget<QRadioButton>(QStringLiteral("Option2"))); // no option chosen: nothing to edit
    f.widget<QRadioButton>(QStringLiteral("Option2"))->setChecked(true);
    // The click is on the first option while the second is chosen; the key noted is that of
    // OPTION2.
    rightClick(f.widget<QRadioButton>(QStringLiteral("Option1"))); // the chosen option, wherever the click
    // Five clicks leave four entries. Each shows the translation that was on the form before the
    // edit, such as Nom, and not the designed caption.
    EXPECT_EQ(edited,
              (QStringList {"TST_VERTAAL.DATA.PAGE1.LBLNAAM=Nom", "TITEL=Titre",
                            "TST_VERTAAL.DATA.PAGE1.BTBEWAREN=Enregistrer",
                            "TST_VERTAAL.DATA.PAGE1.SOORT.OPTION2=Fournisseur"}));
    // The new text is visible at once on the same form, without building it again.
    EXPECT_EQ(f.labelOf(QStringLiteral("naam")), QStringLiteral("Nieuw"));
    EXPECT_EQ(f.widget<QLabel>(QStringLiteral("titel"))->text(), QStringLiteral("Nieuw"));
    EXPECT_EQ(f.widget<QPushButton>(QStringLiteral("btbewaren"))->text(), QStringLiteral("Nieuw"));

    // The chosen item of a list; the active page from its tab.
    edited.clear();
    auto* list = dynamic_cast<ui::ListBox*>(f.control(QStringLiteral("lijst")));
    // Rows of the list widget count from 0 while the keys count from 1, so row 1 is the item with
    // key LIST2.
    list->list()->setCurrentRow(1);
    // In a Qt list the mouse events go to the viewport inside it, so the click is sent there and
    // not to the list itself.
    rightClick(list->list()->viewport());
    auto* tabs = f.widget<QTabWidget>(QStringLiteral("data"));
    rightClick(tabs->tabBar());
    // The click on the tab bar takes the page that is open, here the first. Tweede had no
    // translation, so the list item is noted with its designed text.
    EXPECT_EQ(edited,
              (QStringList {"TST_VERTAAL.DATA.PAGE1.LIJST.LIST2=Tweede", "TST_VERTAAL.DATA.PAGE1.CAPTION=Général"}));
    // Only the chosen item has changed; the one before it keeps its translation.
    EXPECT_EQ(list->texts(), (QStringList {"Premier", "Nieuw"}));
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Nieuw"));

    // A text box has no caption of its own: its right click opens nothing.
    edited.clear();
    // The click goes to the inner widget that takes the focus, which is where a user's click in
    // the box would land.
    rightClick(f.control(QStringLiteral("naam"))->focusWidget());
    EXPECT_TRUE(edited.isEmpty());
}

} // namespace

namespace {

// In the property-editing mode the right click opens the property editor, except on an edit box with standard
// letters, which offers its letters.
TEST(RightClickTest, AnEditBoxWithLettersOffersThemAlsoWhilePropertiesAreEdited)
{
    framework::installFormServices();
    auto& forms = ui::FormRegistry::instance();
    QStringList opened;
    // Bare forms under the two names that a right click may open. The modal handler below answers
    // them, so neither needs content.
    forms.add(QStringLiteral("properties"),
              [] { return std::make_unique<ui::FormWindow>(QStringLiteral("properties")); });
    forms.add(QStringLiteral("brieven"), [] { return std::make_unique<ui::FormWindow>(QStringLiteral("brieven")); });
    // Notes the name and the first parameter of each form that opens, hands back a letter text as
    // its result and closes it. Without the close the modal form would stay open.
    ui::setModalHandler([&](ui::FormWindow& f) {
        opened << f.name() + QStringLiteral(":") + f.parameter(0).text();
        f.result = Value(QStringLiteral("Geachte klant"));
        f.requestClose();
    });
    session::app().allowPropChange = true;
    ui::FormWindow f(QStringLiteral("tst_brief"));
    // Two boxes that differ only in letters(). Both can be edited at any time, so the form need
    // not be brought into an edit state first.
    f.build(Form {{"Tekst", ui::memo({}).name(QStringLiteral("tekst")).letters().editWhen(ui::EditWhen::Always)},
                  {"Nota", ui::memo({}).name(QStringLiteral("nota")).editWhen(ui::EditWhen::Always)}});
    Driver::activate(f);
    for (const char* name : {"tekst", "nota"}) {
        QWidget* w = f.control(QString::fromLatin1(name))->focusWidget();
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(w, &e);
    }
    // The letters form opens without a first parameter, hence nothing after the colon. The
    // property editor gets the path of the box in upper case; this form has no pages, so the path
    // is just the form and the control.
    EXPECT_EQ(opened, (QStringList {"brieven:", "properties:TST_BRIEF.NOTA"}));
    // The result of the letters form has been put into the box.
    EXPECT_EQ(f.control(QStringLiteral("tekst"))->displayed()->text(), QStringLiteral("Geachte klant"));

    // A form whose surface stays quiet: a click beside its controls opens nothing and goes no further, while
    // the controls are served as on any form.
    opened.clear();
    // Declared before the form it contains, so the form is destroyed first and takes itself off
    // its parent. The other way round the parent would delete a form that lives on the stack.
    QWidget outside;
    ui::FormWindow quiet(QStringLiteral("tst_stil"), &outside);
    quiet.surfaceRightClick = false;
    quiet.build(Form {{"Tekst", ui::memo({}).name(QStringLiteral("tekst")).letters().editWhen(ui::EditWhen::Always)},
                      {"Nota", ui::memo({}).name(QStringLiteral("nota")).editWhen(ui::EditWhen::Always)}});
    Driver::activate(outside);
    // Sees whether a context menu event reaches the outer window. It returns false, so it only
    // watches and the event goes on as it would without it. Qt passes such an event from a widget
    // to its parent as long as nobody accepts it.
    struct Reached : QObject {
        bool eventFilter(QObject*, QEvent* e) override
        {
            seen = seen || e->type() == QEvent::ContextMenu;
            return false;
        }
        bool seen = false;
    } parent;
    outside.installEventFilter(&parent);
    QLabel* label = nullptr;
    // The label is found by its text, since a caption may carry an & for the access key; it is
    // taken out of a copy, and the label keeps it.
    for (QLabel* l : quiet.findChildren<QLabel*>())
        if (l->text().remove(u'&').startsWith(QLatin1String("Tekst")))
            label = l;
    ASSERT_TRUE(label);
    // The empty surface and the label come first and must open nothing; the two boxes must act as
    // on the first form. Four clicks therefore give two entries.
    QWidget* const clicked[] = {&quiet, label, quiet.control(QStringLiteral("tekst"))->focusWidget(),
                                quiet.control(QStringLiteral("nota"))->focusWidget()};
    for (QWidget* w : clicked) {
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(w, &e);
    }
    EXPECT_EQ(opened, (QStringList {"brieven:", "properties:TST_STIL.NOTA"}));
    EXPECT_FALSE(parent.seen) << "a click on the quiet surface reached the window around the form";
    // Both outlive the test: the mode is switched off, and the handler goes because it refers to
    // the local list opened.
    session::app().allowPropChange = false;
    ui::setModalHandler({});
}

} // namespace

namespace {

// Mandatory fields take the session's colour (red + green * 256 + blue * 65536) when a form starts.
TEST(MandatoryColourTest, FormsStartInTheSessionsColour)
{
    framework::installFormServices();
    // The colour in force is kept, to be put back for the second form.
    const int design = session::app().verplichtColor;
    // The sum is 16768200; taken apart again it gives red 200, green 220 and blue 255, as expected
    // below.
    session::app().verplichtColor = 200 + 220 * 256 + 255 * 65536;
    ui::FormWindow f(QStringLiteral("tst_kleur"));
    ASSERT_TRUE(f.start());
    EXPECT_EQ(ui::theme::colours().mandatory, QColor(200, 220, 255));
    session::app().verplichtColor = design;
    // The colour belongs to the shared theme and is set when a form starts. A second form is
    // therefore started with the old value, which both checks the default and leaves the theme as
    // it was for later tests.
    ui::FormWindow g(QStringLiteral("tst_kleur2"));
    ASSERT_TRUE(g.start());
    EXPECT_EQ(ui::theme::colours().mandatory, QColor(128, 255, 128));
}

} // namespace
