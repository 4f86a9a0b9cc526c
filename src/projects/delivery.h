// Project lines delivered on delivery notes: the clerk states per line of a customer's projects what goes now
// or that the rest is cancelled, and one new delivery note is made per project, with one section per project
// section. The notes carry the lines' cost build-up but no sale price, and book no stock.
#pragma once

#include "platform/base/decimal.h"
#include "platform/data/record.h"

#include <QString>
#include <vector>

namespace orv::data {
class DataSession;
}

namespace orv::projects {

// An open line of one of the customer's projects, with its project and section.
struct ProjectLine {
    data::Record line; // f_pjdpx
    data::Record project; // f_pjhpx
    data::Record section; // f_pjrpx; blank when the project has no such section
};

// The lines of the customer's projects still to deliver (closed lines left out), by project, section and line.
std::vector<ProjectLine> deliverableLines(data::DataSession& session, const QString& customer);

// What the clerk set on one listed line.
struct LineDelivery {
    qint64 recno = 0; // of the project line
    Decimal now; // "Nu leveren"
    bool close = false; // " X": the rest is cancelled
};

// The refusal of a quantity to deliver now; empty when it may be delivered.
QString refuseQuantity(const Decimal& now, const Decimal& toDeliver);

struct DeliveryOutcome {
    bool done = false; // false: nothing was written, the message says why
    QString message;
    std::vector<QString> notes; // the notes made, one per project, in the order of the list
};

// Delivers the entries in list order: a line with something to deliver now goes onto its project's new note
// (under its section) and its quantities move; a line with " X" is closed; every line it touches is locked and
// read again first, and left with nothing to deliver now and nothing ticked.
DeliveryOutcome deliverProjectLines(data::DataSession& session, const std::vector<LineDelivery>& entries);

} // namespace orv::projects
