// Small document tables for the tests of the line controller and the document sketch: a header, its
// sections and its lines, a stock book (article -> quantity) and the history of deleted lines.
#pragma once

#include "framework/linecontroller.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "session/app.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace orv::test {

struct DocHeader : data::TableDef {
    DocHeader() : TableDef("tst_doc", "Documenten") { }
    data::TextField nr = text("d_nr", 8, "Nummer");
    data::TextField klant = text("d_klt", 6, "Klant");
    data::DateField datum = date("d_dat", "Datum");
    data::BoolField detail = logical("d_detail", "Heeft lijnen");
    data::Tag byNr = uniqueTag("d_nr", {nr});
};

struct DocSection : data::TableDef {
    DocSection() : TableDef("tst_rub", "Rubrieken") { }
    data::TextField nr = text("r_nr", 8, "Nummer");
    data::TextField rnr = text("r_rnr", 6, "Rubriek");
    data::TextField oms = text("r_oms", 30, "Titel");
    data::Tag code = tag("code", {nr, rnr});
};

// A line is placed by document, section and line number together, and the code tag orders them
// that way.
struct DocLine : data::TableDef {
    DocLine() : TableDef("tst_lijn", "Lijnen")
    {
        // The constructor body runs after the fields declared below have been initialised, so aant
        // can be used here. The rule holds the values that are accepted: 9999.99 passes and 10000
        // is refused with the message.
        fieldRule(
            aant, [](const Value& v) { return v.number() < Decimal(10000); }, QStringLiteral("Aantal te groot"));
    }
    data::TextField nr = text("l_nr", 8, "Nummer");
    data::TextField rnr = text("l_rnr", 6, "Rubriek");
    data::TextField det = text("l_det", 6, "Lijn");
    data::TextField art = text("l_art", 10, "Artikel");
    data::TextField oms = text("l_oms", 30, "Omschrijving");
    data::NumField aant = number("l_aant", 10, 2, "Aantal");
    data::NumField vkp = number("l_vkp", 12, 4, "Prijs");
    data::NumField bedrag = number("l_bedrag", 12, 2, "Bedrag");
    data::DateTimeField created = dateTime("created");
    data::TextField createdUser = text("created_user", 3);
    data::DateTimeField updated = dateTime("updated");
    data::TextField updatedUser = text("updated_user", 3);
    data::DateTimeField deleted = dateTime("deleted");
    data::TextField deletedUser = text("deleted_user", 3);
    data::Tag code = tag("code", {nr, rnr, det});
};

// One row per article, kept so by the unique tag; DocDossier::book() looks for that row and adds
// to it.
struct StockBook : data::TableDef {
    StockBook() : TableDef("tst_voorraad", "Voorraad") { }
    data::TextField art = text("v_art", 10);
    data::NumField aant = number("v_aant", 12, 2);
    data::Tag byArt = uniqueTag("v_art", {art});
};

// dh_key has room for 20 characters, the width of a line's nr, rnr and det put together: 8 + 6 +
// 6.
struct DeleteHistory : data::TableDef {
    DeleteHistory() : TableDef("delete_hist", "Geschrapte lijnen") { }
    data::DateField datum = date("dh_datum");
    data::TextField user = text("dh_user", 3);
    data::TextField key = text("dh_key", 20);
    data::TextField artikel = text("dh_artikel", 25);
    data::NumField aant = number("dh_aant", 12, 3);
};

// The static in an inline function is one object for the whole program, so every source that
// includes this header works with the same definition and the same fields. It is built at the
// first call. The four functions below work alike.
inline const DocHeader& docHeader()
{
    static const DocHeader t;
    return t;
}
inline const DocSection& docSection()
{
    static const DocSection t;
    return t;
}
inline const DocLine& docLine()
{
    static const DocLine t;
    return t;
}
inline const StockBook& stockBook()
{
    static const StockBook t;
    return t;
}
inline const DeleteHistory& deleteHistory()
{
    static const DeleteHistory t;
    return t;
}

// A dossier with the document tables, open as the application's database.
class DocDossier {
public:
    DocDossier()
    {
        EXPECT_TRUE(dir_.isValid());
        // The element type is written out because the addresses have five different types, from
        // which a braced list could not deduce a common one.
        for (const data::TableDef* t : std::initializer_list<const data::TableDef*> {
                 &docHeader(), &docSection(), &docLine(), &stockBook(), &deleteHistory()})
            dict_.add(*t);
        db = data::Database::open(QStringLiteral("sqlite:") + dir_.filePath(QStringLiteral("d.db")), dict_);
        db->updateAll();
        session::app().setDatabase(db);
        // Three characters, which just fits the user fields of the tables above.
        session::app().user = QStringLiteral("TST");
        session = std::make_unique<data::DataSession>(db);
    }
    ~DocDossier()
    {
        // The session is ended by hand while the application still has the database open; left to
        // the members' own destruction, it would end only after the closing.
        session.reset();
        session::app().closeDatabase();
    }

    // Books a change of stock of an article (inside whatever transaction is open).
    void book(const QString& art, const Decimal& change) const
    {
        // A blank article or a change of zero leaves no trace, so callers may pass the values of
        // an empty line as they are.
        if (text::trim(art).isEmpty() || change.isZero())
            return;
        auto& a = session->select(stockBook());
        a.setOrder(stockBook().byArt);
        if (a.seek(art, true)) {
            // The change is added to what is there: a stock of 10 with a change of -4 becomes 6.
            // An article without a row gets one that starts at the change, which may be negative.
            a.set(stockBook().aant, a[stockBook().aant] + change);
        } else {
            data::Record r(stockBook());
            r.set(stockBook().art, art);
            r.set(stockBook().aant, change);
            a.appendRecord(r);
        }
    }
    // The stock book as a map, articles at zero left out.
    [[nodiscard]] std::map<QString, Decimal> stock() const
    {
        // Leaving out the zeros makes the result comparable with storedQuantities(), where an
        // article without stock does not appear either.
        std::map<QString, Decimal> out;
        data::Query q(*db);
        q.from(stockBook());
        const auto rows = q.run(QStringLiteral("s"));
        for (const auto& r : rows->rows())
            if (!r[stockBook().aant].isZero())
                out[r[stockBook().art]] = r[stockBook().aant];
        return out;
    }
    // What the stored lines hold per article, over every document.
    [[nodiscard]] std::map<QString, Decimal> storedQuantities() const
    {
        std::map<QString, Decimal> out;
        data::Query q(*db);
        q.from(docLine());
        const auto rows = q.run(QStringLiteral("l"));
        for (const auto& r : rows->rows())
            if (!text::trim(r[docLine().art]).isEmpty())
                out[r[docLine().art]] += r[docLine().aant];
        // erase() returns the element after the one removed, so the loop head does not step
        // itself. Lines of 5 and -5 add up to zero and drop out here, as they do in stock().
        for (auto it = out.begin(); it != out.end();)
            it = it->second.isZero() ? out.erase(it) : std::next(it);
        return out;
    }
    [[nodiscard]] std::vector<data::Record> storedLines(const QString& nr) const
    {
        data::Query q(*db);
        auto t = q.from(docLine());
        q.where(t.col(docLine().nr) == Value(nr)).orderBy(t.col(docLine().rnr)).orderBy(t.col(docLine().det));
        auto c = q.run(QStringLiteral("l"));
        // As records of the table, with their record numbers.
        std::vector<data::Record> out;
        for (const auto& r : c->rows()) {
            data::Record line(docLine());
            for (int i = 0; i < docLine().fieldCount(); ++i)
                line.load(i, r.value(i));
            // The record number follows the last field in the row: with 14 fields, the values
            // stand at 0 to 13 and the number at 14.
            line.setRecno(r.value(docLine().fieldCount()).number().toInt());
            out.push_back(line);
        }
        return out;
    }
    // Puts a line straight into the table without a controller, so no store rule runs and the
    // quantity is booked here to keep the stock in step with the lines. The description is made
    // from det: "000001" gives "lijn 000001". Price and amount are not set. The result is the
    // record number of the new row.
    qint64 storeLine(const QString& nr, const QString& rnr, const QString& det, const QString& art,
                     const Decimal& aant) const
    {
        data::Record r(docLine());
        r.set(docLine().nr, nr);
        r.set(docLine().rnr, rnr);
        r.set(docLine().det, det);
        r.set(docLine().art, art);
        r.set(docLine().aant, aant);
        r.set(docLine().oms, QStringLiteral("lijn ") + det);
        const qint64 recno = db->insertRow(docLine(), r);
        book(art, aant);
        return recno;
    }

    std::shared_ptr<data::Database> db;
    std::unique_ptr<data::DataSession> session;

private:
    QTemporaryDir dir_;
    data::Dictionary dict_;
};

// The stock rule of the document tests: storing takes the loaded line out and puts the line in, so that a
// changed article moves its quantity too.
inline void bookStockOnStore(framework::LineController& c, const DocDossier& d)
{
    c.updaterecalways = true;
    // The dossier is held by reference, so it must outlive the controller.
    c.updaterecproc = [&d](data::Record& line, const data::Record& loaded) {
        // Going from 5 VERF to 3 LIJM books -5 on VERF and +3 on LIJM. Raising one article from 5
        // to 8 books -5 and then +8, a net 3. If the loaded line has no article, book() ignores it
        // and only the new quantity counts.
        d.book(loaded.value(docLine().art.index).text(), -loaded.value(docLine().aant.index).number());
        d.book(line.value(docLine().art.index).text(), line.value(docLine().aant.index).number());
        return false;
    };
}

} // namespace orv::test
