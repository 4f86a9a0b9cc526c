// "Conversie": brings an older dossier into the form today's screens expect, once: Belgian VAT numbers of 9
// digits become enterprise numbers with a leading zero, an empty customer or supplier status becomes "G", and
// every e-mail address gets "MAILTO:" in front (unless it has it already, or would no longer fit its field).
// Running it again changes nothing. Reached by a command (DO FORM convers_btw).
#pragma once

#include "platform/data/session.h"
#include "platform/ui/dialogs.h"

namespace orv::shell::admin {

// The conversion over the customers, suppliers and their contacts; the number of rows it changed.
int convertOldDossier(data::DataSession& session);

// The rules of one value (exposed for their tests).
QString enterpriseNumber(const QString& country, const QString& vatNumber);
QString mailtoAddress(const QString& address, int width);

class ConversionForm : public ui::Dialog {
public:
    ConversionForm();
    void accept() override;
};

} // namespace orv::shell::admin
