// The checks of a letter definition before it is handed back, and the templates a new letter may start
// from. No widgets: the definition dialog shows what these give.
#pragma once

#include "platform/data/record.h"

#include <QString>
#include <functional>
#include <vector>

namespace orv::office {

// A template offered for a new letter: its name shown and its full path.
struct LetterTemplate {
    QString name;
    QString path;
};

// The templates of folder 1 (*.dotx), the base documents of the letter's folder (names beginning with "_"),
// then the templates of folder 2. `proposed` is the position of the last template of folder 1 whose name
// begins with `preferred` (lower case), -1 when none.
std::vector<LetterTemplate> letterTemplates(const QString& folder1, const QString& documentFolder,
                                            const QString& folder2, int* proposed = nullptr,
                                            const QString& preferred = QStringLiteral("perolix"));

// Checks the definition as OK does, in order; an empty text when it may be handed back. The file name is
// cleaned in the record when it held characters a file name may not hold (the message says so).
// `codeExists` answers whether another definition has the code (creation only); `oldFile` is the file name
// the definition had when the dialog opened.
QString checkDefinition(data::Record& definition, bool creating, const std::function<bool(const QString&)>& codeExists,
                        const QString& documentFolder, const QString& oldFile);

} // namespace orv::office
