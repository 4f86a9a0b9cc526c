// A dossier for the exchange tests on each engine: the definitions, the counters, the articles and a table
// with a field of every kind.
#pragma once

#include "exchange/definitions.h"
#include "platform/data/fixture.h"

#include <QTemporaryDir>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace orv::test {

struct Item : data::TableDef {
    Item() : TableDef("tst_item", "Items") { }
    data::TextField code = text("it_code", 6, "Code");
    data::TextField naam = text("it_naam", 30, "Naam");
    // Named so that "it_prijs" begins its name: a number exported as "it_prijs" takes it_prijs's own decimals.
    data::NumField prijsbtw = number("it_prijsbtw", 12, 0, "Prijs met btw");
    data::NumField prijs = number("it_prijs", 12, 4, "Prijs");
    data::NumField aantal = integer("it_aantal", "Aantal");
    data::DateField datum = date("it_datum", "Datum");
    data::BoolField actief = logical("it_actief", "Actief");
    data::TextField opm = memo("it_opm", "Opmerking");
    data::Tag byCode = primaryTag("code", {code});
};
const Item& item();

const data::Dictionary& exchangeDictionary();

class ExchangeTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    qint64 add(const data::TableDef& table, std::initializer_list<std::pair<const char*, Value>> values);
    std::vector<data::Record> rows(const data::TableDef& table);
    // Every row of the table as text, in key order, for comparisons.
    QString dump(const data::TableDef& table);
    QString path(const QString& name) const { return files_.filePath(name); }
    QString read(const QString& name) const;
    void write(const QString& name, const QByteArray& bytes) const;

    // Every write of the table counts down one fault counter in the database; the write that brings it to 0
    // fails as a full disk would.
    void installFaults(std::initializer_list<const data::TableDef*> tables);
    void failWrite(int n);

    QStringList messages; // every message box and status text shown
    QStringList boxes; // the message boxes only

private:
    QTemporaryDir files_;
};

} // namespace orv::test
