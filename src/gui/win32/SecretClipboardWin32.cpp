#include "gui/SecretClipboard.h"

#include "platform/win32/Win32Clipboard.h"

#include <QMimeData>

namespace vrx::app {

void markSecret(QMimeData& data) {
    // The toolkit puts a type that is not a MIME type under the clipboard format of that name.
    for (const auto& mark : platform::secretClipboardMarks())
        data.setData(QString::fromStdString(mark.format),
                     QByteArray(mark.bytes.data(), static_cast<qsizetype>(mark.bytes.size())));
}

} // namespace vrx::app
