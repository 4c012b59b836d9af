#pragma once

// The richer sibling of the message box: a title, an optional image at the
// left of the message, the message in a scroll area with word wrap, an
// optional check box whose state the caller reads after the run, and up to
// three buttons. show() runs it like the message box and returns the
// button that ended it (Cancel for the title-bar close button, which is
// shown from the start).
//
// The message is plain text unless setRichText(true) marks it as a fixed
// template, into which the caller HTML-escapes any outside data; links open
// only for http, https and mailto.

#include <UIPlatform/API/impl/Dialog/ModalBoxBase.h>

#include <memory>
#include <string>

namespace kvon {
class GenericModalDialogImpl;
}

namespace kvon {
namespace uiplatform {

class GenericModalDialog : public ModalBoxBase {
public:
    // An empty style sheet means "ModalDialog.qss"; lightBox dims the main
    // window from construction to the end of the run.
    explicit GenericModalDialog(const std::string& text = std::string(),
                                int buttons = StandardButton::OK | StandardButton::Cancel,
                                const std::wstring& styleSheet = std::wstring(), bool lightBox = true);
    ~GenericModalDialog() override;

    std::string getType() const override;

    // Builds a dialog with "ModalDialog.qss", runs it and returns the result.
    static StandardButton Warning(const std::string& text, int buttons, bool lightBox);

    // A file path or a Qt resource path; empty hides the image column.
    bool setImage(const std::string& imageName);
    std::string getImage() const;
    std::shared_ptr<Property> imageName() const;
    // Empty hides the check box.
    bool setCheckBoxText(const std::string& text);
    std::string getCheckBoxText() const;
    std::shared_ptr<Property> checkBoxText() const;
    void setCheckBoxChecked(bool checked);
    bool isCheckBoxChecked() const;
    std::shared_ptr<Property> toggled() const;

    void setRichText(bool richText);

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;
    kvon::GenericModalDialogImpl* getImpl() const;

private:
    void onCheckBoxToggled(bool checked);

    signals::connection m_checkBoxSubscription;
};

} // namespace uiplatform
} // namespace kvon
