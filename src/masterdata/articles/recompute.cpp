/*
 * Asks for an article group and two options, then runs recomputeGroup on the answers. The
 * constructor lays out the controls over a small set of inputs and ticks both options; accept
 * reads them back, does the work in one call and closes the dialog. The group list reads through
 * the dialog's own session, while the recomputation gets a separate one that lasts for that call.
 */
#include "masterdata/articles/recompute.h"

#include "masterdata/articles/prices.h"
#include "platform/ui/layout.h"
#include "platform/ui/progress.h"
#include "schema/articles.h"
#include "session/app.h"

namespace orv::masterdata {

using namespace ui::layout;

namespace {

// The dialog's own inputs.
struct UpdPrzInputs : data::TableDef {
    UpdPrzInputs() : TableDef("updprz", "Herberekenen artikelprijzen") { }
    data::TextField group = text("groep", 3, "Groep");
    data::BoolField sel_vkp = logical("sel_vkp", "Herbereken vkp");
    data::BoolField sel_sam = logical("sel_sam", "Herbereken samengestelde artikels");
};

const UpdPrzInputs& inputs()
{
    // The controls are built from these field definitions, so one instance is made at first use
    // and kept until the program ends.
    static const UpdPrzInputs i;
    return i;
}

} // namespace

PriceRecomputeDialog::PriceRecomputeDialog()
    : Dialog(QStringLiteral("updprz")), session_(std::make_unique<data::DataSession>(session::app().databasePtr()))
{
    setCaption(QStringLiteral("Herberekenen artikelprijzen"));
    const auto& in = inputs();
    auto groups = ui::RowSource::table(
        [this] {
            auto& a = session_->select(schema::f_grpx);
            a.setOrder(schema::f_grpx.groms);
            return static_cast<data::Area*>(&a);
        },
        schema::f_grpx.gr_oms, schema::f_grpx.gr_cod);
    build(Column {
        Form {
            {"Artikelgroep herberekenen",
             ui::combo(in.group, groups).name(QStringLiteral("groep")).editWhen(ui::EditWhen::Always)},
            {"",
             ui::check(in.sel_vkp, QStringLiteral("Herbereken vkp"))
                 .name(QStringLiteral("sel_vkp"))
                 .editWhen(ui::EditWhen::Always)},
            {"",
             ui::check(in.sel_sam, QStringLiteral("Herbereken samengestelde artikels"))
                 .name(QStringLiteral("sel_sam"))
                 .editWhen(ui::EditWhen::Always)},
        },
        okCancel(true),
    });
    for (const char* n : {"sel_vkp", "sel_sam"})
        if (auto* c = control(QString::fromLatin1(n))) {
            c->display(Value(true));
            c->commit();
        }
}

void PriceRecomputeDialog::accept()
{
    auto value = [this](const char* n) {
        auto* c = control(QString::fromLatin1(n));
        return c && c->displayed() ? *c->displayed() : Value();
    };
    const QString group = value("groep").text();
    const bool vkp = value("sel_vkp").logical();
    const bool sam = value("sel_sam").logical();
    {
        // The inner block ends the progress display, and then the session, before the dialog asks
        // to close.
        data::DataSession s(session::app().databasePtr());
        ui::Progress p(QStringLiteral("Even geduld. Aanpassing prijzen ..."), 100);
        // The sel_sam tick is passed as `purchase`, which renews ordinary articles as well as
        // composite ones. An empty group stands for every article.
        recomputeGroup(s, currencySettings(), group, vkp, sam, [&p](int pct) {
            p.setText(QStringLiteral("Even geduld. Aanpassing prijzen (%1 %)...").arg(pct));
            p.setValue(pct);
        });
    }
    requestClose();
}

} // namespace orv::masterdata
