/*
 * Fills a line of extra work from an article and works out its selling price. takeExtraWorkArticle
 * writes the purchase price, accessories and minutes into the line, and the mark-ups where the
 * article has a material class. extraWorkPrice reads those fields back together with the project's
 * costs and stores nothing. The line may be edited between the two calls, so the price follows
 * what the line holds at that moment and not the article.
 */
#include "projects/extrawork.h"

#include "platform/base/text.h"
#include "platform/data/session.h"
#include "routines/compositions.h"
#include "routines/ownarea.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "schema/projects.h"

#include <algorithm>

namespace orv::projects {

using data::Record;
using routines::detail::findRow;
using routines::detail::ownArea;
using schema::f_arpx;
using schema::f_mapx;
using schema::f_pjhpx;

// One shared instance, because ExtraWorkForm::bind recognises the line's fields by its address.
const ExtraWorkLine& extraWorkLine()
{
    static const ExtraWorkLine line;
    return line;
}

namespace {

// Adds a percentage and rounds to two decimals: 12.50 raised by 10 gives 13.75. Since each part is
// rounded here, selling() equals the sum of the parts as shown.
Decimal raised(const Decimal& base, const Decimal& percent)
{
    return (base + base * percent / Decimal(100)).round(2);
}

} // namespace

ExtraWorkPrice extraWorkPrice(const Record& line, const Record& project)
{
    const ExtraWorkLine& v = extraWorkLine();
    ExtraWorkPrice p;
    p.material = raised(line[v.vd_prijs], line[v.vd_verhmat]);
    p.accessories = raised(line[v.vd_toeb], line[v.vd_verhtoe]);
    // Travel counts there and back and is added to the cost of an hour: at 40 an hour, 0.50 a km
    // and 10 km the hour costs 50, so 30 minutes come to 25 before the mark-up.
    const Decimal hourly
        = Decimal(project[f_pjhpx.ph_uurkost]) + project[f_pjhpx.ph_kmkost] * project[f_pjhpx.ph_afst] * Decimal(2);
    p.labour = raised(hourly / Decimal(60) * line[v.vd_mont], line[v.vd_verhwer]);
    return p;
}

void takeExtraWorkArticle(data::DataSession& session, const routines::CompositionSettings& settings, Record& line,
                          const Record& project)
{
    const ExtraWorkLine& v = extraWorkLine();
    const QString group = text::trimRight(line[v.vd_grc]);
    const QString code = text::trimRight(line[v.vd_art]);
    // The group is padded to its full width so that the code starts at a fixed place in the key.
    const QString key = text::padRight(group, f_arpx.ar_grc.def().width) + code;
    const auto article = code.isEmpty() ? std::nullopt : findRow(ownArea(session, f_arpx), f_arpx.arcod, key);
    if (!article) {
        line.set(v.vd_oms, QString());
        line.set(v.vd_vke, QString());
        line.set(v.vd_link, QString());
        line.set(v.vd_prijs, Decimal(0));
        return;
    }
    const Record& a = *article;
    const QString language = text::upper(text::trim(project[f_pjhpx.ph_taal]));
    if (language == u"F") {
        line.set(v.vd_oms, text::trimRight(a[f_arpx.ar_omf]));
        line.set(v.vd_vke, text::trim(a[f_arpx.ar_fve]));
    } else if (language == u"E" || language == u"D") {
        line.set(v.vd_oms, text::trimRight(a[f_arpx.ar_omn]));
    } else {
        line.set(v.vd_oms, text::trimRight(a[f_arpx.ar_omn]));
        line.set(v.vd_vke, text::trim(a[f_arpx.ar_nve]));
    }
    // A plain article leaves no composition of the article chosen before it behind.
    const QString master = text::trim(a[f_arpx.ar_link]);
    // The copy has to be in vd_link before LinkKost is called below, which is given the
    // composition from that field.
    line.set(v.vd_link, master.isEmpty() ? QString() : routines::LinkCopy(session, settings, master));
    Decimal accessories;
    Decimal minutes;
    const Decimal cost = routines::LinkKost(session, settings, project[f_pjhpx.ph_dat], key,
                                            text::trim(line[v.vd_link]), accessories, minutes, true);
    // A negative cost is taken as 0.
    line.set(v.vd_akp, std::max(cost, Decimal()));
    // The purchase price starts from the cost found; it stays editable for a plain article.
    line.set(v.vd_prijs, std::max(cost, Decimal()));
    line.set(v.vd_toeb, accessories);
    line.set(v.vd_mont, minutes);
    const QString materialCode = text::trim(a[f_arpx.ar_mat]);
    const auto material
        = materialCode.isEmpty() ? std::nullopt : findRow(ownArea(session, f_mapx), f_mapx.matcod, materialCode);
    if (material) {
        line.set(v.vd_verhmat, (*material)[f_mapx.ma_verhmat]);
        line.set(v.vd_verhtoe, (*material)[f_mapx.ma_verhtoe]);
        line.set(v.vd_verhwer, (*material)[f_mapx.ma_verhwer]);
        line.set(v.vd_mat, (*material)[f_mapx.ma_cod]);
        line.set(v.vd_matoms, text::trimRight((*material)[f_mapx.ma_oms]));
    } else {
        // Without a material row the three mark-ups stay as the line had them.
        line.set(v.vd_mat, QString());
        line.set(v.vd_matoms, QString());
    }
}

} // namespace orv::projects
