#pragma once

// The search field control: its text is the property "SearchBox.text"; every
// accepted user entry is announced through textChanged. Main thread only.

#include <UIPlatform/API/SearchCondition.h>
#include <UIPlatform/API/Widget.h>

#include <signals.h>

#include <locale>
#include <string>

namespace kvon {
class SearchBoxImpl;
}

namespace kvon::uiplatform::controls {

class SearchBox : public widget::Widget {
public:
    // An empty style sheet stands for "SearchBox.qss".
    explicit SearchBox(const std::string& name = std::string(), const std::wstring& styleSheetFileName = {},
                       widget::Widget* parent = nullptr);
    ~SearchBox() override;

    std::string getText() const;
    bool setText(const std::string& text);
    void resetText();
    Property* text() const;
    // The condition of the current text (lenient quoting); the null
    // condition for an empty or blank text.
    SearchCondition getSearchCondition(const std::locale& locale) const;
    std::string getHintText() const;
    void setHintText(const std::string& text);

    std::string getType() const override;

    // After each accepted user entry, with the new text.
    signals::signal<void(const std::string&)> textChanged;

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;

private:
    void onTextChanged(const std::string& text);
    kvon::SearchBoxImpl* impl() const;
};

} // namespace kvon::uiplatform::controls
