// "Bestands import/export gegevens": the export and the import definition of one table under one name, with
// the dialogs of one field, the expression builder and the editor of a hook script. Every data-entry form opens
// it from its action menu on its table and the definition "STANDAARD".
#pragma once

#include "exchange/definitions.h"
#include "platform/ui/dialogs.h"

#include <QStringList>
#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

namespace orv::exchange {

// A list of field rows held as texts, whose rows the user can drag (or move by Ctrl+Up and Ctrl+Down) into
// another order; only the first `shown` columns are visible.
class FieldList {
public:
    FieldList(QWidget* parent, const QStringList& headers, int columns);
    [[nodiscard]] QTreeWidget* widget() const { return tree_; }
    [[nodiscard]] int count() const;
    [[nodiscard]] int current() const;
    void setCurrent(int row);
    [[nodiscard]] QStringList row(int i) const;
    void setRow(int i, const QStringList& values);
    int append(const QStringList& values);
    void remove(int i);
    void clear();
    std::function<void()> onOpen; // double click or Enter on a row

private:
    QTreeWidget* tree_;
    int columns_;
};

// The file dialogs, replaceable by tests: a folder, or an existing file (empty when cancelled).
struct ExchangeDialogs {
    std::function<QString(const QString& title)> folder;
    std::function<QString(const QString& title, const QString& filter, const QString& button)> file;
};
ExchangeDialogs& dialogs();

class ImportExportEditor : public ui::Dialog {
public:
    ImportExportEditor();
    ~ImportExportEditor() override;

    // The columns of a table file chosen for import: name, type, width, decimals.
    struct SourceColumn {
        QString name;
        QString type;
        int width = 0;
        int decimals = 0;
    };
    std::vector<SourceColumn> tFields;
    void getfields();
    void set_pageframes();
    void bewaren();

    bool allowexport = true;
    bool allowimport = true;

    [[nodiscard]] FieldList& exportList() { return *exportList_; }
    [[nodiscard]] FieldList& importList() { return *importList_; }

protected:
    bool init() override;

private:
    Value value(const char* control) const;
    void setValue(const char* control, const Value& v);
    void chooseExportFolder();
    void chooseImportFile();
    void editHook(const QString& folder, const QString& file);
    void openExportField(bool isNew);
    void openImportField(bool isNew);
    void loadFieldFile();

    std::unique_ptr<data::DataSession> session_;
    QString table_, mainCode_, mainIndex_, bstCode_, definitie_;
    FieldList* exportList_ = nullptr;
    FieldList* importList_ = nullptr;
    std::unique_ptr<FieldList> exportOwner_, importOwner_;
};

// One export field: description, expression, from, to, column type, width, decimals.
class ExportFieldDialog : public ui::Dialog {
public:
    ExportFieldDialog(FieldList& list, bool isNew, int type, const QString& table);
    void accept() override;

private:
    Value value(const char* control) const;
    FieldList& list_;
    int row_;
    int type_;
    QString table_;
};

// One import field: description, target field, from, to, expression; for a table file the source column.
class ImportFieldDialog : public ui::Dialog {
public:
    ImportFieldDialog(FieldList& list, bool isNew, int type, const QString& table, const QStringList& sourceColumns);
    void accept() override;

private:
    Value value(const char* control) const;
    FieldList& list_;
    int row_;
    int type_;
    QString table_;
};

// "Code editor": the text of one hook script; an empty text deletes the file.
class CodeEditor : public ui::Dialog {
public:
    explicit CodeEditor(const QString& file);
    void accept() override;

protected:
    bool init() override;

private:
    QString file_;
};

// The expression builder: the fields of a table, double click or Enter puts one into the expression; OK
// checks the expression and hands it back (an empty text when cancelled).
class ExpressionBuilder : public ui::Dialog {
public:
    ExpressionBuilder(const QString& title, const QString& table, const QString& expression);
    void accept() override;
    void cancel() override;
};

} // namespace orv::exchange
