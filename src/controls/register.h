// Small values kept per user under a key in table `register` (the last column of each lookup). Reads give
// an empty text, and writes do nothing, while the register is switched off or no dossier is open.
#pragma once

#include <QString>

namespace orv::controls {

QString readRegister(const QString& key, const QString& user);
void writeRegister(const QString& key, const QString& user, const QString& value);

} // namespace orv::controls
