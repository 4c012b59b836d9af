/*
 * Puts a control's public face on an implementation that draws an image, a link, an info text and
 * two action buttons. State takes two routes: the link value and the enabling flags are
 * properties, while images, texts, tooltips and the action buttons go straight to the
 * implementation and are read back from there. Clicks come up from the implementation through four
 * signals that are re-emitted one to one. The constructor sets up the properties and these
 * connections, and the destructor takes the connections down again.
 */
#include <UIPlatform/API/LinkImage.h>

#include <UIPlatform/API/impl/Widget/LinkImageImpl.h>

#include <typeinfo>

namespace kvon::uiplatform::controls {

namespace {

// Runs during static initialization, so the sample factory is registered without an explicit call.
const bool g_linkImageSampleRegistered =
    widget::Widget::RegisterClassName(typeid(LinkImage), &LinkImage::CreateSample);

} // namespace

LinkImage::LinkImage(const std::wstring& styleSheet, const std::string& name)
    : Widget(std::make_unique<kvon::LinkImageImpl>(styleSheet))
{
    // The link starts without a value, whereas the four flags below start as true.
    createProperty(PropertyLink, Property::ReadWrite);
    createProperty(PropertyEditable, kvon::Dom(true), Property::ReadWrite);
    createProperty(PropertyEnabled, kvon::Dom(true), Property::ReadWrite);
    createProperty(PropertyLinkEnabled, kvon::Dom(true), Property::ReadWrite);
    createProperty(PropertyImageEnabled, kvon::Dom(true), Property::ReadWrite);
    kvon::LinkImageImpl* impl = getImpl();
    // Each handler captures `this` and forwards to the signal of the same name on the control, so
    // callers never need to see the implementation class.
    impl->actionOneClicked.connect([this] { actionOneClicked.emit(true); });
    impl->actionTwoClicked.connect([this] { actionTwoClicked.emit(true); });
    impl->linkClicked.connect([this] { linkClicked.emit(true); });
    impl->imageClicked.connect([this] { imageClicked.emit(true); });
    setName(name);
}

LinkImage::~LinkImage()
{
    // The incoming connections go first, so that no click can reach a handler that captures this
    // control while its own signals are being emptied and destroyed.
    kvon::LinkImageImpl* impl = getImpl();
    impl->actionOneClicked.disconnect_all(false);
    impl->actionTwoClicked.disconnect_all(false);
    impl->linkClicked.disconnect_all(false);
    impl->imageClicked.disconnect_all(false);
    actionOneClicked.disconnect_all(false);
    actionTwoClicked.disconnect_all(false);
    linkClicked.disconnect_all(false);
    imageClicked.disconnect_all(false);
}

// Builds a control with its info text switched on and a plain colour as image, so the sample needs
// no icon file. No pointer to it is kept here.
widget::Widget* LinkImage::CreateSample()
{
    auto* sample = new LinkImage(std::wstring(), "sample");
    sample->setLinkInfo("The below Link will transport you to a nice web site");
    sample->setLinkInfoVisible(true);
    // The link value and the text shown for it are independent: setting one does not change the
    // other.
    sample->setLinkValue("https://www.example.com/");
    sample->setLinkText("Fine merchandise");
    sample->setImage(QColor(160, 255, 160, 255));
    return sample;
}

std::string LinkImage::getType() const
{
    return TypeName;
}

// The cast is unchecked and relies on the constructor having handed a LinkImageImpl to the base
// class.
kvon::LinkImageImpl* LinkImage::getImpl() const
{
    return static_cast<kvon::LinkImageImpl*>(Widget::getImpl());
}

// Lets code that knows only the general widget interface reach the link as this control's main
// value.
std::shared_ptr<LinkImage::Property> LinkImage::value() const
{
    return linkProperty();
}

std::shared_ptr<LinkImage::Property> LinkImage::linkProperty() const
{
    return getProperty(PropertyLink);
}

std::string LinkImage::linkValue() const
{
    return getPropertyValue(PropertyLink).asString();
}

// Writes the property only; the text on screen comes from setLinkText.
bool LinkImage::setLinkValue(const std::string& value)
{
    return setPropertyValue(PropertyLink, kvon::Dom(value));
}

std::shared_ptr<LinkImage::Property> LinkImage::editable() const
{
    return getProperty(PropertyEditable);
}

std::shared_ptr<LinkImage::Property> LinkImage::enabled() const
{
    return getProperty(PropertyEditable);
}

std::shared_ptr<LinkImage::Property> LinkImage::linkEnabled() const
{
    return getProperty(PropertyLinkEnabled);
}

std::shared_ptr<LinkImage::Property> LinkImage::imageEnabled() const
{
    return getProperty(PropertyImageEnabled);
}

// Read from the property and not from the implementation, so the answer reflects whatever was last
// stored there.
bool LinkImage::getEditable() const
{
    return getPropertyValue(PropertyEditable).asBool(false);
}

bool LinkImage::setEditable(bool editable)
{
    return setPropertyValue(PropertyEditable, kvon::Dom(editable));
}

// Goes straight to the implementation without a property behind it, so a change of image cannot be
// observed or bound through the property system. The same holds for the setters that follow, up to
// the second action button.
void LinkImage::setImage(const QColor& color)
{
    getImpl()->setImage(color);
}

void LinkImage::setImage(const QIcon& icon)
{
    getImpl()->setImage(icon);
}

void LinkImage::setImagePath(const std::string& path)
{
    getImpl()->setImagePath(path);
}

// Passes on the implementation's own reference, so a caller that needs the path beyond the life of
// this control must copy it.
const std::string& LinkImage::imagePath() const
{
    return getImpl()->imagePath();
}

void LinkImage::setImageToolTip(const std::string& text)
{
    getImpl()->setImageToolTip(text);
}

void LinkImage::setLinkText(const std::string& text)
{
    getImpl()->setLinkText(text);
}

std::string LinkImage::linkText() const
{
    return getImpl()->linkText();
}

void LinkImage::setLinkInfo(const std::string& text)
{
    getImpl()->setLinkInfo(text);
}

std::string LinkImage::linkInfo() const
{
    return getImpl()->linkInfo();
}

// Visibility is separate from the text: setLinkInfo alone does not switch the info text on here.
void LinkImage::setLinkInfoVisible(bool visible)
{
    getImpl()->setLinkInfoVisible(visible);
}

bool LinkImage::getLinkInfoVisible() const
{
    return getImpl()->getLinkInfoVisible();
}

void LinkImage::setActionOneIconPath(const std::string& path)
{
    getImpl()->setActionOneIconPath(path);
}

const std::string& LinkImage::actionOneIconPath() const
{
    return getImpl()->actionOneIconPath();
}

void LinkImage::setActionOneToolTip(const std::string& text)
{
    getImpl()->setActionOneToolTip(text);
}

// Showing the button is a call of its own; setting an icon path or a tooltip makes no such call.
void LinkImage::setActionOneVisible(bool visible)
{
    getImpl()->setActionOneVisible(visible);
}

bool LinkImage::getActionOneVisible() const
{
    return getImpl()->getActionOneVisible();
}

void LinkImage::setActionTwoIconPath(const std::string& path)
{
    getImpl()->setActionTwoIconPath(path);
}

const std::string& LinkImage::actionTwoIconPath() const
{
    return getImpl()->actionTwoIconPath();
}

void LinkImage::setActionTwoToolTip(const std::string& text)
{
    getImpl()->setActionTwoToolTip(text);
}

void LinkImage::setActionTwoVisible(bool visible)
{
    getImpl()->setActionTwoVisible(visible);
}

bool LinkImage::getActionTwoVisible() const
{
    return getImpl()->getActionTwoVisible();
}

void LinkImage::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    // The names are compared as text, since std::string compares its characters with the constant.
    // A name without a branch, such as "link", changes nothing in the implementation, and its
    // value lives in the property alone.
    if (name == PropertyEditable)
        getImpl()->setEditable(value.asBool(false));
    else if (name == PropertyLinkEnabled)
        getImpl()->setLinkEnabled(value.asBool(false));
    else if (name == PropertyImageEnabled)
        getImpl()->setImageEnabled(value.asBool(false));
}

} // namespace kvon::uiplatform::controls
