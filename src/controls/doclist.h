// A list of the documents of one customer (or of any other key value) in one table; OK or a double click
// opens the chosen document in its own form, and the list closes. The three lists of a customer's orders,
// delivery notes and invoices are this form with their own table, fields and target form.
#pragma once

#include "platform/data/session.h"
#include "platform/ui/dialogs.h"

#include <memory>

namespace orv::ui {
class Grid;
}

namespace orv::controls {

struct DocumentListDef {
    QString name; // the form's name
    QString caption = QStringLiteral("Openstaande documenten");
    QString table; // the table of the documents
    QStringList fields; // the fields shown, in column order
    QString link; // the field that holds the key value the list is opened with
    QString keyField; // the field that identifies a document for the target form
    QString docType; // optional: the field of the document's kind, passed before the key
    QString docForm; // the data-entry form of one document
    std::vector<int> widths; // column widths in pixels; empty: 8 per character of each field's width
    QStringList headings; // column headings; empty: the fields' captions
};

class DocumentList : public ui::Dialog {
public:
    explicit DocumentList(DocumentListDef def);
    ~DocumentList() override;

    [[nodiscard]] const DocumentListDef& definition() const { return def_; }
    [[nodiscard]] ui::Grid* grid() const { return grid_; }
    // The column widths in force, in pixels.
    [[nodiscard]] std::vector<int> widths() const;
    // Opens the document of the row the list stands on (when its key, and its kind, are not empty) and
    // closes the list. While the program has no form for the documents, OK is off and the list stays.
    void accept() override;
    [[nodiscard]] bool canOpen() const { return canOpen_; }

protected:
    bool init() override;

private:
    DocumentListDef def_;
    std::unique_ptr<data::DataSession> session_;
    data::Cursor* rows_ = nullptr;
    ui::Grid* grid_ = nullptr;
    bool canOpen_ = false;
};

// The lists of a customer's delivery notes, orders and invoices: "doclvb", "docord" and "docfact".
std::vector<DocumentListDef> customerDocumentLists();

} // namespace orv::controls
