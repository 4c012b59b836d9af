#pragma once

// A bare single-line text value that the user edits in place. Outside
// editing it shows "displayvalue" when set, else "text"; a commit writes
// "text" and then emits textEdited. Properties: "text" (main value),
// "displayvalue", "editable", "regexStr" ([pattern, case-insensitive]).

#include <UIPlatform/API/Widget.h>

#include <signals.h>

#include <memory>
#include <string>

namespace kvon {
class EditableTextImpl;
}

namespace kvon::uiplatform::controls {

class EditableText : public widget::Widget {
public:
    EditableText(const std::string& text, const std::string& displayValue, bool editable, const std::string& name);
    EditableText(const std::string& text, bool editable, const std::string& name);
    ~EditableText() override;

    std::string getType() const override;
    // "text".
    std::shared_ptr<Property> value() const override;

    std::string getText() const;
    bool setText(const std::string& text);
    std::shared_ptr<Property> displayValue() const;
    std::string getDisplayValue() const;
    bool setDisplayValue(const std::string& text);
    bool getEditable() const;
    bool setEditable(bool editable);
    bool setValidationRegexStr(const std::string& pattern, bool caseInsensitive);

    static widget::Widget* CreateSample();

    // After a user commit reached "text".
    signals::signal<void(const std::string&)> textEdited;

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;
    kvon::EditableTextImpl* getImpl() const;

private:
    void onTextEdited(const std::string& text);

    bool m_inHandler = false;
};

} // namespace kvon::uiplatform::controls
