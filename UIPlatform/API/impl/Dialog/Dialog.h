#pragma once

// A modal input dialog made of sections (DialogSection), each wrapping a
// widget and an optional validator. A section in error marks itself and
// the dialog's title and disables OK. exec() runs the dialog (a QDialog)
// and returns whether it was accepted; a handler of acceptRequested can
// keep it open. Callers may derive and override exec to prepare content.

#include <UIPlatform/API/ContainerWidget.h>
#include <UIPlatform/API/impl/Dialog/StandardButton.h>

#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/Properties/IValidator.h>

#include <memory>
#include <string>

namespace kvon {
class DialogImpl;
}

namespace kvon {
namespace uiplatform {

namespace widget {
class UIContext;
}

namespace dialog {

class DialogSection;

class Dialog : public widget::ContainerWidget {
public:
    using IValidator = kvon::Platform::Properties::IValidator;

    // buttons: 0x1 shows OK, 0x10 shows Cancel. An empty style sheet means
    // "dialog/Dialog.qss".
    Dialog(widget::UIContext* parent, const std::string& title, const std::string& name, int buttons,
           const std::wstring& styleSheet);
    ~Dialog() override;

    std::string getType() const override;

    // Wraps the widget in a new section (or takes a DialogSection as it is,
    // giving it the validator when one is passed); null for a null widget.
    std::shared_ptr<DialogSection> addWidget(std::shared_ptr<Widget> widget,
                                             std::shared_ptr<IValidator> validator = nullptr);
    // Removes a section, or the widget from the section that holds it (and
    // that section too once it is empty).
    void removeWidget(std::shared_ptr<Widget> widget);

    virtual void setPosition(const Vec<2, int>& position);
    virtual void setPosition(int x, int y);
    // Runs the dialog modally; true when it was accepted.
    virtual bool exec();

    void setButtons(int buttons);
    // One button: OK (0x1) or Cancel (0x10); other values do nothing. OK
    // follows the wish again once no section is in error.
    void setButtonEnabled(int button, bool enabled);
    void setButtonText(int button, const std::string& text);

    std::string getTitle() const;
    bool setTitle(const std::string& title);
    std::shared_ptr<Property> title() const;

    // The user asks to accept; a handler that sets the flag to false keeps
    // the dialog open.
    signals::signal<void(bool*)> acceptRequested;
    signals::signal<void()> accepted;
    signals::signal<void()> rejected;

protected:
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;
    kvon::DialogImpl* getImpl() const;

private:
    signals::connection m_acceptRelay;
};

} // namespace dialog
} // namespace uiplatform
} // namespace kvon
