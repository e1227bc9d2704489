/*
 * Tags clipboard data as secret with ClipboardGuard's hint format holding "secret".
 */
#include "gui/SecretClipboard.h"

#include "gui/ClipboardGuard.h"

#include <QMimeData>

namespace vrx::app {

void markSecret(QMimeData& data) {
    data.setData(ClipboardGuard::kHintFormat, "secret");
}

} // namespace vrx::app
