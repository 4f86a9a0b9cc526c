// The tip a control of the letter screens shows when the mouse rests on it.
#pragma once

#include "platform/ui/layout.h"

namespace orv::office {

inline ui::ControlSpec tip(ui::ControlSpec spec, const char* text)
{
    return std::move(spec.configure([t = QString::fromUtf8(text)](ui::Control& c) { c.widget()->setToolTip(t); }));
}

} // namespace orv::office
