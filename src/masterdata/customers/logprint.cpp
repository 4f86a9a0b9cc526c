#include "masterdata/customers/logprint.h"

#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/ui/controls.h"
#include "routines/logs.h"
#include "routines/records.h"
#include "schema/customers.h"
#include "session/codelists.h"

namespace orv::masterdata::customers {

namespace {

using namespace ui::layout;
using schema::klant_log;

// The choice of kind writes straight into the form's member.
class MemberBinding final : public ui::Binding {
public:
    explicit MemberBinding(QString& target) : target_(&target) { }
    [[nodiscard]] Value read() const override { return Value(*target_); }
    void write(const Value& v) override { *target_ = text::trim(v.text()); }

private:
    QString* target_;
};

} // namespace

CustomerLogPrint::CustomerLogPrint() : ListPrintForm(QStringLiteral("kivklantlog_print"))
{
    setCaption(QStringLiteral("Afdrukken logging"));
    rapport = QStringLiteral("klanten_log");
    auto kinds = [] {
        std::vector<ui::ComboBox::Item> items;
        for (const auto& row : session::lists().tLogTypes.rows())
            items.push_back({row.text, Value(row.code)});
        return items;
    };
    auto type = ui::combo(ui::FieldRef {}, std::vector<ui::ComboBox::Item> {})
                    .name(QStringLiteral("sel_type"))
                    .allowEmpty()
                    .editWhen(ui::EditWhen::Always);
    type.factory([this, kinds](ui::FormWindow& f, QWidget* parent, const ui::ControlSpec& spec) {
        return std::make_unique<ui::ComboBox>(f, spec.controlName(), std::make_unique<MemberBinding>(sel_type), parent,
                                              ui::RowSource::array(kinds));
    });
    listTypes = {{QStringLiteral("Logging klanten"), Form {{"Type", type}}}};
}

bool CustomerLogPrint::init()
{
    sel_klant = text::trim(parameter(0).text());
    return ListPrintForm::init();
}

bool CustomerLogPrint::ok()
{
    data::Query q(session().database());
    auto t = q.from(klant_log);
    q.where(t.col(klant_log.kl_klant) == Value(sel_klant));
    if (!sel_type.isEmpty())
        q.where(t.col(klant_log.kl_type) == Value(sel_type));
    q.orderBy(t.col(klant_log.kl_datum));
    std::unique_ptr<data::Cursor> found = q.run(QStringLiteral("klant_log_rows"));
    // The rows as they are, with the text of their kind beside its code.
    auto def = data::CursorDef::like(klant_log, QStringLiteral("sqlKlant_Log"), false);
    def->add(QStringLiteral("kl_soort"), data::FieldType::Char, 20);
    // The customer's name, for the title.
    def->add(QStringLiteral("kl_naam"), data::FieldType::Char, schema::klpx.kl_nam.def().width);
    const QString name = text::trim(routines::GetDataField(session(), QStringLiteral("klpx"), QStringLiteral("code"),
                                                           Value(sel_klant), QStringLiteral("kl_nam"))
                                        .text());
    auto lines = std::make_unique<data::Cursor>(std::move(def), QStringLiteral("sqlKlant_Log"));
    const data::TableDef& table = found->table();
    for (found->goTop(); !found->eof(); found->skip()) {
        lines->append();
        for (int f = 0; f < table.fieldCount(); ++f)
            if (lines->table().fieldIndex(table.field(f).name) >= 0)
                lines->setValue(table.field(f).name, found->current().value(f));
        lines->setValue(QStringLiteral("kl_naam"), Value(name));
        lines->setValue(QStringLiteral("kl_soort"),
                        Value(routines::logTypeOms(found->current().value(QStringLiteral("kl_type")).text())));
    }
    lines->commit();
    lines->goTop();
    session().addCursor(std::move(lines));
    const bool done = listRun();
    return done;
}

} // namespace orv::masterdata::customers
