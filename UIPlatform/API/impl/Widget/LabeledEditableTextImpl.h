#pragma once

// Implementation of LabeledEditableText: hosts the labelled editable text
// row (or a derived row), passes the control's setters on to it and reports
// the user's actions. Once Qt has destroyed the row the setters do nothing.

#include <UIPlatform/API/QtHostWidgetImpl.h>

#include <signals.h>

#include <memory>
#include <string>

class QValidator;

namespace kvon {

namespace uiplatform::qt {
class LabeledEditableTextQWidget;
}

class LabeledEditableTextImpl : public QtHostWidgetImpl {
public:
    // An empty style sheet stands for "LabeledEditableText.qss".
    LabeledEditableTextImpl(const std::wstring& styleSheet, const std::wstring& configStyleSheet);
    // For derived implementations: hosts `widget` (a LabeledEditableTextQWidget
    // or derived) and reports only its commits.
    LabeledEditableTextImpl(std::unique_ptr<QWidget> widget, const std::wstring& styleSheet,
                            const std::wstring& configStyleSheet);
    ~LabeledEditableTextImpl() override;

    void setTitle(const std::string& text);
    void setValue(const std::string& text, bool flag);
    void setDisplayText(const std::string& text);
    void setPostfix(const std::string& text);
    void setEditable(bool editable);
    void setEnabled(bool enabled);
    void setPlaceholderText(const std::string& text);
    void setEditAreaToolTip(const std::string& text);
    void setValueToolTip(const std::string& text);
    void setValidator(int validator);
    void setValidationRegexStr(const std::string& pattern, bool caseInsensitive);
    void setQValidator(const QValidator* validator);
    void setEnableEditIndicator(bool enable);

    uiplatform::qt::LabeledEditableTextQWidget* rowWidget() const;

    signals::signal<void(const std::string&)> textEdited;
    signals::signal<void(const std::string&)> textChanged;
    signals::signal<void()> editIndicatorClicked;
    signals::signal<void()> mousePressed;
};

} // namespace kvon
