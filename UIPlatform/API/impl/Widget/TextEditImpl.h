#pragma once

// Implementation of TextEdit: hosts an eliding multi-line editor and reports
// the whole text after each accepted edit. Once Qt has destroyed the editor
// the setters do nothing and the text reads empty.

#include <UIPlatform/API/QtHostWidgetImpl.h>

#include <signals.h>

#include <string>

namespace kvon {

namespace uiplatform::qt {
class QElidePlainTextEdit;
}

class TextEditImpl : public QtHostWidgetImpl {
public:
    // An empty style sheet stands for "TextEdit.qss".
    TextEditImpl(const std::wstring& styleSheet, const std::wstring& configStyleSheet);
    ~TextEditImpl() override;

    uiplatform::qt::QElidePlainTextEdit* textEdit() const;

    // Leaves the editor alone when it shows this text already.
    void setText(const std::string& text);
    void setEditable(bool editable);
    void setEnabled(bool enabled);
    void setPlaceholderText(const std::string& text);
    std::string getText() const;

    signals::signal<void(const std::string&)> textChanged;
};

} // namespace kvon
