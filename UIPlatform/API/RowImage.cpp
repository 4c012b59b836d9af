#include <UIPlatform/API/RowImage.h>

#include <UIPlatform/API/impl/Panel/RowImageImpl.h>

namespace kvon::uiplatform::panel {

RowImage::RowImage(const std::wstring& styleSheet, const std::string& name)
    : Row(std::make_unique<kvon::RowImageImpl>(styleSheet), name)
{
    m_implSubscriptions += getImpl()->imageClicked.connect([this] { imageClicked.emit(true); });
}

RowImage::~RowImage()
{
    imageClicked.disconnect_all(false);
    signals::disconnect_all(m_implSubscriptions, false);
}

std::string RowImage::getType() const
{
    return TypeName;
}

kvon::RowImageImpl* RowImage::getImpl() const
{
    return static_cast<kvon::RowImageImpl*>(ContainerWidget::getImpl());
}

void RowImage::setImage(const QIcon& image)
{
    getImpl()->setImage(image);
}

void RowImage::setImagePath(const std::string& path)
{
    getImpl()->setImagePath(path);
}

} // namespace kvon::uiplatform::panel
