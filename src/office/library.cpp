/*
 * Keeps a folder of letter documents together with two XML lists: the letters, and the document
 * types they fall under. read() fills the entries and types from the lists, and save() writes both
 * lists back in full, so read() has to come before a method that saves, or the lists are replaced
 * by what little is in memory. The methods that change the library check first, then touch the
 * document on disk if there is one to touch, then the entry in memory, and end with save(). They
 * return an empty string on success and the text of the refusal or error otherwise.
 */
#include "office/library.h"

#include "office/letters.h"
#include "platform/base/error.h"
#include "platform/files/worddoc.h"
#include "routines/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace orv::office {

namespace {

const QString kDocumentsFile = QStringLiteral("Documenten.xml");
const QString kTypesFile = QStringLiteral("DocumentTypes.xml");

// A field of a list file as its inline schema declares it. length becomes maxLength for a string
// and totalDigits for another type; writeList declares it but does not cut values to it.
struct Column {
    const char* name;
    const char* type;
    int length;
};

// One list file: element-centric, its schema inline, an element per entry with an element per field.
bool writeList(const QString& path, const QString& root, const QString& entry, const std::vector<Column>& columns,
               const std::vector<QStringList>& rows, QString& error)
{
    // QSaveFile writes to a temporary file and replaces the old list only in commit(), so a write
    // that breaks off leaves the previous list as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        error = f.errorString();
        return false;
    }
    QXmlStreamWriter w(&f);
    w.setAutoFormatting(true);
    w.writeStartDocument(QStringLiteral("1.0"), true);
    w.writeStartElement(root);
    w.writeStartElement(QStringLiteral("xsd:schema"));
    w.writeAttribute(QStringLiteral("xmlns:xsd"), QStringLiteral("http://www.w3.org/2001/XMLSchema"));
    w.writeStartElement(QStringLiteral("xsd:element"));
    w.writeAttribute(QStringLiteral("name"), entry);
    w.writeAttribute(QStringLiteral("minOccurs"), QStringLiteral("0"));
    w.writeAttribute(QStringLiteral("maxOccurs"), QStringLiteral("unbounded"));
    w.writeStartElement(QStringLiteral("xsd:complexType"));
    w.writeStartElement(QStringLiteral("xsd:sequence"));
    for (const Column& c : columns) {
        w.writeStartElement(QStringLiteral("xsd:element"));
        w.writeAttribute(QStringLiteral("name"), QString::fromLatin1(c.name));
        w.writeStartElement(QStringLiteral("xsd:simpleType"));
        w.writeStartElement(QStringLiteral("xsd:restriction"));
        w.writeAttribute(QStringLiteral("base"), QString::fromLatin1(c.type));
        // An attribute written straight after writeEmptyElement still belongs to that empty
        // element, so value lands on maxLength or totalDigits and no end element is written for
        // it.
        w.writeEmptyElement(
            QString::fromLatin1(qstrcmp(c.type, "xsd:string") == 0 ? "xsd:maxLength" : "xsd:totalDigits"));
        w.writeAttribute(QStringLiteral("value"), QString::number(c.length));
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndElement();
    }
    // Closes sequence, complexType, element and schema, in that order; the root stays open for the
    // entries.
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    // Fields go by position: a row must follow the order of columns, and a row that is too short
    // yields empty elements.
    for (const QStringList& row : rows) {
        w.writeStartElement(entry);
        for (size_t i = 0; i < columns.size(); ++i)
            w.writeTextElement(QString::fromLatin1(columns[i].name), row.value(static_cast<qsizetype>(i)));
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    if (!f.commit()) {
        error = f.errorString();
        return false;
    }
    return true;
}

// The entries of a list file: per entry element, its fields by name.
bool readList(const QString& path, const QString& entry, std::vector<QHash<QString, QString>>& rows, QString& error)
{
    rows.clear();
    QFile f(path);
    // A list that does not exist yet counts as an empty one, so a new folder reads without error.
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly)) {
        error = f.errorString();
        return false;
    }
    QXmlStreamReader r(&f);
    int depth = 0;
    int entryDepth = -1;
    QHash<QString, QString> current;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            ++depth;
            // The depth is needed because names compare without case: the root "Documenten" would
            // itself match the entry "documenten". The root is at depth 1, entries at 2, their
            // fields at 3. The inline schema also sits at depth 2, but its name does not match, so
            // it and its contents are passed over.
            if (entryDepth < 0 && depth == 2 && r.name().compare(entry, Qt::CaseInsensitive) == 0) {
                entryDepth = depth;
                current.clear();
            } else if (entryDepth > 0 && depth == entryDepth + 1) {
                // Keys are stored in lower case, which is how read() looks them up.
                // readElementText also consumes the field's end element, so the end branch never
                // sees it and the depth is lowered here.
                current.insert(r.name().toString().toLower(), r.readElementText());
                --depth;
            }
        } else if (r.isEndElement()) {
            if (depth == entryDepth) {
                rows.push_back(current);
                entryDepth = -1;
            }
            --depth;
        }
    }
    if (r.hasError()) {
        error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), r.errorString());
        return false;
    }
    return true;
}

// Takes off one known extension, and the blanks before it: "Brief .DOCX" becomes "Brief". Another
// extension stays part of the name.
QString stripExtension(QString name)
{
    name = name.trimmed();
    for (const char* ext : {".docx", ".doc", ".odt"})
        if (name.endsWith(QLatin1String(ext), Qt::CaseInsensitive)) {
            name.chop(static_cast<qsizetype>(qstrlen(ext)));
            break;
        }
    return name.trimmed();
}

// Compares absolute, cleaned paths without regard to case; neither file needs to exist.
bool samePath(const QString& a, const QString& b)
{
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath())
               .compare(QDir::cleanPath(QFileInfo(b).absoluteFilePath()), Qt::CaseInsensitive)
        == 0;
}

// Copies through a file of its own name, so that a failed copy leaves nothing behind.
QString copyFile(const QString& from, const QString& to)
{
    const QString part = to + QStringLiteral(".part");
    // QFile::copy does not overwrite, so a part file left from an earlier run would block the
    // copy.
    QFile::remove(part);
    QFile source(from);
    if (!source.copy(part))
        return source.errorString();
    // QFile::rename refuses an existing target, so this never replaces a document; the part file
    // is then removed.
    if (!QFile::rename(part, to)) {
        QFile::remove(part);
        return QStringLiteral("Kan niet schrijven : ") + QDir::toNativeSeparators(to);
    }
    return {};
}

} // namespace

LetterLibrary::LetterLibrary(QString folder) : folder_(std::move(folder))
{
    QDir().mkpath(folder_);
}

// On failure the reason is in error_. If the letter list fails, entries and types are both empty;
// if the type list fails, the entries are already filled. A copies value that is not a number
// becomes 0.
bool LetterLibrary::read()
{
    entries.clear();
    documentTypes.clear();
    QDir().mkpath(folder_);
    std::vector<QHash<QString, QString>> rows;
    if (!readList(QDir(folder_).filePath(kDocumentsFile), QStringLiteral("documenten"), rows, error_))
        return false;
    for (const auto& r : rows)
        entries.push_back({r.value(QStringLiteral("code")).trimmed(), r.value(QStringLiteral("bestand")).trimmed(),
                           r.value(QStringLiteral("copies")).trimmed().toInt(),
                           r.value(QStringLiteral("documenttype"))});
    if (!readList(QDir(folder_).filePath(kTypesFile), QStringLiteral("documenttypes"), rows, error_))
        return false;
    // Padded or cut to exactly 20 characters, the form in which addDocumentType looks for
    // duplicates.
    for (const auto& r : rows)
        documentTypes.append(r.value(QStringLiteral("documenttype")).leftJustified(20, u' ', true));
    return true;
}

// The two lists are replaced one after the other, the letters first; when that fails the types are
// not written.
bool LetterLibrary::save() const
{
    QDir().mkpath(folder_);
    std::vector<QStringList> rows;
    for (const LibraryEntry& e : entries)
        rows.push_back({e.code, e.file, QString::number(e.copies), e.documentType});
    if (!writeList(QDir(folder_).filePath(kDocumentsFile), QStringLiteral("Documenten"), QStringLiteral("documenten"),
                   {{"code", "xsd:string", 20},
                    {"bestand", "xsd:string", 200},
                    {"copies", "xsd:decimal", 2},
                    {"documenttype", "xsd:string", 20}},
                   rows, error_))
        return false;
    rows.clear();
    for (const QString& t : documentTypes)
        rows.push_back({t});
    return writeList(QDir(folder_).filePath(kTypesFile), QStringLiteral("DocumentTypes"),
                     QStringLiteral("documenttypes"), {{"documenttype", "xsd:string", 20}}, rows, error_);
}

// The comparison is exact, trailing blanks and case included, so the type must be passed as the
// entries hold it.
std::vector<LibraryEntry> LetterLibrary::lettersOf(const QString& documentType) const
{
    std::vector<LibraryEntry> out;
    for (const LibraryEntry& e : entries)
        if (e.documentType == documentType)
            out.push_back(e);
    return out;
}

// The pointer points into entries and holds only until that vector changes. The code must match
// exactly, and check() stores codes in upper case.
const LibraryEntry* LetterLibrary::find(const QString& code) const
{
    for (const LibraryEntry& e : entries)
        if (e.code == code)
            return &e;
    return nullptr;
}

// Entries hold a name without extension; the document found on disk decides between .docx and
// .odt.
QString LetterLibrary::path(const LibraryEntry& e) const
{
    return letterDocument(folder_, e.file.trimmed());
}

QString LetterLibrary::newCode()
{
    return routines::UniqueFileName(QStringLiteral("_")).toUpper();
}

// "brief" is stored as "BRIEF" followed by 15 blanks. Blank input changes nothing and returns the
// same empty string as success.
QString LetterLibrary::addDocumentType(const QString& typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return {};
    if (t.size() > 20)
        return QStringLiteral("Documenttype mag niet langer zijn dan 20 karakters");
    const QString padded = t.toUpper().leftJustified(20, u' ', true);
    if (documentTypes.contains(padded))
        return QStringLiteral("Documenttype bestaat reeds");
    documentTypes.append(padded);
    return save() ? QString() : error_;
}

// The entry as it will be stored: code in upper case and not another entry's, a clean file name.
QString LetterLibrary::check(LibraryEntry& e, const QString& except) const
{
    e.code = e.code.trimmed().toUpper();
    if (e.code.isEmpty())
        return QStringLiteral("Documentcode ongeldig");
    // except is the code of the entry being updated, which may keep its own code; for a new entry
    // it is empty and exempts none.
    for (const LibraryEntry& other : entries)
        if (other.code == e.code && other.code != except)
            return QStringLiteral("Documentcode bestaat reeds");
    QString name = stripExtension(e.file);
    routines::validFileName(name);
    name = name.trimmed();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("Bestandsnaam ongeldig");
    e.file = name;
    // Two digits is what the copies column declares: 120 becomes 99, -1 becomes 0.
    e.copies = std::clamp(e.copies, 0, 99);
    return {};
}

QString LetterLibrary::addNew(LibraryEntry e)
{
    if (QString refused = check(e, {}); !refused.isEmpty())
        return refused;
    // Taken after check(), which may have changed the name. path() finds an existing .docx or
    // .odt, so either one blocks the new letter.
    const QString target = path(e);
    if (QFileInfo::exists(target))
        return QStringLiteral("Dit bestand bestaat reeds");
    try {
        files::WordDocument::writeBlank(target);
    } catch (const Error& err) {
        return err.message();
    }
    entries.push_back(e);
    return save() ? QString() : error_;
}

QString LetterLibrary::importFile(LibraryEntry e, const QString& file)
{
    if (QString refused = check(e, {}); !refused.isEmpty())
        return refused;
    const QString target = QDir(folder_).filePath(e.file + letterExtensionOf(file));
    // A file that already is the target, lying in the folder under the chosen name, is entered
    // without copying; without this test it would be refused as existing.
    if (!samePath(target, file)) {
        if (QFileInfo::exists(target))
            return QStringLiteral("Dit bestand bestaat reeds");
        if (const QString failed = copyFile(file, target); !failed.isEmpty())
            return QStringLiteral("Probleem tijdens kopieren document : \r\n") + failed;
    }
    entries.push_back(e);
    return save() ? QString() : error_;
}

QString LetterLibrary::copy(const QString& code, LibraryEntry e)
{
    const LibraryEntry* from = find(code);
    if (!from)
        return QStringLiteral("Document niet gevonden");
    const QString source = path(*from);
    if (QString refused = check(e, {}); !refused.isEmpty())
        return refused;
    const QString target = QDir(folder_).filePath(e.file + letterExtensionOf(source));
    // The copy keeps the source's extension, but the name must be free in both forms. With
    // "brief.docx" present, a copy to "brief.odt" is refused, since path() prefers the .docx and
    // would never reach the new document.
    if (QFileInfo::exists(path(e)) || QFileInfo::exists(target))
        return QStringLiteral("Dit bestand bestaat reeds");
    if (const QString failed = copyFile(source, target); !failed.isEmpty())
        return failed;
    entries.push_back(e);
    return save() ? QString() : error_;
}

QString LetterLibrary::remove(const QString& code)
{
    const LibraryEntry* e = find(code);
    if (!e)
        return QStringLiteral("Document niet gevonden");
    // The document goes first: if it cannot be deleted, the entry stays. A document that is
    // already gone does not stop the entry from being removed.
    QFile f(path(*e));
    if (f.exists() && !f.remove())
        return f.errorString();
    std::erase_if(entries, [&](const LibraryEntry& x) { return x.code == code; });
    return save() ? QString() : error_;
}

QString LetterLibrary::update(const QString& code, LibraryEntry e)
{
    auto it = std::find_if(entries.begin(), entries.end(), [&](const LibraryEntry& x) { return x.code == code; });
    if (it == entries.end())
        return QStringLiteral("Document niet gevonden");
    // Passing the current code as except lets an entry be stored with its code unchanged, while a
    // code held by another entry is refused.
    if (QString refused = check(e, code); !refused.isEmpty())
        return refused;
    *it = e;
    return save() ? QString() : error_;
}

} // namespace orv::office
