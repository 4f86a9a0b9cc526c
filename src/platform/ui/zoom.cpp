/*
 * Shows one text in a wide modal box and hands back what the user made of it. ask() passes the
 * text, the read-only flag and the length as parameters 0, 1 and 2, init() moves them into the
 * text box, and accept() or cancel() sets the result that ask() reads after exec().
 */
#include "platform/ui/zoom.h"

#include <QLineEdit>

namespace orv::ui {

using namespace layout;

ZoomDialog::ZoomDialog() : Dialog(QStringLiteral("kivzoom"))
{
    setCaption(QStringLiteral("Zoom"));
    build(Column {
        Widget([this](QWidget* p) {
            text_ = addText(p, QStringLiteral("Text"));
            text_->allowZoom = false;
            text_->edit()->setMinimumWidth(560);
            return text_->widget();
        }),
        okCancel(true),
    });
}

bool ZoomDialog::init()
{
    text_->binding().write(parameter(0));
    text_->editWhen = parameter(1).logical() ? EditWhen::Never : EditWhen::Always;
    const int length = static_cast<int>(parameter(2).number().toInt());
    // Zero or a negative length sets no limit here.
    if (length > 0)
        text_->edit()->setMaxLength(length);
    text_->load();
    text_->refresh();
    focusControl(text_);
    return true;
}

void ZoomDialog::accept()
{
    result = Value(text_->binding().read().text());
    requestClose();
}

void ZoomDialog::cancel()
{
    result = Value(false);
    requestClose();
}

std::optional<QString> ZoomDialog::ask(const QString& text, bool readOnly, int length)
{
    auto* d = new ZoomDialog;
    d->parameters = {Value(text), Value(readOnly), Value(length)};
    if (!d->start()) {
        delete d;
        return std::nullopt;
    }
    const Value r = d->exec();
    // OK leaves a text and Cancel a logical false, so the type of the result tells them apart, not
    // its content.
    if (r.type() != ValueType::Text)
        return std::nullopt;
    return r.text();
}

} // namespace orv::ui
