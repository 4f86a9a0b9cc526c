/*
 * Runs the renumbering of all customers from a dialog, with a progress bar, and closes the dialog
 * after a short wait. accept() passes renumber() a callback that moves the bar, so the work and
 * the display share one thread. If the run fails, a message appears and the dialog stays open; if
 * it succeeds, the wait ends after waitMs or at the first key.
 */
#include "masterdata/customers/renumber.h"

#include "controls/baseform.h"
#include "masterdata/customers/rules.h"
#include "platform/base/error.h"
#include "platform/ui/messages.h"
#include "session/app.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

namespace orv::masterdata::customers {

using namespace ui::layout;

namespace {

// Ends a wait at the first key.
class AnyKey : public QObject {
public:
    explicit AnyKey(QEventLoop& loop) : loop_(loop) { }

protected:
    // Installed on the application, it sees key presses for any widget. The event is passed on, so
    // the key still reaches its target.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress)
            loop_.quit();
        return QObject::eventFilter(watched, e);
    }

private:
    QEventLoop& loop_;
};

} // namespace

RenumberForm::RenumberForm() : Dialog(QStringLiteral("updklt"))
{
    setCaption(QStringLiteral("Aanpassen klantengegevens"));
    build(Column {
        Widget([](QWidget* parent) {
            auto* l
                = new QLabel(QStringLiteral("Indien in het klantenbestand een 'oud klantnr' is ingevuld, worden alle\n"
                                            "gegevens van projecten, historiek, orders,  leveringsbons en facturen\n"
                                            "overgenomen van deze klant."),
                             parent);
            l->setObjectName(QStringLiteral("uitleg"));
            return l;
        }),
        Widget([this](QWidget* parent) {
            progress_ = new QProgressBar(parent);
            progress_->setObjectName(QStringLiteral("voortgang"));
            progress_->setRange(0, 1);
            progress_->setValue(0);
            return progress_;
        }),
        okCancel(true),
    });
}

bool RenumberForm::init()
{
    return controls::openRight(*this);
}

void RenumberForm::accept()
{
    Busy busy(*this);
    try {
        renumber(session::app().data(), [this](int done, int count) {
            progress_->setRange(0, count);
            progress_->setValue(done);
            // Lets the bar repaint during the run. User input is held back, so a second click on
            // OK cannot start another run inside this one.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const Error& e) {
        // Nothing was changed: the run is one transaction.
        ui::showMessage(e.message(), ui::MessageType::Warning);
        return;
    }
    if (waitMs > 0) {
        QEventLoop loop;
        AnyKey key(loop);
        qApp->installEventFilter(&key);
        // Tied to the loop: when a key ends the wait early, the loop is destroyed and the pending
        // shot goes with it.
        QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
        loop.exec();
        qApp->removeEventFilter(&key);
    }
    requestClose();
}

} // namespace orv::masterdata::customers
