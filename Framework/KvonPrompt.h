#pragma once

// What the framework tells or asks the user, without showing anything
// itself: the window that can show boxes installs an implementation on the
// application (KvonApplication::SetPrompt). Without one (no window, tests)
// the static calls below log the text and take the default answer, so
// nothing waits for a user who is not there.
//
// Main thread only.

#include <QString>

namespace kvon {

class KvonPrompt {
public:
    // The values of QMessageBox::StandardButton, so that an implementation
    // over Qt's boxes passes them straight through.
    enum Button : int { NoButton = 0x0, Ok = 0x400, Yes = 0x4000, No = 0x10000, Close = 0x200000 };
    enum class Icon { Information, Warning, Critical, Question };
    // The window a box is shown over.
    enum class Over { MainWindow, ActiveWindow };

    KvonPrompt() = default;
    KvonPrompt(const KvonPrompt&) = delete;
    KvonPrompt& operator=(const KvonPrompt&) = delete;
    virtual ~KvonPrompt();

    // A modal box; answers with the button pressed, as QMessageBox does.
    virtual Button show(Icon icon, Over over, const QString& title, const QString& text, int buttons,
                        Button defaultButton) = 0;
    // A plain-text box over the main window that does not wait for the
    // user; nothing without a main window.
    virtual void notify(Icon icon, const QString& title, const QString& text) = 0;

    // The installed prompt of the application; null without either.
    static KvonPrompt* Installed();

    // Through the installed prompt, else logged (information at level 3,
    // warnings and questions at 4, critical at 5) and answered with
    // `defaultButton`.
    static Button ask(Icon icon, Over over, const QString& title, const QString& text, int buttons = Ok,
                      Button defaultButton = NoButton);
};

} // namespace kvon
