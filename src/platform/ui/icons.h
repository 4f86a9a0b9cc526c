// The program's icons: small vector drawings, sharp at every scale, greyed when disabled.
#pragma once

#include "platform/ui/navigation.h"

#include <QIcon>
#include <QString>

namespace orv::ui {

// An icon by name: "first", "previous", "next", "last", "new", "save", "undo", "edit", "locate",
// "filter", "delete", "print", "exit", "lines", "form", and the message signs "information", "warning",
// "question", "stop". An unknown name gives an empty icon.
QIcon icon(const QString& name);
// The icon of a toolbar action.
QIcon icon(NavAction action);
// The drawing itself (SVG text), for a test or a picture label.
QByteArray iconSvg(const QString& name);

} // namespace orv::ui
