// The program's icons: small vector drawings, sharp at every scale, greyed when disabled.
#pragma once

#include "platform/ui/navigation.h"

#include <QColor>
#include <QIcon>
#include <QString>

namespace orv::ui {

// An icon by name: "first", "previous", "next", "last", "new", "save", "undo", "edit", "locate",
// "filter", "delete", "print", "exit", "lines", "folder", "form", "mail",
// "mailnew", the screens "parameters", "customers", "suppliers", "articles", "register", "quote", "order",
// "delivery", "invoice", and the message signs "information", "warning",
// "question", "stop". An unknown name gives an empty icon.
QIcon icon(const QString& name);
// The same drawing in another colour (on a dark or coloured ground).
QIcon icon(const QString& name, const QColor& ink);
// The icon of a toolbar action.
QIcon icon(NavAction action);
// The drawing itself (SVG text), for a test or a picture label.
QByteArray iconSvg(const QString& name);

} // namespace orv::ui
