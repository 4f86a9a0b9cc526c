// The project screens: price requests, lines of extra or reduced work and the delivery of project lines.
#pragma once

namespace orv::projects {

void registerForms();

} // namespace orv::projects
