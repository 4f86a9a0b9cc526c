// "Afdruk documenten": documents printed one number at a time with one layout, over a range of numbers or
// a list of numbers collected first, to the printer, the screen or a file. A form built on it names the
// layout and the document table with its fields, and builds the print cursor of one document in afdruk().
//
// Each OK prints a copy of the layout in the user's temporary folder, prepared for this print, so that the
// dossier's layout stays as it is. File output of several documents in one OK makes one file: the first
// document replaces it, the next ones are added (rows of a table or sheet, pages of a text).
#pragma once

#include "platform/base/value.h"
#include "platform/data/dictionary.h"
#include "platform/report/document.h"
#include "platform/ui/form.h"

#include <QDate>
#include <QHash>
#include <memory>
#include <optional>
#include <vector>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace orv::data {
class DataSession;
}

namespace orv::printing {

class DocRangePrintForm : public ui::FormWindow {
public:
    explicit DocRangePrintForm(QString name, QWidget* parent = nullptr);
    ~DocRangePrintForm() override;

    // --- what the form built on it sets ---
    QString rapport;
    QString bestandscode = QStringLiteral("LST");
    bool labels = false;
    bool printheader = false;
    bool summary = false;
    bool gotop = false;
    bool pagbereken = false;
    bool changetitel = false;
    bool changeslot = false;
    bool titelNB = false, slot = true, slotNB = false; // the check boxes of a form that sets the switches
    QString doccode, docdat, docklant; // fields of the document table: number, date, customer name
    const data::TableDef* documents = nullptr; // the document table
    QString tablekey; // its tag on the number
    QString opzform; // the lookup form of the number boxes (F2)
    QString dataform; // the document's own form, behind the Data button of the number boxes
    // Named values the layout reads beside the cursor (the document's own records), set by afdruk().
    QHash<QString, Value> values;

    // --- the choices ---
    enum Output { Printer = 1, Screen = 2, File = 3 };
    int output = Printer;
    QString vannr, totnr; // the range, eight digits
    int van = 0, tot = 0; // page range
    QString pprinter;
    int pcopies = 1;
    int plade = 1;
    std::optional<int> copies; // chosen in the printer set-up; empty: pcopies
    QString path; // folder of file output
    QString prtfile; // file name of file output

    struct Document {
        QString nr;
        QDate dat;
        QString klant;
    };
    // The collected documents; none until "Documenten Toevoegen aan de lijst".
    std::optional<std::vector<Document>> curDocs;

    // Builds the print cursor of one document in session() and leaves it selected; false when there is
    // no such document.
    virtual bool afdruk(const QString& number) = 0;
    // Prints the selected cursor to the chosen output. False after a message.
    bool printdoc();

    void addDocs();
    void removeDoc(int index);
    // Prints the list, else the range, and closes. False when a print failed.
    bool ok();
    void setupPrinter();
    void chooseFolder();

    [[nodiscard]] data::DataSession& session() const;
    [[nodiscard]] QTreeWidget* list() const { return docs_; }

protected:
    bool init() override;
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;

private:
    QString customerOf(const QString& number);
    void showList();
    bool writeFile(const report::Document& document);
    [[nodiscard]] std::pair<int, int> pageRange() const;

    std::unique_ptr<data::DataSession> session_;
    QButtonGroup* outputs_ = nullptr;
    QLineEdit* printerBox_ = nullptr;
    QTreeWidget* docs_ = nullptr;
    QString layoutCopy_; // this OK's copy of the layout
    // What this OK wrote to the file so far: the first document replaces the file, the next are added.
    struct Written {
        QString file;
        QStringList fields;
        std::vector<std::vector<Value>> rows;
        std::vector<data::FieldDef> defs; // of the first document's cursor (each document has a cursor of its own)
        QStringList text;
    };
    std::optional<Written> written_;
    bool noPrinter_ = false;
};

} // namespace orv::printing
