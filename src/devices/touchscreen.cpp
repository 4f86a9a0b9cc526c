/*
 * Lays the choices of a picker out on a grid and turns a touch into a page change or a result. The
 * first makescreen() call fixes the grid through pickerLayout(); each later call replaces just the
 * choice buttons of the page in page_. Both pickers share placeChoices() for the buttons and
 * touched() for what a code does, and touched() calls makescreen() again after a page change. The
 * outcome leaves through the application's touchscreenResult, after which the window asks to
 * close.
 */
#include "devices/touchscreen.h"

#include "routines/translation.h"
#include "session/app.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QVBoxLayout>

namespace orv::devices {

// One row of the area is held back from the choices, for the command row or the bar at the bottom.
// Example: area 921 x 576, button 150 x 80, spacing 15, offset 45 gives 921 / 165 = 5 columns and
// 576 / 140 = 4 rows, so 3 rows of choices; the form becomes 840 x 440, the command row included.
PickerLayout pickerLayout(QSize usable, QSize button, int spacing, int startOffset, int entries, bool commandRow)
{
    PickerLayout l;
    l.startOffset = startOffset;
    // A button size of zero or less counts as 1, which keeps the divisions below away from a zero
    // divisor when spacing and offset are 0.
    const int bw = std::max(1, button.width());
    const int bh = std::max(1, button.height());
    l.columns = usable.width() / (bw + spacing);
    const int rows = usable.height() / (bh + spacing + startOffset);
    // An area too small still shows one row of choices, and two columns where the page buttons need them.
    l.columns = std::max(l.columns, commandRow ? 2 : 1);
    l.rows = std::max(rows - 1, 1);
    l.form = QSize(spacing + l.columns * (bw + spacing), startOffset + spacing + (l.rows + 1) * (bh + spacing));
    const int perPage = l.rows * l.columns;
    // Rounds up, with one page at least even without entries: 31 entries at 15 a page give (31 +
    // 14) / 15 = 3 pages.
    l.pages = std::max(1, (entries + perPage - 1) / perPage);
    return l;
}

// --- buttons ---

TouchButton::TouchButton(const QString& caption, QString code, QWidget* parent)
    : QPushButton(parent), code_(std::move(code)), label_(new QLabel(caption, this))
{
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignCenter);
    // The label covers the button, so without this attribute it would take the mouse events and
    // the button would not be clicked.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(label_);
    setFocusPolicy(Qt::StrongFocus);
}

void TouchButton::setCaption(const QString& caption)
{
    label_->setText(caption);
}

QString TouchButton::caption() const
{
    return label_->text();
}

// --- the shared part ---

TouchPickerBase::TouchPickerBase(const QString& name, int buttonWidth, int buttonHeight)
    : ui::FormWindow(name), button_(buttonWidth, buttonHeight)
{
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    // The window has no close button of its own; it is left through a choice, the exit command or
    // F9.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
}

// Looks through the choice buttons alone. The page and exit buttons of TouchPicker bear btKey
// names too, but are not in choices_, so their positions give null.
TouchButton* TouchPickerBase::choice(int position) const
{
    for (TouchButton* b : choices_)
        if (b->objectName() == QStringLiteral("btKey%1").arg(position))
            return b;
    return nullptr;
}

// The page is clamped to 1 and layout_.pages, so a touch beyond either end redraws the same page.
// An unknown code starting with a backslash does nothing and leaves the window open. An empty code
// closes like a choice, and the caller cannot tell it from leaving without one.
void TouchPickerBase::touched(const QString& code)
{
    if (code == QLatin1String("\\<")) {
        page_ = std::max(1, page_ - 1);
        makescreen();
    } else if (code == QLatin1String("\\>")) {
        page_ = std::min(layout_.pages, page_ + 1);
        makescreen();
    } else if (code == QLatin1String("\\*")) {
        session::app().touchscreenResult.clear();
        requestClose();
    } else if (!code.startsWith(QLatin1Char('\\'))) {
        session::app().touchscreenResult = code;
        requestClose();
    }
}

bool TouchPickerBase::handleKey(int key, Qt::KeyboardModifiers mods)
{
    if (key == Qt::Key_F9) {
        requestClose();
        return true;
    }
    return ui::FormWindow::handleKey(key, mods);
}

void TouchPickerBase::placeChoices(int spacing, int fontSize, bool bold)
{
    // A rebuild can run inside the click handler of a button; deleteLater() keeps the old buttons
    // alive until control is back in the event loop.
    for (TouchButton* b : choices_)
        b->deleteLater();
    choices_.clear();
    countPage_ = 0;
    const int cols = layout_.columns;
    const int first = (page_ - 1) * layout_.rows * cols;
    QFont font = this->font();
    font.setPointSize(fontSize);
    font.setBold(bold);
    for (int r = 1; r <= layout_.rows; ++r)
        for (int c = 1; c <= cols; ++c) {
            // n counts from 1 over all entries, while the object name counts within the page. On
            // page 2 of a grid of 3 rows by 5 columns, first is 15; row 2, column 3 shows entry 23
            // and is named btKey8. Positions past the last entry stay empty.
            const int n = first + (r - 1) * cols + c;
            if (n > buttoncount())
                continue;
            const Entry& e = entries_.at(static_cast<size_t>(n - 1));
            // The caption is hidden only when there is a picture, so a button never ends up blank
            // for want of one.
            auto* b = new TouchButton(e.hideCaption && !e.picture.isEmpty() ? QString() : e.caption, e.code, this);
            b->setObjectName(QStringLiteral("btKey%1").arg((r - 1) * cols + c));
            b->setFont(font);
            if (!e.picture.isEmpty()) {
                b->setIcon(QIcon(e.picture));
                b->setIconSize(button_ - QSize(16, 16));
            }
            b->setGeometry(spacing + (c - 1) * (button_.width() + spacing),
                           layout_.startOffset + spacing + (r - 1) * (button_.height() + spacing), button_.width(),
                           button_.height());
            // The lambda gets its own copy of the code: e refers into entries_, and adding an
            // entry may move the vector's contents.
            const QString code = e.code;
            connect(b, &QPushButton::clicked, this, [this, code] { touched(code); });
            b->show();
            choices_.push_back(b);
            countPage_ = n - first;
        }
    // Needs the page buttons to exist already: TouchPicker creates them in makescreen() before it
    // places the choices, TouchPickerPad in its constructor.
    updatePaging();
    update();
}

// --- the picker that fits the main window ---

TouchPicker::TouchPicker(int buttonWidth, int buttonHeight)
    : TouchPickerBase(QStringLiteral("kivtouchscreen"), buttonWidth, buttonHeight)
{
    setCaption(QStringLiteral("Touchscreen"));
}

void TouchPicker::addbutton(const QString& caption, const QString& code)
{
    entries_.push_back({caption, code, {}, false});
}

namespace {

// Takes the first visible main window, then the free area of the primary screen, and a fixed size
// when there is no screen either.
QSize mainArea()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->isVisible())
            return w->size();
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->availableSize() : QSize(1024, 768);
}

} // namespace

// Everything inside the first-time block happens once per picker. Add all entries before the first
// call: later ones do not change the number of pages, so they may be out of reach. A later caption
// changes the window title but not the drawn label.
bool TouchPicker::makescreen(const QString& caption, bool hideLabel)
{
    constexpr int spacing = 15;
    if (!caption.isEmpty())
        setCaption(caption);
    if (!screeninit_) {
        // The strip for the title is reserved whenever a caption is given, also when hideLabel
        // suppresses the label itself.
        const int offset = caption.isEmpty() ? 0 : 30 + spacing;
        const QSize main = mainWindowSize.isValid() ? mainWindowSize : mainArea();
        layout_ = pickerLayout(QSize(static_cast<int>(0.9 * main.width()), static_cast<int>(0.75 * main.height())),
                               button_, spacing, offset, buttoncount(), true);
        setFixedSize(layout_.form);
        page_ = 1;
        if (!caption.isEmpty() && !hideLabel) {
            title_ = new QLabel(caption, this);
            QFont f = font();
            f.setPointSize(18);
            f.setBold(true);
            title_->setFont(f);
            title_->adjustSize();
            title_->move(spacing, spacing);
        }
        const int cols = layout_.columns;
        const int top = offset + spacing + layout_.rows * (button_.height() + spacing);
        const int base = layout_.rows * cols;
        // Command buttons are placed below the last row of choices and numbered on from them: with
        // 3 rows of 5, previous is btKey19, next btKey20 and exit btKey21. They survive a page
        // change, because placeChoices() removes only what is in choices_.
        const auto command = [&](const QString& text, const QString& code, int position, int column, int points) {
            auto* b = new TouchButton(text, code, this);
            b->setObjectName(QStringLiteral("btKey%1").arg(position));
            QFont f = font();
            f.setPointSize(points);
            f.setBold(true);
            b->setFont(f);
            b->setGeometry(spacing + (column - 1) * (button_.width() + spacing), top, button_.width(),
                           button_.height());
            connect(b, &QPushButton::clicked, this, [this, code] { touched(code); });
            return b;
        };
        buttonvorige = command(QStringLiteral("<"), QStringLiteral("\\<"), base + cols - 1, cols - 1, 14);
        buttonvolgende = command(QStringLiteral(">"), QStringLiteral("\\>"), base + cols, cols, 14);
        const QString lang = session::app().language;
        buttonexit = command(routines::Kt(lang, QStringLiteral("Vorig scherm"), QStringLiteral("Ecran précédent"),
                                          QStringLiteral("Previous screen"), QStringLiteral("Vorig scherm")),
                             QStringLiteral("\\*"), base + cols + 1, 1, 12);
        screeninit_ = true;
        if (QWidget* p = parentWidget())
            move(p->rect().center() - rect().center());
        else if (const QScreen* s = QGuiApplication::primaryScreen())
            move(s->availableGeometry().center() - rect().center());
    }
    placeChoices(spacing, 10, true);
    return buttoncount() > 0;
}

void TouchPicker::updatePaging()
{
    buttonvorige->setEnabled(page_ > 1);
    buttonvolgende->setEnabled(page_ < layout_.pages);
}

// --- the picker of fixed size ---

TouchPickerPad::TouchPickerPad(int buttonWidth, int buttonHeight, QSize formSize)
    : TouchPickerBase(QStringLiteral("kivtouchscreenipad"), buttonWidth, buttonHeight)
{
    setFixedSize(formSize);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("shape"));
    frame->setAutoFillBackground(true);
    frame->setStyleSheet(QStringLiteral("QFrame#shape { background: palette(mid); }"));
    const int barHeight = 60;
    frame->setGeometry(0, formSize.height() - barHeight, formSize.width(), barHeight);
    QFont f = font();
    f.setPointSize(16);
    f.setBold(true);
    // The bar's buttons send the same command codes as those of TouchPicker, so touched() serves
    // both pickers.
    const auto label = [&](const QString& text, const QString& code, int x, int w) {
        auto* b = new QPushButton(text, frame);
        b->setFlat(true);
        b->setFont(f);
        b->setGeometry(x, 6, w, barHeight - 12);
        connect(b, &QPushButton::clicked, this, [this, code] { touched(code); });
        return b;
    };
    back = label(QStringLiteral("Vorig scherm"), QStringLiteral("\\*"), 10, 220);
    previous = label(QStringLiteral("<<"), QStringLiteral("\\<"), formSize.width() - 230, 100);
    next = label(QStringLiteral(">>"), QStringLiteral("\\>"), formSize.width() - 120, 100);
}

// Each word gets a capital and further small letters, repeated spaces collapse and one space is
// put in front: "ZAND  fijn" becomes " Zand Fijn". The code is kept exactly as given, since it is
// what the caller gets back.
void TouchPickerPad::addbutton(const QString& caption, const QString& code, const QString& picture, bool hideCaption)
{
    QStringList words = caption.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString& w : words)
        w = w.left(1).toUpper() + w.mid(1).toLower();
    entries_.push_back({QLatin1Char(' ') + words.join(QLatin1Char(' ')), code, picture, hideCaption});
}

bool TouchPickerPad::makescreen(const QString& caption, bool hideLabel)
{
    (void)hideLabel;
    constexpr int spacing = 2;
    if (!caption.isEmpty())
        setCaption(caption);
    if (!screeninit_) {
        // The grid is derived from the form's own size, without a title strip. At 1024 x 768 with
        // buttons of 200 x 100 that is 5 columns and 7 - 1 = 6 rows, 30 choices a page.
        layout_ = pickerLayout(size(), button_, spacing, 0, buttoncount(), false);
        page_ = 1;
        screeninit_ = true;
    }
    placeChoices(spacing, 12, false);
    return buttoncount() > 0;
}

void TouchPickerPad::updatePaging()
{
    previous->setEnabled(page_ > 1);
    next->setEnabled(page_ < layout_.pages);
}

} // namespace orv::devices
