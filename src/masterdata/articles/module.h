#pragma once

namespace orv::masterdata {

// The articles form, its bulk operations and the composition editor.
void registerArticleForms();

} // namespace orv::masterdata
