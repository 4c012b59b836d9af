#pragma once

// A row with a title and an in-place editable value, followed by a postfix
// (a unit) and an edit indicator. Properties: "title", "value" (main
// value, written on commit), "postfix", "displayvalue", "editable",
// "enabled", "regexStr", "validator" (0 none, 1 decimal, 2 integer),
// "editareatooltip", "valuetooltip", "placeholdertext",
// "enableEditIndicator". textEdited fires on every keystroke and writes
// nothing; textChanged fires on a commit while "value" still holds the
// previous text.

#include <UIPlatform/API/Widget.h>

#include <signals.h>

#include <memory>
#include <string>

class QValidator;

namespace kvon {
class LabeledEditableTextImpl;
}

namespace kvon::uiplatform::controls {

class LabeledEditableText : public widget::Widget {
public:
    LabeledEditableText(const std::string& title, const std::string& value, const std::string& displayValue,
                        bool editable, const std::string& name, const std::wstring& styleSheet = std::wstring(),
                        const std::wstring& configStyleSheet = std::wstring());
    LabeledEditableText(const std::string& title, const std::string& value, bool editable, const std::string& name,
                        const std::wstring& styleSheet = std::wstring(),
                        const std::wstring& configStyleSheet = std::wstring());
    // For derived controls: `impl` is a LabeledEditableTextImpl or derived;
    // the style-sheet names are those it carries.
    LabeledEditableText(std::unique_ptr<kvon::WidgetImpl> impl, const std::string& title, const std::string& value,
                        const std::string& displayValue, bool editable, const std::string& name,
                        const std::wstring& styleSheet, const std::wstring& configStyleSheet);
    LabeledEditableText(std::unique_ptr<kvon::WidgetImpl> impl, const std::string& title, const std::string& value,
                        bool editable, const std::string& name, const std::wstring& styleSheet,
                        const std::wstring& configStyleSheet);
    ~LabeledEditableText() override;

    std::string getType() const override;
    // "value".
    std::shared_ptr<Property> value() const override;

    std::shared_ptr<Property> title() const;
    std::string getTitle() const;
    bool setTitle(const std::string& text);
    std::string getValue() const;
    bool setValue(const std::string& text);
    std::shared_ptr<Property> postfix() const;
    std::string getPostfix() const;
    bool setPostfix(const std::string& text);
    std::shared_ptr<Property> displayValue() const;
    std::string getDisplayValue() const;
    bool setDisplayValue(const std::string& text);
    std::shared_ptr<Property> editable() const;
    bool getEditable() const;
    bool setEditable(bool editable);
    std::shared_ptr<Property> enabled() const;
    bool getEnabled() const;
    void setEnabled(bool enabled);
    std::shared_ptr<Property> enableEditIndicator() const;
    bool getEnableEditIndicator() const;
    void setEnableEditIndicator(bool enable);
    std::shared_ptr<Property> placeholderText() const;
    std::string getPlaceholderText() const;
    bool setPlaceholderText(const std::string& text);
    std::shared_ptr<Property> editAreaToolTip() const;
    std::string getEditAreaToolTip() const;
    bool setEditAreaToolTip(const std::string& text);
    std::shared_ptr<Property> valueToolTip() const;
    std::string getValueToolTip() const;
    bool setValueToolTip(const std::string& text);
    // Validators::Validator as an integer.
    int getValidator() const;
    bool setValidator(int validator);
    bool setValidationRegexStr(const std::string& pattern, bool caseInsensitive);
    // Caller-owned; no property records it, and the next "validator" or
    // non-empty "regexStr" write replaces it.
    void setQValidator(const QValidator* validator);
    // Writes "value" exactly as a user commit does.
    void onTextChanged(const std::string& text);

    static widget::Widget* CreateSample();

    signals::signal<void(const std::string&)> textEdited;
    signals::signal<void(const std::string&)> textChanged;
    signals::signal<void()> editIndicatorClicked;
    signals::signal<void()> mousePressed;

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;
    kvon::LabeledEditableTextImpl* getImpl() const;

private:
    void init(const std::string& title, const std::string& value, const std::string& displayValue, bool editable,
              const std::string& name);

    bool m_inHandler = false;
};

} // namespace kvon::uiplatform::controls
