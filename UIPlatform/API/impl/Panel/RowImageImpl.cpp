/*
 * Shows one picture on the row's button and passes the button's clicks on through its own signal.
 * Setting a path loads the file and goes through setImage(), which keeps the icon in a member so
 * that image() works without the widget.
 */
#include <UIPlatform/API/impl/Panel/RowImageImpl.h>

#include <QPixmap>
#include <QPushButton>

namespace kvon {

RowImageImpl::RowImageImpl(const std::wstring& styleSheetFileName)
    : RowImageImplBase<RowImageQWidget>(styleSheetFileName.empty() ? std::wstring(L"RowImage.qss")
                                                                    : styleSheetFileName)
{
    m_widgetSubscriptions += m_widget->imageClicked.connect([this] { imageClicked.emit(true); });
}

RowImageImpl::~RowImageImpl()
{
    imageClicked.disconnect_all(false);
}

void RowImageImpl::setImage(const QIcon& image)
{
    m_image = image;
    if (m_widget)
        m_widget->imageButton()->setIcon(m_image);
}

void RowImageImpl::setImagePath(const std::string& path)
{
    setImage(QIcon(QPixmap(QString::fromStdString(path))));
}

} // namespace kvon
