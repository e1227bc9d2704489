#pragma once

namespace vrx {

// Keeps the secrets a running program holds in memory out of core files and away from
// other processes of the same user: no core dump on a crash, and no ptrace attach or
// /proc/PID/mem read by them. Called first thing in main of both programs. False when the
// system refused either setting (the program still runs).
bool forbidCoreDumps();

} // namespace vrx
