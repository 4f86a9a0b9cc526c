/*
 * Picks out of the form's controls those bound to the lines and ties them to this detail, keeping
 * any condition or handler they already had.
 */
#include "framework/linedetail.h"

#include "framework/dataform.h"
#include "platform/ui/control.h"

namespace orv::framework {

LineDetail::LineDetail(DataForm& form, const data::TableDef& basefile, const QString& name)
    : form_(&form), name_(name.isEmpty() ? basefile.name() : name), lines_(form.dataSession(), basefile, name_)
{ }

LineDetail::~LineDetail() = default;

void LineDetail::adoptLineControls(DataForm& form, const std::function<void(ui::Control&)>& each)
{
    owned_.clear();
    for (const auto& c : form.controls()) {
        if (!lines_.ownsBinding(&c->binding()))
            continue;
        owned_.push_back(c.get());
        auto only = c->editOnlyIf;
        // With no current line the control's own condition is not asked; otherwise that condition,
        // if set, still decides.
        c->editOnlyIf = [this, only] { return !lines_.lines().eof() && (!only || only()); };
        auto entered = c->onEnter;
        c->onEnter = [this, entered] {
            form_->setPageControl(this);
            if (entered)
                entered();
        };
        if (each)
            each(*c);
    }
}

} // namespace orv::framework
