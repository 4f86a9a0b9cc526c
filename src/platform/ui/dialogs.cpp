/*
 * Builds small modal forms for a line of text, a date, a line layout, a file name, rows to delete
 * and program information, plus a button row and a text box for terms. A Dialog makes its
 * OK/Cancel row while its layout is built, and the buttons, Enter and Escape then lead to accept()
 * or cancel(). Those put their answer in result and ask the form to close. The helper functions
 * set the parameters, call start(), then exec(), and turn the result into a plain value. What
 * stands for "cancelled" differs: empty text for the input box and the layout choice, false for
 * the calendar and the delete picker.
 */
#include "platform/ui/dialogs.h"

#include "platform/base/date.h"

#include "platform/base/clock.h"
#include "platform/ui/icons.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace orv::ui {

using namespace layout;

// ---------------------------------------------------------------- command group and OK/Cancel

CommandGroup::CommandGroup(const QStringList& captions, QWidget* parent) : QWidget(parent)
{
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 6, 0, 0);
    l->setSpacing(8);
    // The stretch comes before the buttons, so they stand together at the right edge however wide
    // the form is.
    l->addStretch(1);
    for (const QString& c : captions) {
        auto* b = new QPushButton(c, this);
        b->setMinimumWidth(88);
        // Focus alone does not turn a button into the one Enter presses; a caller names the
        // default button itself with setDefault().
        b->setAutoDefault(false);
        l->addWidget(b);
        buttons_.push_back(b);
    }
}

// Positions run from 0 in the order of the captions: with two captions 0 and 1 give a button, -1
// and 2 give null.
QPushButton* CommandGroup::button(int i) const
{
    return i >= 0 && i < count() ? buttons_[static_cast<size_t>(i)] : nullptr;
}

OkCancel::OkCancel(QWidget* parent) : CommandGroup({QStringLiteral("&OK"), QStringLiteral("&Annuleren")}, parent)
{
    setObjectName(QStringLiteral("okcancel"));
    // Only "F" and "E" replace the Dutch caption; any other language, "D" included, keeps
    // "Annuleren".
    const QString l = language();
    if (l == QLatin1String("F"))
        cancel()->setText(QStringLiteral("Annuler"));
    else if (l == QLatin1String("E"))
        cancel()->setText(QStringLiteral("Cancel"));
    ok()->setObjectName(QStringLiteral("ok"));
    cancel()->setObjectName(QStringLiteral("cancel"));
    // Without focus of their own the buttons leave it, when clicked, in the control the user was
    // typing in.
    for (QPushButton* b : {ok(), cancel()})
        b->setFocusPolicy(Qt::NoFocus);
    QObject::connect(ok(), &QPushButton::clicked, this, [this] { pressOk(); });
    QObject::connect(cancel(), &QPushButton::clicked, this, [this] { pressCancel(); });
}

// Climbs from the direct parent to the nearest enclosing FormWindow, null when there is none. It
// is asked at each press and not kept, so it follows the parent the row has at that moment.
FormWindow* OkCancel::form() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* f = dynamic_cast<FormWindow*>(w))
            return f;
    return nullptr;
}

// Stores what the controls show before onOk runs, so a handler may read the bindings instead of
// the widgets. When writebuffer() returns false the press ends here and the form stays open. A row
// outside any form goes straight to onOk.
void OkCancel::pressOk()
{
    FormWindow* f = form();
    if (f && !f->writebuffer())
        return;
    if (onOk)
        onOk();
}

// Nothing is stored first, unlike pressOk(). A handler replaces the closing, so it has to close
// the form itself; the form is asked to close only when no handler is set.
void OkCancel::pressCancel()
{
    if (onCancel)
        onCancel();
    else if (FormWindow* f = form())
        f->requestClose();
}

// ---------------------------------------------------------------- dialog

Dialog::Dialog(QString name, QWidget* parent) : FormWindow(std::move(name), parent)
{
    // CustomizeWindowHint drops the default title bar buttons and only the title is asked back,
    // which leaves leaving the dialog to its own buttons and keys.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

// The row is created when the returned node is built, not in this call, so buttons_ cannot be used
// before that. The flag is kept in okDefault_ as well because handleKey() needs it: a default
// button alone would not give Enter its exception for long texts.
Node Dialog::okCancel(bool okDefault)
{
    okDefault_ = okDefault;
    return Widget([this, okDefault](QWidget* parent) {
        buttons_ = new OkCancel(parent);
        buttons_->onOk = [this] { accept(); };
        buttons_->onCancel = [this] { cancel(); };
        buttons_->ok()->setDefault(okDefault);
        return buttons_;
    });
}

bool Dialog::handleKey(int key, Qt::KeyboardModifiers mods)
{
    // Shift, Ctrl and Alt rule the short cuts out. The keypad modifier is not in the mask, so
    // Enter on the numeric keypad counts as plain too.
    const bool plain = !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
    if (buttons_ && plain && key == Qt::Key_Escape) {
        buttons_->pressCancel();
        return true;
    }
    if (buttons_ && okDefault_ && plain && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        const Control* c = focusedControl();
        // In a plain text edit Enter has to start a new line, so there the key goes on to the form
        // instead of pressing OK. With no focused control, or one without a focus widget, Enter
        // does press OK.
        if (!c || !c->focusWidget() || !c->focusWidget()->inherits("QPlainTextEdit")) {
            buttons_->pressOk();
            return true;
        }
    }
    return FormWindow::handleKey(key, mods);
}

void Dialog::showEvent(QShowEvent* e)
{
    // Placing happens once and only for a window of its own: a dialog shown again stays where the
    // user moved it, and one embedded in another widget is left to that widget's layout.
    if (placed_ || parentWidget()) {
        FormWindow::showEvent(e);
        return;
    }
    placed_ = true;
    adjustSize();
    FormWindow::showEvent(e); // a sizeable dialog takes its stored size before it is centred
    QRect area;
    // Centres over the window messages belong to, or on the screen's available area when there is
    // none or it is this dialog itself. If neither gives a valid rectangle the window is not
    // moved.
    if (QWidget* over = messageParent(); over && over != this)
        area = over->frameGeometry();
    else if (QScreen* s = screen())
        area = s->availableGeometry();
    if (area.isValid())
        move(area.center() - rect().center());
}

// Makes a text box that is bound to a value of its own and not to a record. The form takes
// ownership through adopt(), so the returned pointer is for use only and must not be deleted; it
// is taken before the move, which empties box.
TextBox* Dialog::addText(QWidget* parent, const QString& name, const QString& initial)
{
    auto box = std::make_unique<TextBox>(*this, name, std::make_unique<ValueBinding>(Value(initial)), parent);
    box->editWhen = EditWhen::Always;
    auto* raw = box.get();
    adopt(std::move(box));
    return raw;
}

// ---------------------------------------------------------------- input box

InputBox::InputBox() : Dialog(QStringLiteral("inputbox"))
{
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setCaption(QStringLiteral("Input"));
    build(Column {
        Widget([this](QWidget* p) {
            prompt_ = new QLabel(QStringLiteral("Input"), p);
            prompt_->setWordWrap(true);
            return prompt_;
        }),
        Widget([this](QWidget* p) {
            input_ = addText(p, QStringLiteral("txtInput"));
            input_->edit()->setMinimumWidth(340);
            return input_->widget();
        }),
        okCancel(true),
    });
}

// Reads caption, prompt and starting text, in the order inputBox() passes them. An empty one
// leaves the default of the constructor in place.
bool InputBox::init()
{
    const QString caption = parameter(0).text();
    const QString prompt = parameter(1).text();
    const QString value = parameter(2).text();
    if (!caption.isEmpty())
        setCaption(caption);
    if (!prompt.isEmpty())
        prompt_->setText(prompt);
    if (!value.isEmpty()) {
        // The value goes into the binding first and load() then shows it; text set on the edit
        // alone would leave the binding behind.
        input_->binding().write(Value(value));
        input_->load();
    }
    focusControl(input_);
    return true;
}

// Reading the binding is enough because pressOk() has already had the form store the typed text.
void InputBox::accept()
{
    result = Value(input_->binding().read().text());
    requestClose();
}

void InputBox::cancel()
{
    result = Value(QString());
    requestClose();
}

// Returns the trimmed text. Cancelling, a start() that fails and an entry left empty or blank give
// the same empty string, so a caller cannot tell them apart.
QString inputBox(const QString& caption, const QString& prompt, const QString& value)
{
    auto* box = new InputBox;
    box->parameters = {Value(caption), Value(prompt), Value(value)};
    if (!box->start()) {
        // The box is deleted here only on this path, where exec() is not reached.
        delete box;
        return {};
    }
    return box->exec().text().trimmed();
}

// ---------------------------------------------------------------- calendar

CalendarDialog::CalendarDialog() : Dialog(QStringLiteral("calendar"))
{
    setCaption(QStringLiteral("Datum"));
    build(Column {
        Widget([this](QWidget* p) {
            calendar_ = new QCalendarWidget(p);
            const QString l = language();
            calendar_->setLocale(l == QLatin1String("F")       ? QLocale(QLocale::French, QLocale::Belgium)
                                     : l == QLatin1String("E") ? QLocale(QLocale::English, QLocale::UnitedKingdom)
                                     : l == QLatin1String("D") ? QLocale(QLocale::German, QLocale::Germany)
                                                               : QLocale(QLocale::Dutch, QLocale::Belgium));
            // Set explicitly, so the week starts on Monday whichever locale was chosen above.
            calendar_->setFirstDayOfWeek(Qt::Monday);
            calendar_->setGridVisible(false);
            calendar_->setMinimumSize(300, 220);
            // A double click or Enter on a day takes the same path as the OK button, so accept()
            // remains the one place that fills in the date.
            QObject::connect(calendar_, &QCalendarWidget::activated, this, [this] { buttons()->pressOk(); });
            // These are the object names Qt gives to its own navigation buttons. They are looked
            // up by name, and the test lets the calendar keep its standard arrows should a name
            // not be found.
            if (auto* prev = calendar_->findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth")))
                prev->setIcon(icon(QStringLiteral("previous"), Qt::white));
            if (auto* next = calendar_->findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth")))
                next->setIcon(icon(QStringLiteral("next"), Qt::white));
            calendar_->installEventFilter(this);
            // The keyboard focus lies with a view inside the calendar, and an event filter sees
            // only the objects it is installed on. The inner widgets therefore need the filter as
            // well as the calendar.
            for (QWidget* w : calendar_->findChildren<QWidget*>())
                w->installEventFilter(this);
            return calendar_;
        }),
        okCancel(true),
    });
}

bool CalendarDialog::init()
{
    QDate d = parameter(0).date();
    if (!d.isValid())
        d = clock::today();
    calendar_->setSelectedDate(d);
    calendar_->setFocus(Qt::OtherFocusReason);
    return true;
}

void CalendarDialog::accept()
{
    result = Value(calendar_->selectedDate());
    requestClose();
}

void CalendarDialog::cancel()
{
    // A false instead of an empty date: pickDate() recognises a choice by the type of the result.
    result = Value(false);
    requestClose();
}

// Returns the chosen day, or nullopt when the dialog did not start, was cancelled or gave no valid
// date. An invalid date passed in opens the calendar on today.
std::optional<QDate> pickDate(const QDate& date)
{
    auto* d = new CalendarDialog;
    d->parameters = {Value(date)};
    if (!d->start()) {
        delete d;
        return std::nullopt;
    }
    const Value r = d->exec();
    if (r.type() == ValueType::Date && r.date().isValid())
        return r.date();
    return std::nullopt;
}

// ---------------------------------------------------------------- line layout

LineLayout LineLayout::parse(const QString& flags)
{
    auto on = [&flags](int i) { return flags.size() > i && flags.at(i) == QLatin1Char('1'); };
    return LineLayout {on(0), on(1), on(2), on(3)};
}

// Writes the flags in the order parse() reads them and fills up to ten characters: bold and large
// give "1001000000". The six zeros are constant, so anything a parsed text held after its fourth
// position is not carried over.
QString LineLayout::text() const
{
    QString s;
    for (bool b : {bold, underline, italic, large})
        s += b ? QLatin1Char('1') : QLatin1Char('0');
    return s + QStringLiteral("000000");
}

// The size is set outright to 12 or 8 points, so of the base font the family counts but not its
// size.
QFont LineLayout::font(QFont base) const
{
    base.setBold(bold);
    base.setUnderline(underline);
    base.setItalic(italic);
    base.setPointSize(large ? 12 : 8);
    return base;
}

LayoutChoice::LayoutChoice() : Dialog(QStringLiteral("documentopmaak_keuze"))
{
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setCaption(QStringLiteral("Opmaak documentlijn"));
    // Both arrays follow the flag order of LineLayout, which setSelection() and selection() rely
    // on when they address the boxes by number. Being static, they can be used in the lambda below
    // without a capture.
    static const char* const names[] = {"cbxVet", "cbxUnderline", "cbxCursief", "cbxGroot"};
    static const char* const texts[] = {"Vet", "Onderlijnd", "Cursief", "Groot"};
    build(Column {
        Widget([this](QWidget* p) {
            auto* box = new QWidget(p);
            auto* l = new QVBoxLayout(box);
            l->setContentsMargins(4, 0, 40, 0);
            l->setSpacing(6);
            for (int i = 0; i < 4; ++i) {
                auto c = std::make_unique<CheckBox>(*this, QString::fromLatin1(names[i]),
                                                    std::make_unique<ValueBinding>(Value(false)), box,
                                                    QString::fromLatin1(texts[i]));
                c->editWhen = EditWhen::Always;
                // Kept before the move, because adopt() takes over the control; boxes_ holds
                // pointers that do not own.
                boxes_[static_cast<size_t>(i)] = c.get();
                l->addWidget(c->widget());
                adopt(std::move(c));
            }
            return box;
        }),
        okCancel(true),
    });
}

CheckBox* LayoutChoice::box(int i) const
{
    return boxes_[static_cast<size_t>(i)];
}

// Only ticks boxes and never clears one, so it counts on the fresh dialog in which they start as
// false.
void LayoutChoice::setSelection(const QString& flags)
{
    const LineLayout l = LineLayout::parse(flags);
    const bool on[] = {l.bold, l.underline, l.italic, l.large};
    for (int i = 0; i < 4; ++i)
        if (on[i]) {
            box(i)->binding().write(Value(true));
            box(i)->load();
        }
}

// Reads the ticks from the widgets and not from the bindings, so it gives what is on the screen
// even before anything is stored.
QString LayoutChoice::selection() const
{
    LineLayout l;
    l.bold = box(0)->box()->isChecked();
    l.underline = box(1)->box()->isChecked();
    l.italic = box(2)->box()->isChecked();
    l.large = box(3)->box()->isChecked();
    return l.text();
}

void LayoutChoice::accept()
{
    result = Value(selection());
    requestClose();
}

void LayoutChoice::cancel()
{
    // Empty text can stand for "cancelled" because selection() returns ten characters even with
    // nothing ticked.
    result = Value(QString());
    requestClose();
}

LayoutButton::LayoutButton(QWidget* parent) : QPushButton(QStringLiteral("a"), parent)
{
    setObjectName(QStringLiteral("documentopmaak"));
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(28, 24);
    QObject::connect(this, &QPushButton::clicked, this, [this] { choose(); });
    // Has no effect yet, as no field is set; the first real display comes with setField().
    showLayout();
}

void LayoutButton::setField(std::unique_ptr<Binding> field)
{
    field_ = std::move(field);
    showLayout();
}

// Starts from the application font each time and not from the button's current one, so nothing of
// an earlier layout stays behind.
void LayoutButton::showLayout()
{
    if (!field_)
        return;
    setFont(LineLayout::parse(field_->read().text()).font(QApplication::font()));
}

// Without a field a click does nothing. After OK the code is written to the field at once and the
// button redrawn from it; "0000000000" is written too, which is how a layout is taken off again.
void LayoutButton::choose()
{
    if (!field_)
        return;
    auto* choice = new LayoutChoice;
    if (!choice->start()) {
        delete choice;
        return;
    }
    // Follows start() and comes before exec(), so the boxes show the present layout when the user
    // gets to see them.
    choice->setSelection(field_->read().text());
    const QString code = choice->exec().text();
    if (code.isEmpty())
        return;
    field_->write(Value(code));
    showLayout();
}

namespace {

class LayoutButtonControl final : public Control {
public:
    LayoutButtonControl(FormWindow& form, QString name, std::unique_ptr<Binding> binding, QWidget* parent)
        : Control(form, std::move(name), std::move(binding)), button_(new LayoutButton(parent))
    {
        setWidget(button_);
        // The button reads and writes the control's own field.
        button_->setField(std::make_unique<FunctionBinding>([this] { return this->binding().read(); },
                                                            [this](const Value& v) { this->binding().write(v); }));
    }
    // The field is written by the button's choice alone: what it shows is what the field holds.
    [[nodiscard]] std::optional<Value> displayed() const override { return binding().read(); }
    void display(const Value&) override { button_->showLayout(); }

protected:
    void applyEditable(bool editable) override { button_->setEnabled(editable); }
    // The layout it shows is read each time.
    [[nodiscard]] bool stillShown() const override { return false; }
    [[nodiscard]] Mapping mapping() const override { return Mapping::VisibleOnly; }

private:
    LayoutButton* button_;
};

} // namespace

// Describes the control without making it: the factory runs when a form asks for the control, and
// binds the field to that form.
ControlSpec layoutButton(FieldRef field)
{
    return ControlSpec(ControlSpec::Kind::Custom, field)
        .factory([](FormWindow& form, QWidget* parent, const ControlSpec& spec) -> std::unique_ptr<Control> {
            return std::make_unique<LayoutButtonControl>(form, spec.controlName(), form.bind(spec.field()), parent);
        });
}

// ---------------------------------------------------------------- file name

FileNameDialog::FileNameDialog() : Dialog(QStringLiteral("filename"))
{
    setCaption(QStringLiteral("Gegevens opslaan"));
    build(Column {
        Form {{"Bestandsnaam", Widget([this](QWidget* p) {
                   input_ = addText(p, QStringLiteral("txtFile"));
                   input_->edit()->setMinimumWidth(300);
                   return input_->widget();
               })}},
        okCancel(true),
    });
    // The result starts as empty text; within this class only accept() puts a name in its place.
    result = Value(QString());
}

// Refuses a name that is blank or has a space between its characters, such as "my file". The
// message is then followed by a return to the box, and the dialog stays open with the text as
// typed.
void FileNameDialog::accept()
{
    const QString name = input_->binding().read().text();
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(QLatin1Char(' '))) {
        showMessage(QStringLiteral("Bestandsnaam niet leeg zijn en  geen spaties bevatten !"), MessageType::Warning);
        focusControl(input_);
        return;
    }
    result = Value(name);
    requestClose();
}

// ---------------------------------------------------------------- delete picker

DeletePicker::DeletePicker(const QStringList& headers, const std::vector<QStringList>& rows)
    : Dialog(QStringLiteral("repairdel"))
{
    setCaption(QStringLiteral("Duid de te schrappen records aan .."));
    result = Value(false);
    build(Column {
        Widget([](QWidget* p) {
            auto* l = new QLabel(QStringLiteral("Deze lijst bevat dubbele lijnen of lijnen die mogelijks beschadigd of "
                                                "ongeldig zijn. Duid de ongeldige rijen aan door het vakje voor de rij "
                                                "zwart te maken."),
                                 p);
            l->setWordWrap(true);
            return l;
        }),
        Widget([this, &headers, &rows](QWidget* p) {
            // One column more than the headers: column 0 carries the tick, so data column c stands
            // in grid column c + 1.
            grid_ = new QTableWidget(static_cast<int>(rows.size()), static_cast<int>(headers.size()) + 1, p);
            grid_->setHorizontalHeaderLabels(QStringList(QStringLiteral("Schrap")) + headers);
            grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
            grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
            grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 8);
            for (int r = 0; r < grid_->rowCount(); ++r) {
                auto* mark = new QTableWidgetItem;
                mark->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
                mark->setCheckState(Qt::Unchecked);
                // Each row gets its tick item here; marked() reads that item without testing for
                // null.
                grid_->setItem(r, 0, mark);
                const QStringList& row = rows[static_cast<size_t>(r)];
                // A row longer than the headers is cut off at the last header, a shorter one
                // leaves its remaining cells without an item.
                for (int c = 0; c < row.size() && c < headers.size(); ++c) {
                    auto* item = new QTableWidgetItem(row[c]);
                    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                    grid_->setItem(r, c + 1, item);
                }
            }
            grid_->resizeColumnsToContents();
            grid_->horizontalHeader()->setStretchLastSection(true);
            grid_->setMinimumSize(520, 260);
            grid_->installEventFilter(this);
            return grid_;
        }),
        Widget([this](QWidget* p) {
            auto* row = new QWidget(p);
            auto* l = new QHBoxLayout(row);
            l->setContentsMargins(0, 0, 0, 0);
            auto* all = new QPushButton(QStringLiteral("A&lles"), row);
            all->setMinimumWidth(88);
            all->setFocusPolicy(Qt::ClickFocus);
            QObject::connect(all, &QPushButton::clicked, this, [this] { markAll(); });
            l->addWidget(all);
            l->addStretch(1);
            return row;
        }),
        okCancel(),
    });
}

// One entry per row, in the order of the rows given to the constructor, so the caller can match
// the two by position. The dialog's result only says whether OK was pressed, not which rows were
// ticked.
std::vector<bool> DeletePicker::marked() const
{
    std::vector<bool> out;
    for (int r = 0; r < grid_->rowCount(); ++r)
        out.push_back(grid_->item(r, 0)->checkState() == Qt::Checked);
    return out;
}

// A row number outside the grid finds no item and is ignored.
void DeletePicker::setMarked(int row, bool on)
{
    if (QTableWidgetItem* mark = grid_->item(row, 0))
        mark->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Only sets ticks; pressing it again does not clear them. Afterwards the first row becomes the
// current one, which an empty grid does not have.
void DeletePicker::markAll()
{
    for (int r = 0; r < grid_->rowCount(); ++r)
        setMarked(r, true);
    if (grid_->rowCount() > 0)
        grid_->setCurrentCell(0, 0);
}

void DeletePicker::accept()
{
    result = Value(true);
    requestClose();
}

void DeletePicker::cancel()
{
    result = Value(false);
    requestClose();
}

// ---------------------------------------------------------------- about

QString AboutBox::firm;
QString AboutBox::notice;
QString AboutBox::version;
QString AboutBox::user;
std::function<void()> AboutBox::showErrorLog;

// The static texts are read while the box is built, so they must be set before it is made; a later
// change does not reach an open box. Without a version or firm the application's own version and
// organisation name stand in.
AboutBox::AboutBox() : Dialog(QStringLiteral("info"))
{
    setCaption(QStringLiteral("Algemene Informatie"));
    const QString shownVersion = version.isEmpty() ? QCoreApplication::applicationVersion() : version;
    const QString maker = firm.isEmpty() ? QCoreApplication::organizationName() : firm;
    build(Column {
        Widget([maker, shownVersion](QWidget* p) {
            auto* box = new QWidget(p);
            auto* l = new QFormLayout(box);
            l->setContentsMargins(0, 0, 0, 0);
            l->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->setHorizontalSpacing(12);
            auto* title = new QLabel(QStringLiteral("Orvanda"), box);
            QFont f = title->font();
            f.setPointSizeF(f.pointSizeF() * 1.8);
            f.setBold(true);
            title->setFont(f);
            l->addRow(title);
            // An empty value adds no row at all, so no label stands there without its text; an
            // empty label lets the value span both columns.
            auto row = [&](const QString& label, const QString& value) {
                if (value.isEmpty())
                    return;
                auto* v = new QLabel(value, box);
                v->setTextInteractionFlags(Qt::TextSelectableByMouse);
                v->setWordWrap(true);
                if (label.isEmpty())
                    l->addRow(v);
                else
                    l->addRow(label, v);
            };
            row(QStringLiteral("Versie"), shownVersion);
            row(QString(), notice);
            row(QStringLiteral("Firma"), maker);
            row(QStringLiteral("Gebruiker"), user);
            return box;
        }),
        Widget([this](QWidget* p) {
            const bool withLog = static_cast<bool>(showErrorLog);
            // A plain CommandGroup and not okCancel(), so the dialog has no buttons_ and the Enter
            // and Escape handling of Dialog does not apply here; handleKey() below takes care of
            // both keys.
            auto* buttons = new CommandGroup(withLog ? QStringList {QStringLiteral("Error log"), QStringLiteral("&Ok")}
                                                     : QStringList {QStringLiteral("&Ok")},
                                             p);
            // OK is the last button, at position 1 beside the error log and at 0 when it stands
            // alone.
            QPushButton* ok = buttons->button(buttons->count() - 1);
            ok->setDefault(true);
            QObject::connect(ok, &QPushButton::clicked, this, [this] { requestClose(); });
            if (withLog) {
                buttons->button(0)->setObjectName(QStringLiteral("errorlog"));
                QObject::connect(buttons->button(0), &QPushButton::clicked, this, [] {
                    if (showErrorLog)
                        showErrorLog();
                });
            }
            return buttons;
        }),
    });
    setMinimumWidth(360);
}

bool AboutBox::handleKey(int key, Qt::KeyboardModifiers mods)
{
    // Enter and Esc both close it.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        requestClose();
        return true;
    }
    return Dialog::handleKey(key, mods);
}

// ---------------------------------------------------------------- term box

TermBox::TermBox(FormWindow& form, QString name, std::unique_ptr<Binding> binding, QWidget* parent, int type)
    : TextBox(form, std::move(name), std::move(binding), parent), type_(type == 2 ? 2 : 1)
{
    edit()->setInputMask(type_ == 1 ? QStringLiteral("0000/00/0") : QStringLiteral("0000/00"));
    // Both kinds are measured on the same sample text and get equal minimum and maximum widths, so
    // they have one fixed width.
    edit()->setMinimumWidth(edit()->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00")) + 16);
    edit()->setMaximumWidth(edit()->minimumWidth());
}

// An invalid date counts as today. Type 2 gives "2024/01" for 7 January 2024, type 1 gives
// "2024/02/1" for the same Sunday.
QString TermBox::termOf(const QDate& date, int type)
{
    const QDate d = date.isValid() ? date : clock::today();
    if (type == 2)
        return QStringLiteral("%1/%2").arg(d.year(), 4, 10, QLatin1Char('0')).arg(d.month(), 2, 10, QLatin1Char('0'));
    // Weeks begin on Sunday; week 1 is the one that holds 1 January.
    auto sundayBased = [](const QDate& x) { return x.dayOfWeek() % 7 + 1; };
    const QDate first(d.year(), 1, 1);
    // Shifts the day of the year by the weekday of 1 January, so the number goes up each Sunday.
    // 2024 begins on a Monday (2): 6 January gives (5 + 1) / 7 + 1 = 1, 7 January (6 + 1) / 7 + 1
    // = 2. The last days of December stay in their own year, 31 December 2024 in week 53.
    const int week = (d.dayOfYear() - 1 + sundayBased(first) - 1) / 7 + 1;
    return QStringLiteral("%1/%2/%3")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(week, 2, 10, QLatin1Char('0'))
        .arg(sundayBased(d));
}

// Completes a partly typed term: "2024/5/3" becomes "2024/05/3" for type 1, "2024/5" becomes
// "2024/05" for type 2. Missing parts are not refused: "2024" alone gives "2024/00/" or "2024/00".
// Whether the week, day or month exists is not checked here.
QString TermBox::normalise(const QString& typed, int type, const QDate& today)
{
    const qsizetype firstSlash = typed.indexOf(QLatin1Char('/'));
    const qsizetype lastSlash = typed.lastIndexOf(QLatin1Char('/'));
    QString year = firstSlash < 0 ? typed : typed.left(firstSlash);
    if (type == 2)
        year = year.trimmed();
    if (year.size() == 2) {
        bool ok = false;
        const int yy = year.toInt(&ok);
        // The one two-digit-year rule of the program, as date boxes read years.
        year = ok ? QString::number(dates::expandYear(yy, today.year())) : QString::number(today.year());
    } else if (year.size() != 4) {
        year = QString::number(today.year());
    }
    auto twoDigits = [](QString s) {
        s = s.trimmed();
        while (s.size() < 2)
            s.prepend(QLatin1Char('0'));
        return s;
    };
    // What follows the last slash: the month for type 2, the day for type 1. The day is passed on
    // as typed, without padding.
    const QString tail = lastSlash < 0 ? QString() : typed.mid(lastSlash + 1);
    if (type == 2)
        return year + QLatin1Char('/') + twoDigits(tail);
    // The week: what stands between the first and the next "/", at most two characters.
    QString week;
    if (firstSlash >= 0) {
        const qsizetype next = typed.indexOf(QLatin1Char('/'), firstSlash + 1);
        week = typed.mid(firstSlash + 1, next < 0 ? -1 : next - firstSlash - 1).left(2);
    }
    return year + QLatin1Char('/') + twoDigits(week) + QLatin1Char('/') + tail;
}

// Changes only the text in the edit; the field gets it when the form stores what displayed()
// returns.
void TermBox::setDate(const QDate& date)
{
    edit()->setText(termOf(date, type_));
}

std::optional<Value> TermBox::displayed() const
{
    // The mask keeps its slashes in the text even when nothing is typed, so they are taken out
    // before testing for empty. Otherwise an untouched box would be completed to a term in the
    // current year.
    QString bare = edit()->text();
    bare.remove(QLatin1Char('/'));
    if (bare.trimmed().isEmpty())
        return Value(QString());
    return Value(normalise(edit()->text(), type_, clock::today()));
}

} // namespace orv::ui
