// The base of the list print forms: print forms that offer several kinds of list over one subject (a
// supplier list, labels, the supplier card), each with its own selection page, and a choice of sort order.
// It is the document print form (printform.h) with these additions: the list type and its page, the sort
// order, pages that need no output choice, the list letterhead, title and closing overrides, summary-only
// and current-record-only prints, the page count, opening the layout in the designer ("MR"), and the
// list type, output and sort order stored per print form.
//
//   class SupplierList : public printing::ListPrintForm {
//   public:
//       SupplierList() : ListPrintForm(QStringLiteral("prtlev"))
//       {
//           rapport = QStringLiteral("levlijst");
//           listTypes = {{QStringLiteral("Lijst"), Form {...}}, {QStringLiteral("Etiketten"), Form {...}}};
//           sortOrders = {QStringLiteral("Code"), QStringLiteral("Naam")};
//       }
//       bool ok() override
//       {
//           buildCursor(lijst, volgorde);          // selected in session()
//           return listRun();
//       }
//   };
#pragma once

#include "printing/printform.h"

class QTabWidget;

namespace orv::printing {

struct ListType {
    QString name;
    ui::layout::Node page = ui::layout::Stretch();
    bool noOutput = false; // the page needs no output choice
};

class ListPrintForm : public PrintForm {
public:
    explicit ListPrintForm(QString name, QWidget* parent = nullptr);

    // --- what the list print form sets ---
    std::vector<ListType> listTypes;
    QStringList sortOrders;
    bool headerlijst = false; // merge the list letterhead "headlst"
    bool summary = false; // the summary without detail lines
    bool nodetail = false; // the current record only (the first with gotop)
    bool gotop = false;
    bool pagbereken = false; // count the pages before each run (PnPages and totpages for the layout)
    bool changetitel = false; // the title band on a page of its own when titelNB
    bool changeslot = false; // the closing band printed when slot, on a page of its own when slotNB
    bool titelNB = false;
    bool slot = true;
    bool slotNB = false;
    QString path; // the folder of file output (the FilePath setting)
    // The list type, sort order and output chosen are stored for the next time ("Bewaren instel.") and
    // restored at opening; off, the form always opens on its own defaults and offers no storing.
    bool rememberChoices = true;

    // --- the choices ---
    int lijst = 1; // the list type, from 1
    int volgorde = 1; // the sort order, from 1
    bool no_output = false; // the chosen page needs no output choice
    bool modifyReport = false; // "MR": OK opens the layout in the designer instead of printing

    // Chooses a list type as the user does: its page shows, and the output choice follows the page.
    void chooseList(int n);
    // The list print run over the session's current work area; with keepOpen the form stays open.
    // Nothing happens without a work area. True only when the output was made.
    bool listRun(bool keepOpen = false);
    bool ok() override { return listRun(); }

    // Copies the layout into the dossier's USER folder when it is not a user layout yet, and opens that
    // copy in the designer. The layout editor's hook serves tests.
    void editLayout();

    ui::layout::Node selections() override;
    bool setprinter(const QString& layoutFile) override;
    ReportRequest rapport_command(const QString& layoutFile, int firstPage, int lastPage) override;
    void log_digitaal_archief(const ReportRequest& request) override;
    // "Bewaren instel.": list type, output and sort order of this form for every workstation.
    void saveOutputChoice() override;

protected:
    bool init() override;

private:
    [[nodiscard]] bool defaultInstance() const;
    // Shows the page of list type n (from 1), with the focus on it when asked.
    void showList(int n, bool focusPage);
    QTabWidget* selectie_ = nullptr;
    qint64 startRecord_ = 0;
};

} // namespace orv::printing
