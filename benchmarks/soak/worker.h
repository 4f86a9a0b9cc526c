// One workstation of the soak test: it enters delivery notes and invoices in their forms (offscreen, by
// keys), converts notes into invoices and transfers invoices to the bookkeeping, at random, until the stop
// file appears. What it saw committed goes to its log, one line each, after the commit returned:
//   L <note> <article>:<quantity> ...      a delivery note saved
//   F <invoice> <article>:<quantity> ...   an invoice saved
//   C <note> <invoice>                     a note converted into a new invoice
//   O <note> <invoice>                     a note taken over into the invoice being entered
//   T <invoice>                            an invoice transferred to the bookkeeping
#pragma once

#include <QString>

class QApplication;

namespace orv::soak {

int work(QApplication& app, const QString& target, int id, const QString& logPath, const QString& stopFile);

} // namespace orv::soak
