#include <UIPlatform/API/RowImageImage.h>

#include <UIPlatform/API/impl/Panel/RowImageImageImpl.h>

namespace kvon::uiplatform::panel {

RowImageImage::RowImageImage(const std::wstring& styleSheet, const std::string& name)
    : Row(std::make_unique<kvon::RowImageImageImpl>(styleSheet), name)
{
    m_implSubscriptions += getImpl()->imageClicked.connect([this](bool left) { imageClicked.emit(true, left); });
}

RowImageImage::~RowImageImage()
{
    imageClicked.disconnect_all(false);
    signals::disconnect_all(m_implSubscriptions, false);
}

std::string RowImageImage::getType() const
{
    return TypeName;
}

kvon::RowImageImageImpl* RowImageImage::getImpl() const
{
    return static_cast<kvon::RowImageImageImpl*>(ContainerWidget::getImpl());
}

void RowImageImage::setWidgetValue(const std::string&, const kvon::Dom&)
{
    // The row has no properties of its own to show.
}

const std::string& RowImageImage::name() const
{
    return getImpl()->name();
}

void RowImageImage::setName(const std::string& name)
{
    getImpl()->setName(name);
}

bool RowImageImage::getNameVisible() const
{
    return getImpl()->getNameVisible();
}

void RowImageImage::setNameVisible(bool visible)
{
    getImpl()->setNameVisible(visible);
}

const std::string& RowImageImage::leftImagePath() const
{
    return getImpl()->leftImagePath();
}

void RowImageImage::setLeftImagePath(const std::string& path)
{
    getImpl()->setLeftImagePath(path);
}

const std::string& RowImageImage::rightImagePath() const
{
    return getImpl()->rightImagePath();
}

void RowImageImage::setRightImagePath(const std::string& path)
{
    getImpl()->setRightImagePath(path);
}

} // namespace kvon::uiplatform::panel
