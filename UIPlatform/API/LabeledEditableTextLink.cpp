/*
 * Extends the editable text row with a link button by supplying a richer implementation object to
 * the base constructor. The base sets up the common properties and signals first, then initProps
 * adds the button's two properties and forwards its click. Property changes for the button are
 * handled in setWidgetValue, and other names are passed on to the base. The icon takes no part in
 * this and goes directly to the implementation and back.
 */
#include <UIPlatform/API/LabeledEditableTextLink.h>

#include <UIPlatform/API/impl/Widget/LabeledEditableTextLinkImpl.h>

#include <typeinfo>

namespace kvon::uiplatform::controls {

const bool LabeledEditableTextLink::RegisterSample =
    widget::Widget::RegisterClassName(typeid(LabeledEditableTextLink), &LabeledEditableTextLink::CreateSample);

// The implementation built here is what makes the cast in linkImpl valid. The style-sheet names
// take effect through it; the base constructor receives them as well but does not read them.
LabeledEditableTextLink::LabeledEditableTextLink(const std::string& title, const std::string& linkButtonTitle,
                                                 const std::string& value, bool editable, const std::string& name,
                                                 const std::wstring& styleSheet,
                                                 const std::wstring& configStyleSheet)
    : LabeledEditableText(std::make_unique<kvon::LabeledEditableTextLinkImpl>(styleSheet, configStyleSheet), title,
                          value, editable, name, styleSheet, configStyleSheet)
{
    // Has to wait until the base constructor is done. During that constructor virtual calls stop
    // at LabeledEditableText, so the link names would not reach this class's setWidgetValue.
    initProps(linkButtonTitle);
}

LabeledEditableTextLink::LabeledEditableTextLink(const std::string& title, const std::string& linkButtonTitle,
                                                 const std::string& value, const std::string& displayValue,
                                                 bool editable, const std::string& name,
                                                 const std::wstring& styleSheet,
                                                 const std::wstring& configStyleSheet)
    : LabeledEditableText(std::make_unique<kvon::LabeledEditableTextLinkImpl>(styleSheet, configStyleSheet), title,
                          value, displayValue, editable, name, styleSheet, configStyleSheet)
{
    initProps(linkButtonTitle);
}

LabeledEditableTextLink::~LabeledEditableTextLink()
{
    // The connected lambda captures this and emits the member linkClicked, so the source is cut
    // before that member is destroyed. The base destructor runs afterwards and disconnects the
    // inherited signals.
    linkImpl()->linkClicked.disconnect_all(false);
    linkClicked.disconnect_all(true);
}

void LabeledEditableTextLink::initProps(const std::string& linkButtonTitle)
{
    createProperty("linkbuttontitle", kvon::Dom(linkButtonTitle), Property::ReadWrite);
    createProperty("linkbuttontooltip", kvon::Dom(""), Property::ReadWrite);
    // The two signals share a name: the implementation's is the source, and the one emitted in the
    // lambda is this control's.
    linkImpl()->linkClicked.connect([this] { linkClicked.emit(true); });
}

widget::Widget* LabeledEditableTextLink::CreateSample()
{
    auto* sample = new LabeledEditableTextLink("Total Length", "Link", "32768.00", true, "sample");
    sample->setPostfix("mm");
    return sample;
}

std::string LabeledEditableTextLink::getType() const
{
    return "LabeledEditableTextLink";
}

kvon::LabeledEditableTextLinkImpl* LabeledEditableTextLink::linkImpl() const
{
    // Goes to Widget::getImpl directly and casts once to the most derived type. Both constructors
    // create a LabeledEditableTextLinkImpl, so the unchecked cast holds.
    return static_cast<kvon::LabeledEditableTextLinkImpl*>(Widget::getImpl());
}

std::shared_ptr<LabeledEditableTextLink::Property> LabeledEditableTextLink::linkButtonTitle() const
{
    return getProperty("linkbuttontitle");
}

std::string LabeledEditableTextLink::getLinkButtonTitle() const
{
    return getPropertyValue("linkbuttontitle").asString();
}

bool LabeledEditableTextLink::setLinkButtonTitle(const std::string& text)
{
    return setPropertyValue("linkbuttontitle", kvon::Dom(text));
}

std::shared_ptr<LabeledEditableTextLink::Property> LabeledEditableTextLink::linkButtonToolTip() const
{
    return getProperty("linkbuttontooltip");
}

std::string LabeledEditableTextLink::getLinkButtonToolTip() const
{
    return getPropertyValue("linkbuttontooltip").asString();
}

bool LabeledEditableTextLink::setLinkButtonToolTip(const std::string& text)
{
    return setPropertyValue("linkbuttontooltip", kvon::Dom(text));
}

// No property records the icon, so setWidgetValue never sees it and getLinkButtonIcon asks the
// implementation.
void LabeledEditableTextLink::setLinkButtonIcon(const QIcon& icon)
{
    linkImpl()->setLinkButtonIcon(icon);
}

QIcon LabeledEditableTextLink::getLinkButtonIcon() const
{
    return linkImpl()->getLinkButtonIcon();
}

void LabeledEditableTextLink::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    // Own names are tested first. The final call to the base is essential, since "title", "value"
    // and the other inherited properties arrive through this override too.
    if (name == "linkbuttontitle")
        linkImpl()->setLinkButtonTitle(value.asString());
    else if (name == "linkbuttontooltip")
        linkImpl()->setLinkButtonToolTip(value.asString());
    else
        LabeledEditableText::setWidgetValue(name, value);
}

} // namespace kvon::uiplatform::controls
