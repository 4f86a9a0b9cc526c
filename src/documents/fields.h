// The fields of a document's sections and lines, named through the schema's declarations, so that a
// misspelt or mistyped field does not compile. A document kind declares its mapping once:
//
//     const documents::LineFields invoiceLines{
//         .table = &f_dfpx, .kind = f_dfpx.df_doc, .number = f_dfpx.df_nr, .section = f_dfpx.df_rnr,
//         .code = f_dfpx.df_det, .article = f_dfpx.df_art, .quantity = f_dfpx.df_aant, ...};
//
// A field the table does not have stays unset (index -1): reading it gives a blank value and writing it
// does nothing, so that one rule serves tables with and without, say, a document kind or an empties count.
#pragma once

#include "platform/base/decimal.h"
#include "platform/base/value.h"
#include "platform/data/record.h"

#include <QString>

namespace orv::documents {

struct SectionFields {
    const data::TableDef* table = nullptr;
    data::TextField kind; // the document kind; unset: the table holds one kind
    data::TextField number;
    data::TextField code;
    data::TextField title;
    data::BoolField printPrices;
    data::BoolField printDetail;
    data::BoolField printTitle;
};

struct LineFields {
    const data::TableDef* table = nullptr;
    data::TextField kind; // the document kind; unset: the table holds one kind
    data::TextField number;
    data::TextField section;
    data::TextField code; // the line code, "000020", "000040" ...
    data::TextField group;
    data::TextField article;
    data::TextField description;
    data::NumField quantity;
    data::NumField pieces; // the piece count of a weight line
    data::BoolField weightLine; // the line is sold by weight
    data::TextField link; // the composition booked with the article
    data::NumField purchasePrice;
    data::NumField salePrice;
    data::NumField discount;
    data::TextField emptiesCode;
    data::NumField emptiesCount;
    data::NumField emptiesPrice;
    data::TextField vat;
    data::TextField account;
    data::NumField commission;
    data::TextField unit;
    data::TextField articleType;
    data::BoolField printDetail; // print the components of a composite article
    // A kind that books on an event: the quantity the line has booked so far (received, counted), kept with
    // the line so that a document read again knows it.
    data::NumField bookedQuantity;
};

// The header fields that a document's lines take their bookings and defaults from.
struct HeaderFields {
    const data::TableDef* table = nullptr;
    data::TextField number;
    data::TextField customer;
    data::TextField project;
    data::TextField currency;
    data::DateField date;
    data::TextField language; // N, F, E or D
    data::TextField defaultVat; // the VAT code of new lines
    data::TextField defaultAccount; // the account of new lines
    data::BoolField fiscal; // fiscal representation: new lines take "B"
};

template <class T> [[nodiscard]] bool present(const data::Field<T>& f)
{
    return f.index >= 0;
}

// A field's value as stored; blank for an unset field.
[[nodiscard]] Value valueOf(const data::Record& r, int field);
// Trimmed text; blank for an unset field.
[[nodiscard]] QString textOf(const data::Record& r, const data::TextField& f);
[[nodiscard]] Decimal numberOf(const data::Record& r, const data::NumField& f);
[[nodiscard]] bool flagOf(const data::Record& r, const data::BoolField& f);
// Writes the field; nothing for an unset field.
template <class T, class V> void put(data::Record& r, const data::Field<T>& f, const V& v)
{
    if (f.index >= 0)
        r.setValue(f.index, Value(v));
}

// The key of an article line's article: the group padded to three, then the code; empty without an article.
[[nodiscard]] QString articleKey(const data::Record& line, const LineFields& f);

// The record number of the stored row a line stands for: a line of a line grid carries it in `_record`.
[[nodiscard]] qint64 storedRecno(const data::Record& line);

} // namespace orv::documents
