#include "platform/ui/toolbar.h"

#include "platform/ui/form.h"
#include "platform/ui/icons.h"

#include <QEvent>
#include <QToolButton>

namespace orv::ui {

NavState navStateOf(const FormWindow* form)
{
    NavState s;
    if (!form || form->closed() || form->state() == FormState::Closing)
        return s;
    if (const auto* nav = dynamic_cast<const Navigable*>(form))
        return nav->navState();
    s.set(NavAction::Exit, form->state() == FormState::Free || form->state() == FormState::Browse);
    return s;
}

void performOn(FormWindow* form, NavAction action)
{
    if (!form || !navStateOf(form)[action])
        return;
    if (auto* nav = dynamic_cast<Navigable*>(form)) {
        nav->perform(action);
        return;
    }
    if (action == NavAction::Exit)
        form->requestClose();
}

NavToolbar::NavToolbar(QWidget* parent) : QToolBar(QStringLiteral("Navigatie"), parent)
{
    setObjectName(QStringLiteral("navigatie"));
    setMovable(false);
    setFloatable(false);
    setFocusPolicy(Qt::NoFocus);
    setIconSize(QSize(22, 22));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    add(NavAction::First, QStringLiteral("Eerste Record"));
    add(NavAction::Previous, QStringLiteral("Vorige Record"));
    add(NavAction::Next, QStringLiteral("Volgende Record"));
    add(NavAction::Last, QStringLiteral("Laatste Record"));
    addSeparator();
    add(NavAction::New, QStringLiteral("Nieuw Record"));
    add(NavAction::Save, QStringLiteral("Wijzigingen bewaren"));
    add(NavAction::Undo, QStringLiteral("Wijzigingen ongedaan maken"));
    addSeparator();
    add(NavAction::Edit, QStringLiteral("Wijzig Record"));
    add(NavAction::Locate, QStringLiteral("Opzoeken"));
    add(NavAction::Filter, QStringLiteral("Zoeken via filter"));
    add(NavAction::Delete, QStringLiteral("Record schrappen"));
    addSeparator();
    add(NavAction::Print, QStringLiteral("Lijst afdrukken"));
    addSeparator();
    add(NavAction::Exit, QStringLiteral("Sluit dit scherm af"));
    addSeparator();
    mail_ = addAction(icon(QStringLiteral("mail")), QString());
    mail_->setObjectName(QStringLiteral("picEmail"));
    mail_->setVisible(false);
    QObject::connect(mail_, &QAction::triggered, this, [this] {
        if (onMessages)
            onMessages();
    });
    if (QWidget* w = widgetForAction(mail_))
        w->setFocusPolicy(Qt::NoFocus);
    refresh();
}

void NavToolbar::showMessageIndicator(bool on)
{
    if (!on)
        mailHidden_ = true;
    mail_->setVisible(on && !mailHidden_);
}

void NavToolbar::setNewMessages(bool on)
{
    mail_->setIcon(icon(on ? QStringLiteral("mailnew") : QStringLiteral("mail")));
}

void NavToolbar::setToolTips(bool on)
{
    toolTips_ = on;
    for (QAction* a : actions_)
        if (QWidget* w = a ? widgetForAction(a) : nullptr)
            w->installEventFilter(this);
}

bool NavToolbar::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::ToolTip && !toolTips_)
        return true;
    return QToolBar::eventFilter(watched, e);
}

void NavToolbar::add(NavAction a, const QString& tip)
{
    QAction* act = addAction(icon(a), tip);
    act->setToolTip(tip);
    act->setObjectName(tip);
    QObject::connect(act, &QAction::triggered, this, [this, a] {
        QPointer<FormWindow> f = form_;
        performOn(f, a);
        refresh();
    });
    if (QWidget* w = widgetForAction(act))
        w->setFocusPolicy(Qt::NoFocus);
    actions_[static_cast<size_t>(a)] = act;
}

QAction* NavToolbar::action(NavAction a) const
{
    return actions_[static_cast<size_t>(a)];
}

void NavToolbar::setForm(FormWindow* form)
{
    form_ = form;
    refresh();
}

void NavToolbar::refresh()
{
    state_ = navStateOf(form_);
    for (size_t i = 0; i < actions_.size(); ++i)
        if (actions_[i])
            actions_[i]->setEnabled(state_.enabled[i]);
    if (refreshed)
        refreshed();
}

} // namespace orv::ui
