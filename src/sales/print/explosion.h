// The composition of a composite article written out under its document line, level by level, and the
// price of one unit of the composite computed from its components. A composition that contains itself is
// walked once: a component that leads back onto the path being walked counts 0 and is not opened again.
//
//   ExplosionRates rates {lineMarkUps..., headerCosts..., decimals};
//   std::vector<ExplodedComponent> rows;
//   const Decimal unit = DetailLijn(session, line.od_link, 1, true, line.od_prijzen, rates, &rows);
#pragma once

#include "platform/data/session.h"
#include "sales/print/printcursor.h"

#include <vector>

namespace orv::sales::print {

// The mark-ups of the document line and the cost rates of its document.
struct ExplosionRates {
    Decimal markUpMaterial; // verhmat, a percentage
    Decimal markUpAccessories; // verhtoe
    Decimal markUpLabour; // verhwer
    Decimal hourCost; // uurkost
    Decimal kmCost; // kmkost
    Decimal distance; // afst, one way: the hour rate counts it twice
    int decimals = 2; // ms_prtdec
};

// One component as the explosion writes it.
struct ExplodedComponent {
    int level = 0;
    QString lineCode; // sar_lnr
    QString group, article, unit;
    QString description; // two blanks per level, then the component's text
    QString text; // the component's text as stored
    Decimal quantity; // per unit of the composite
    Decimal price; // its unit price; 0 unless prices are printed
};

// The price of one unit of the composite with the composition code, not rounded; with `print` the
// components go into `rows` (each composite before its own components), with `prices` their prices too.
// A component with quantity 0 adds nothing.
Decimal DetailLijn(data::DataSession& session, const QString& code, int level, bool print, bool prices,
                   const ExplosionRates& rates, std::vector<ExplodedComponent>* rows);

// The same for the invoice and delivery-note print rows: every row takes the section fields, VAT code and
// line code of `line`, the component's group (indented), article, unit, quantity, price and the description
// of the print's choice. A component with quantity 0 adds its unit price once.
Decimal fkDetailLijn(data::DataSession& session, const QString& code, int level, bool print, bool prices,
                     const ExplosionRates& rates, int descriptionChoice, const PrintRow& line,
                     std::vector<PrintRow>* rows);
Decimal lbDetailLijn(data::DataSession& session, const QString& code, int level, bool print, bool prices,
                     const ExplosionRates& rates, int descriptionChoice, const PrintRow& line,
                     std::vector<PrintRow>* rows);

// One plain component of a project composition, its quantity multiplied out over the levels.
struct ProjectComponent {
    QString group, article, description, unit;
    Decimal quantity;
    Decimal minutes; // sar_mon
};
// The bottom-level components of the composition for `quantity` units; answers 0.
Decimal PRJDetailLijn(data::DataSession& session, const QString& code, const Decimal& quantity,
                      std::vector<ProjectComponent>* rows);

} // namespace orv::sales::print
