#include "common/ProcessHygiene.h"

#include <windows.h>

namespace vrx {

// Windows writes no core file of its own; a crash goes to Windows Error Reporting, whose
// dialog and report upload this turns off for the process. (A machine-wide LocalDumps policy
// set by an administrator still applies.)
bool forbidCoreDumps() {
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    return true;
}

} // namespace vrx
