/*
 * Fills in two lookup definitions, each giving the table to search, the key column whose value is
 * returned and the columns with their Dutch captions; both are built anew on each call, so a
 * caller may change its own copy.
 */
#include "office/lookups.h"

namespace orv::office {

using controls::lookupColumn;

controls::LookupDef dossierLookupDef()
{
    controls::LookupDef d;
    d.name = QStringLiteral("serdossier");
    d.caption = QStringLiteral("Opzoeken schadedossiers");
    d.table = QStringLiteral("dossiers");
    d.returnKey = QStringLiteral("ds_code");
    d.columns = {lookupColumn("ds_code", "code", "Dossier"), lookupColumn("ds_bschlnaam", "", "Schadelijder"),
                 lookupColumn("ds_vplaat", "", "Nummerplaat"), lookupColumn("ds_vmerk", "", "Merk"),
                 lookupColumn("ds_vmodel", "", "Model")};
    return d;
}

controls::LookupDef letterLookupDef()
{
    controls::LookupDef d;
    d.name = QStringLiteral("wrddossierauto_brieven_search");
    d.caption = QStringLiteral("Opzoeken brieven");
    d.table = QStringLiteral("autodocs");
    d.returnKey = QStringLiteral("ad_code");
    // ad_code is the return key as well as the first column, so the value handed back is one the
    // user can see.
    d.columns = {lookupColumn("ad_code", "code", "Code"), lookupColumn("ad_file", "", "Document"),
                 lookupColumn("ad_taal", "", "Taal"), lookupColumn("ad_listnaam", "", "Gegevensbron")};
    return d;
}

} // namespace orv::office
