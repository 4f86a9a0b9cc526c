// The lookups of the letter screens: claim dossiers by code, and letters by code.
#pragma once

#include "controls/lookup.h"

namespace orv::office {

// "serdossier": the claim dossiers, by code, with the injured party, the plate and the make shown.
controls::LookupDef dossierLookupDef();
// "wrddossierauto_brieven_search": the letters, by code, with their document and language.
controls::LookupDef letterLookupDef();

} // namespace orv::office
