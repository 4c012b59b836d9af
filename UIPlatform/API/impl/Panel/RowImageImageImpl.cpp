/*
 * Relays clicks on either picture through its own signal and keeps the name and both picture paths
 * in members beside what the widget shows. Setters store the new value first and then pass it to
 * the widget if that still exists, so the getters keep answering after Qt has destroyed it. Only
 * the name also flows back, read from the field on request.
 */
#include <UIPlatform/API/impl/Panel/RowImageImageImpl.h>

#include <QIcon>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVariant>

namespace kvon {

RowImageImageImpl::RowImageImageImpl(const std::wstring& styleSheetFileName)
    : RowImageImplBase<RowImageImageQWidget>(styleSheetFileName.empty() ? std::wstring(L"RowImageImage.qss")
                                                                        : styleSheetFileName)
{
    m_widgetSubscriptions += m_widget->imageClicked.connect([this](bool left) { imageClicked.emit(true, left); });
}

RowImageImageImpl::~RowImageImageImpl()
{
    imageClicked.disconnect_all(false);
}

void RowImageImageImpl::onChildAdded(const WidgetPtr& child)
{
    // Once the row carries controls of its own, its name becomes editable.
    if (m_widget)
        m_widget->nameEdit()->setProperty("editEnabled", true);
    RowImageImplBase<RowImageImageQWidget>::onChildAdded(child);
}

const std::string& RowImageImageImpl::name()
{
    // Text typed by the user is picked up here; once the widget is gone, the last known name is
    // returned.
    if (m_widget)
        m_name = m_widget->nameEdit()->text().toStdString();
    return m_name;
}

void RowImageImageImpl::setName(const std::string& name)
{
    if (name == m_name)
        return;
    m_name = name;
    if (m_widget)
        m_widget->nameEdit()->setText(QString::fromStdString(m_name));
}

bool RowImageImageImpl::getNameVisible() const
{
    return m_widget && m_widget->nameEdit()->isVisible();
}

void RowImageImageImpl::setNameVisible(bool visible)
{
    if (m_widget)
        m_widget->nameEdit()->setVisible(visible);
}

void RowImageImageImpl::setLeftImagePath(const std::string& path)
{
    setImagePath(m_leftImagePath, path, true);
}

void RowImageImageImpl::setRightImagePath(const std::string& path)
{
    setImagePath(m_rightImagePath, path, false);
}

void RowImageImageImpl::setImagePath(std::string& stored, const std::string& path, bool left)
{
    if (path == stored)
        return;
    stored = path;
    if (!m_widget)
        return;
    QPushButton* button = left ? m_widget->leftButton() : m_widget->rightButton();
    // A path that does not load gives a null pixmap, which leaves the button without a picture.
    button->setIcon(QIcon(QPixmap(QString::fromStdString(path))));
    // This is an upper bound: QIcon shrinks a larger picture to fit but does not enlarge a smaller
    // one.
    button->setIconSize(QSize(110, 110));
}

} // namespace kvon
