/*
 * Wraps the image tile grid as a control: the implementation draws and selects, while this class
 * holds the tooltip property and passes selections on through its own valueSelected signal.
 * Property values travel to the implementation through setWidgetValue.
 */
#include <UIPlatform/API/ImageListView.h>

#include <UIPlatform/API/impl/Widget/ImageListViewImpl.h>
#include <UIPlatform/API/impl/Widget/SampleCallback.h>

#include <typeinfo>

namespace kvon::uiplatform::controls {

namespace {

// The sample's handler lives as long as the process: the grid holds it
// weakly and a sample has no owner that could keep it.
std::shared_ptr<IStylePreviewControlCallbackHandler> imageListViewSampleHandler()
{
    static const auto handler = std::make_shared<kvon::SampleCallback>(true);
    return handler;
}

} // namespace

// Runs during static initialisation, so the sample factory is registered without anyone calling
// it; the constant mainly exists for that side effect.
const bool ImageListView::RegisterSample =
    widget::Widget::RegisterClassName(typeid(ImageListView), &ImageListView::CreateSample);

ImageListView::ImageListView(const std::shared_ptr<IStylePreviewControlCallbackHandler>& handler,
                             const std::string& name, const std::wstring& styleSheet,
                             const std::wstring& configStyleSheet)
    : Widget(std::make_unique<kvon::ImageListViewImpl>(handler, styleSheet, configStyleSheet))
{
    // The property is created before any caller can reach it through the accessors below, which
    // look it up by this same name.
    createProperty("noimage_tooltip", kvon::Dom(""), Property::ReadWrite);
    setName(name);
    // The implementation lives as long as this control.
    getImpl()->valueSelected.connect([this](const std::string& value) { valueSelected.emit(true, value); });
}

ImageListView::~ImageListView()
{
    // The forwarding handler captures this control, so it is cut before the control's own signal
    // is cleared. The base received the implementation and destroys it later, so it still exists
    // here.
    getImpl()->valueSelected.disconnect_all(true);
    valueSelected.disconnect_all(true);
}

widget::Widget* ImageListView::CreateSample()
{
    // Nothing here keeps the new control; the caller gets the raw pointer.
    return new ImageListView(imageListViewSampleHandler(), "sample", L"StylePreviewListView.qss");
}

std::string ImageListView::getType() const
{
    return "ImageListView";
}

kvon::ImageListViewImpl* ImageListView::getImpl() const
{
    // The unchecked cast holds because the constructor hands the base an ImageListViewImpl.
    return static_cast<kvon::ImageListViewImpl*>(Widget::getImpl());
}

void ImageListView::loadValues()
{
    getImpl()->loadValues();
}

bool ImageListView::getResetAllowed() const
{
    return getImpl()->getResetAllowed();
}

void ImageListView::setResetAllowed(bool allowed)
{
    getImpl()->setResetAllowed(allowed);
}

std::shared_ptr<ImageListView::Property> ImageListView::noImageTooltip() const
{
    return getProperty("noimage_tooltip");
}

std::string ImageListView::getNoImageTooltip() const
{
    return getPropertyValue("noimage_tooltip").asString();
}

bool ImageListView::setNoImageTooltip(const std::string& toolTip)
{
    return setPropertyValue("noimage_tooltip", kvon::Dom(toolTip));
}

void ImageListView::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    // A new property needs its own branch here; a name that is neither this one nor accepted by
    // the shared tooltip handling is reported as not implemented.
    if (name == "noimage_tooltip")
        getImpl()->setNoImageTooltip(value.asString());
    else if (!_setToolTipValue(name, value))
        propertyNotImplemented(name);
}

} // namespace kvon::uiplatform::controls
