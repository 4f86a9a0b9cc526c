// The letter library of a letter screen: per data source a folder of letter documents and two lists, the
// letters ("Documenten.xml": code, file name, copies, document type) and the document types
// ("DocumentTypes.xml"). Each change is checked here, written to disk and the lists saved; the screen shows
// the message a refusal gives. No widgets.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace orv::office {

struct LibraryEntry {
    QString code; // up to 20, upper case
    QString file; // the file name within the folder, without extension
    int copies = 1; // 0 counts as 1
    QString documentType; // upper case, padded to 20
};

class LetterLibrary {
public:
    // The folder of one data source; it is made when missing.
    explicit LetterLibrary(QString folder);

    [[nodiscard]] const QString& folder() const { return folder_; }
    std::vector<LibraryEntry> entries;
    QStringList documentTypes;

    // Reads both lists; a missing list is empty. False with the reason in `error` when a list cannot be read.
    bool read();
    // Writes both lists; false when they could not be written.
    bool save() const;
    [[nodiscard]] QString error() const { return error_; }

    // The letters of one document type, in list order.
    [[nodiscard]] std::vector<LibraryEntry> lettersOf(const QString& documentType) const;
    [[nodiscard]] const LibraryEntry* find(const QString& code) const;
    // The letter's document: the folder + its file name with the letter extension.
    [[nodiscard]] QString path(const LibraryEntry& e) const;
    // A new code from the clock: "_" and nine letters and digits.
    static QString newCode();

    // Each gives an empty text on success, else the message; the library and the folder are then unchanged.
    QString addDocumentType(const QString& typed);
    // "Nieuwe brief": a new empty letter document under the entry's file name.
    QString addNew(LibraryEntry e);
    // "Importeer brief": the chosen file copied in under the entry's file name (or only listed when it is the
    // destination itself).
    QString importFile(LibraryEntry e, const QString& file);
    // "Kopieer brief": the letter's document copied under the new entry's file name.
    QString copy(const QString& code, LibraryEntry e);
    // "Verwijder brief": the document deleted, then every entry of the code.
    QString remove(const QString& code);
    // A double click: the entry of `code` replaced (the document keeps its name on disk).
    QString update(const QString& code, LibraryEntry e);

private:
    QString check(LibraryEntry& e, const QString& except) const;

    QString folder_;
    mutable QString error_;
};

} // namespace orv::office
