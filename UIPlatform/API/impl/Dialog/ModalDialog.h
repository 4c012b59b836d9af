#pragma once

// The library's general modal dialog: a frameless window with an optional
// title and text, any Qt widgets the caller adds, and up to three buttons.
// show() blocks in a nested event loop until a button is pressed (its
// StandardButton is returned) or the window is hidden (NoButton). The
// title-bar close button is hidden at first; it ends the run with Cancel.
//
// The text is plain text unless setRichText(true) marks it as a fixed
// template, into which the caller HTML-escapes any outside data; links open
// only for http, https and mailto.

#include <UIPlatform/API/impl/Dialog/ModalBoxBase.h>

#include <string>

class QWidget;

namespace kvon {
class ModalDialogImpl;
}

namespace kvon {
namespace uiplatform {

class ModalDialog : public ModalBoxBase {
public:
    // buttons: the StandardButton flags to show; lightBox dims the main
    // window from construction to the end of the run. The style sheet name
    // may be empty (no sheet) but not null.
    ModalDialog(const std::string& title, const std::string& text, int buttons, bool lightBox,
                const wchar_t* styleSheet);
    ModalDialog(const std::string& text, int buttons, bool lightBox, const wchar_t* styleSheet);
    explicit ModalDialog(int buttons = StandardButton::OK | StandardButton::Cancel, bool lightBox = false,
                         const wchar_t* styleSheet = L"ModalDialog.qss");
    ~ModalDialog() override;

    std::string getType() const override;

    // Under the text and the earlier items.
    void addItem(QWidget* widget);

    // Every button whose flag is set.
    void setButtonEnabled(int buttons, bool enabled);

    void setRichText(bool richText);

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;
    kvon::ModalDialogImpl* getImpl() const;
};

} // namespace uiplatform
} // namespace kvon
