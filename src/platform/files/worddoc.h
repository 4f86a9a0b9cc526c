// Word-processing documents (.docx, and .dotx templates; or .odt and .ott) with merge fields, read and written
// without an office program. A letter template holds merge fields (MERGEFIELD fields, or the database fields of an
// open document text); merging replaces each by the value of the column of that name (any letter case) and writes
// a new document: one letter per record, each starting on a new page, or all records one after the other (a
// catalogue).
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace orv::files {

// The merge data: column names and, per record, one text per column. A value may hold line breaks.
struct MergeTable {
    QStringList columns;
    std::vector<QStringList> rows;
    // The position of a column by name in any letter case; -1 when there is none.
    [[nodiscard]] int column(const QString& name) const;
};

enum class MergeLayout {
    FormLetters, // a letter per record, each starting on a new page
    Catalogue, // the records one after the other in one run of text
};

class WordDocument {
public:
    WordDocument();
    ~WordDocument();
    WordDocument(const WordDocument&);
    WordDocument& operator=(const WordDocument&);
    WordDocument(WordDocument&&) noexcept;
    WordDocument& operator=(WordDocument&&) noexcept;

    // Reads a document or template. Throws orv::Error: Missing without the file, Corrupt when it is no
    // word-processing package.
    static WordDocument open(const QString& path);
    // Writes a new empty document (A4, the firm's plain style). Throws orv::Error (Io) when it cannot be written.
    static void writeBlank(const QString& path);
    // Writes a new document based on a template (.dotx) or on another document.
    static void writeFromTemplate(const QString& templatePath, const QString& path);

    // The names of the merge fields of the body, headers and footers, each once, in the order they first occur.
    [[nodiscard]] QStringList mergeFields() const;
    // The fields that the table has no column for.
    [[nodiscard]] QStringList unknownFields(const MergeTable& table) const;

    // The merged document. Fields without a column stay empty (check unknownFields first). Headers and
    // footers take the values of the first record. With no records the result has an empty body.
    [[nodiscard]] WordDocument merged(const MergeTable& table, MergeLayout layout) const;
    // Adds the body of another document at the end, starting on a new page. Pictures and links of the
    // other document are left out: they belong to its own package.
    void append(const WordDocument& other);

    // Writes the document; a template is written as a document. Throws orv::Error (Io).
    void save(const QString& path) const;

    // Whether it is an open document text (.odt, .ott), whose fields are database fields, rather than a
    // word-processing package (.docx, .dotx).
    [[nodiscard]] bool isOpenDocument() const;

    // The text of the body: paragraphs on lines of their own, tabs as tabs.
    [[nodiscard]] QString plainText() const;

private:
    friend class WordDocumentBuilder;
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// Builds a small document in code: paragraphs of text runs and merge fields. For the sample letters and tests.
class WordDocumentBuilder {
public:
    struct Run {
        QString text; // a text, or the merge field's name when `field`
        bool field = false;
        bool bold = false;
    };
    enum class Align { Left, Right, Center, Justify };

    WordDocumentBuilder& paragraph(std::vector<Run> runs, Align align = Align::Left, int spaceAfterPt = 0,
                                   int sizePt = 0, int indentPt = 0);
    // A paragraph of one text with merge fields written as «name».
    WordDocumentBuilder& line(const QString& textWithFields, Align align = Align::Left, int spaceAfterPt = 0,
                              bool bold = false, int sizePt = 0, int indentPt = 0);
    WordDocumentBuilder& empty(int count = 1);
    // A footer line on every page.
    WordDocumentBuilder& footer(const QString& text);
    void save(const QString& path) const;

private:
    QStringList paragraphs_;
    QString footer_;
};

} // namespace orv::files
