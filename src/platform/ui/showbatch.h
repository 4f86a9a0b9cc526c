// Widgets shown or hidden together, laid out once. Qt lays out every layout around a widget the moment it is shown,
// up to its window: a form that shows a dozen controls after a change of state would lay itself out a dozen times.
// A widget hidden leaves its layouts to the event loop, which lays them out innermost first, each in the room it
// had, and paints between. Inside a batch the layouts around a widget shown or hidden wait, and when the outermost
// batch of the thread ends each of them is laid out once, in the room it ends with.
//
//     const ShowBatch batch;
//     for (const auto& c : controls) ShowBatch::setVisible(c->widget(), c->shown());
//
// Geometry read inside a batch may be the one from before it: a batch holds only showing and hiding.
#pragma once

#include <QPointer>

#include <vector>

class QLayout;
class QWidget;

namespace orv::ui {

class ShowBatch {
public:
    ShowBatch();
    ~ShowBatch();
    ShowBatch(const ShowBatch&) = delete;
    ShowBatch& operator=(const ShowBatch&) = delete;

    // Shows or hides `w` as QWidget::setVisible does; inside a batch the layouts around it wait for the batch's end.
    static void setVisible(QWidget* w, bool visible);

private:
    void hold(QWidget* w);

    struct Held {
        int depth;
        QPointer<QLayout> layout;
    };
    std::vector<Held> held_;
    bool outermost_;
};

} // namespace orv::ui
