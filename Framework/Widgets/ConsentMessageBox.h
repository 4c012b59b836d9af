#pragma once

// The usage-analytics consent dialog as a plain-text message box with a
// Close button; the application installs it as the analytics' presenter.
//
// Main thread only.

class QObject;
class QString;

namespace kvon {

class ConsentMessageBox {
public:
    ConsentMessageBox() = delete;

    // Modal over `parent` when it is a widget, else over no window.
    static void Show(QObject* parent, const QString& title, const QString& text);
};

} // namespace kvon
