#pragma once

// The framework's prompt over Qt's message boxes: the boxes the document,
// the model and the application showed themselves before, with the same
// titles, texts, buttons and parents. The main window installs it on the
// application.
//
// Main thread only.

#include <Framework/KvonPrompt.h>

namespace kvon {

class MessageBoxPrompt : public KvonPrompt {
public:
    Button show(Icon icon, Over over, const QString& title, const QString& text, int buttons,
                Button defaultButton) override;
    void notify(Icon icon, const QString& title, const QString& text) override;
};

} // namespace kvon
