#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <chrono>

class QString;

namespace vrx::app {

// Puts secrets (a password, a user name, generated passwords) on the clipboard for a short
// time. The content carries the system's marks that keep it out of clipboard histories (on
// Linux the hint "x-kde-passwordManagerHint" = "secret", see markSecret), and it is cleared
// when the time is up, at Lock and at exit, but only while the clipboard still holds it:
// whatever the user copied since stays. Only a digest of the secret is kept here, not the text.
class ClipboardGuard : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kHintFormat = "x-kde-passwordManagerHint";

    explicit ClipboardGuard(QObject* parent = nullptr);
    ~ClipboardGuard() override;

    // Replaces the clipboard's content with `text`, cleared after `keep`.
    void putSecret(const QString& text, std::chrono::milliseconds keep);

    // Clears the clipboard when it still holds the last secret put there; forgets it anyway.
    void clearIfOurs();

    // True while a secret put here is waiting to be cleared.
    bool pending() const { return !digest_.isEmpty(); }

private:
    QTimer timer_;
    QByteArray digest_;
};

} // namespace vrx::app
