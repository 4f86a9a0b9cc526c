// The checks after a soak, while nobody works in the database: the engine's integrity check and the key
// check of the header tables, no document number used twice, every document the workers' logs name as
// they say, each article's stock its opening stock plus its movements, every journal entry balanced, and
// no lock left behind. Prints one line per failure and a summary; gives the number of failures.
#pragma once

#include <QString>
#include <QStringList>

namespace orv::soak {

int check(const QString& target, const QStringList& logs);

} // namespace orv::soak
