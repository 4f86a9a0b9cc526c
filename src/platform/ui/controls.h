// The standard controls: text box (text and numbers), date box, check box, edit box for long texts and
// combo box over a row source. The week, time and small boxes are in boxes.h, labels and buttons in
// buttons.h, lists and option groups in choices.h.
#pragma once

#include "platform/ui/control.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class QCheckBox;
class QPlainTextEdit;
class QComboBox;
class QKeyEvent;

namespace orv::data {
class Area;
class Cursor;
class Database;
} // namespace orv::data

namespace orv::ui {

// Numbers as a Belgian clerk reads and types them: "1.234,56"; a point alone is also taken as the
// decimal sign ("12.5"). Returns nullopt for text that is no number.
std::optional<Decimal> parseNumber(const QString& text);
QString formatNumber(const Decimal& d, int decimals, bool thousands = true);

// The services a text box asks of the session; the program installs them at start-up.
struct TextBoxServices {
    // The rate of a VAT code of the VAT code list, or nullopt when the list does not hold the code.
    std::function<std::optional<Decimal>(const QString& code)> vatRate;
    // The decimals of prices (2 when not set) and of quantities (-1: the field's).
    std::function<int()> priceDecimals;
    std::function<int()> quantityDecimals;
    // A member of the whole row the last lookup handed back (lookups asked for the record).
    std::function<Value(const QString& member)> chosenMember;
};
TextBoxServices& textBoxServices();

class TextBox : public Control {
public:
    TextBox(FormWindow& form, QString name, std::unique_ptr<Binding> binding, QWidget* parent);
    [[nodiscard]] std::optional<Value> displayed() const override;
    void display(const Value& v) override;
    [[nodiscard]] QLineEdit* edit() const { return edit_; }
    void gotFocus() override;
    void selectOnEntry() override;

    // Entering the box selects its whole text (off for the few boxes that keep the caret where it was).
    bool selectsOnEntry = true;
    // Upper case as typed (codes).
    bool upperCase = false;
    // Only digits may be typed (the "9" mask of a text field).
    bool digitsOnly = false;
    // Width in characters of the visible box; 0 from the field.
    int displayWidth = 0;
    // Decimals shown and typed in a number box; -1 from the field. quantity: from the quantity setting.
    int decimals = -1;
    bool quantity = false;
    // A number box shows thousands separators; off for numbers that are codes (a port, a year).
    bool thousands = true;
    // A price box: the decimals of the currency, asked again at every refresh.
    std::function<int()> priceDecimals;
    // The VAT code of a price box: "*" takes the VAT off, F10 turns francs into euros, Shift+F10 back.
    std::function<QString()> vatCode;
    // A double click shows the text in the zoom dialog, where it can be edited when the box is.
    bool allowZoom = true;
    // F2 opens this lookup form with the typed text; Ctrl+F2 first the filter form, then the lookup
    // (filterLookupForm when set). The lookup hands back the key, or the row when lookupReturns names a
    // member of it.
    QString lookupForm;
    QString filterLookupForm;
    QString filterForm;
    std::function<QString()> lookupFilter;
    QString lookupReturns;
    // True between F9 (the calculator opened) and the next entry into the box.
    bool calculatorActive = false;

    // Opens the lookup (F2, or Ctrl+F2 with the filter form first).
    void lookup(bool withFilter);
    void zoom();

protected:
    void applyEditable(bool editable) override;
    [[nodiscard]] QString checkDisplayed() const override;
    [[nodiscard]] bool trimsStoredText() const override { return true; }
    [[nodiscard]] std::optional<bool> whileSearching() const override { return formField; }
    // A key pressed in the box, before the box handles it; true consumes it.
    virtual bool keyPressed(QKeyEvent* e);
    virtual void doubleClicked();
    [[nodiscard]] bool numeric() const;
    [[nodiscard]] int shownDecimals() const;
    // A number follows its decimals as well, which a setting or the document's currency may change.
    [[nodiscard]] bool stillShown() const override
    {
        return (!numeric() || shownDecimals() == decimalsShown_) && Control::stillShown();
    }

private:
    void applyNumberWidth();
    // The number the box holds: the one it shows when its text is still the text it made of it ("1.500" of a
    // whole number reads as 1500, not as 1.5), else the text as typed.
    [[nodiscard]] std::optional<Decimal> shownNumber() const;
    QLineEdit* edit_;
    QString shownText_;
    Decimal shownNumber_;
    int decimalsShown_ = -1;
};

class DateBox : public TextBox {
public:
    DateBox(FormWindow& form, QString name, std::unique_ptr<Binding> binding, QWidget* parent);
    [[nodiscard]] std::optional<Value> displayed() const override;
    void display(const Value& v) override;
    // The name of another control that shows the weekday ("MA" ... "ZO") of the date: it takes the weekday
    // as its value (best a box without a field).
    QString weekdayControl;
    [[nodiscard]] static QString weekday(const QDate& d);
    // Opens the calendar on the date shown (today when empty); a picked date replaces it.
    void calendar();

protected:
    [[nodiscard]] QString checkDisplayed() const override;
    bool keyPressed(QKeyEvent* e) override;
    void doubleClicked() override;

private:
    QDate shown_;
    QString shownText_;
};

class CheckBox : public Control {
public:
    CheckBox(FormWindow& form, QString name, std::unique_ptr<Binding> binding, QWidget* parent, const QString& text);
    [[nodiscard]] std::optional<Value> displayed() const override;
    void display(const Value& v) override;
    [[nodiscard]] QCheckBox* box() const { return box_; }
    // Enter is followed by a Down key (the next row of a grid's tick column).
    bool enterIsDown = false;
    // Writes the value into its binding at once, in every state of the form.
    void writebuffer();
    // Check boxes translate their caption by the setting alone, not by the session's translation mode.
    void translateCaptions() override;

    // Its caption is the text beside the box.
    [[nodiscard]] Value property(const QString& name) const override;

protected:
    void applyEditable(bool editable) override;
    [[nodiscard]] Mapping mapping() const override { return Mapping::AfterEachRow; }
    bool assign(const QString& name, const Value& v) override;

private:
    QCheckBox* box_;
};

class EditBox : public Control {
public:
    EditBox(FormWindow& form, QString name, std::unique_ptr<Binding> binding, QWidget* parent, int lines);
    [[nodiscard]] std::optional<Value> displayed() const override;
    void display(const Value& v) override;
    [[nodiscard]] QPlainTextEdit* edit() const { return edit_; }
    void selectOnEntry() override;
    // A right click offers the standard letter texts (the form "brieven"); the chosen text replaces the
    // value while the box may be edited.
    bool letters = false;
    void pickLetter();

protected:
    void applyEditable(bool editable) override;
    [[nodiscard]] bool trimsStoredText() const override { return true; }
    // An edit box takes criteria only when it is bound to the form's record.
    [[nodiscard]] std::optional<bool> whileSearching() const override
    {
        return formField ? std::nullopt : std::optional<bool>(false);
    }

private:
    QPlainTextEdit* edit_;
};

// Where the items of a combo box or list box come from.
class RowSource {
public:
    struct Item {
        QString text; // the first column: shown and searched
        Value code; // the bound column
    };
    enum class Kind { None, Values, Table, Query, Array, Fields };

    // A fixed list of items.
    static RowSource values(std::vector<Item> items);
    // A list kept elsewhere (a code list), read when the control is made.
    static RowSource array(std::function<std::vector<Item>()> rows);
    // The rows of a table's work area from the top: shown and bound field (the bound field empty: the
    // shown one). The area's position is kept.
    static RowSource table(std::function<data::Area*()> area, FieldRef shown, FieldRef bound = {});
    // Columns of a table's rows: the first is shown, `bound` (from 0) is stored.
    static RowSource fields(std::function<data::Area*()> area, std::vector<FieldRef> columns, int bound = 0);
    // A query into a cursor: `run` gets the values of the parameters; the list is run again only when a
    // parameter's value changed (without parameters: once, and on F4). The cursor's first column is shown,
    // column `bound` (from 0) stored.
    static RowSource query(std::function<std::unique_ptr<data::Cursor>(const std::vector<Value>& params)> run,
                           std::vector<std::function<Value()>> parameters = {}, int bound = 1);

    [[nodiscard]] Kind kind() const { return kind_; }
    // The table whose rows a table or fields source lists (null for the other kinds, unless named below).
    [[nodiscard]] const data::TableDef* sourceTable() const { return table_; }
    // A query that lists the rows of one table names it, so that the list is known by its table (the group
    // list of a line, which the standard group fills when the firm works without groups).
    RowSource& listing(const data::TableDef& table)
    {
        if (kind_ == Kind::Query)
            table_ = &table;
        return *this;
    }
    // The items now; `force` runs a query again even when its parameters did not change.
    [[nodiscard]] const std::vector<Item>& items() const { return items_; }
    // Reads the rows again; false when nothing was read (an array, a query whose parameters are unchanged,
    // or a table that this program did not write since it was read, when not forced).
    bool requery(bool force);
    // Runs the query when its parameters changed (the first call always).
    bool refreshParameters();
    [[nodiscard]] bool hasParameters() const { return !parameters_.empty(); }
    // The first item whose text equals `text` (exact) or begins with it, both upper-cased, trailing
    // blanks ignored; the position from 1, 0 when none.
    [[nodiscard]] int search(const QString& text, bool exact) const;

private:
    Kind kind_ = Kind::None;
    const data::TableDef* table_ = nullptr;
    std::vector<Item> items_;
    std::function<std::vector<Item>()> read_;
    std::function<std::unique_ptr<data::Cursor>(const std::vector<Value>&)> run_;
    std::vector<std::function<Value()>> parameters_;
    std::vector<Value> lastValues_;
    int bound_ = 1;
    bool ran_ = false;
    // A table or fields source: the database of its area and its writes when last read.
    std::function<data::Database*()> database_;
    std::optional<quint64> readAt_;
    void readTable();
};

// A choice among codes: each item shows a text and stores a code. Typing searches the list by prefix.
class ComboBox : public Control {
public:
    using Item = RowSource::Item;
    ComboBox(FormWindow& form, QString name, std::unique_ptr<Binding> binding, QWidget* parent, RowSource source);
    ComboBox(FormWindow& form, QString name, std::unique_ptr<Binding> binding, QWidget* parent, std::vector<Item> items)
        : ComboBox(form, name, std::move(binding), parent, RowSource::values(std::move(items)))
    { }
    [[nodiscard]] std::optional<Value> displayed() const override;
    void display(const Value& v) override;
    void setItems(std::vector<Item> items);
    [[nodiscard]] QComboBox* combo() const { return combo_; }
    [[nodiscard]] RowSource& source() { return source_; }
    void gotFocus() override;

    // The user may type a value that is not in the list (an editable combo: the texts are the values).
    bool allowInput = false;
    // An empty choice is allowed: an empty search leaves nothing chosen instead of the first item.
    bool allowEmpty = false;
    // A refresh chooses the first item when none is chosen (and stores it while the box may be edited).
    bool selectFirst = false;
    // A refresh does not read the table or fields again.
    bool noRequery = false;
    // Typed keys search the list by prefix; Shift+"*" switches it in an editable combo.
    bool autoSearch = true;
    // The prefix is compared in lower case instead of upper case.
    bool lowerSearch = false;
    // The list drops down when the box is entered.
    bool autoOpen = false;
    [[nodiscard]] const QString& searchText() const { return search_; }

    // Reads the list again (F4, right click, or the form after a parameter changed) and shows the value.
    void requery();
    // The position (from 1) of the first item whose text equals or begins with `text`; 0 when none.
    [[nodiscard]] int searchList(const QString& text, bool exact) const { return source_.search(text, exact); }
    // Chooses the item whose code equals `code` (upper case, trailing blanks ignored); none when no item has it.
    void setValue(const QString& code);
    // Stores the value now, while the form edits or is a free form.
    void writebuffer();

protected:
    void applyEditable(bool editable) override;
    [[nodiscard]] Mapping mapping() const override { return Mapping::AfterEachRow; }
    void refreshing() override;
    void refreshed() override;
    bool keyPressed(QKeyEvent* e);

private:
    void fill();
    void searchKey(int key, const QString& character);
    void clearChoice();
    QComboBox* combo_;
    RowSource source_;
    QString search_;
};

} // namespace orv::ui
