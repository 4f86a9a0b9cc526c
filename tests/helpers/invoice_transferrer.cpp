// Transfers invoices to the bookkeeping in a process of its own, for the test of two workstations that
// transfer the same range at once.
//   orv_invoice_transferrer <connection text> <program folder> <first> <last> [doorfact]
// Prints "ready" and waits for a line on stdin, so that all transferrers start together. Then tries every
// invoice number from first to last and prints "T <number>" for each it transferred, "M <text>" for each
// message the transfer gave, and "done" at the end. With "doorfact" it runs the re-invoicing pass over the
// range instead, for customer 77, and prints "F <number>" for each invoice it could not re-invoice.
#include "platform/base/error.h"
#include "platform/data/database.h"
#include "platform/data/session.h"
#include "sales/transfer/firm.h"
#include "sales/transfer/transfer.h"
#include "session/messages.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    using namespace orv;
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "gebruik: %s <database> <programmamap> <van> <tot>\n", argv[0]);
        return 2;
    }
    std::string out;
    try {
        auto db = data::Database::open(QString::fromLocal8Bit(argv[1]), test::transferDictionary());
        data::DataSession session(db);
        test::transferRates();
        session::setMessageHook([&out](const session::MessageRequest& m) {
            out += "M " + m.text.toStdString() + "\n";
            return session::AnswerOk;
        });
        sales::TransferSettings settings = test::transferSettings(QString::fromLocal8Bit(argv[2]));
        const bool reinvoice = argc == 6 && std::string(argv[5]) == "doorfact";
        settings.reinvoice = reinvoice;
        settings.reinvoiceCustomer = QStringLiteral("77");
        sales::InvoiceTransfer transfer(session, settings);
        const int first = std::atoi(argv[3]);
        const int last = std::atoi(argv[4]);
        std::puts("ready");
        std::fflush(stdout);
        (void)std::getchar();
        if (reinvoice) {
            for (const QString& number : transfer.reinvoice({QString::number(first), QString::number(last)}))
                out += "F " + number.toStdString() + "\n";
        }
        for (int n = first; n <= last && !reinvoice; ++n) {
            const QString number = QString::number(n).rightJustified(8, u'0');
            if (transfer.transfer(QStringLiteral("F"), number) == sales::InvoiceTransfer::Outcome::Transferred)
                out += "T " + number.toStdString() + "\n";
        }
    } catch (const Error& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    std::fputs(out.c_str(), stdout);
    std::puts("done");
    return 0;
}
