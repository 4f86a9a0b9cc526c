// The editor of a numbering series' last number: the number box and a save button. Loading a series
// that has no master row creates it with 0. Saving writes under the master row's lock, and only when no
// workstation drew a number since the value was loaded; otherwise it writes nothing and shows the
// number that stands now.
//
//     {"Laatste factuur", lastNumber(QStringLiteral("FAK"))},
#pragma once

#include "platform/ui/control.h"
#include "platform/ui/layout.h"

#include <memory>

class QLineEdit;
class QToolButton;

namespace orv::data {
class DataSession;
}

namespace orv::framework {

class LastNumber : public ui::Control {
public:
    LastNumber(ui::FormWindow& form, QString name, QWidget* parent, const QString& series);
    ~LastNumber() override;
    [[nodiscard]] std::optional<Value> displayed() const override;
    void display(const Value& v) override;
    [[nodiscard]] QLineEdit* edit() const { return edit_; }
    [[nodiscard]] QToolButton* saveButton() const { return save_; }
    [[nodiscard]] QWidget* focusWidget() const override;

    // (Re)loads the series (bestandscode); an empty code shows 0 and closes the save button.
    void setSeries(const QString& series);
    [[nodiscard]] const QString& series() const { return series_; }
    [[nodiscard]] bool loaded() const { return !series_.isEmpty(); }
    // Writes the number typed; false when nothing was written.
    bool save();

protected:
    void applyEditable(bool editable) override;
    // Its save button follows whether the series was found.
    [[nodiscard]] bool stillShown() const override { return false; }

private:
    bool findMaster();
    std::unique_ptr<data::DataSession> session_;
    QString series_;
    qint64 loadedNumber_ = 0;
    QLineEdit* edit_;
    QToolButton* save_;
};

ui::ControlSpec lastNumber(const QString& series);

} // namespace orv::framework
