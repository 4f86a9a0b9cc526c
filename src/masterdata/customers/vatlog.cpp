/*
 * Selects the logged checks of the form's customer, copies them into rows of five columns, writes
 * these to a sheet file and opens that file. Without rows it stops at a message before a file is
 * written, and a failed write stops it before anything is opened.
 */
#include "masterdata/customers/vatlog.h"

#include "masterdata/customers/customerform.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/files/sheet.h"
#include "platform/os/process.h"
#include "platform/ui/messages.h"
#include "schema/logs.h"
#include "session/app.h"

#include <QDir>

namespace orv::masterdata::customers {

void exportVatLog(CustomerForm& form)
{
    using schema::log_controle_btwnummers;
    const auto& l = log_controle_btwnummers;
    data::Query q(form.dataSession().database());
    auto t = q.from(l);
    q.where(t.col(l.lcb_klant) == Value(form.code())).select(t.all());
    auto rows = q.run(QStringLiteral("btwlog"));
    std::vector<std::vector<Value>> out;
    // User name and customer code lose their surrounding blanks, and the message keeps its first
    // 250 characters: of a text of 300 the last 50 are dropped.
    for (rows->goTop(); !rows->eof(); rows->skip())
        out.push_back({Value(text::trim(rows->value(QStringLiteral("lcb_klant")).text())),
                       rows->value(QStringLiteral("lcb_datum")),
                       Value(text::trim(rows->value(QStringLiteral("lcb_user")).text())),
                       rows->value(QStringLiteral("lcb_status")),
                       Value(rows->value(QStringLiteral("lcb_melding")).text().left(250))});
    if (out.empty()) {
        ui::showMessage(QStringLiteral("Geen gegevens gevonden"));
        return;
    }
    QString folder = session::app().tempFolder;
    // The configured folder is joined to the file name as it stands, so it has to end in a
    // separator; the fallback adds its own.
    if (folder.isEmpty())
        folder = QDir::tempPath() + QLatin1Char('/');
    // The name varies only with the customer code: K12 gives controle_btwnummers_klant_K12.xls,
    // and a second export for K12 goes to the same path.
    const QString path = folder + QStringLiteral("controle_btwnummers_klant_") + form.code() + QStringLiteral(".xls");
    if (!files::writeSheet(path,
                           {QStringLiteral("klant"), QStringLiteral("datum"), QStringLiteral("door"),
                            QStringLiteral("resultaat"), QStringLiteral("melding")},
                           out)) {
        ui::showMessage(QStringLiteral("Bestand kon niet worden aangemaakt : ") + path, ui::MessageType::Warning);
        return;
    }
    os::openWithProgram(path);
}

} // namespace orv::masterdata::customers
