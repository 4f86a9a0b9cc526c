/*
 * The row source runs a query that fills a small cursor in memory with two columns, the text to
 * show and the code to store. The customer function supplies the query's one parameter, so the
 * rows follow the customer at the moment of reading.
 */
#include "masterdata/addresses.h"

#include "platform/base/text.h"
#include "platform/data/cursor.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "schema/customers.h"

namespace orv::masterdata {

ui::RowSource deliveryAddresses(data::DataSession& session, std::function<QString()> customer)
{
    // The session is held by reference and must outlive the returned row source.
    const auto run = [&session](const std::vector<Value>& params) {
        auto def = std::make_unique<data::CursorDef>(QStringLiteral("_adressen"));
        def->add(QStringLiteral("adres"), data::FieldType::Char, 200);
        def->add(QStringLiteral("code"), data::FieldType::Char, 6);
        auto out = std::make_unique<data::Cursor>(std::move(def), QStringLiteral("_adressen"));
        const QString code = text::trim(params.at(0).text());
        // Without a customer the list stays empty, instead of searching for addresses with a blank
        // ka_ref.
        if (!code.isEmpty()) {
            const auto& ka = schema::f_kapx;
            data::Query q(session.database());
            auto a = q.from(ka);
            q.where(a.col(ka.ka_ref) == Value(code));
            q.orderBy(a.col(ka.ka_nam));
            auto rows = q.run(QStringLiteral("_addresses"));
            for (const data::Record& r : rows->rows()) {
                out->append();
                // The parts are trimmed before joining, giving for example "Magazijn, Kerkstraat
                // 1, Gent".
                out->setValue(0,
                              Value(text::trimRight(r[ka.ka_nam]) + QStringLiteral(", ") + text::trimRight(r[ka.ka_str])
                                    + QStringLiteral(", ") + text::trimRight(r[ka.ka_gem])));
                out->setValue(1, Value(text::trim(r[ka.ka_cod])));
            }
        }
        out->acceptChanges();
        return out;
    };
    return ui::RowSource::query(run, {[customer = std::move(customer)] { return Value(customer()); }}, 1);
}

} // namespace orv::masterdata
