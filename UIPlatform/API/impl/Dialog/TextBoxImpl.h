#pragma once

// Implementation of ModalTextBox: a movable panel in window mode holding
// the TextBoxQWidget. show() is the modal run; OK raises textAccepted first.

#include <UIPlatform/API/impl/Dialog/MessageFormImpl.h>

#include <signals.h>

#include <string>

namespace kvon {

class TextBoxQWidget;

class TextBoxImpl : public MessageFormImpl {
public:
    TextBoxImpl(const std::string& text, int buttons, bool lightBox);
    ~TextBoxImpl() override;

    TextBoxQWidget* widget() const;
    // What the edit field holds now.
    std::string currentText() const;

    // OK was pressed (before the run ends).
    signals::signal<void()> textAccepted;

private:
    signals::connection m_okSubscription;
};

} // namespace kvon
