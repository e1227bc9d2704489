#pragma once

class QMimeData;

namespace vrx::app {

// Adds to clipboard content the system's marks that keep it out of clipboard histories
// (Linux: the clipboard managers' password hint; Windows: the formats that exclude it from
// clipboard history, cloud clipboard and monitors).
void markSecret(QMimeData& data);

} // namespace vrx::app
