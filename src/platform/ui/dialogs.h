// The small dialogs: free forms (FormState::Free) that hand one value back as their result when they close,
// ended by the OK/Cancel pair. They open modally through FormWindow::exec, so a test can drive them.
//
//     QString name = ui::inputBox("Bestand", "Naam van het bestand", "export.txt");
//     if (auto d = ui::pickDate(shown)) ...
#pragma once

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

#include <QPushButton>
#include <optional>

class QCalendarWidget;
class QLabel;
class QTableWidget;

namespace orv::ui {

// A row of command buttons, right-aligned.
class CommandGroup : public QWidget {
public:
    explicit CommandGroup(const QStringList& captions, QWidget* parent = nullptr);
    [[nodiscard]] QPushButton* button(int i) const;
    [[nodiscard]] int count() const { return static_cast<int>(buttons_.size()); }

private:
    std::vector<QPushButton*> buttons_;
};

// The OK/Cancel pair at the foot of a dialog. OK first stores the field being typed in; what it does then
// is the dialog's. Cancel closes the form that holds the pair unless the dialog says otherwise. The
// buttons take no focus: Enter and Esc reach them from the fields (see Dialog).
class OkCancel : public CommandGroup {
public:
    explicit OkCancel(QWidget* parent = nullptr);
    [[nodiscard]] QPushButton* ok() const { return button(0); }
    [[nodiscard]] QPushButton* cancel() const { return button(1); }
    std::function<void()> onOk;
    std::function<void()> onCancel;
    void pressOk();
    void pressCancel();

private:
    [[nodiscard]] FormWindow* form() const;
};

// A dialog: Esc presses Cancel; Enter presses OK when OK is the default button, else it moves on.
class Dialog : public FormWindow {
public:
    explicit Dialog(QString name, QWidget* parent = nullptr);
    [[nodiscard]] OkCancel* buttons() const { return buttons_; }
    // What OK and Cancel do; both close the dialog by default.
    virtual void accept() { requestClose(); }
    virtual void cancel() { requestClose(); }

protected:
    // The pair as a node of the layout.
    layout::Node okCancel(bool okDefault = false);
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;
    void showEvent(QShowEvent* e) override;
    // A text box on a value of its own, always editable.
    TextBox* addText(QWidget* parent, const QString& name, const QString& initial = {});

private:
    OkCancel* buttons_ = nullptr;
    bool okDefault_ = false;
    bool placed_ = false;
};

// One line of text: caption, prompt and starting value from the parameters (each only when not empty;
// "Input" otherwise). OK gives the text, Cancel an empty text.
class InputBox : public Dialog {
public:
    InputBox();
    [[nodiscard]] TextBox* input() const { return input_; }
    [[nodiscard]] QLabel* prompt() const { return prompt_; }
    void accept() override;
    void cancel() override;

protected:
    bool init() override;

private:
    TextBox* input_ = nullptr;
    QLabel* prompt_ = nullptr;
};
// Asks one line of text; the answer without surrounding blanks, empty after Cancel.
QString inputBox(const QString& caption = {}, const QString& prompt = {}, const QString& value = {});

// A month calendar on a date (the parameter; today when empty). OK gives the picked date, Cancel false.
class CalendarDialog : public Dialog {
public:
    CalendarDialog();
    [[nodiscard]] QCalendarWidget* calendar() const { return calendar_; }
    void accept() override;
    void cancel() override;

protected:
    bool init() override;

private:
    QCalendarWidget* calendar_ = nullptr;
};
// Lets the user pick a date; nullopt after Cancel.
std::optional<QDate> pickDate(const QDate& date = {});

// The layout of a document line, stored as a text of flags: "1" on, anything else off; positions 1 bold,
// 2 underlined, 3 italic, 4 large. Written as ten characters, 5 to 10 "0".
struct LineLayout {
    bool bold = false;
    bool underline = false;
    bool italic = false;
    bool large = false;
    static LineLayout parse(const QString& flags);
    [[nodiscard]] QString text() const;
    // The sample font: the flags on a base font, 12 points when large, else 8.
    [[nodiscard]] QFont font(QFont base) const;
};

// "Opmaak documentlijn": four check boxes. OK gives the flag text, Cancel an empty text.
class LayoutChoice : public Dialog {
public:
    LayoutChoice();
    // Ticks the boxes whose flag is on; it never clears one.
    void setSelection(const QString& flags);
    [[nodiscard]] QString selection() const;
    void accept() override;
    void cancel() override;

private:
    CheckBox* box(int i) const;
    std::array<CheckBox*, 4> boxes_ {};
};

// The button beside a document line: the letter "a" drawn in the line's layout; a click edits the layout.
// Without a field it does nothing. It is no tab stop.
class LayoutButton : public QPushButton {
public:
    explicit LayoutButton(QWidget* parent = nullptr);
    // Where the flag text lives (a field of the current row).
    void setField(std::unique_ptr<Binding> field);
    // Draws the letter in the stored layout.
    void showLayout();
    // Opens the choice and stores what it gives.
    void choose();

private:
    std::unique_ptr<Binding> field_;
};

// The layout button as a control of a form, on the field of its record that holds the flag text: it follows the
// form's state like every control and shows the layout of the record on display.
//     Row {text(f_dlpx.dl_oms), layoutButton(f_dlpx.dl_opmaak)}
ControlSpec layoutButton(FieldRef field);

// "Gegevens opslaan": a file name without blanks; the name is the result, empty after Cancel.
class FileNameDialog : public Dialog {
public:
    FileNameDialog();
    [[nodiscard]] TextBox* input() const { return input_; }
    void accept() override;

private:
    TextBox* input_ = nullptr;
};

// "Duid de te schrappen records aan ..": the doubtful rows a repair found, each with a mark for the rows
// to delete. "Alles" marks them all. The result is true after OK and false after Cancel; marked() tells
// which rows the user marked.
class DeletePicker : public Dialog {
public:
    DeletePicker(const QStringList& headers, const std::vector<QStringList>& rows);
    [[nodiscard]] QTableWidget* grid() const { return grid_; }
    [[nodiscard]] std::vector<bool> marked() const;
    void setMarked(int row, bool on);
    void markAll();
    void accept() override;
    void cancel() override;

private:
    QTableWidget* grid_ = nullptr;
};

// "Algemene Informatie": the program's name, version, legal notice, the firm that uses it and the user; with
// an "Error log" button while there is a way to show the log.
class AboutBox : public Dialog {
public:
    AboutBox();
    static QString firm;
    static QString notice;
    static QString version; // empty: the application's version
    static QString user;
    static std::function<void()> showErrorLog;

protected:
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;
};

// A term: year/week/day (type 1, weeks from Sunday, week 1 holds 1 January, days 1 Sunday to 7 Saturday)
// or year/month (type 2). What is typed is completed when the box is left.
class TermBox : public TextBox {
public:
    TermBox(FormWindow& form, QString name, std::unique_ptr<Binding> binding, QWidget* parent, int type = 1);
    [[nodiscard]] int type() const { return type_; }
    // Shows the term of a date (today when empty).
    void setDate(const QDate& date);
    [[nodiscard]] std::optional<Value> displayed() const override;

    [[nodiscard]] static QString termOf(const QDate& date, int type);
    // Completes a typed term: the year to four digits (two digits as every date box reads them, see
    // dates::expandYear), the week or month to two.
    [[nodiscard]] static QString normalise(const QString& typed, int type, const QDate& today);

private:
    int type_;
};

} // namespace orv::ui
