#include "printing/preview_form.h"

#include "platform/report/preview.h"
#include "session/app.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace orv::printing {

PreviewForm::PreviewForm(const report::Document& document, QWidget* parent)
    : FormWindow(QStringLiteral("afdrukvoorbeeld"), parent), document_(document)
{
    ++session::app().previewsOpen; // the message centre holds back what it would bring to the front
    // A window of its own over the form that printed, never drawn inside it; its close box closes it.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setCaption(document.title.isEmpty() ? QStringLiteral("Afdrukvoorbeeld")
                                        : QStringLiteral("Afdrukvoorbeeld - ") + document.title);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    auto preview = report::makePreview(document, this);
    QDialog* dialog = preview.release();
    dialog->setWindowFlags(Qt::Widget);
    QObject::connect(dialog, &QDialog::finished, this, [this] { requestClose(); });
    l->addWidget(dialog);
    // As large as the screen allows, within 1366x768.
    QSize size(1000, 720);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() - QSize(40, 60));
    resize(size);
    for (ui::FormWindow* f : ui::FormRegistry::instance().openForms()) {
        if (!f->keptAside() || f->closed())
            continue;
        QWidget* frame = f->parentWidget() ? f->parentWidget() : f; // its sub-window in the main window
        if (frame->isVisible()) {
            frame->hide();
            hidden_.emplace_back(frame);
        }
    }
}

PreviewForm::~PreviewForm()
{
    --session::app().previewsOpen;
    for (const QPointer<QWidget>& w : hidden_)
        if (w)
            w->show();
}

bool PreviewForm::handleKey(int key, Qt::KeyboardModifiers mods)
{
    if (key == Qt::Key_Escape) {
        requestClose();
        return true;
    }
    return FormWindow::handleKey(key, mods);
}

} // namespace orv::printing
