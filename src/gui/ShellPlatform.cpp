/*
 * Holds one process-wide ShellPlatform, built by native() when current() is first called.
 */
#include "gui/ShellPlatform.h"

namespace vrx::app {

ShellPlatform& ShellPlatform::current() {
    static ShellPlatform platform = native();
    return platform;
}

} // namespace vrx::app
