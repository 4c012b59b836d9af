/*
 * Declares the text row with a link button, where texts for the button travel as properties and
 * its icon is exchanged directly with the implementation object.
 */
#pragma once

// A LabeledEditableText with a link button beside the value. Own
// properties: "linkbuttontitle", "linkbuttontooltip"; a click of the button
// emits linkClicked and the owner decides what the link does.

#include <UIPlatform/API/LabeledEditableText.h>

#include <QIcon>

namespace kvon {
// A forward declaration is enough because the header uses the type just as a pointer.
class LabeledEditableTextLinkImpl;
}

namespace kvon::uiplatform::controls {

class LabeledEditableTextLink : public LabeledEditableText {
public:
    // With every argument defaulted this is also the default constructor, giving a read-only row
    // with empty texts.
    LabeledEditableTextLink(const std::string& title = std::string(), const std::string& linkButtonTitle = std::string(),
                            const std::string& value = std::string(), bool editable = false,
                            const std::string& name = std::string(), const std::wstring& styleSheet = std::wstring(),
                            const std::wstring& configStyleSheet = std::wstring());
    // Nothing is defaulted here, so a caller who wants a display text must pass all eight
    // arguments, style-sheet names included.
    LabeledEditableTextLink(const std::string& title, const std::string& linkButtonTitle, const std::string& value,
                            const std::string& displayValue, bool editable, const std::string& name,
                            const std::wstring& styleSheet, const std::wstring& configStyleSheet);
    ~LabeledEditableTextLink() override;

    std::string getType() const override;

    std::shared_ptr<Property> linkButtonTitle() const;
    std::string getLinkButtonTitle() const;
    bool setLinkButtonTitle(const std::string& text);
    std::shared_ptr<Property> linkButtonToolTip() const;
    std::string getLinkButtonToolTip() const;
    bool setLinkButtonToolTip(const std::string& text);
    void setLinkButtonIcon(const QIcon& icon);
    QIcon getLinkButtonIcon() const;

    static widget::Widget* CreateSample();

    signals::signal<void()> linkClicked;

protected:
    // Overrides must forward names they do not know to LabeledEditableText.
    void setWidgetValue(const std::string& name, const kvon::Dom& value) override;
    // Each constructor calls this once; a second call would connect the click twice.
    void initProps(const std::string& linkButtonTitle);

private:
    static const bool RegisterSample;
    kvon::LabeledEditableTextLinkImpl* linkImpl() const;
};

} // namespace kvon::uiplatform::controls
