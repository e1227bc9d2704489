#include "gui/QuitSignals.h"

namespace vrx::app {

// Windows has no such signals for a windowed program. The end of the session reaches it as
// WM_ENDSESSION, on which the toolkit emits aboutToQuit: the exit actions run from there.
QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {}

QuitSignals::~QuitSignals() = default;

} // namespace vrx::app
