// The small boxes built on the text box: week, time, spinner, hyperlink and the read-only text.
#pragma once

#include "platform/ui/controls.h"

class QAbstractSpinBox;

namespace orv::ui {

// A week and a year as the text "ww/jjjj". F2 and a double click pick a date in the calendar, whose week
// (weeks begin on Sunday, week 1 holds 1 January) and year become the value.
class WeekBox : public TextBox {
public:
    WeekBox(FormWindow& form, QString name, std::unique_ptr<Binding> binding, QWidget* parent);
    [[nodiscard]] static QString weekOf(const QDate& d);
    void calendar();
    [[nodiscard]] std::optional<Value> displayed() const override;

protected:
    bool keyPressed(QKeyEvent* e) override;
    void doubleClicked() override;
};

// A time of day as the text "uu:mm" (with seconds "uu:mm:ss"). "." goes on with the minutes, "*" puts
// the present time; leaving checks the hours, minutes and seconds and completes them with zeros.
class TimeBox : public TextBox {
public:
    TimeBox(FormWindow& form, QString name, std::unique_ptr<Binding> binding, QWidget* parent, bool seconds);
    [[nodiscard]] bool seconds() const { return seconds_; }
    // A box left without any digit stays blank instead of becoming midnight.
    bool keepBlank = false;
    [[nodiscard]] std::optional<Value> displayed() const override;
    void display(const Value& v) override;
    // The parts of a typed time, each without blanks and filled to two digits.
    struct Parts {
        QString hours, minutes, seconds;
    };
    [[nodiscard]] static Parts split(const QString& typed, bool seconds);

protected:
    bool keyPressed(QKeyEvent* e) override;
    [[nodiscard]] QString checkDisplayed() const override;
    void refuse(const QString& message) override;
    // A blank time reads back as its mask: what was given is compared instead.
    [[nodiscard]] bool stillShown() const override;

private:
    bool seconds_;
    // What the box was last given and what its mask made of it: the same value again is not set anew.
    QString given_, masked_;
};

// A number with up and down arrows (and the arrow keys) between a lowest and a highest value.
class Spinner : public Control {
public:
    Spinner(FormWindow& form, QString name, std::unique_ptr<Binding> binding, QWidget* parent, Decimal min, Decimal max,
            Decimal step);
    [[nodiscard]] std::optional<Value> displayed() const override;
    void display(const Value& v) override;
    [[nodiscard]] QAbstractSpinBox* spin() const;
    [[nodiscard]] const Decimal& minimum() const { return min_; }
    [[nodiscard]] const Decimal& maximum() const { return max_; }
    void stepBy(int steps);

protected:
    void applyEditable(bool editable) override;
    [[nodiscard]] QString checkDisplayed() const override;

private:
    friend class SpinEdit;
    [[nodiscard]] int decimals() const;
    Decimal min_, max_, step_;
    QAbstractSpinBox* spin_;
};

// An e-mail address or a web site. The link button opens it with the system's handler; typing "@" at the
// end of a text makes it a "mailto:" link. The box stays open to follow the link also while browsing.
class HyperlinkBox : public TextBox {
public:
    HyperlinkBox(FormWindow& form, QString name, std::unique_ptr<Binding> binding, QWidget* parent);
    // The address the link opens: "mailto:" for mail addresses, "https://" for sites without a scheme.
    [[nodiscard]] static QString linkOf(const QString& text);
    void follow();
    // Opens a link (tests replace it).
    static std::function<void(const QString& url)>& opener();

protected:
    bool keyPressed(QKeyEvent* e) override;
    void applyEditable(bool editable) override;
};

// A value that is shown and never entered: it never takes the focus.
class ReadOnlyText : public TextBox {
public:
    ReadOnlyText(FormWindow& form, QString name, std::unique_ptr<Binding> binding, QWidget* parent);

protected:
    void applyEditable(bool editable) override;
    // Never entered, not even for a search criterion.
    [[nodiscard]] std::optional<bool> whileSearching() const override { return false; }
};

// A box that is never edited (EditWhen::Never) and shows what program code puts in it: setValue shows `dataSource`
// and hands the value of `dataValue` to the box's container (its `toContainer`).
class DataFieldBox : public TextBox {
public:
    DataFieldBox(FormWindow& form, QString name, QWidget* parent);
    QString dataSource;
    std::function<Value()> dataValue;
    std::function<void(const Value&)> toContainer;
    void setValue();
};

} // namespace orv::ui
