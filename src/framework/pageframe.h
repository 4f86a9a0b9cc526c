// The page frame of a data form: the pages of a layout's Pages node, with pages that exist only when a condition
// holds at creation, pages enabled by a condition, translated captions, hidden tabs, and pages of detail lines that
// point the line commands at their lines while the record is edited.
//
//     auto& frame = addDetail<PageFrame>(*this, "data");
//     frame.page("lijnen").lines(*lines).createOnlyIf([] { return sysvar()[sv.detail]; });
//     build(Pages{Page("Algemeen", ...), Page("Lijnen", lines->layout(...), "lijnen")}, "data");
#pragma once

#include "framework/detail.h"
#include "platform/ui/formstate.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QTabWidget;

namespace orv::framework {

class DataForm;
class DetailGrid;

class PageFrame : public Detail {
public:
    struct PageDef {
        QString name;
        std::function<bool()> createOnlyIf; // asked once, when the form is made: false removes the page
        std::function<bool()> enableOnlyIf; // asked at every refresh
        DetailGrid* detail = nullptr; // the page's lines
        bool noSave = false; // its lines are loaded, never stored or deleted by the form
        bool addedFirstLine = false;
        std::function<void()> shown; // the page became the current one (its data may be read again)

        PageDef& when(std::function<bool()> f)
        {
            createOnlyIf = std::move(f);
            return *this;
        }
        PageDef& enabledWhen(std::function<bool()> f)
        {
            enableOnlyIf = std::move(f);
            return *this;
        }
        PageDef& lines(DetailGrid& d, bool loadOnly = false)
        {
            detail = &d;
            noSave = loadOnly;
            return *this;
        }
    };

    PageFrame(DataForm& form, QString name);

    // The settings of a page, by the name it has in the layout.
    PageDef& page(const QString& name);
    // The frame is hidden while a new key is typed, unless it belongs to every state.
    ui::EditWhen editWhen = ui::EditWhen::Edit;
    bool tabsShow = true;
    [[nodiscard]] QTabWidget* tabs() const { return tabs_; }

    // --- Detail ---
    void attach(DataForm& form) override;
    void refresh() override;
    void requery(bool force) override;
    void store() override { }
    void deleteAll(bool noStockUpdate) override { (void)noStockUpdate; }

private:
    [[nodiscard]] PageDef* defOf(int index);
    void activated(int index);

    DataForm* form_;
    QString name_;
    std::vector<PageDef> pages_;
    QPointer<QTabWidget> tabs_;
    int active_ = -1;
};

} // namespace orv::framework
