#pragma once

// Implementation of EditableText: hosts the editable text widget on
// "EditableText.qss" and re-emits its commits. Once Qt has destroyed the
// widget the setters do nothing.

#include <UIPlatform/API/QtHostWidgetImpl.h>

#include <signals.h>

#include <string>

namespace kvon {

namespace uiplatform::qt {
class EditableTextQWidget;
}

class EditableTextImpl : public QtHostWidgetImpl {
public:
    EditableTextImpl();
    ~EditableTextImpl() override;

    void setText(const std::string& text, bool flag);
    void setDisplayText(const std::string& text);
    void setEditable(bool editable);
    void setValidationRegexStr(const std::string& pattern, bool caseInsensitive);

    uiplatform::qt::EditableTextQWidget* editableTextWidget() const;

    signals::signal<void(const std::string&)> textCommitted;
};

} // namespace kvon
