#include "shell/admin/formhost.h"

#include "framework/dataform.h"
#include "platform/ui/form.h"
#include "routines/register.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace orv::shell::admin {

namespace {

class RegistryForms final : public routines::FormHost {
public:
    std::optional<int> openStatus(const QString& form) override
    {
        const ui::FormWindow* f = ui::FormRegistry::instance().find(form);
        if (!f)
            return std::nullopt;
        return ui::toNumber(f->state());
    }
    void bringForward(const QString& form) override
    {
        ui::FormWindow* f = ui::FormRegistry::instance().find(form);
        if (!f)
            return;
        for (QWidget* w = f; w; w = w->parentWidget()) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
                sub->showNormal();
                if (QMdiArea* area = sub->mdiArea())
                    area->setActiveSubWindow(sub);
                break;
            }
        }
        if (f->isMinimized() || f->isMaximized())
            f->showNormal();
        f->raise();
        f->activateWindow();
    }
    void close(const QString& form) override
    {
        if (ui::FormWindow* f = ui::FormRegistry::instance().find(form))
            f->requestClose();
    }
    void open(const QString& form, const std::vector<Value>& parameters) override
    {
        ui::FormRegistry::instance().open(form, parameters);
    }
    void goTo(const QString& form, const Value& code) override
    {
        if (auto* f = dynamic_cast<framework::DataForm*>(ui::FormRegistry::instance().find(form)))
            f->goTo(code.text());
    }
    bool exists(const QString& form) override { return ui::FormRegistry::instance().has(form); }
    Value openModal(const QString& form, const std::vector<Value>& parameters) override
    {
        return ui::FormRegistry::instance().openModal(form, parameters);
    }
};

} // namespace

void installFormHost()
{
    static RegistryForms host;
    routines::setFormHost(&host);
}

} // namespace orv::shell::admin
