/*
 * Holds a text document as a zip package in memory, fills its merge fields from a table, joins two
 * documents and builds new ones from XML strings. The parts are kept as raw bytes; a method that
 * needs their contents parses a part into a tree of Nodes, and one that changes it serializes the
 * result back into its part. Merging first folds the different notations of a merge field into one
 * kind of Node, which the writing functions replace by a value. Both package formats take this
 * path, told apart by the odf flag that open() sets.
 */
#include "platform/files/worddoc.h"

#include "platform/base/error.h"
#include "platform/files/libzip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <functional>
#include <optional>

namespace orv::files {

// Takes the first match, so of two columns that differ in letter case alone the left one wins. The
// result -1 marks an unknown field, both for unknownFields() and for the merge, which then shows
// nothing.
int MergeTable::column(const QString& name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

namespace {

const QString kDocumentPart = QStringLiteral("word/document.xml");
const QString kTemplateType
    = QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml");
const QString kDocumentType
    = QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");

// A small tree of the XML of one part, with every character kept (blank runs matter in a letter).
struct Node {
    // parseXml makes Element and Text nodes; Field nodes come from normalizeFields. An element
    // uses name, attributes and children, a text uses text, and a field uses name, runProperties
    // and odf.
    enum class Kind { Element, Text, Field };
    Kind kind = Kind::Element;
    QString name; // element name with its prefix; the field's name
    std::vector<std::pair<QString, QString>> attributes;
    QString text;
    std::vector<Node> children;
    // A pointer, because a Node cannot hold another Node by value. Copies of a field share the
    // same properties, so they must not be changed through one of them.
    std::shared_ptr<Node> runProperties; // a field: the look of the text it shows
    bool odf = false; // a field of an open document text

    [[nodiscard]] bool is(const char* n) const { return kind == Kind::Element && name == QLatin1String(n); }
    [[nodiscard]] QString attribute(const char* n) const
    {
        for (const auto& [k, v] : attributes)
            if (k == QLatin1String(n))
                return v;
        return {};
    }
    // Looks at direct children, not deeper. The pointer goes into the children vector and is stale
    // as soon as a child is added or removed there.
    [[nodiscard]] const Node* child(const char* n) const
    {
        for (const Node& c : children)
            if (c.is(n))
                return &c;
        return nullptr;
    }
    Node* child(const char* n)
    {
        for (Node& c : children)
            if (c.is(n))
                return &c;
        return nullptr;
    }
};

Node element(const char* name, std::vector<Node> children = {}, std::vector<std::pair<QString, QString>> attrs = {})
{
    Node n;
    n.name = QString::fromLatin1(name);
    n.children = std::move(children);
    n.attributes = std::move(attrs);
    return n;
}

// Builds the tree with a stack of open elements. The root is an artificial "#document" node whose
// children are the top-level nodes. Comments and processing instructions fall under the default
// case and are lost when the part is written back.
Node parseXml(const QByteArray& bytes, const QString& part)
{
    QXmlStreamReader r(bytes);
    // Without namespace processing the names keep their prefixes as written, which the comparisons
    // with names such as "w:p" rely on, and they can be written back unchanged.
    r.setNamespaceProcessing(false);
    Node root;
    root.name = QStringLiteral("#document");
    std::vector<Node*> stack {&root};
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement: {
            Node n;
            n.name = r.qualifiedName().toString();
            for (const QXmlStreamAttribute& a : r.attributes())
                n.attributes.emplace_back(a.qualifiedName().toString(), a.value().toString());
            // xmlns declarations are not attributes to the reader without namespace processing either way
            for (const QXmlStreamNamespaceDeclaration& ns : r.namespaceDeclarations())
                if (const QString key = ns.prefix().isEmpty() ? QStringLiteral("xmlns")
                                                              : QStringLiteral("xmlns:") + ns.prefix().toString();
                    n.attribute(key.toLatin1().constData()).isEmpty())
                    n.attributes.emplace_back(ns.prefix().isEmpty() ? QStringLiteral("xmlns")
                                                                    : QStringLiteral("xmlns:") + ns.prefix().toString(),
                                              ns.namespaceUri().toString());
            stack.back()->children.push_back(std::move(n));
            // The pointer stays valid while it is on the stack: the parent's children vector grows
            // again after this element has ended and has been popped.
            stack.push_back(&stack.back()->children.back());
            break;
        }
        case QXmlStreamReader::EndElement:
            stack.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // With just the root on the stack the text is white space between top-level nodes;
            // writing it back there has no use.
            if (stack.size() > 1) {
                Node t;
                t.kind = Node::Kind::Text;
                t.text = r.text().toString();
                stack.back()->children.push_back(std::move(t));
            }
            break;
        default:
            break;
        }
    }
    // The reader also reports atEnd() after an error, so the loop ends normally on damaged XML and
    // the half-built tree must be rejected here.
    if (r.hasError())
        throw Error(ErrorKind::Corrupt, QStringLiteral("%1: %2").arg(part, r.errorString()));
    return root;
}

using Values = std::function<QString(const QString& field)>;

// Writes the contents of a run. The text "a\r\nb" becomes a w:t with "a", a w:br and a w:t with
// "b"; an empty value still gives one empty w:t, since splitting an empty string yields one empty
// line.
void writeValue(QXmlStreamWriter& w, const QString& value)
{
    const QStringList lines = QString(value).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            w.writeEmptyElement(QStringLiteral("w:br"));
        w.writeStartElement(QStringLiteral("w:t"));
        // Without this attribute a word processor may drop blanks at the start and end of the
        // text.
        w.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        w.writeCharacters(lines[i]);
        w.writeEndElement();
    }
}

// A value in an open document text: blanks after the first of a run and line breaks are elements there.
void writeOdfValue(QXmlStreamWriter& w, const QString& value)
{
    const QStringList lines = QString(value).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            w.writeEmptyElement(QStringLiteral("text:line-break"));
        const QString& line = lines[i];
        qsizetype at = 0;
        while (at < line.size()) {
            qsizetype blanks = 0;
            while (at + blanks < line.size() && line[at + blanks] == u' ')
                ++blanks;
            // A single blank counts here when it opens the line, because leading white space of a
            // paragraph is dropped on reading; then none is kept as a plain blank and the element
            // carries them all.
            if (blanks > 1 || (blanks == 1 && at == 0)) {
                const qsizetype kept = at == 0 ? 0 : 1;
                if (kept)
                    w.writeCharacters(QStringLiteral(" "));
                // After writeEmptyElement the next writeAttribute still belongs to that element,
                // so the two calls must stay together.
                w.writeEmptyElement(QStringLiteral("text:s"));
                w.writeAttribute(QStringLiteral("text:c"), QString::number(blanks - kept));
                at += blanks;
                continue;
            }
            qsizetype end = line.indexOf(QStringLiteral("  "), at);
            if (end < 0)
                end = line.size();
            w.writeCharacters(line.mid(at, end - at));
            at = end;
        }
    }
}

// Declared ahead because writeNode and writeChildren call each other. The default arguments belong
// to this declaration and may not be repeated at the definition.
void writeNode(QXmlStreamWriter& w, const Node& n, const Values& values, const Node* extraParagraphProperty = nullptr,
               const Node* target = nullptr);

// Does not pass on `extra` and `target`: a target paragraph is recognised when it is handed to
// writeNode directly, not when it lies deeper in the tree.
void writeChildren(QXmlStreamWriter& w, const Node& n, const Values& values)
{
    for (const Node& c : n.children)
        writeNode(w, c, values);
}

// Writes the node; when it is `target` (a paragraph), `extra` goes into its paragraph properties.
void writeNode(QXmlStreamWriter& w, const Node& n, const Values& values, const Node* extra, const Node* target)
{
    switch (n.kind) {
    case Node::Kind::Text:
        w.writeCharacters(n.text);
        return;
    case Node::Kind::Field:
        if (n.odf) {
            // The value stands directly in the paragraph or span around the field and so takes its
            // look from there. An empty `values` function leaves the field blank.
            writeOdfValue(w, values ? values(n.name) : QString());
            return;
        }
        // The runs that made up the field are gone, so the value needs a run of its own, with the
        // saved properties ahead of the text as the format requires.
        w.writeStartElement(QStringLiteral("w:r"));
        if (n.runProperties)
            writeNode(w, *n.runProperties, values);
        writeValue(w, values ? values(n.name) : QString());
        w.writeEndElement();
        return;
    case Node::Kind::Element:
        break;
    }
    w.writeStartElement(n.name);
    for (const auto& [k, v] : n.attributes)
        w.writeAttribute(k, v);
    // The target is compared by address, not by content. The caller must pass the very node that
    // is being written; a copy would not match and its section would silently be left out.
    if (extra && &n == target) {
        bool done = false;
        for (const Node& c : n.children) {
            if (c.is("w:pPr")) {
                w.writeStartElement(c.name);
                // A section that the paragraph already carried gives way to `extra`, since
                // paragraph properties can hold one w:sectPr.
                for (const Node& p : c.children)
                    if (!p.is("w:sectPr"))
                        writeNode(w, p, values);
                writeNode(w, *extra, values);
                w.writeEndElement();
                done = true;
            } else {
                if (!done) {
                    w.writeStartElement(QStringLiteral("w:pPr"));
                    writeNode(w, *extra, values);
                    w.writeEndElement();
                    done = true;
                }
                writeNode(w, c, values);
            }
        }
        // Reached by a paragraph without children, for which the loop above wrote nothing.
        if (!done) {
            w.writeStartElement(QStringLiteral("w:pPr"));
            writeNode(w, *extra, values);
            w.writeEndElement();
        }
    } else {
        writeChildren(w, n, values);
    }
    w.writeEndElement();
}

// Writes the children of the artificial root, not the root itself. Field nodes come out blank when
// no values are given, so a tree whose merge fields must survive, as in append(), is serialized
// without calling normalizeFields first.
QByteArray serialize(const Node& root, const Values& values = {})
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(false);
    w.writeStartDocument(QStringLiteral("1.0"), true);
    writeChildren(w, root, values);
    w.writeEndDocument();
    return out;
}

// The field name of a MERGEFIELD instruction; empty for another kind of field.
QString mergeFieldName(const QString& instruction)
{
    const QString s = instruction.trimmed();
    if (!s.startsWith(QLatin1String("MERGEFIELD"), Qt::CaseInsensitive))
        return {};
    // 10 is the length of "MERGEFIELD".
    const QString rest = s.mid(10).trimmed();
    if (rest.startsWith(u'"')) {
        const qsizetype end = rest.indexOf(u'"', 1);
        // For "Last name" in quotes the closing quote is at position 10, and 9 characters from
        // position 1 are the name. Without a closing quote the rest of the instruction is taken.
        return rest.mid(1, end < 0 ? -1 : end - 1).trimmed();
    }
    // An unquoted name ends at the first blank, which cuts off switches: from "Name \*
    // MERGEFORMAT" remains "Name".
    const qsizetype end = rest.indexOf(u' ');
    return (end < 0 ? rest : rest.left(end)).trimmed();
}

// Gives "begin", "separate" or "end" for a run that marks a part of a field, and an empty string
// for an ordinary run.
QString fieldCharType(const Node& run)
{
    const Node* c = run.child("w:fldChar");
    return c ? c->attribute("w:fldCharType") : QString();
}

// Copies the properties out of the run, so the field does not depend on the run, which
// normalizeFields discards afterwards. A null run, or one without w:rPr, gives a field without a
// look of its own.
Node makeField(const QString& name, const Node* runWithLook)
{
    Node f;
    f.kind = Node::Kind::Field;
    f.name = name;
    if (runWithLook)
        if (const Node* rpr = runWithLook->child("w:rPr"))
            f.runProperties = std::make_shared<Node>(*rpr);
    return f;
}

// Replaces every merge field among the node's children (and deeper) by a field node.
void normalizeFields(Node& n)
{
    // The children are moved into a new list because a field in runs shrinks from many nodes to
    // one. Nodes before position i are already moved from, so the search below looks from i
    // onwards.
    std::vector<Node> out;
    out.reserve(n.children.size());
    for (size_t i = 0; i < n.children.size(); ++i) {
        Node& c = n.children[i];
        if (c.is("text:database-display")) {
            Node f;
            f.kind = Node::Kind::Field;
            f.name = c.attribute("text:column-name");
            f.odf = true;
            // Without a column name there is nothing to look up; the element then stays as it is
            // and is handled like any other.
            if (!f.name.isEmpty()) {
                out.push_back(std::move(f));
                continue;
            }
        }
        // The short notation: one element with the instruction as an attribute and the shown
        // result inside. Other kinds of field, such as a page number, give no name and are kept.
        if (c.is("w:fldSimple")) {
            const QString name = mergeFieldName(c.attribute("w:instr"));
            if (!name.isEmpty()) {
                out.push_back(makeField(name, c.child("w:r")));
                continue;
            }
        }
        if (c.is("w:r") && fieldCharType(c) == QLatin1String("begin")) {
            // A field in runs: begin, instruction, separate, shown result, end.
            int depth = 0;
            QString instruction;
            // The look starts as that of the first run, in case the field has no result part.
            const Node* look = &c;
            bool inResult = false;
            size_t j = i;
            // Walks over the siblings up to the matching end. Nodes other than runs, such as
            // bookmarks, are passed over and vanish with the field when it is replaced.
            for (; j < n.children.size(); ++j) {
                const Node& r = n.children[j];
                if (!r.is("w:r"))
                    continue;
                const QString type = fieldCharType(r);
                if (type == QLatin1String("begin"))
                    ++depth;
                else if (type == QLatin1String("separate") && depth == 1) {
                    // From here the shown result decides the look: it is cleared, and the first
                    // run with text below sets it.
                    inResult = true;
                    look = nullptr;
                } else if (type == QLatin1String("end") && --depth == 0)
                    break;
                // An instruction can be spread over several runs, for example " MERGE" and "FIELD
                // Name ", so the pieces are joined. Those of an inner field are at depth 2 and
                // stay out.
                if (depth == 1 && !inResult)
                    if (const Node* t = r.child("w:instrText"))
                        for (const Node& x : t->children)
                            instruction += x.text;
                if (inResult && !look && r.child("w:t"))
                    look = &r;
            }
            // When the outer field is of another kind, the name is empty and its runs are kept one
            // by one. The loop then reaches a merge field nested inside it, which is replaced by
            // itself.
            const QString name = mergeFieldName(instruction);
            // If j ran to the end, the field does not close among these siblings, and its runs are
            // left alone.
            if (j < n.children.size() && !name.isEmpty()) {
                out.push_back(makeField(name, look ? look : &c));
                // Skips to the end run; the loop's own increment then moves past it.
                i = j;
                continue;
            }
        }
        normalizeFields(c);
        out.push_back(std::move(c));
    }
    n.children = std::move(out);
}

// Appends names in order of first appearance and keeps the first spelling: after "Name", a later
// "NAME" is not added. The list may already hold names of other parts, which is how mergeFields()
// gets one list for the whole document.
void collectFields(const Node& n, QStringList& names)
{
    if (n.kind == Node::Kind::Field) {
        bool seen = false;
        for (const QString& s : names)
            seen = seen || s.compare(n.name, Qt::CaseInsensitive) == 0;
        if (!seen)
            names.append(n.name);
        return;
    }
    for (const Node& c : n.children)
        collectFields(c, names);
}

// Gives the node whose children are the text, for either format, or null when there is none, as in
// an open document that is not a text. The pointer leads into the tree and is lost when nodes are
// inserted above it.
Node* findBody(Node& root)
{
    for (Node& top : root.children)
        if (top.kind == Node::Kind::Element) {
            if (Node* b = top.child("w:body"))
                return b;
            if (Node* b = top.child("office:body"))
                return b->child("office:text");
        }
    return nullptr;
}

bool isHeaderOrFooter(const QString& part)
{
    // The third name is the part in which an open document keeps its page headers and footers. In
    // a word-processing package the styles are in word/styles.xml, which does not match.
    return part.startsWith(QLatin1String("word/header")) || part.startsWith(QLatin1String("word/footer"))
        || part == QLatin1String("styles.xml");
}

// The children of an open document's text that come once, before the paragraphs: declarations and forms.
bool isOdfDeclaration(const Node& n)
{
    return n.kind == Node::Kind::Element
        && (n.name.endsWith(QLatin1String("-decls")) || n.is("office:forms") || n.is("text:tracked-changes"));
}

// Used both for the style and for the paragraph that refers to it, so the two must agree.
const QString kOdfBreakStyle = QStringLiteral("OrvLetterBreak");

// The paragraph style that starts a new page, among the automatic styles of an open document's content.
void ensureOdfBreakStyle(Node& root)
{
    for (Node& top : root.children) {
        if (!top.is("office:document-content"))
            continue;
        Node* styles = top.child("office:automatic-styles");
        if (!styles) {
            // The automatic styles must precede the body. Inserting them shifts the nodes that
            // follow, so pointers to the body taken earlier no longer hold.
            auto body = std::find_if(top.children.begin(), top.children.end(),
                                     [](const Node& c) { return c.is("office:body"); });
            styles = &*top.children.insert(body, element("office:automatic-styles"));
        }
        // The style is already there after an earlier merge or append, and a second one of the
        // same name would clash.
        for (const Node& st : styles->children)
            if (st.attribute("style:name") == kOdfBreakStyle)
                return;
        styles->children.push_back(element(
            "style:style",
            {element("style:paragraph-properties", {}, {{QStringLiteral("fo:break-before"), QStringLiteral("page")}})},
            {{QStringLiteral("style:name"), kOdfBreakStyle},
             {QStringLiteral("style:family"), QStringLiteral("paragraph")}}));
        return;
    }
}

// An empty paragraph that opens a new page; the text after it follows below that empty line. It
// needs ensureOdfBreakStyle on the same tree, or its style name refers to nothing.
Node odfBreakParagraph()
{
    return element("text:p", {}, {{QStringLiteral("text:style-name"), kOdfBreakStyle}});
}

// Text counts once a paragraph or heading has been entered; the flag is handed down so that words
// in nested spans are included, while white space between elements is not. A paragraph adds a line
// break at its end.
void plainTextOfOdf(const Node& n, QString& out, bool inParagraph = false)
{
    if (n.kind == Node::Kind::Text) {
        if (inParagraph)
            out += n.text;
        return;
    }
    if (n.is("office:annotation") || n.is("text:tracked-changes"))
        return;
    if (n.is("text:s")) {
        const QString c = n.attribute("text:c");
        // An element without a count stands for one blank.
        out += QString(c.isEmpty() ? 1 : c.toInt(), u' ');
        return;
    }
    if (n.is("text:tab")) {
        out += u'\t';
        return;
    }
    if (n.is("text:line-break")) {
        out += u'\n';
        return;
    }
    const bool paragraph = n.is("text:p") || n.is("text:h");
    for (const Node& c : n.children)
        plainTextOfOdf(c, out, inParagraph || paragraph);
    if (paragraph)
        out += u'\n';
}

// Takes text from w:t elements, so the layout white space between other elements does not get in.
// Breaks become a line break, page breaks included, and so does the end of a paragraph.
void plainTextOf(const Node& n, QString& out)
{
    if (n.kind == Node::Kind::Text)
        return;
    if (n.is("w:instrText") || n.is("w:delText"))
        return;
    if (n.is("w:t")) {
        for (const Node& c : n.children)
            out += c.text;
        return;
    }
    if (n.is("w:tab")) {
        out += u'\t';
        return;
    }
    if (n.is("w:br") || n.is("w:cr")) {
        out += u'\n';
        return;
    }
    for (const Node& c : n.children)
        plainTextOf(c, out);
    if (n.is("w:p"))
        out += u'\n';
}

// Pictures, embedded objects and links name parts of their own package: an appended body leaves them out.
void dropPackageReferences(Node& n)
{
    std::vector<Node> out;
    for (Node& c : n.children) {
        if (c.is("w:drawing") || c.is("w:pict") || c.is("w:object") || c.is("draw:frame"))
            continue;
        // Cleans the children before a link is unwrapped, so that pictures inside the link are
        // gone when its contents move up.
        dropPackageReferences(c);
        if (c.is("w:hyperlink")) {
            // The words of a link are kept; the element around them goes, as its target is named
            // in the other package's relationships.
            for (Node& x : c.children)
                out.push_back(std::move(x));
            continue;
        }
        out.push_back(std::move(c));
    }
    n.children = std::move(out);
}

// Copies the message, because the library's string belongs to the archive handle and ends with it.
QString zipError(zip_t* z)
{
    return z ? QString::fromUtf8(zip_strerror(z)) : QString();
}

} // namespace

struct WordDocument::Impl {
    // Name and unpacked bytes of the entries, in the order of the archive. Parts that no method
    // changes go back with the same contents, apart from the media type of a template.
    std::vector<std::pair<QString, QByteArray>> parts;
    bool odf = false; // an open document text (content.xml) rather than a word-processing package

    [[nodiscard]] QString main() const { return odf ? QStringLiteral("content.xml") : kDocumentPart; }

    // The pointer goes into the list and is stale once parts are added.
    [[nodiscard]] const QByteArray* part(const QString& name) const
    {
        for (const auto& [n, b] : parts)
            if (n == name)
                return &b;
        return nullptr;
    }
    // Replaces an existing part in its place, which keeps the order of the package, and adds a new
    // one at the end.
    void setPart(const QString& name, QByteArray bytes)
    {
        for (auto& [n, b] : parts)
            if (n == name) {
                b = std::move(bytes);
                return;
            }
        parts.emplace_back(name, std::move(bytes));
    }
    // Parses anew at each call and hands out a separate tree. Changes reach the document when the
    // caller serializes the tree and stores it with setPart.
    [[nodiscard]] Node tree(const QString& name) const
    {
        const QByteArray* b = part(name);
        if (!b)
            throw Error(ErrorKind::Corrupt, QStringLiteral("Onderdeel ontbreekt: %1").arg(name));
        return parseXml(*b, name);
    }
};

WordDocument::WordDocument() : d_(std::make_unique<Impl>()) { }
WordDocument::~WordDocument() = default;
// A deep copy: merged() relies on it to change the copy while this document stays as it was.
WordDocument::WordDocument(const WordDocument& o) : d_(std::make_unique<Impl>(*o.d_)) { }
WordDocument& WordDocument::operator=(const WordDocument& o)
{
    if (this != &o)
        *d_ = *o.d_;
    return *this;
}
// The source is left without an Impl after a move. It may be destroyed or assigned by a move, but
// its other methods would follow a null pointer.
WordDocument::WordDocument(WordDocument&&) noexcept = default;
WordDocument& WordDocument::operator=(WordDocument&&) noexcept = default;

// Reads the whole package into memory and closes the archive before returning, so the file is not
// held open. The exceptions thrown after zip_open first discard the handle, since nothing else
// releases it.
WordDocument WordDocument::open(const QString& path)
{
    if (!QFileInfo::exists(path))
        throw Error(ErrorKind::Missing,
                    QStringLiteral("Document bestaat niet : %1").arg(QDir::toNativeSeparators(path)));
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!z)
        throw Error(ErrorKind::Corrupt,
                    QStringLiteral("Geen geldig tekstdocument : %1").arg(QDir::toNativeSeparators(path)));
    WordDocument doc;
    // A letter is small: a package that unpacks to more than this is refused rather than read into memory.
    constexpr zip_uint64_t limit = 256ULL * 1024 * 1024;
    zip_uint64_t total = 0;
    const zip_int64_t count = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        // An entry whose size is not known cannot be checked against the limit and is passed over.
        if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            continue;
        const QString name = QString::fromUtf8(st.name);
        if (name.endsWith(u'/'))
            continue;
        // The single size is tested as well as the sum, so that a huge size that makes the sum
        // wrap around is still refused. Parts of 200 and 100 MiB give 300, above the 256 allowed,
        // and the second is not read.
        total += st.size;
        if (st.size > limit || total > limit) {
            zip_discard(z);
            throw Error(ErrorKind::Corrupt,
                        QStringLiteral("Document te groot : %1").arg(QDir::toNativeSeparators(path)));
        }
        zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
        if (!f)
            continue;
        // Allocated after the limits are checked. The buffer is uninitialized, so anything but a
        // full read has to be refused below.
        QByteArray bytes(static_cast<qsizetype>(st.size), Qt::Uninitialized);
        const zip_int64_t got = zip_fread(f, bytes.data(), st.size);
        zip_fclose(f);
        if (got != static_cast<zip_int64_t>(st.size)) {
            zip_discard(z);
            throw Error(ErrorKind::Corrupt,
                        QStringLiteral("Beschadigd document : %1").arg(QDir::toNativeSeparators(path)));
        }
        doc.d_->parts.emplace_back(name, std::move(bytes));
    }
    zip_discard(z);
    // Comparing the start also accepts the template type, which has "-template" behind the same
    // name.
    if (const QByteArray* mime = doc.d_->part(QStringLiteral("mimetype")))
        doc.d_->odf = mime->trimmed().startsWith("application/vnd.oasis.opendocument.text");
    // Must follow the detection above, because main() depends on the odf flag.
    if (!doc.d_->part(doc.d_->main()))
        throw Error(ErrorKind::Corrupt,
                    QStringLiteral("Geen geldig tekstdocument : %1").arg(QDir::toNativeSeparators(path)));
    return doc;
}

// Writes the package to a temporary file beside the target and renames it when it is complete, so
// a failure while writing leaves an existing file alone. The document itself is not changed: the
// adjustments are made to a copy of the parts.
void WordDocument::save(const QString& path) const
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString temporary = path + QStringLiteral(".part");
    QFile::remove(temporary);
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(temporary).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z)
        throw Error(ErrorKind::Io, QStringLiteral("Kan niet schrijven : %1").arg(QDir::toNativeSeparators(path)));
    // The content types (or the media type, stored uncompressed) come first, as readers of these packages
    // expect; a template is written as a document.
    std::vector<std::pair<QString, QByteArray>> parts = d_->parts;
    const QString first = d_->odf ? QStringLiteral("mimetype") : QStringLiteral("[Content_Types].xml");
    // Moves that one part to the front and keeps the order of the others.
    std::stable_partition(parts.begin(), parts.end(), [&](const auto& p) { return p.first == first; });
    for (auto& [name, bytes] : parts) {
        if (name == QLatin1String("[Content_Types].xml"))
            bytes.replace(kTemplateType.toUtf8(), kDocumentType.toUtf8());
        if (d_->odf && (name == QLatin1String("mimetype") || name == QLatin1String("META-INF/manifest.xml")))
            bytes.replace("application/vnd.oasis.opendocument.text-template",
                          "application/vnd.oasis.opendocument.text");
    }
    bool ok = true;
    for (const auto& [name, bytes] : parts) {
        // The library does not copy these bytes and reads them when the archive is closed. `parts`
        // must therefore stay alive and unchanged until zip_close.
        zip_source_t* src = zip_source_buffer(z, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
        const zip_int64_t index
            = src ? zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
        // A source passes to the archive when it is added; after a failed addition it still
        // belongs to the caller and must be freed here.
        if (index < 0) {
            if (src)
                zip_source_free(src);
            ok = false;
            break;
        }
        if (name == QLatin1String("mimetype"))
            zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    QString reason;
    if (!ok) {
        // The message has to be fetched before the handle is discarded.
        reason = zipError(z);
        zip_discard(z);
    } else if (zip_close(z) != 0) {
        reason = zipError(z);
        zip_discard(z);
        ok = false;
    }
    if (ok) {
        // QFile::rename does not replace an existing file, so the old one has to go first.
        QFile::remove(path);
        ok = QFile::rename(temporary, path);
    }
    if (!ok) {
        QFile::remove(temporary);
        throw Error(ErrorKind::Io,
                    QStringLiteral("Kan niet schrijven : %1 %2").arg(QDir::toNativeSeparators(path), reason));
    }
}

// Collects from the main part and from headers and footers, the same parts that merged() fills.
// The trees are thrown away afterwards, so normalizing them does not touch the document.
QStringList WordDocument::mergeFields() const
{
    QStringList names;
    for (const auto& [name, bytes] : d_->parts) {
        if (name != d_->main() && !isHeaderOrFooter(name))
            continue;
        Node root = parseXml(bytes, name);
        normalizeFields(root);
        collectFields(root, names);
    }
    return names;
}

QStringList WordDocument::unknownFields(const MergeTable& table) const
{
    QStringList unknown;
    for (const QString& f : mergeFields())
        if (table.column(f) < 0)
            unknown.append(f);
    return unknown;
}

// Writes the main part as a stream, with the body's content repeated per record, and returns it in
// a copy of this document. Headers and footers exist once for all letters and are filled from the
// first record. Without records the body keeps its declarations and section but no text.
WordDocument WordDocument::merged(const MergeTable& table, MergeLayout layout) const
{
    WordDocument out(*this);
    // Remembers the column for a field in lower case, -1 included, so that the names are searched
    // once and not again for each record.
    QHash<QString, int> columns;
    auto valuesOf = [&](size_t record) -> Values {
        // Holds `columns` and `table` by reference and the record number by value; these functions
        // must not outlive this call.
        return [&, record](const QString& field) {
            auto it = columns.find(field.toLower());
            if (it == columns.end())
                it = columns.insert(field.toLower(), table.column(field));
            // An unknown field, a table without records and a row shorter than the column list all
            // give an empty text.
            if (*it < 0 || record >= table.rows.size())
                return QString();
            const QStringList& row = table.rows[record];
            return *it < row.size() ? row[*it] : QString();
        };
    };

    const bool odf = d_->odf;
    Node root = d_->tree(d_->main());
    normalizeFields(root);
    // Must come before findBody, as it may insert a node ahead of the body and so move it.
    if (odf)
        ensureOdfBreakStyle(root);
    Node* body = findBody(root);
    if (!body)
        throw Error(ErrorKind::Corrupt, QStringLiteral("Document zonder tekst"));
    // The content is taken out and the empty body stays in the tree as a marker: writeDocument
    // recognises it by its address and writes the records there.
    std::vector<Node> content = std::move(body->children);
    body->children.clear();
    std::vector<Node> declarations;
    // Declarations may occur once, so they are set apart and not repeated per record.
    if (odf) {
        std::vector<Node> text;
        for (Node& c : content)
            (isOdfDeclaration(c) ? declarations : text).push_back(std::move(c));
        content = std::move(text);
    }
    // The page setup of the last section stands at the end of the body. It is taken out of the
    // repeated content and written separately.
    std::optional<Node> section;
    for (auto it = content.rbegin(); it != content.rend(); ++it)
        if (it->is("w:sectPr")) {
            section = *it;
            // A reverse iterator's base() is one position further on, so the next one is
            // converted. With the section at index 2 of 3, it.base() is the end and
            // std::next(it).base() is index 2.
            content.erase(std::next(it).base());
            break;
        }
    // A letter ends its section in its last paragraph, so that the next one starts on a new page.
    const Node* lastParagraph = nullptr;
    // Searched after the erase, which could have made the pointer stale. It stays null when the
    // last element is something else, such as a table.
    for (auto it = content.rbegin(); it != content.rend(); ++it)
        if (it->kind == Node::Kind::Element) {
            if (it->is("w:p"))
                lastParagraph = &*it;
            break;
        }

    // Everything up to the body is written as it was; the body is the content once per record.
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(false);
    w.writeStartDocument(QStringLiteral("1.0"), true);
    // Copies the tree down to the body with the original attributes. A std::function, because the
    // lambda has to call itself.
    std::function<void(const Node&)> writeDocument = [&](const Node& n) {
        if (&n != body) {
            if (n.kind != Node::Kind::Element) {
                writeNode(w, n, {});
                return;
            }
            w.writeStartElement(n.name);
            for (const auto& [k, v] : n.attributes)
                w.writeAttribute(k, v);
            for (const Node& c : n.children)
                writeDocument(c);
            w.writeEndElement();
            return;
        }
        w.writeStartElement(n.name);
        for (const auto& [k, v] : n.attributes)
            w.writeAttribute(k, v);
        for (const Node& d : declarations)
            writeNode(w, d, {});
        const size_t records = table.rows.size();
        for (size_t r = 0; r < records; ++r) {
            const Values values = valuesOf(r);
            // Of 3 records, the first two get a break after them; the third is closed by the
            // section at the end of the body. In another layout the records follow each other
            // without a break.
            const bool breakAfter = layout == MergeLayout::FormLetters && r + 1 < records;
            if (odf) {
                // A letter after the first starts on a new page.
                if (r > 0 && layout == MergeLayout::FormLetters)
                    writeNode(w, odfBreakParagraph(), {});
                for (const Node& c : content)
                    writeNode(w, c, values);
                continue;
            }
            const bool intoLast = breakAfter && section && lastParagraph;
            for (const Node& c : content)
                writeNode(w, c, values, intoLast ? &*section : nullptr, intoLast ? lastParagraph : nullptr);
            // Without a section, or when the text does not end in a paragraph, there is nowhere to
            // put the section, so a separate paragraph with a page break divides the letters.
            if (breakAfter && !intoLast) {
                w.writeStartElement(QStringLiteral("w:p"));
                w.writeStartElement(QStringLiteral("w:r"));
                w.writeEmptyElement(QStringLiteral("w:br"));
                w.writeAttribute(QStringLiteral("w:type"), QStringLiteral("page"));
                w.writeEndElement();
                w.writeEndElement();
            }
        }
        // The section for the last record, or for all of them when no breaks were written; it has
        // to be the last child of the body.
        if (section)
            writeNode(w, *section, {});
        w.writeEndElement();
    };
    for (const Node& c : root.children)
        writeDocument(c);
    w.writeEndDocument();
    out.d_->setPart(d_->main(), xml);

    const Values first = valuesOf(0);
    for (auto& [name, bytes] : out.d_->parts)
        if (isHeaderOrFooter(name)) {
            Node part = parseXml(bytes, name);
            normalizeFields(part);
            bytes = serialize(part, first);
        }
    return out;
}

// Joins the bodies of two parsed trees, so `other` is not changed. The merge fields of both texts
// stay fields, because the trees are not normalized, and a later merged() can still fill them.
void WordDocument::append(const WordDocument& other)
{
    if (other.d_->odf != d_->odf)
        throw Error(ErrorKind::Invalid,
                    QStringLiteral("Een vervolgbrief moet van hetzelfde soort document zijn als de brief"));
    Node root = d_->tree(d_->main());
    Node theirs = other.d_->tree(other.d_->main());
    // Before findBody for the same reason as in merged(): it may shift the body.
    if (d_->odf)
        ensureOdfBreakStyle(root);
    Node* body = findBody(root);
    Node* added = findBody(theirs);
    if (!body || !added)
        throw Error(ErrorKind::Corrupt, QStringLiteral("Document zonder tekst"));
    dropPackageReferences(*added);
    if (d_->odf) {
        // Their paragraph styles are automatic styles of their own content: the appended text keeps its words.
        body->children.push_back(odfBreakParagraph());
        for (Node& c : added->children)
            if (!isOdfDeclaration(c))
                body->children.push_back(std::move(c));
        d_->setPart(d_->main(), serialize(root));
        return;
    }
    std::optional<Node> section;
    // The section must remain the last child, so it is set aside while the other text is added and
    // put back at the end.
    if (!body->children.empty() && body->children.back().is("w:sectPr")) {
        section = body->children.back();
        body->children.pop_back();
    }
    // The appended text starts on a new page: the section of the text before ends at its last paragraph.
    Node breakParagraph
        = element("w:p", {element("w:r", {element("w:br", {}, {{QStringLiteral("w:type"), QStringLiteral("page")}})})});
    body->children.push_back(std::move(breakParagraph));
    for (Node& c : added->children)
        if (!c.is("w:sectPr"))
            body->children.push_back(std::move(c));
    if (section)
        body->children.push_back(std::move(*section));
    d_->setPart(kDocumentPart, serialize(root));
}

// Leaves headers and footers out. The fields are not normalized, so a merge field contributes the
// text it shows in the document at that moment.
QString WordDocument::plainText() const
{
    QString out;
    Node root = d_->tree(d_->main());
    if (Node* body = findBody(root)) {
        if (d_->odf)
            for (const Node& c : body->children)
                plainTextOfOdf(c, out);
        else
            plainTextOf(*body, out);
    }
    return out;
}

bool WordDocument::isOpenDocument() const
{
    return d_->odf;
}

namespace {

// The footer flag must be the same here, in documentRels and in sectionXml, and the part
// word/footer1.xml must exist when it is set; otherwise the package names a part that is not there
// or leaves one undeclared.
QByteArray contentTypes(bool footer)
{
    QByteArray s = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/><Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)";
    if (footer)
        s += R"(<Override PartName="/word/footer1.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml"/>)";
    s += "</Types>";
    return s;
}

const QByteArray kPackageRels = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>)";

QByteArray documentRels(bool footer)
{
    QByteArray s = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)";
    // sectionXml refers to the footer by this identifier, rId2.
    if (footer)
        s += R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer" Target="footer1.xml"/>)";
    s += "</Relationships>";
    return s;
}

// Sizes of type are in half points, so 21 is 10.5 pt; with the automatic rule the line height is
// in 240ths of a line, so 264 is 1.1 lines.
const QByteArray kStyles = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii="Liberation Sans" w:hAnsi="Liberation Sans" w:cs="Liberation Sans"/><w:sz w:val="21"/><w:szCs w:val="21"/><w:lang w:val="nl-BE"/></w:rPr></w:rPrDefault><w:pPrDefault><w:pPr><w:spacing w:after="0" w:line="264" w:lineRule="auto"/></w:pPr></w:pPrDefault></w:docDefaults><w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style></w:styles>)";

// Shared by the document and the footer. The prefix r is needed for the r:id of the footer
// reference.
const char* kNamespaces
    = R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";

QByteArray sectionXml(bool footer)
{
    QByteArray s = "<w:sectPr>";
    if (footer)
        s += R"(<w:footerReference w:type="default" r:id="rId2"/>)";
    // Measures are in twentieths of a point: 11906 by 16838 is A4, and 1418 is about 25 mm.
    s += R"(<w:pgSz w:w="11906" w:h="16838"/><w:pgMar w:top="1418" w:right="1304" w:bottom="1418" w:left="1588" w:header="709" w:footer="567" w:gutter="0"/></w:sectPr>)";
    return s;
}

// The paragraphs are inserted as finished XML and not escaped here, so their text must have gone
// through escaped() before. The section closes the body, as the format requires.
QByteArray documentXml(const QStringList& paragraphs, bool footer)
{
    QByteArray s = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
    s += "\n<w:document ";
    s += kNamespaces;
    s += "><w:body>";
    for (const QString& p : paragraphs)
        s += p.toUtf8();
    s += sectionXml(footer);
    s += "</w:body></w:document>";
    return s;
}

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// Gives one run for plain text and five for a merge field, in the notation that normalizeFields
// reads back. The look is repeated in all five, so it holds whichever run a word processor takes
// it from.
QString runXml(const WordDocumentBuilder::Run& run, int sizePt)
{
    QString props;
    if (run.bold)
        props += QStringLiteral("<w:b/>");
    // The format counts in half points: 11 pt is written as 22. A size of 0 leaves the default of
    // the styles.
    if (sizePt > 0)
        props += QStringLiteral("<w:sz w:val=\"%1\"/>").arg(sizePt * 2);
    const QString rpr = props.isEmpty() ? QString() : QStringLiteral("<w:rPr>%1</w:rPr>").arg(props);
    // Both texts go into one arg() call, which replaces the places in a single pass, so a "%1" in
    // the user's text is not taken for a place.
    if (!run.field)
        return QStringLiteral("<w:r>%1<w:t xml:space=\"preserve\">%2</w:t></w:r>").arg(rpr, escaped(run.text));
    // A merge field as a word processor writes it: begin, instruction, separate, the shown name, end.
    return QStringLiteral(
               "<w:r>%1<w:fldChar w:fldCharType=\"begin\"/></w:r>"
               "<w:r>%1<w:instrText xml:space=\"preserve\"> MERGEFIELD %2 \\* MERGEFORMAT </w:instrText></w:r>"
               "<w:r>%1<w:fldChar w:fldCharType=\"separate\"/></w:r>"
               "<w:r>%1<w:t>\u00AB%3\u00BB</w:t></w:r>"
               "<w:r>%1<w:fldChar w:fldCharType=\"end\"/></w:r>")
        .arg(rpr, escaped(run.text), escaped(run.text));
}

} // namespace

// Writes the smallest package that open() accepts back here: one empty paragraph, the default
// styles and no footer.
void WordDocument::writeBlank(const QString& path)
{
    WordDocument d;
    d.d_->parts = {{QStringLiteral("[Content_Types].xml"), contentTypes(false)},
                   {QStringLiteral("_rels/.rels"), kPackageRels},
                   {kDocumentPart, documentXml({QStringLiteral("<w:p/>")}, false)},
                   {QStringLiteral("word/_rels/document.xml.rels"), documentRels(false)},
                   {QStringLiteral("word/styles.xml"), kStyles}};
    d.save(path);
}

// Relies on save() to change the media type of a template into that of a document, so a plain copy
// of the file would not do the same.
void WordDocument::writeFromTemplate(const QString& templatePath, const QString& path)
{
    open(templatePath).save(path);
}

WordDocumentBuilder& WordDocumentBuilder::paragraph(std::vector<Run> runs, Align align, int spaceAfterPt, int sizePt,
                                                    int indentPt)
{
    // In the order the format prescribes: spacing, indentation, alignment.
    QString ppr;
    // Indexed by the numeric value of Align, so the order must follow that of its enumerators.
    static const char* const aligns[] = {"left", "right", "center", "both"};
    // Distances are written in twentieths of a point: 6 pt becomes 120. Zero leaves the property
    // out, and the default applies.
    if (spaceAfterPt > 0)
        ppr += QStringLiteral("<w:spacing w:after=\"%1\"/>").arg(spaceAfterPt * 20);
    if (indentPt > 0)
        ppr += QStringLiteral("<w:ind w:left=\"%1\"/>").arg(indentPt * 20);
    if (align != Align::Left)
        ppr += QStringLiteral("<w:jc w:val=\"%1\"/>").arg(QLatin1String(aligns[static_cast<int>(align)]));
    QString p = QStringLiteral("<w:p>");
    if (!ppr.isEmpty())
        p += QStringLiteral("<w:pPr>%1</w:pPr>").arg(ppr);
    for (const Run& r : runs)
        p += runXml(r, sizePt);
    p += QStringLiteral("</w:p>");
    paragraphs_.append(p);
    return *this;
}

// Splits the text at «...» into plain runs and merge fields. "Dear «Name»," has the marks at 5 and
// 10 and gives the run "Dear ", the field "Name" and the run ",". An empty text gives a paragraph
// without runs.
WordDocumentBuilder& WordDocumentBuilder::line(const QString& text, Align align, int spaceAfterPt, bool bold,
                                               int sizePt, int indentPt)
{
    std::vector<Run> runs;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(u'\u00AB', at);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'\u00BB', open);
        // An opening mark without a closing one is no field; the rest, mark included, becomes
        // plain text.
        if (open < 0 || close < 0) {
            runs.push_back({text.mid(at), false, bold});
            break;
        }
        if (open > at)
            runs.push_back({text.mid(at, open - at), false, bold});
        runs.push_back({text.mid(open + 1, close - open - 1), true, bold});
        at = close + 1;
    }
    return paragraph(std::move(runs), align, spaceAfterPt, sizePt, indentPt);
}

// Adds nothing for a count of zero or less.
WordDocumentBuilder& WordDocumentBuilder::empty(int count)
{
    for (int i = 0; i < count; ++i)
        paragraphs_.append(QStringLiteral("<w:p/>"));
    return *this;
}

WordDocumentBuilder& WordDocumentBuilder::footer(const QString& text)
{
    footer_ = text;
    return *this;
}

// Assembles the same parts as writeBlank with the collected paragraphs, and leaves the builder
// unchanged, so it can be saved again or extended. An empty footer text means no footer part.
void WordDocumentBuilder::save(const QString& path) const
{
    const bool hasFooter = !footer_.isEmpty();
    WordDocument d;
    d.d_->parts = {{QStringLiteral("[Content_Types].xml"), contentTypes(hasFooter)},
                   {QStringLiteral("_rels/.rels"), kPackageRels},
                   {kDocumentPart, documentXml(paragraphs_, hasFooter)},
                   {QStringLiteral("word/_rels/document.xml.rels"), documentRels(hasFooter)},
                   {QStringLiteral("word/styles.xml"), kStyles}};
    if (hasFooter) {
        QByteArray f = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
        f += "\n<w:ftr ";
        f += kNamespaces;
        // The footer is plain centred text; marks such as «Name» are not turned into fields here,
        // unlike in line().
        f += QStringLiteral("><w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:rPr><w:color w:val=\"666666\"/><w:sz "
                            "w:val=\"16\"/></w:rPr><w:t xml:space=\"preserve\">%1</w:t></w:r></w:p></w:ftr>")
                 .arg(escaped(footer_))
                 .toUtf8();
        d.d_->parts.emplace_back(QStringLiteral("word/footer1.xml"), f);
    }
    d.save(path);
}

} // namespace orv::files
