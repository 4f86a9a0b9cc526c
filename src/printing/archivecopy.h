// The archive copy of a printed or mailed document: its PDF "<key>.pdf" in the archive's input folder and
// beside it "<key>.idx", the index values that the capture process stores with it: one "name=value" line
// per value, an empty line, then the document's text. Both in UTF-8.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace orv::printing {

struct ArchiveIndexFile {
    std::vector<std::pair<QString, QString>> index;
    QString text;
};

QByteArray writeArchiveIndex(const ArchiveIndexFile& file);
// None when the bytes hold no index line before the empty line.
std::optional<ArchiveIndexFile> readArchiveIndex(const QByteArray& bytes);

} // namespace orv::printing
