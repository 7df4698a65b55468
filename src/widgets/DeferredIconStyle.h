#pragma once

#include <QProxyStyle>

namespace vigilo {

// The application's style, unchanged but for one thing: its own icons (the
// menu bar's overflow button, the line edits' clear button, ...) are read
// from their image files only when they are first shown. Reading them while
// the window was built made Qt try every image plugin on the machine,
// loading each: a twentieth of the start-up, for buttons seldom seen.
class DeferredIconStyle : public QProxyStyle {
public:
    explicit DeferredIconStyle(const QString &baseKey);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};

} // namespace vigilo
