// Paper kinds and document flows: the dossier names paper kinds (letterhead, plain ...), each workstation
// gives each paper kind a printer and tray of its own, and a document code prints over an ordered flow of
// paper kinds, each row with its copies and letterhead flag. The editors are in docflow_forms.h.
#pragma once

#include "platform/data/session.h"

#include <QString>
#include <optional>
#include <vector>

namespace orv::printing {

// The user of the rows that define a paper kind, padded to 15.
QString systemUser();

struct FlowRow {
    QString id; // the paper kind
    int copies = 1;
    bool printheader = false;
    QString naam;
};

// The flow of a document code, in its order.
std::vector<FlowRow> loadFlow(data::DataSession& session, const QString& code);
// Replaces the flow of a code in one transaction.
void storeFlow(data::DataSession& session, const QString& code, const std::vector<FlowRow>& rows);

struct PaperPrinter {
    QString printer;
    int tray = 0;
};
// The printer and tray this workstation gives a paper kind; nullopt when it has none.
std::optional<PaperPrinter> paperKindPrinter(data::DataSession& session, const QString& workstation, const QString& id);

// How many copies each flow row prints of `copies`: a row whose paper kind has no printer here prints
// nothing and leaves its copies to the next rows; what remains after the last row is not printed.
std::vector<int> spreadCopies(const std::vector<int>& rowCopies, const std::vector<bool>& available, int copies);

} // namespace orv::printing
