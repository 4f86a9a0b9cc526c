// Supplier price files: the layout that says where each article property stands in a supplier's fixed-width
// lines (kept as a small file of named values in the dossier's DATA folder), and the run that brings such a
// file into the articles and the supplier articles.
#pragma once

#include "platform/data/session.h"
#include "routines/files.h"
#include "session/systemsettings.h"

#include <functional>
#include <map>
#include <optional>

namespace orv::exchange {

// One row of the field list: a target field of the articles (ar_) or the supplier articles (lar_) and the
// suffix of the layout values that place it. Two rows may share a suffix.
struct LayoutRow {
    QString field;
    QString suffix;
};
const std::vector<LayoutRow>& artvld();
// The suffixes in the order of the field list, each once.
QStringList layoutSuffixes();

// The declared layout values (ML_...), with their start values.
const session::SettingsDef& layoutDefinitions();

class PriceLayout {
public:
    PriceLayout();

    [[nodiscard]] const Value& value(const QString& name) const { return values_.value(name); }
    void setValue(const QString& name, const Value& v) { values_.setValue(name, v); }
    [[nodiscard]] QString text(const QString& name) const { return values_.value(name).text(); }

    // Reads a layout file over the present values (values it doesn't hold keep theirs). False when the file
    // does not exist. Throws Error Io when it exists but cannot be read.
    bool load(const QString& path);
    // Writes every value, replacing the file. Throws Error Io.
    void save(const QString& path) const;

    // The places of the fields, as Read_Var takes them.
    [[nodiscard]] std::vector<routines::PriceFileField> places() const;
    // A field's value from a line (filled to 500 characters), converted to the field's type.
    [[nodiscard]] Value read(const QString& field, const QString& line) const;
    // The article group of a line: through the selection when one is set (nullopt: no selection value
    // matches), else the layout's group.
    [[nodiscard]] std::optional<QString> groupOf(const QString& line) const;

private:
    session::SystemSettings values_;
    std::vector<routines::PriceFileField> places_;
};

// The file of a layout name in the DATA folder: the name in upper case with ".LEV" unless it holds it; empty
// when the name is empty or not a valid file name (the layout then never leaves DATA).
QString layoutPath(const QString& dataFolder, const QString& name);

// The lines of a supplier file: up to the next CR LF, at most 600 characters (the rest of a longer line is
// dropped), while more than two bytes remain. A table file gives one line per record, every field at its
// full width in field order.
QStringList priceFileLines(const QByteArray& text);
QStringList tableFileLines(const QString& path);

struct PriceImportCounts {
    qint64 lines = 0;
    qint64 added = 0;
    qint64 updated = 0;
};

// What the user decides for a supplier reference that no supplier article holds yet.
struct Assignment {
    enum Kind { Stop, Skip, Article } kind = Skip;
    QString article; // group (3) + code (25)
};

class PriceFileImport {
public:
    PriceFileImport(data::DataSession& session, const PriceLayout& layout, QString user);

    // Asked once per new reference, before anything is written; unset: the line is skipped.
    std::function<Assignment(const QString& reference, const QString& description)> assign;
    // Asked between lines while the file is read; true stops the run before that line.
    std::function<bool()> stopAsked;
    std::function<void(const QString& progress)> progress;

    // Reads the file and writes it in one transaction. An empty text when the file was imported (also when
    // the user stopped: what came before the stop is written); else why nothing was written.
    QString run();
    [[nodiscard]] const PriceImportCounts& counts() const { return counts_; }

private:
    QString progressText(qint64 estimated) const;

    data::DataSession& session_;
    const PriceLayout& layout_;
    QString user_;
    PriceImportCounts counts_;
};

} // namespace orv::exchange
