#include "platform/ui/theme.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace orv::ui::theme {
namespace {

Colours& current()
{
    static Colours c;
    return c;
}

QString hex(const QColor& c)
{
    return c.name(QColor::HexRgb);
}

} // namespace

const Colours& colours()
{
    return current();
}

void setMandatoryColour(const QColor& c)
{
    // The style sheet set again polishes every widget of the program anew: only for another colour.
    if (c == current().mandatory)
        return;
    current().mandatory = c;
    current().mandatoryBorder = c.darker(135);
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()); app && !app->styleSheet().isEmpty())
        app->setStyleSheet(styleSheet());
}

QString styleSheet()
{
    const Colours& c = colours();
    QString s = QStringLiteral(R"(
QLineEdit, QPlainTextEdit {
    background: FIELD; color: TEXT; border: 1px solid FBORDER; border-radius: 3px;
    padding: 3px 5px; selection-background-color: ACCENT; selection-color: #ffffff;
}
QLineEdit:focus, QPlainTextEdit:focus { border: 1px solid ACCENT; }
QLineEdit[editable="false"], QPlainTextEdit[editable="false"] {
    background: BFIELD; border: 1px solid BBORDER; color: TEXT;
}
QLineEdit[editable="false"]:focus, QPlainTextEdit[editable="false"]:focus { border: 1px solid #9fb3cc; }
QLineEdit[mandatory="true"], QPlainTextEdit[mandatory="true"] { background: MANDATORY; border: 1px solid MBORDER; }
QLineEdit[mandatory="true"]:focus, QPlainTextEdit[mandatory="true"]:focus { border: 1px solid ACCENT; }
QLineEdit[box="true"]:read-only { background: BFIELD; border: 1px solid BBORDER; color: TEXT; }
QLineEdit[box="true"]:read-only:focus { border: 1px solid #9fb3cc; }
QLineEdit[link="true"] { color: ACCENT; }
QAbstractSpinBox[editable="false"] {
    background: BFIELD; color: TEXT; border: 1px solid BBORDER; border-radius: 3px; padding: 3px 5px;
}
QCheckBox[mandatory="true"] { background: MANDATORY; border-radius: 3px; padding: 1px 4px; }
QLabel[light="on"] { color: #007700; }
QLabel[light="off"] { color: #820000; }
QLineEdit[compare="from"], QAbstractSpinBox[compare="from"] { background: #008000; color: #ffffff; }
QLineEdit[compare="below"], QAbstractSpinBox[compare="below"] { background: #800000; color: #ffffff; }
QLineEdit[compare="empty"], QAbstractSpinBox[compare="empty"] { background: #000080; color: #ffffff; }
QToolBar { background: PANEL; border: none; border-bottom: 1px solid LINE; spacing: 1px; padding: 3px 6px; }
QToolBar QToolButton { border: 1px solid transparent; border-radius: 4px; padding: 3px; margin: 0px; }
QToolBar QToolButton:hover { background: #e2eaf6; border: 1px solid #c5d5ec; }
QToolBar QToolButton:pressed { background: #cbdaf0; }
QToolBar::separator { width: 1px; background: LINE; margin: 5px 6px; }
QStatusBar { background: PANEL; border-top: 1px solid LINE; color: MUTED; }
QStatusBar QLabel#formState { color: TEXT; background: #e1e6ed; border-radius: 3px; padding: 1px 10px; margin: 2px; }
QStatusBar QLabel#formState[editing="true"] { color: #ffffff; background: #1d7a45; }
QMenuBar { background: PANEL; border-bottom: 1px solid LINE; }
QMenuBar::item { padding: 4px 10px; background: transparent; }
QMenuBar::item:selected { background: #e2eaf6; border-radius: 3px; }
QMenu { background: #ffffff; border: 1px solid LINE; padding: 4px 0px; }
QMenu::item { padding: 5px 28px 5px 22px; color: TEXT; }
QMenu::item:selected { background: #e2eaf6; }
QMenu::item:disabled { color: #9aa4b1; }
QMenu::separator { height: 1px; background: LINE; margin: 4px 10px; }
QGroupBox { font-weight: 600; border: 1px solid LINE; border-radius: 4px; margin-top: 10px; padding: 10px 8px 6px 8px; }
QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0px 4px; color: MUTED; }
QLabel#messageText { color: TEXT; }
)");
    s.replace(QLatin1String("MANDATORY"), hex(c.mandatory));
    s.replace(QLatin1String("MBORDER"), hex(c.mandatoryBorder));
    s.replace(QLatin1String("BFIELD"), hex(c.browseField));
    s.replace(QLatin1String("BBORDER"), hex(c.browseBorder));
    s.replace(QLatin1String("FBORDER"), hex(c.fieldBorder));
    s.replace(QLatin1String("FIELD"), hex(c.field));
    s.replace(QLatin1String("ACCENT"), hex(c.accent));
    s.replace(QLatin1String("PANEL"), hex(c.panel));
    s.replace(QLatin1String("LINE"), hex(c.line));
    s.replace(QLatin1String("MUTED"), hex(c.muted));
    s.replace(QLatin1String("TEXT"), hex(c.text));
    return s;
}

void apply(QApplication& app)
{
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        app.setStyle(fusion);
    const Colours& c = colours();
    QPalette p;
    p.setColor(QPalette::Window, c.window);
    p.setColor(QPalette::WindowText, c.text);
    p.setColor(QPalette::Base, c.field);
    p.setColor(QPalette::AlternateBase, QColor(0xf3, 0xf6, 0xfa));
    p.setColor(QPalette::Text, c.text);
    p.setColor(QPalette::Button, c.panel);
    p.setColor(QPalette::ButtonText, c.text);
    p.setColor(QPalette::Highlight, c.accent);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xf2));
    p.setColor(QPalette::ToolTipText, c.text);
    p.setColor(QPalette::PlaceholderText, QColor(0x98, 0xa2, 0xb0));
    p.setColor(QPalette::Link, c.accent);
    // Values shown while browsing stay readable: disabled text is muted, not faint.
    p.setColor(QPalette::Disabled, QPalette::WindowText, c.muted);
    p.setColor(QPalette::Disabled, QPalette::Text, c.muted);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x8a, 0x94, 0xa2));
    p.setColor(QPalette::Disabled, QPalette::Base, c.browseField);
    p.setColor(QPalette::Disabled, QPalette::Button, c.window);
    app.setPalette(p);
    QFont f = app.font();
    f.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans")});
    f.setPointSizeF(9);
    app.setFont(f);
    app.setStyleSheet(styleSheet());
}

namespace {

// A widget not polished yet takes a mark as it is: its style reads the marks when it polishes it.
bool setBeforePolish(QWidget* w, const char* name, const QVariant& value)
{
    if (w->testAttribute(Qt::WA_WState_Polished))
        return false;
    w->setProperty(name, value);
    return true;
}

// A polished widget whose mark changed is polished again with it, and repainted.
void restyle(QWidget* w)
{
    if (QStyle* s = w->style()) {
        s->unpolish(w);
        s->polish(w);
    }
    w->update();
}

} // namespace

void setStyleProperty(QWidget* w, const char* name, bool value)
{
    if (!w || setBeforePolish(w, name, value))
        return;
    const QVariant before = w->property(name);
    if (before.isValid() && before.toBool() == value)
        return;
    w->setProperty(name, value);
    restyle(w);
}

void setStyleText(QWidget* w, const char* name, const QString& value)
{
    if (!w || setBeforePolish(w, name, value))
        return;
    const QVariant before = w->property(name);
    if (before.isValid() ? before.toString() == value : value.isEmpty())
        return;
    w->setProperty(name, value);
    restyle(w);
}

} // namespace orv::ui::theme
