#pragma once

// A multi-line text, such as a description. Properties: "value" (the
// text), "editable", "enabled", "placeholdertext" (null until set; setting
// null again keeps the last placeholder on screen). The editor reports the
// whole text once per accepted edit; Escape reports nothing.

#include <UIPlatform/API/Widget.h>

#include <memory>
#include <string>

namespace kvon {
class TextEditImpl;
}

namespace kvon::uiplatform::controls {

class TextEdit : public widget::Widget {
public:
    // An empty style sheet stands for "TextEdit.qss".
    explicit TextEdit(const std::string& value = std::string(), bool editable = false,
                      const std::string& name = std::string(), const std::wstring& styleSheet = std::wstring(),
                      const std::wstring& configStyleSheet = std::wstring());
    // For controls that bring their own implementation (it must report
    // accepted texts as a TextEditImpl does to be heard).
    TextEdit(std::unique_ptr<kvon::WidgetImpl> impl, const std::string& value, bool editable,
             const std::string& name, const std::wstring& styleSheet = std::wstring(),
             const std::wstring& configStyleSheet = std::wstring());
    ~TextEdit() override;

    std::string getType() const override;
    std::shared_ptr<Property> value() const override;

    std::shared_ptr<Property> editable() const;
    std::shared_ptr<Property> enabled() const;
    std::shared_ptr<Property> placeholderText() const;

    std::string getValue() const;
    std::string getPlaceholderText() const;
    bool getEditable() const;
    bool getEnabled() const;
    bool setValue(const std::string& value);
    bool setEditable(bool editable);
    bool setPlaceholderText(const std::string& text);
    void setEnabled(bool enabled);

    // A text from the editor, passed on to "value".
    void onTextChanged(const std::string& text);

    static widget::Widget* CreateSample();

protected:
    void initProps(const std::string& value, bool editable, const std::string& name);
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;

private:
    kvon::TextEditImpl* textImpl() const;

    bool m_reporting = false;
};

} // namespace kvon::uiplatform::controls
