// The frame of a text box in the program's look: its fill and border follow its marks and its state, its
// corners follow its colours, and a text box inside a choice box is framed by the choice box alone. The
// other controls follow their marks as they change, and no control of a form goes through a style sheet.
#include "platform/ui/theme.h"

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QStyleOptionSlider>
#include <functional>
#include <memory>

using namespace orv::ui;

namespace {

// The program's look for the length of a test; the look before it comes back afterwards.
class Theme : public ::testing::Test {
protected:
    // The old look is read in full before theme::apply runs. Read afterwards, the saved values
    // would be the program's own look, and TearDown would leave it in place for the tests that
    // follow.
    void SetUp() override
    {
        sheet_ = qApp->styleSheet();
        // Kept by name and not by pointer: QApplication owns its style and may delete it when
        // another is set, so TearDown makes a new one from the name.
        style_ = qApp->style()->name();
        palette_ = qApp->palette();
        font_ = qApp->font();
        // The mandatory colour belongs to the theme and not to a widget, so a change made by one
        // test would be seen by the next. It is kept here and given back apart from the palette.
        mandatory_ = theme::colours().mandatory;
        theme::apply(*qApp);
    }

    void TearDown() override
    {
        theme::setMandatoryColour(mandatory_);
        qApp->setStyleSheet(sheet_);
        // The palette and the font go back after the style, so that whatever the change of style
        // does to them does not outlast the test. QApplication takes ownership of the style made
        // here.
        qApp->setStyle(QStyleFactory::create(style_));
        qApp->setPalette(palette_);
        qApp->setFont(font_);
    }

    // A window holding one text box at (4, 4), 120 by 24, shown, the box focused when asked.
    struct Shown {
        // Must stay declared before the box: members are initialised in order of declaration, and
        // the box takes the window as its parent. The window also deletes the box, so nothing else
        // may.
        QWidget window;
        QLineEdit* edit = new QLineEdit(&window);

        // Sets the geometry, shows the window and handles the waiting events before it grabs, so
        // the picture holds the box polished and with its final focus. Marks wanted in the first
        // paint must be set before the call.
        QImage picture(bool focus)
        {
            window.resize(128, 32);
            edit->setGeometry(4, 4, 120, 24);
            // When a window becomes active, Qt may give the focus to the first child that accepts
            // it. A lone text box would then show its focused border in a case that asks for the
            // unfocused one.
            if (!focus)
                edit->setFocusPolicy(Qt::NoFocus);
            window.show();
            if (focus) {
                // A widget has the focus only while its window is the active one, so the window is
                // activated before the box asks for it.
                window.activateWindow();
                edit->setFocus();
            }
            QApplication::processEvents();
            return window.grab().toImage();
        }
    };

    // The place of the box as Shown::picture sets it; the two must change together. The box covers
    // x 4 to 123 and y 4 to 27, so left + 119 is its last column and top + 23 its last row.
    static constexpr int left = 4;
    static constexpr int top = 4;

    QString sheet_;
    QString style_;
    QPalette palette_;
    QFont font_;
    QColor mandatory_;
};

TEST_F(Theme, ATextBoxIsFilledAndBorderedAsItsMarksAndStateSay)
{
    const theme::Colours& c = theme::colours();
    // Not taken from theme::colours(), so a change of this border in the theme has to be made here
    // too.
    const QColor focusedBrowse(0x9f, 0xb3, 0xcc);
    // The marks are set as dynamic properties, while readOnly goes through QLineEdit::setReadOnly:
    // the look depends on both, and the two are not interchangeable.
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, QVariant>> marks;
        bool readOnly;
        bool focus;
        QColor fill;
        QColor border;
    };
    // The rows also fix which mark wins. A search mark beats mandatory for the fill but leaves the
    // mandatory border. Mandatory beats browsing, also for the focused border, which is then the
    // accent. A read-only box marked "box" gets the browse look even with a search mark on it.
    const Case cases[] = {
        {"plain", {}, false, false, c.field, c.fieldBorder},
        {"plain, focused", {}, false, true, c.field, c.accent},
        {"browsing", {{"editable", false}}, false, false, c.browseField, c.browseBorder},
        {"browsing, focused", {{"editable", false}}, false, true, c.browseField, focusedBrowse},
        {"mandatory", {{"mandatory", true}}, false, false, c.mandatory, c.mandatoryBorder},
        {"mandatory, focused", {{"mandatory", true}}, false, true, c.mandatory, c.accent},
        {"mandatory while browsing, focused",
         {{"mandatory", true}, {"editable", false}},
         false,
         true,
         c.mandatory,
         c.accent},
        {"read-only box", {{"box", true}}, true, false, c.browseField, c.browseBorder},
        {"read-only box, focused", {{"box", true}}, true, true, c.browseField, focusedBrowse},
        {"box that can be typed in",
         {{"box", true}, {"mandatory", true}},
         false,
         false,
         c.mandatory,
         c.mandatoryBorder},
        {"search mark over mandatory",
         {{"mandatory", true}, {"compare", QStringLiteral("from")}},
         false,
         false,
         QColor(0x00, 0x80, 0x00),
         c.mandatoryBorder},
        {"search mark on a read-only box",
         {{"box", true}, {"compare", QStringLiteral("below")}},
         true,
         false,
         c.browseField,
         c.browseBorder},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new window and box for each row, so that no mark, focus policy or read-only state
        // carries over from the row before.
        Shown s;
        for (const auto& [name, value] : k.marks)
            s.edit->setProperty(name, value);
        s.edit->setReadOnly(k.readOnly);
        const QImage img = s.picture(k.focus);
        // The box is empty, so its middle, (64, 16) in the window, shows bare fill: there is no
        // text there, and the caret of an empty left-aligned box stands near the left edge. Names
        // are compared because they hold just the red, green and blue, as "#rrggbb".
        EXPECT_EQ(img.pixelColor(left + 60, top + 12).name(), k.fill.name());
        // One pixel on each side: (64, 4) on top, (4, 16) left, (123, 19) right and (64, 27) at
        // the bottom. They stay away from the corners, where border, fill and ground are mixed.
        for (const auto& [x, y] : {std::pair {left + 60, top}, std::pair {left, top + 12},
                                   std::pair {left + 119, top + 15}, std::pair {left + 60, top + 23}})
            EXPECT_EQ(img.pixelColor(x, y).name(), k.border.name()) << x << "," << y;
    }
}

TEST_F(Theme, ATextBoxsFrameFollowsItsMarksWhenTheyAreSetOnItAlone)
{
    // Marks set on a box already shown, without polishing it again, and its being read-only: the next paint
    // shows each.
    const theme::Colours& c = theme::colours();
    Shown s;
    // Setting a dynamic property does not make a widget repaint by itself, so the repaint is asked
    // for here. Nothing polishes the box again, which leaves the paint itself to read the marks.
    const auto fill = [&] {
        s.edit->update();
        QApplication::processEvents();
        return s.window.grab().toImage().pixelColor(left + 60, top + 12).name();
    };
    // Called to lay out and show the box; the picture is not needed. From here on the marks change
    // on a visible box.
    s.picture(false);
    EXPECT_EQ(fill(), c.field.name());
    s.edit->setProperty("mandatory", true);
    EXPECT_EQ(fill(), c.mandatory.name());
    s.edit->setProperty("compare", QStringLiteral("from"));
    EXPECT_EQ(fill(), QColor(0x00, 0x80, 0x00).name());
    // An invalid QVariant removes a dynamic property. The mandatory mark was never taken off, so
    // its fill has to come back from under the search mark.
    s.edit->setProperty("compare", QVariant());
    EXPECT_EQ(fill(), c.mandatory.name());
    s.edit->setProperty("box", true);
    // Mandatory is still set here, yet the browse fill shows: for a box marked "box", being
    // read-only goes first. Making it editable again brings the mandatory fill back with no mark
    // touched.
    s.edit->setReadOnly(true);
    EXPECT_EQ(fill(), c.browseField.name());
    s.edit->setReadOnly(false);
    EXPECT_EQ(fill(), c.mandatory.name());
}

TEST_F(Theme, TheCornersOfAMandatoryBoxFollowTheMandatoryColour)
{
    // The pixel just inside a rounded corner mixes the border with the fill; both follow the colour.
    const auto corner = [](const QColor& mandatory, int x, int y) {
        // The colour is set before the box is made, and each call makes a new box, so a difference
        // between two pictures comes from the colour and not from what happened to the box
        // earlier.
        theme::setMandatoryColour(mandatory);
        Shown s;
        s.edit->setProperty("mandatory", true);
        return s.picture(false).pixelColor(x, y);
    };
    // Pixels (6, 6) and (121, 25), each two in from the edges at the top left and the bottom right
    // corner.
    for (const auto& [x, y] : {std::pair {left + 2, top + 2}, std::pair {left + 117, top + 21}}) {
        const QColor red = corner(QColor(0xff, 0x40, 0x40), x, y);
        const QColor blue = corner(QColor(0x40, 0x40, 0xff), x, y);
        // The exact mix depends on how the curve is smoothed, so only the stronger channel is
        // checked: a corner made from ff4040 must have more red than blue, one made from 4040ff
        // the reverse.
        EXPECT_GT(red.red(), red.blue()) << x;
        EXPECT_GT(blue.blue(), blue.red()) << x;
        // Going back to the first colour after the second must give the first pixel exactly. A
        // corner kept from the blue box and shown again for the red one would fail here.
        EXPECT_EQ(corner(QColor(0xff, 0x40, 0x40), x, y), red) << x;
    }
}

TEST_F(Theme, ATextBoxGivenItsGroundDrawsItsCornersOnIt)
{
    Shown s;
    const auto seen = [&](int x, int y) {
        s.edit->update();
        QApplication::processEvents();
        return s.window.grab().toImage().pixelColor(x, y);
    };
    // The outermost corner pixel as it looks on the window's own ground, kept to compare with once
    // the red ground is cleared.
    const QColor onWindow = s.picture(false).pixelColor(left, top);
    ASSERT_TRUE(theme::paintOnGround(s.edit, Qt::red));
    const QColor corner = seen(left, top);
    // The pixel may still hold some of the border, so pure red is not asked for. A neutral pixel,
    // with its channels about equal, fails the margin of 100.
    EXPECT_GT(corner.red(), corner.green() + 100);
    // The ground may show in the corners alone; the middle of the box keeps its normal fill.
    EXPECT_EQ(seen(left + 60, top + 12), theme::colours().field);
    theme::clearGround(s.edit);
    EXPECT_EQ(seen(left, top), onWindow);

    // Only an opaque ground, and only for a box the style draws whole.
    EXPECT_FALSE(theme::paintOnGround(s.edit, QColor(255, 0, 0, 128)));
    auto* spin = new QSpinBox(&s.window);
    auto* label = new QLabel(QStringLiteral("Naam"), &s.window);
    // Children added to a window that is already shown stay hidden until they are shown
    // themselves.
    spin->show();
    label->show();
    QApplication::processEvents();
    // The text box inside a spin box is a QLineEdit too, but the spin box around it has the frame,
    // so it must be refused although its type fits.
    EXPECT_FALSE(theme::paintOnGround(spin->findChild<QLineEdit*>(), Qt::red));
    EXPECT_FALSE(theme::paintOnGround(label, Qt::red));
}

TEST(ThemeText, OnlyATextInAnotherScriptOrWithAMarkOnALetterNeedsShaping)
{
    // Accents that are part of the letter's own code point, and Greek and Cyrillic, need no
    // shaping. The last row is an e followed by a separate combining accent, which has to be
    // placed on the letter. One such character is enough: in "Naam: 東京" the Latin part does not
    // matter.
    const struct {
        const char* text;
        bool shaped;
    } cases[] = {
        {"", false},
        {"Stalen buis 11 mm", false},
        {"Crème brûlée à 12,50 € — «oui»", false},
        {"Ελληνικά", false},
        {"Кириллица", false},
        {"مرحبا", true},
        {"שלום", true},
        {"ทดสอบ", true},
        {"Naam: 東京", true},
        {"e\u0301", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(theme::needsShaping(QString::fromUtf8(c.text)), c.shaped) << c.text;
    // Tested as a bit, since a style strategy is a set of flags and others may be set beside it.
    EXPECT_TRUE(theme::plainFont(QFont()).styleStrategy() & QFont::PreferNoShaping);
}

// A text that needs shaping is drawn shaped also where the painter's font draws plain texts unshaped (the tabs
// of the pages, the titles of the forms).
TEST_F(Theme, ATextThatNeedsShapingIsShapedInAFontForPlainTexts)
{
    const QString arabic = QString::fromUtf8("مرحبا بكم");
    // Draws the same Arabic text by one of two routes through the style: as the label of a title
    // bar, or as plain item text.
    const auto drawn = [&](const QFont& font, bool title) {
        QImage img(240, 30, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setFont(font);
        if (title) {
            // No widget stands behind the title bar, so the option is filled by hand. Asking for
            // the label alone keeps the buttons out of the picture.
            QStyleOptionTitleBar bar;
            bar.rect = img.rect();
            bar.text = arabic;
            bar.palette = qApp->palette();
            bar.state = QStyle::State_Enabled | QStyle::State_Active;
            bar.titleBarState = Qt::WindowActive;
            bar.titleBarFlags = Qt::Window | Qt::WindowTitleHint;
            bar.subControls = QStyle::SC_TitleBarLabel;
            qApp->style()->drawComplexControl(QStyle::CC_TitleBar, &bar, &p);
        } else {
            qApp->style()->drawItemText(&p, img.rect(), Qt::AlignLeft | Qt::AlignVCenter, qApp->palette(), true, arabic,
                                        QPalette::Text);
        }
        return img;
    };
    const QFont font = qApp->font();
    // Arabic letters change form to join their neighbours. Drawn unshaped they would stand apart,
    // and the picture would differ from the one made with the ordinary font.
    for (const bool title : {false, true})
        EXPECT_EQ(drawn(theme::plainFont(font), title), drawn(font, title)) << (title ? "title" : "item text");
}

TEST_F(Theme, ATextBoxInAChoiceBoxDrawsNoFrameOfItsOwn)
{
    QWidget window;
    auto* combo = new QComboBox(&window);
    // Has to come before the mark is set: lineEdit() returns null while a choice box is not
    // editable.
    combo->setEditable(true);
    combo->lineEdit()->setProperty("mandatory", true);
    combo->setGeometry(4, 4, 160, 26);
    window.resize(168, 34);
    window.show();
    QApplication::processEvents();
    const QImage img = window.grab().toImage();
    // The inner box's geometry is relative to the choice box, so it is moved by the choice box's
    // place to get window coordinates.
    const QRect r = combo->lineEdit()->geometry().translated(combo->pos());
    // The inner box is marked mandatory so that a frame of its own would be recognisable by
    // colour, in its middle and on its top edge.
    EXPECT_NE(img.pixelColor(r.center()), theme::colours().mandatory);
    EXPECT_NE(img.pixelColor(r.left() + r.width() / 2, r.top()), theme::colours().mandatoryBorder);
}

TEST_F(Theme, AControlFollowsAMarkAsItChanges)
{
    // Each control shown, then marked as a form marks it when its state changes: its look follows at once.
    const theme::Colours& c = theme::colours();
    struct Case {
        const char* name;
        std::function<QWidget*(QWidget*)> make;
        const char* mark;
        QVariant value;
        QPoint inside; // a pixel of the control's fill
        QColor fill; // the fill there with the mark (none: the mark leaves the fill)
        QPalette::ColorRole textRole;
        // The colour expected for textRole, whichever role that is: the text areas have their Base
        // checked here, the text boxes their Text. With NoRole the palette is not looked at.
        QColor text;
    };
    const auto spin = [](QWidget* p) {
        auto* s = new QSpinBox(p);
        s->setButtonSymbols(QAbstractSpinBox::NoButtons);
        return s;
    };
    const Case cases[] = {
        {"text area turns mandatory",
         [](QWidget* p) { return new QPlainTextEdit(p); },
         "mandatory",
         true,
         {3, 3},
         c.mandatory,
         QPalette::Base,
         c.mandatory},
        {"text area is browsed",
         [](QWidget* p) { return new QPlainTextEdit(p); },
         "editable",
         false,
         {3, 3},
         c.browseField,
         QPalette::Base,
         c.browseField},
        {"spin box is browsed", spin, "editable", false, {3, 3}, c.browseField, QPalette::NoRole, {}},
        {"spin box takes a search mark",
         spin,
         "compare",
         QStringLiteral("below"),
         {3, 3},
         QColor(0x80, 0x00, 0x00),
         QPalette::NoRole,
         {}},
        {"text box takes a search mark",
         [](QWidget* p) { return new QLineEdit(p); },
         "compare",
         QStringLiteral("empty"),
         {60, 12},
         QColor(0x00, 0x00, 0x80),
         QPalette::Text,
         QColor(Qt::white)},
        {"text box becomes a link",
         [](QWidget* p) { return new QLineEdit(p); },
         "link",
         true,
         {60, 12},
         {},
         QPalette::Text,
         c.accent},
        {"check box turns mandatory",
         [](QWidget* p) { return new QCheckBox(QStringLiteral("Actief"), p); },
         "mandatory",
         true,
         {1, 8},
         c.mandatory,
         QPalette::NoRole,
         {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        QWidget window;
        QWidget* w = k.make(&window);
        w->setGeometry(4, 4, 120, 40);
        window.resize(128, 48);
        window.show();
        QApplication::processEvents();
        // The point is relative to the control, which stands at (4, 4): {60, 12} becomes (64, 16)
        // in the window.
        const QColor before = window.grab().toImage().pixelColor(k.inside + QPoint(4, 4));
        const QColor textBefore = k.textRole == QPalette::NoRole ? QColor() : w->palette().color(k.textRole);
        // A link changes the text and not the fill, so its row gives no colour and the fill is
        // expected to stay as it was before the mark.
        const QColor fill = k.fill.isValid() ? k.fill : before;
        // Makes sure the mark has something to change; otherwise the check after it would pass
        // without the mark doing anything. An invalid colour is named "#000000", so for the link
        // this only says that the fill is not black.
        EXPECT_NE(before.name(), k.fill.name());
        if (k.value.typeId() == QMetaType::Bool)
            theme::setStyleProperty(w, k.mark, k.value.toBool());
        else
            theme::setStyleText(w, k.mark, k.value.toString());
        QApplication::processEvents();
        EXPECT_EQ(window.grab().toImage().pixelColor(k.inside + QPoint(4, 4)).name(), fill.name());
        // Both groups are checked, because a colour set for the active group alone would be lost
        // once the control is disabled.
        if (k.textRole != QPalette::NoRole)
            for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Disabled})
                EXPECT_EQ(w->palette().color(g, k.textRole).name(), k.text.name()) << g;
        // Without the mark it looks as before again.
        if (k.value.typeId() == QMetaType::Bool)
            theme::setStyleProperty(w, k.mark, !k.value.toBool());
        else
            theme::setStyleText(w, k.mark, QString());
        QApplication::processEvents();
        EXPECT_EQ(window.grab().toImage().pixelColor(k.inside + QPoint(4, 4)).name(), before.name());
        if (k.textRole != QPalette::NoRole)
            EXPECT_EQ(w->palette().color(k.textRole).name(), textBefore.name());
    }
}

TEST_F(Theme, ASearchMarkedBoxShowsItsTextWhiteOnlyWhileItCanBeTypedIn)
{
    QLineEdit box;
    box.setProperty("box", true);
    box.setProperty("compare", QStringLiteral("from"));
    box.setReadOnly(true);
    // The box is never shown, and showing is what normally polishes a widget, so it is done by
    // hand. After this only setReadOnly is called: the text colour has to follow that change
    // without another polish.
    box.ensurePolished();
    EXPECT_EQ(box.palette().color(QPalette::Text), theme::colours().text);
    box.setReadOnly(false);
    EXPECT_EQ(box.palette().color(QPalette::Text), QColor(Qt::white));
    box.setReadOnly(true);
    EXPECT_EQ(box.palette().color(QPalette::Text), theme::colours().text);
}

TEST_F(Theme, AControlsTextIsDrawnAsTheBaseStyleDrawsIt)
{
    // Texts kept laid out and texts the painter lays out itself, over a table of alignments, rectangles
    // that fit or cut the text, states and fonts: every pixel as the base style draws it.
    std::unique_ptr<QStyle> base(QStyleFactory::create(QStringLiteral("Fusion")));
    QStyle* ours = qApp->style();
    QPalette pal = qApp->palette();
    // A colour of its own for disabled text, so that a text drawn in the enabled colour by mistake
    // shows up as a difference.
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x10, 0x10));
    QFont bold = qApp->font();
    bold.setBold(true);
    QFont large = qApp->font();
    large.setPointSizeF(13.5);
    QFont underlined = qApp->font();
    underlined.setUnderline(true);
    // Besides plain words: leading and trailing spaces, an ampersand that can mark a shortcut key,
    // a line break and a tab. Each can change how a text is measured or split.
    const QString texts[] = {QStringLiteral("Klant"),        QStringLiteral("Totaal excl. btw 1.234,56 EUR"),
                             QStringLiteral("Crème brûlée"), QStringLiteral("  Ingesprongen"),
                             QStringLiteral("&Opslaan"),     QStringLiteral("Twee\nregels"),
                             QStringLiteral("Tab\tstop"),    QStringLiteral("Eind ")};
    const int flags[] = {Qt::AlignLeft | Qt::AlignVCenter,
                         Qt::AlignRight | Qt::AlignVCenter,
                         Qt::AlignCenter,
                         Qt::AlignLeft | Qt::AlignTop,
                         Qt::AlignRight | Qt::AlignBottom,
                         Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextShowMnemonic,
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextHideMnemonic,
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine};
    const QRect rects[] = {QRect(3, 5, 220, 27), QRect(7, 2, 41, 9), QRect(0, 0, 1, 30)};
    // 4 fonts, 8 texts, 9 sets of flags, 3 rectangles, 2 states and 2 roles give 3456
    // combinations, each drawn by both styles. A new value in one table multiplies the whole.
    for (const QFont& font : {qApp->font(), bold, large, underlined})
        for (const QString& text : texts)
            for (int f : flags)
                for (const QRect& r : rects)
                    for (bool enabled : {true, false})
                        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::NoRole}) {
                            const auto drawn = [&](const QStyle* style) {
                                QImage img(240, 40, QImage::Format_ARGB32_Premultiplied);
                                img.fill(QColor(0xf4, 0xf6, 0xf9));
                                QPainter p(&img);
                                p.setFont(font);
                                // With NoRole the text takes the painter's pen, with WindowText
                                // the palette's colour. This green is in neither, so mixing up the
                                // two shows.
                                p.setPen(QColor(0x20, 0x60, 0x30));
                                // Moves the origin, so that a text placed without regard to the
                                // painter's transformation lands elsewhere.
                                p.translate(2, 1);
                                QPalette shown = pal;
                                // The colour of a role comes from the palette's current group;
                                // passing enabled as false does not switch that group.
                                if (!enabled)
                                    shown.setCurrentColorGroup(QPalette::Disabled);
                                // Twice: the second draws the line now kept.
                                for (int i = 0; i < 2; ++i)
                                    style->drawItemText(&p, r, f, shown, enabled, text, role);
                                p.drawLine(0, 39, 239, 39); // the pen is given back as it was
                                return img;
                            };
                            ASSERT_EQ(drawn(ours), drawn(base.get()))
                                << text.toStdString() << " flags " << f << " in " << r.width() << "x" << r.height()
                                << " enabled " << enabled << " role " << role << " " << font.toString().toStdString();
                        }
}

TEST_F(Theme, AScrollBarIsDrawnAsTheBaseStyleDrawsItAlsoAsItChanges)
{
    // Each look is drawn twice (the second time from the picture kept of it), after the looks before it: every
    // pixel as the base style draws it, so a look is never shown for another.
    std::unique_ptr<QStyle> base(QStyleFactory::create(QStringLiteral("Fusion")));
    QStyle* ours = qApp->style();
    // Never shown. It lends the options its palette and font and is the widget handed to both
    // styles.
    QScrollBar bar;
    struct Look {
        Qt::Orientation orientation;
        QSize size;
        int value;
        int maximum;
        int page;
        QStyle::State state;
        QStyle::SubControls active;
        qreal scale;
    };
    const QStyle::State on = QStyle::State_Enabled;
    // Most rows change one thing from the row before, so a kept picture that is looked up without
    // regard to that thing would be shown wrongly. Rows two and three differ in the maximum alone:
    // at 40 of 100 the slider stands further along than at 40 of 120.
    const Look looks[] = {
        {Qt::Vertical, {15, 300}, 0, 100, 10, on, QStyle::SC_None, 1},
        {Qt::Vertical, {15, 300}, 40, 100, 10, on, QStyle::SC_None, 1},
        {Qt::Vertical, {15, 300}, 40, 120, 10, on, QStyle::SC_None, 1},
        {Qt::Vertical, {15, 300}, 40, 120, 30, on, QStyle::SC_None, 1},
        {Qt::Vertical, {15, 300}, 40, 120, 30, on | QStyle::State_MouseOver, QStyle::SC_ScrollBarSlider, 1},
        {Qt::Vertical, {15, 300}, 40, 120, 30, on | QStyle::State_Sunken, QStyle::SC_ScrollBarAddLine, 1},
        {Qt::Vertical, {15, 300}, 40, 120, 30, QStyle::State_None, QStyle::SC_None, 1},
        {Qt::Vertical, {15, 180}, 40, 120, 30, on, QStyle::SC_None, 1},
        {Qt::Horizontal, {300, 15}, 40, 120, 30, on | QStyle::State_Horizontal, QStyle::SC_None, 1},
        {Qt::Horizontal, {300, 15}, 40, 120, 30, on | QStyle::State_Horizontal, QStyle::SC_None, 2},
    };
    for (const Look& l : looks) {
        QStyleOptionSlider o;
        // Also fills in the state and the rectangle of the hidden bar, so it must come before the
        // lines that set those of the look.
        o.initFrom(&bar);
        o.rect = QRect(QPoint(), l.size);
        o.orientation = l.orientation;
        o.minimum = 0;
        o.maximum = l.maximum;
        o.sliderPosition = o.sliderValue = l.value;
        o.pageStep = l.page;
        o.singleStep = 1;
        o.state = l.state;
        o.subControls = QStyle::SC_All;
        o.activeSubControls = l.active;
        const auto drawn = [&](const QStyle* style) {
            // The size in pixels grows with the scale while the drawing keeps its own units: at
            // scale 2 the image is 640 by 620 pixels and the bar is still 300 by 15. The last two
            // rows differ in this alone, so a picture kept at scale 1 may not be reused at 2.
            QImage img((QSizeF(320, 310) * l.scale).toSize(), QImage::Format_ARGB32_Premultiplied);
            img.setDevicePixelRatio(l.scale);
            img.fill(QColor(0xf4, 0xf6, 0xf9));
            QPainter p(&img);
            // As a scroll bar paints itself: at its origin in its own rectangle.
            p.translate(3, 2);
            p.setClipRect(o.rect);
            style->drawComplexControl(QStyle::CC_ScrollBar, &o, &p, &bar);
            return img;
        };
        const QImage expected = drawn(base.get());
        for (int i = 0; i < 2; ++i)
            ASSERT_EQ(drawn(ours), expected)
                << "value " << l.value << " of " << l.maximum << " page " << l.page << " state " << int(l.state)
                << " at " << l.size.width() << "x" << l.size.height() << " scale " << l.scale << " time " << i;
    }
}

// The empty application sheet is checked first because the rest leans on it: with a sheet on the
// application, its style would itself be one that applies sheets, and sharing it would prove
// nothing.
TEST_F(Theme, OnlyTheWindowsChromeGoesThroughAStyleSheet)
{
    // The controls of a form are drawn by the program's style itself; the menus and bars of a window,
    // also a text box's own menu, keep their sheet.
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    QMainWindow main;
    auto* group = new QGroupBox(QStringLiteral("Klant"));
    auto* edit = new QLineEdit(group);
    // The main window takes ownership of the group, and with it of the text box inside.
    main.setCentralWidget(group);
    QMenu* menu = main.menuBar()->addMenu(QStringLiteral("Bestand"));
    main.statusBar()->showMessage(QStringLiteral("Klaar"));
    main.show();
    QApplication::processEvents();
    // A widget without a sheet or style of its own answers with the application's style object, so
    // comparing the pointers tells whether a sheet comes between.
    for (QWidget* w : std::initializer_list<QWidget*> {group, edit})
        EXPECT_EQ(w->style(), qApp->style()) << w->metaObject()->className();
    for (QWidget* w : std::initializer_list<QWidget*> {main.menuBar(), main.statusBar(), menu})
        EXPECT_NE(w->style(), qApp->style()) << w->metaObject()->className();
    // The caller owns the menu that createStandardContextMenu returns. It is never opened here, so
    // it is polished by hand before its style is looked at.
    std::unique_ptr<QMenu> own(edit->createStandardContextMenu());
    own->ensurePolished();
    EXPECT_NE(own->style(), qApp->style());
}

} // namespace
