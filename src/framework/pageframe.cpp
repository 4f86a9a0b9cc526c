#include "framework/pageframe.h"
#include "platform/ui/grid.h"
#include "platform/ui/showbatch.h"

#include "framework/dataform.h"
#include "framework/detailgrid.h"

#include <QTabBar>
#include <QTabWidget>

namespace orv::framework {

PageFrame::PageFrame(DataForm& form, QString name) : form_(&form), name_(std::move(name)) { }

PageFrame::PageDef& PageFrame::page(const QString& name)
{
    for (auto& p : pages_)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return p;
    pages_.push_back(PageDef {name, {}, {}, nullptr, false, false, {}});
    return pages_.back();
}

PageFrame::PageDef* PageFrame::defOf(int index)
{
    if (!tabs_ || index < 0 || index >= tabs_->count())
        return nullptr;
    const QString name = tabs_->widget(index)->objectName();
    for (auto& p : pages_)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

void PageFrame::attach(DataForm& form)
{
    tabs_ = form.findChild<QTabWidget*>(name_);
    if (!tabs_)
        return;
    // Pages whose condition does not hold are not made; the next page takes the place examined.
    for (int i = 0; i < tabs_->count();) {
        PageDef* d = defOf(i);
        if (d && d->createOnlyIf && !d->createOnlyIf()) {
            QWidget* w = tabs_->widget(i);
            tabs_->removeTab(i);
            w->hide();
            continue;
        }
        ++i;
    }
    // The captions were translated when the layout made the pages.
    if (!tabsShow)
        tabs_->tabBar()->hide();
    for (auto& p : pages_)
        if (p.noSave && p.detail)
            form.keepFromStore(*p.detail);
    active_ = tabs_->currentIndex();
    QObject::connect(tabs_, &QTabWidget::currentChanged, tabs_, [this](int index) { activated(index); });
}

void PageFrame::activated(int index)
{
    // Leaving a page points the line commands at nothing; a page of lines takes them while the record is edited.
    form_->setPageControl(nullptr);
    active_ = index;
    PageDef* d = defOf(index);
    if (d && d->detail)
        d->detail->pageShown();
    if (d && d->shown)
        d->shown();
    if (!d || !d->detail)
        return;
    if (form_->state() == ui::FormState::Edit && !form_->setFilter)
        form_->setPageControl(d->detail);
    if (!d->addedFirstLine && form_->creating()) {
        d->addedFirstLine = true;
        d->detail->addfirstline();
    }
}

void PageFrame::refresh()
{
    if (!tabs_)
        return;
    // Hidden while a new key is typed, unless the frame is for every state.
    const ui::ShowBatch batch;
    ui::ShowBatch::setVisible(tabs_, editWhen == ui::EditWhen::Always || form_->state() != ui::FormState::NewKey);
    // A tab bar repaints itself whole at every tab enabled, also one that was: only a change is passed on.
    for (int i = 0; i < tabs_->count(); ++i)
        if (PageDef* d = defOf(i); d && d->enableOnlyIf)
            if (const bool on = d->enableOnlyIf(); on != tabs_->isTabEnabled(i))
                tabs_->setTabEnabled(i, on);
}

void PageFrame::requery(bool force)
{
    (void)force;
    // A new load offers the first line again, once.
    for (auto& p : pages_)
        p.addedFirstLine = false;
}

} // namespace orv::framework
