// The base of the document print forms and the simple list print forms: a dialog with a selection area
// that each print form fills, the output choice (printer, screen, file, e-mail) with its options, and OK
// and Cancel. The base keeps the workstation's printer settings per document code, the printer choice, the
// output choice and its storage, the file types, the print run behind OK and the file, preview and mail
// outputs. A print form adds its selection fields, its print cursor and its layout:
//
//   class InvoicePrint : public printing::PrintForm {
//   public:
//       InvoicePrint() : PrintForm(QStringLiteral("prtfactuur"))
//       {
//           setCaption(QStringLiteral("Afdrukken factuur"));
//           rapport = QStringLiteral("invoice");
//           bestandscode = QStringLiteral("FAK");
//           allowemail = true;
//       }
//       ui::layout::Node selections() override { return Form {{"Factuur", text(sel.nr)}}; }
//       bool ok() override
//       {
//           data::Cursor& lines = buildLines(session());   // the print cursor, in the form's own session
//           oemail.klt = customer;
//           const bool printed = printRun(lines);
//           if (printed && output_type == 1)
//               markPrinted();
//           return printed;
//       }
//   };
//
// The run answers true only when the output was made; every failure has shown its message.
#pragma once

#include "platform/data/session.h"
#include "platform/report/document.h"
#include "platform/report/script_bridge.h"
#include "platform/ui/form.h"
#include "printing/docflow.h"
#include "printing/mail.h"

#include <QHash>
#include <memory>
#include <optional>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace orv::report {
class PageSink;
}

namespace orv::printing {

// The outputs of the output choice.
enum Output { PrinterOutput = 1, ScreenOutput = 2, FileOutput = 3, MailOutput = 4 };

struct OutputType {
    QString caption;
    QString code; // "PDF", "DOC", "XLS", "HTML", "FDOC", "STANDAARD"
    QString extension; // of the file written
};
struct OutputDestination {
    QString caption;
    QString code; // "O" open, "B" keep as file, "E" mail
};

// The document that an archived print files in the archive log and in the archive's input folder.
struct ArchiveEntry {
    QString kind; // VKF, VKN, LVB ...
    QString number;
    QString relation; // customer or supplier code
    QString relationName;
    QDate date;
    QString journal;
    Decimal amount;
};

// What one report run prints: the layout file, the page range and the kind of layout.
struct ReportRequest {
    QString layout;
    int firstPage = 1;
    int lastPage = 9999;
    bool labels = false;
    bool summary = false; // the summary without the detail lines (the totals still count every row)
    qint64 onlyRecord = 0; // the record number of the one row to print; 0: every row
};

// What a print form is set to and what the clerk chooses on it, as a new print form starts.
struct PrintFormChoices {
    // --- what the print form sets ---
    QString rapport; // the layout; without extension the report or label extension is added
    QString bestandscode = QStringLiteral("LST"); // document code: print settings, flow, mail texts, archive
    QString bestandscode_email; // replaces bestandscode for the letterhead of file and mail output
    bool labels = false; // the layout is a label layout
    std::optional<int> copies; // copies chosen on the form; empty: the workstation's (pcopies)
    bool printcopies = false; // each copy a separate run of one copy (PV_Copie 1, 2 ...)
    bool printheader = false; // merge the letterhead "header"
    bool printheader2 = false; // merge the second letterhead "header2" (while printheader is off)
    std::optional<bool> email_printheader; // decides the letterhead of mails instead of the counter row
    int van = 0; // first page; 0: all pages
    int tot = 0; // last page; 0 with a first page: up to page 999
    bool allowemail = false; // the output choice offers "E-mail"
    bool sluiten = true; // close the form after a print run
    bool nodriver = false; // print the layout copy without preparing it
    QString bijlage_naam; // file name of the mail attachment; empty: the layout's name
    QString documentName; // the name the save dialog proposes for the document printed; empty: the layout's
    int report_papersize = 9; // handed with a stored environment; 9 keeps the environment's paper
    int report_orientation = 0; // handed with a stored environment; print forms of landscape layouts set 1
    bool digitaal_archief_niet_aanmaken = false; // skip the archive check
    // The document printed, for its archive copy; none: the print files no copy.
    std::optional<ArchiveEntry> archiveEntry;
    bool print_bestand_noeject = false; // collect file outputs into one document until it is switched off

    // --- the workstation's printer settings (loadprinter) and the choices on the form ---
    QString pprinter;
    int pcopies = 1;
    int plade = 0;
    QString pprinterenv;
    bool docflow = false; // print over the document flow
    std::vector<FlowRow> curPrtDefDc; // the flow of bestandscode, loaded by loadprinter
    bool allowdocflow = false; // the document code has a flow
    bool printer_gewijzigd = false; // the printer set-up was used: the save button shows
    int output_type = PrinterOutput;
    QString sel_outputtype; // a code of outputTypes()
    QString sel_outputdestination; // a code of outputDestinations()
    QString sel_outputfile; // the output file; empty: ask
    bool directcloseparameter = false; // opened with a second argument: print at once, unseen

    // Named values and arrays the layouts read, and the routines they may call.
    QHash<QString, Value> values;
    QHash<QString, std::vector<Value>> arrays;
    report::ScriptEvaluator::Routines routines;
};

class PrintForm : public ui::FormWindow, public PrintFormChoices {
public:
    explicit PrintForm(QString name, QWidget* parent = nullptr);
    ~PrintForm() override;

    PrintMail oemail;

    // The form's own work areas: the print cursor is built here.
    [[nodiscard]] data::DataSession& session() const;
    // The work area the last run printed.
    [[nodiscard]] data::Area* print_alias() const { return printAlias_; }
    // A layout that reads a table itself ("klpx.kl_nam") reads it through the session's work area named after
    // the table: it stands on the row of the key on the tag, or at the end (blank fields) when there is none.
    void standOn(const data::TableDef& table, const data::Tag& tag, const QString& key);

    [[nodiscard]] const std::vector<OutputType>& tOutputTypes() const { return types_; }
    [[nodiscard]] const std::vector<OutputDestination>& tOutputDestination() const { return destinations_; }

    // --- the print run (OK) ---
    // Prints the cursor (the session's current work area when none is given) with the layout to the chosen
    // output. True only when the output was made.
    bool printRun(data::Area* cursor = nullptr);
    bool printRun(data::Area& cursor) { return printRun(&cursor); }

    // --- steps a print form may override ---
    // The print form's selection fields.
    virtual ui::layout::Node selections();
    // OK: builds the print cursor and runs the print. The base prints the session's current work area.
    virtual bool ok() { return printRun(); }

    // This workstation's settings of a document code; without a code the default printer.
    virtual void loadprinter(const QString& code);
    // Prepares the layout copy for the form's printer, copies, tray and letterhead. False: nothing to print.
    virtual bool setprinter(const QString& layoutFile);
    virtual void init_exporter();
    virtual ReportRequest rapport_command(const QString& layoutFile, int firstPage, int lastPage);
    // File output of the request; true only when the file was written (and, to mail, sent).
    virtual bool print_bestand(const ReportRequest& request, bool silent = false);
    virtual bool print_scherm(const ReportRequest& request);
    virtual bool set_email(const QString& layoutFile);
    virtual bool controle_data(data::Area* cursor);
    virtual void log_digitaal_archief(const ReportRequest& request);
    // Files the archive copy of archiveEntry: a log row, its PDF and its index file in the folder. The
    // log key, or empty when nothing was written.
    QString archiveCopy(const ReportRequest& request, const QString& folder);
    void digitaal_archief_logging(const QString& text);

    // The page range of van and tot.
    [[nodiscard]] std::pair<int, int> pageRange() const;

    // --- buttons ---
    void buttonSave(); // stores the printer configuration for this workstation and code
    virtual void saveOutputChoice(); // "Bewaren instel.": the output choice of this form for every workstation
    void setupPrinter(); // "...": the printer set-up dialog
    void chooseOutput(int output);
    void refreshOptions();

protected:
    bool init() override;
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;
    // Everything of the base as a new print form has it, for a form that is shown again (its widgets stay).
    bool renew() override;
    // The rendered pages of one request; nullopt after the message naming layout and element.
    std::optional<report::Document> render(const ReportRequest& request, report::Document* into = nullptr);
    // The pages of one request handed to `sink` as they are laid out; false after that message.
    bool render(const ReportRequest& request, report::PageSink& sink);

private:
    // The output choice: a button per output, and beside them the options of the chosen one.
    ui::layout::Node outputArea();
    QWidget* makeButtons(QWidget* parent);
    bool writeFlat(const QString& file);
    bool printDocument(const ReportRequest& request, const QString& printer);
    bool printFlow(const ReportRequest& request, const QString& layoutCopy, int copiesToSpread);
    void letterheadForFile();

    // What a run leaves behind: renew() puts it back as a new form has it.
    std::vector<OutputType> types_;
    std::vector<OutputDestination> destinations_;
    std::unique_ptr<data::DataSession> ownSession_;
    data::Area* printAlias_ = nullptr;
    std::optional<qint64> lastRecno_; // of the print cursor's last row, once found
    int copy_ = 1;
    bool announcePrinter_ = true;
    std::unique_ptr<report::Document> heldDocument_; // print_bestand_noeject
    QString heldFile_;
    bool noPrinter_ = false;

    QButtonGroup* outputs_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QLineEdit* printerName_ = nullptr;
    QToolButton* printerButton_ = nullptr;
    QToolButton* saveButton_ = nullptr;
    QCheckBox* flowCheck_ = nullptr;
    QComboBox* typeCombo_ = nullptr;
    QComboBox* destinationCombo_ = nullptr;
    QPushButton* saveChoice_ = nullptr;
};

// The workstation name as the print settings are keyed: always 15 characters.
QString machine();

} // namespace orv::printing
