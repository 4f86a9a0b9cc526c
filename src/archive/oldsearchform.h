// "QuorvelSearch": the older search form of the document store. Its keyword criteria are index values of
// the stored documents, offered per index name that the table quorvel captions; for the chosen document it
// shows every index value, each of which can be rewritten (a right click on the value). A right click or
// Enter on a found document opens it. It is opened by name ("DO FORM old_kivquorvel").
#pragma once

#include "archive/connector.h"
#include "archive/fields.h"
#include "platform/data/session.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"

class QLabel;
class QLineEdit;

namespace orv::archive {

class OldSearchForm : public ui::FormWindow {
public:
    static constexpr int criteria = 7;
    static constexpr int indexRows = 9;

    OldSearchForm();
    ~OldSearchForm() override;

    data::Record sel;
    QString sel_derdenvalue; // customer code
    QString sel_leveranciervalue; // supplier code
    QStringList sel_dossier;
    std::vector<std::pair<QString, QString>> sel_doctypes; // caption, code
    std::vector<std::pair<QString, QString>> sel_combovalue; // caption, index name of the free criteria
    bool showCompany = false, companyChoice = false, showType = false, showRelation = false, showDate = false;
    std::unique_ptr<ArchiveConnector> digitaal_archief;

    void own_getindexen();
    void own_quordelykeywords();
    void own_quorvelfreetextsearch();
    // Shows the index values of the chosen document, with the status text of what asked for them.
    void own_getindexinfo(const QString& status = QStringLiteral("updaten index info"));
    void own_resetgrid();
    void own_changeindex(int row);
    void go();
    void reset();
    void openKeywordDocument();
    void openFreeDocument();
    void chooseMethod(int m);
    [[nodiscard]] int method() const { return static_cast<int>(sel[archiveFields().sel_methode].toInt()); }
    [[nodiscard]] ui::Grid* documents() const { return documents_; }
    [[nodiscard]] ui::Grid* freeList() const { return free_; }
    // The name and value shown in index row n (from 0).
    [[nodiscard]] std::pair<QString, QString> indexRow(int n) const;
    [[nodiscard]] QString documentFolder() const;

protected:
    bool init() override;
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override;

private:
    void showDocuments(std::unique_ptr<data::Cursor> rows);
    void showFree(std::unique_ptr<data::Cursor> rows);
    void clearIndexRows();
    void documentTypeChanged();
    void relationChanged();
    [[nodiscard]] bool customerRelation() const;

    std::unique_ptr<data::DataSession> session_;
    ui::Grid* documents_ = nullptr;
    ui::Grid* free_ = nullptr;
    QWidget* pages_ = nullptr;
    StoreRows keyResult_; // the keyword result with the documents' bytes, in the list's order
    std::vector<QLineEdit*> names_;
    std::vector<QLabel*> values_;
};

} // namespace orv::archive
