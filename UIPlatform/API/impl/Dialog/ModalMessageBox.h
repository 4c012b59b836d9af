#pragma once

// The library's box for notices and questions: an optional title, a message
// and up to three buttons (OK, Cancel and a Custom button that the caller
// names), application-modal over the (optionally dimmed) main window.
// show() blocks in a nested event loop and returns the button that ended
// the box, or NoButton when its window was hidden otherwise. The close
// button in the title bar is hidden at first; it ends the run with Cancel.
//
// The message is plain text: paths, error texts and names from data show as
// they are. A caller whose message is a fixed rich-text template (one that
// needs a link) calls setRichText(true) and HTML-escapes every piece of
// outside data it puts into the template; links open only for http, https
// and mailto.

#include <UIPlatform/API/impl/Dialog/ModalBoxBase.h>

#include <string>

namespace kvon {
class MessageBoxImpl;
}

namespace kvon {
namespace uiplatform {

class ModalMessageBox : public ModalBoxBase {
public:
    // buttons: StandardButton flags; a button not named is hidden for good.
    // lightBox dims the main window from construction to the end of the run.
    // An empty style sheet means "ModalMessageBox.qss", an empty
    // configuration style sheet "GlobalConfig.qss".
    ModalMessageBox(const std::string& title, const std::string& text,
                    int buttons = StandardButton::OK | StandardButton::Cancel, bool lightBox = true,
                    const std::wstring& styleSheet = std::wstring(),
                    const std::wstring& configStyleSheet = std::wstring());
    ModalMessageBox(const std::string& text, int buttons = StandardButton::OK | StandardButton::Cancel,
                    bool lightBox = true, const std::wstring& styleSheet = std::wstring(),
                    const std::wstring& configStyleSheet = std::wstring());
    explicit ModalMessageBox(int buttons = StandardButton::OK | StandardButton::Cancel, bool lightBox = true,
                             const std::wstring& styleSheet = std::wstring(),
                             const std::wstring& configStyleSheet = std::wstring());
    ~ModalMessageBox() override;

    std::string getType() const override;

    // Builds a box with the default style sheets, runs it and returns the result.
    static StandardButton Warning(const std::string& title, const std::string& text, int buttons, bool lightBox);
    static StandardButton Warning(const std::string& text, int buttons, bool lightBox);

    // Marks the message as a fixed rich-text template (see above).
    void setRichText(bool richText);

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;
    kvon::MessageBoxImpl* getImpl() const;
};

} // namespace uiplatform
} // namespace kvon
