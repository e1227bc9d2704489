/*
 * Stops core files with a zero core-size limit and by marking the process non-dumpable, and
 * returns true only when both calls succeed.
 */
#include "common/ProcessHygiene.h"

#include <sys/prctl.h>
#include <sys/resource.h>

namespace vrx {

bool forbidCoreDumps() {
    const rlimit none{0, 0};
    const bool noCore = ::setrlimit(RLIMIT_CORE, &none) == 0;
    const bool private_ = ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
    return noCore && private_;
}

} // namespace vrx
