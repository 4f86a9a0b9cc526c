// The counter and warehouse screens by keys over the small shop, with a printer that prints every job it is
// handed into a PDF file.
#pragma once

#include "counterdb.h"
#include "driver.h"
#include "officeprinter.h"

#include "platform/ui/form.h"
#include "printing/config.h"
#include "printing/printers.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace orv::test {

class ScreenTest : public CounterDatabase {
protected:
    void SetUp() override;
    void TearDown() override;

    ui::FormWindow& open(const char* name, std::vector<Value> args = {});
    [[nodiscard]] ui::FormWindow* find(const char* name) const;
    // Into the box, over what it holds, and out with Tab.
    void fill(ui::FormWindow& f, const char* control, const QString& text);
    // As the clerk types: the focus is in the box already; over what it holds, and out with the key.
    void enter(ui::FormWindow& f, const char* control, const QString& text, int leave = Qt::Key_Tab);
    // A click on the visible button with that caption.
    void press(QWidget& w, const QString& caption);
    // The files the printer made, one per job.
    [[nodiscard]] QStringList printed() const;

    Driver drive;
    QTemporaryDir dir;

private:
    printing::PrintConfig saved_;
    std::unique_ptr<printing::Printers> previous_;
    OfficePrinter* printer_ = nullptr;
};

} // namespace orv::test
