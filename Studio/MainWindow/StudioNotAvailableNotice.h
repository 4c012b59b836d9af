#pragma once

// What a command says when its operation is not in this build: a warning in
// the log in any case, and a message box over `parent` when dialogs are
// enabled. Main thread only.

class QString;
class QWidget;

namespace kvon {

class StudioNotAvailableNotice {
public:
    static void Show(QWidget* parent, const QString& title, const QString& text);
};

} // namespace kvon
