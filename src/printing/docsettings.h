// "Document instellingen": per kind of document this workstation's printer and copies, the last number
// and the fixed text of its series, and the print options of the system settings. Table values are
// written as they are edited (the last number only when the user changed it, under the counter's lock);
// options change the settings in memory, which "Ok" stores.
#pragma once

#include "platform/ui/form.h"

#include <vector>

class QTabWidget;

namespace orv::data {
class WorkArea;
}

namespace orv::printing {

class RowBinding;

class DocumentSettingsForm : public ui::FormWindow {
public:
    DocumentSettingsForm();
    ~DocumentSettingsForm() override;

    [[nodiscard]] QTabWidget* pages() const { return tabs_; }
    // Shows a tab: its counter's master row and this workstation's row of its code are taken.
    void showPage(int index);
    void ok();

    struct Tab {
        QString caption;
        QString printerCode; // empty: no printer and copies
        QString series; // empty: no counter
        bool text = false; // the fixed text of the series
        std::vector<RowBinding*> counter;
        std::vector<RowBinding*> copies;
    };
    [[nodiscard]] const std::vector<Tab>& tabs() const { return tabs_list_; }

protected:
    bool init() override;
    void closing() override;

private:
    QWidget* buildTab(Tab& tab, QWidget* parent);

    std::vector<Tab> tabs_list_;
    QTabWidget* tabs_ = nullptr;
    data::WorkArea* counters_ = nullptr;
    data::WorkArea* workstation_ = nullptr;
    int shown_ = -1;
};

} // namespace orv::printing
