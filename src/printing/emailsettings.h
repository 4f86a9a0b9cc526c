// "Instellingen e-mail": per document kind the subject and text of its mails and two switches, in the
// master row of its code; per workstation the mail sign-on and the mail printer, in its "EML" row. The
// rows are edited in place; OK stores the system settings and the settings object.
#pragma once

#include "platform/ui/form.h"

#include <vector>

class QTabWidget;

namespace orv::data {
class WorkArea;
}

namespace orv::printing {

class PrinterControl;
class RowBinding;

class EmailSettingsForm : public ui::FormWindow {
public:
    EmailSettingsForm();
    ~EmailSettingsForm() override;

    [[nodiscard]] QTabWidget* pages() const { return tabs_; }
    // Shows a page: its row is taken (a missing master row of the code is added blank first).
    void showPage(int index);
    void ok();

protected:
    bool init() override;
    void closing() override;

private:
    struct Page {
        QString caption;
        QString code;
        std::vector<RowBinding*> bindings;
    };
    std::vector<Page> pages_;
    QTabWidget* tabs_ = nullptr;
    data::WorkArea* counters_ = nullptr;
    data::WorkArea* workstation_ = nullptr;
    PrinterControl* printer_ = nullptr;
    int shown_ = -1;
};

} // namespace orv::printing
