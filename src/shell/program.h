// The entry program: start-up, the session and the end of the run.
#pragma once

namespace orv::shell {

int runProgram(int argc, char** argv);

} // namespace orv::shell
