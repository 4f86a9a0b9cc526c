// The sections and lines of the sales documents, mapped once onto their tables: invoices and credit notes
// (f_rfpx, f_dfpx), delivery notes (f_rlpx, f_dlpx) and the invoice history (f_fhpx). The document layer's
// rules (bookings, line figures, the VAT summary) reach the fields through these.
#pragma once

#include "documents/fields.h"
#include "documents/figures.h"

namespace orv::sales {

// The pages of a document form: its header's customer, its sections, lines and empties, and the closing
// page of an invoice.
inline const QString kCustomerPage = QStringLiteral("klant");
inline const QString kClosingPage = QStringLiteral("afsluiting");
inline const QString kSectionsPage = QStringLiteral("rubrieken");
inline const QString kLinesPage = QStringLiteral("detail");
inline const QString kEmptiesPage = QStringLiteral("leeggoed");

// The standard section of every document, and the section of the returnable empties.
inline const QString kStandardSection = QStringLiteral("000020");
inline const QString kEmptiesSection = QStringLiteral("000100");

const documents::HeaderFields& invoiceHeader();
const documents::SectionFields& invoiceSections();
const documents::LineFields& invoiceLines();
const documents::HeaderFields& deliveryHeader();
const documents::SectionFields& deliverySections();
const documents::LineFields& deliveryLines();
// The history keeps the figures of an invoice's lines, not its sections or bookings.
const documents::LineFields& historyLines();

// The figures and the summary of the document layer, as sales code names them.
using documents::figuresOf;
using documents::fiscalRateText;
using documents::goodsAmount;
using documents::LineFigures;
using documents::NewGroups;
using documents::PrintDecimals;
using documents::printDecimals;
using documents::PrintedLine;
using documents::printedLine;
using documents::rateOfText;
using documents::screenDecimals;
using documents::screenLineAmount;
using documents::SummaryTerms;
using documents::vatCodeText;
using documents::VatGroup;
using documents::VatSummary;

} // namespace orv::sales
