#include "platform/ui/showbatch.h"

#include <QLayout>
#include <QWidget>

#include <algorithm>

namespace orv::ui {

namespace {
thread_local ShowBatch* current = nullptr;

int depthOf(const QWidget* w)
{
    int depth = 0;
    for (; w && !w->isWindow(); w = w->parentWidget())
        ++depth;
    return depth;
}
} // namespace

ShowBatch::ShowBatch() : outermost_(current == nullptr)
{
    if (outermost_)
        current = this;
}

ShowBatch::~ShowBatch()
{
    if (!outermost_)
        return;
    current = nullptr;
    for (const Held& h : held_)
        if (h.layout)
            h.layout->setEnabled(true);
    // Innermost first, each panel's new size is told to the layout around it; then outermost first each layout
    // is laid out, in the room the one around it now gives it. Laid out innermost first, a panel would first be
    // laid out in the room it had before (a row that takes the whole form while the pages are hidden), then again.
    std::stable_sort(held_.begin(), held_.end(), [](const Held& a, const Held& b) { return a.depth > b.depth; });
    for (const Held& h : held_)
        if (h.layout) {
            h.layout->invalidate();
            if (QWidget* w = h.layout->parentWidget())
                w->updateGeometry();
        }
    for (auto h = held_.rbegin(); h != held_.rend(); ++h)
        if (h->layout)
            h->layout->activate();
}

void ShowBatch::setVisible(QWidget* w, bool visible)
{
    // A widget that comes or goes holds the layouts around it.
    if (current && visible == w->isHidden())
        current->hold(w);
    w->setVisible(visible);
}

void ShowBatch::hold(QWidget* w)
{
    // The layouts Qt would lay out: those of the visible widgets around `w`, up to its window.
    for (QWidget* p = w->parentWidget(); p && p->isVisible(); p = p->parentWidget()) {
        if (QLayout* l = p->layout(); l && l->isEnabled()) {
            l->setEnabled(false);
            held_.push_back({depthOf(p), l});
        }
        if (p->isWindow())
            break;
    }
}

} // namespace orv::ui
