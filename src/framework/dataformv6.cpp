/*
 * Gives a data-entry form its own toolbar with an Edit button, placed at the top of the form's
 * layout once the inherited start has succeeded.
 */
#include "framework/dataformv6.h"

#include "platform/ui/icons.h"

#include <QAction>
#include <QBoxLayout>
#include <QToolBar>

namespace orv::framework {

bool DataFormV6::init()
{
    if (!DataForm::init())
        return false;
    // A later call finds toolbar_ set and adds no second bar; with versie 5.9 the form opens
    // without one.
    if (versie < Decimal::of("6.0") || toolbar_)
        return true;
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar"));
    toolbar_->setIconSize(QSize(20, 20));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolbar_->setFocusPolicy(Qt::NoFocus);
    toolbar_->addSeparator()->setObjectName(QStringLiteral("space"));
    QAction* edit = toolbar_->addAction(ui::icon(QStringLiteral("edit")), QStringLiteral("Edit"));
    edit->setObjectName(QStringLiteral("Edit"));
    QObject::connect(edit, &QAction::triggered, this, [this] {
        // nvedit() follows only when writebuffer() has accepted what the focused control holds.
        if (state() == ui::FormState::Browse && writebuffer())
            nvedit();
    });
    if (auto* box = qobject_cast<QBoxLayout*>(layout()))
        box->insertWidget(0, toolbar_);
    return true;
}

} // namespace orv::framework
