// Documents follow customers that got new numbers: each document moves once, by the number it carried
// when the run started, and a run that fails changes nothing.
#include "fixture.h"

#include "masterdata/customers/renumber.h"
#include "masterdata/customers/rules.h"
#include "platform/data/workarea.h"
#include "schema/projects.h"
#include "schema/sales.h"

#include <QProgressBar>

using namespace orv;
using schema::klpx;

namespace {

class Renumbering : public test::CustomerDossier {
protected:
    void renumbered(const char* code, const char* name, const char* former)
    {
        row(klpx, {{"kl_cod", code}, {"kl_nam", name}, {"kl_oudnr", former}});
    }
    // One document of each kind for a customer number.
    void documents(const char* customer, const char* nr)
    {
        row(schema::f_pjhpx, {{"ph_klt", customer}, {"ph_klnam", "OUD"}, {"ph_nr", nr}});
        row(schema::f_fhpx, {{"fh_klt", customer}, {"fh_nrf", nr}});
        row(schema::f_hopx, {{"ho_klt", customer}, {"ho_naam", "OUD"}, {"ho_nr", nr}});
        row(schema::f_hlpx, {{"hl_klt", customer}, {"hl_naam", "OUD"}, {"hl_nrl", nr}});
        row(schema::f_hfpx, {{"hf_klt", customer}, {"hf_naam", "OUD"}, {"hf_nr", nr}, {"hf_doc", "F"}});
    }
    // The customer that each kind of document numbered `nr` carries now, with its name where kept.
    QStringList carriers(const char* nr)
    {
        const QString n = QString::fromLatin1(nr);
        auto one = [&](const data::TableDef& t, const char* numberField, const char* klt, const char* name) {
            for (const auto& r : rows(t, numberField, n))
                return r.value(QString::fromLatin1(klt)).text().trimmed()
                    + (name ? QLatin1Char(' ') + r.value(QString::fromLatin1(name)).text().trimmed() : QString());
            return QStringLiteral("?");
        };
        return {one(schema::f_pjhpx, "ph_nr", "ph_klt", "ph_klnam"), one(schema::f_fhpx, "fh_nrf", "fh_klt", nullptr),
                one(schema::f_hopx, "ho_nr", "ho_klt", "ho_naam"), one(schema::f_hlpx, "hl_nrl", "hl_klt", "hl_naam"),
                one(schema::f_hfpx, "hf_nr", "hf_klt", "hf_naam")};
    }
};

TEST_P(Renumbering, DocumentsOfTheFormerNumberMoveOnceWithTheName)
{
    renumbered("000512", "NIEUW", "000034");
    documents("000034", "00000001");
    documents("000035", "00000002");
    masterdata::customers::RenumberForm form;
    form.waitMs = 0;
    ASSERT_TRUE(form.start());
    form.accept();
    EXPECT_EQ(carriers("00000001"),
              (QStringList {"000512 NIEUW", "000512", "000512 NIEUW", "000512 NIEUW", "000512 NIEUW"}));
    EXPECT_EQ(carriers("00000002"), (QStringList {"000035 OUD", "000035", "000035 OUD", "000035 OUD", "000035 OUD"}));
    EXPECT_EQ(form.progress()->value(), 1);
    EXPECT_EQ(masterdata::customers::renumber(session::app().data()), 1) << "a second run";
    EXPECT_EQ(carriers("00000001")[0], QStringLiteral("000512 NIEUW")) << "changes nothing more";
}

TEST_P(Renumbering, SwappedAndChainedNumbersMoveEachDocumentOnce)
{
    // Two customers swapped numbers; a third took the number the first had; a fourth carries the same
    // former number as the third and finds nothing left.
    renumbered("000001", "EERSTE", "000002");
    renumbered("000002", "TWEEDE", "000001");
    renumbered("000003", "DERDE", "000009");
    renumbered("000004", "VIERDE", "000009");
    documents("000001", "00000001");
    documents("000002", "00000002");
    documents("000009", "00000009");
    EXPECT_EQ(masterdata::customers::renumber(session::app().data()), 4);
    EXPECT_EQ(carriers("00000001")[4], QStringLiteral("000002 TWEEDE"));
    EXPECT_EQ(carriers("00000002")[4], QStringLiteral("000001 EERSTE"));
    EXPECT_EQ(carriers("00000009"),
              (QStringList {"000003 DERDE", "000003", "000003 DERDE", "000003 DERDE", "000003 DERDE"}));
}

TEST_P(Renumbering, ALockedDocumentStopsTheRunAndNothingChanges)
{
    renumbered("000512", "NIEUW", "000034");
    renumbered("000513", "ANDER", "000035");
    documents("000034", "00000001");
    documents("000035", "00000002");
    // Another workstation holds the second customer's invoice.
    data::DataSession other(db);
    auto& invoices = other.select(schema::f_hfpx);
    for (invoices.goTop(); !invoices.eof(); invoices.skip())
        if (invoices.current()[schema::f_hfpx.hf_klt] == QLatin1String("000035"))
            break;
    ASSERT_TRUE(invoices.tryLock());
    masterdata::customers::RenumberForm form;
    form.waitMs = 0;
    ASSERT_TRUE(form.start());
    drive.expectMessage("");
    form.accept();
    drive.verifyMessages();
    EXPECT_EQ(carriers("00000001")[0], QStringLiteral("000034 OUD")) << "the first customer's documents stay too";
    EXPECT_EQ(carriers("00000002")[4], QStringLiteral("000035 OUD"));
}

INSTANTIATE_TEST_SUITE_P(Engines, Renumbering, ::testing::ValuesIn(test::customerEngines()));

} // namespace
