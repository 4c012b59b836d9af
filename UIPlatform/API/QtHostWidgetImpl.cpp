#include "QtHostWidgetImpl.h"

#include <QObject>
#include <QWidget>

namespace kvon {

QtHostWidgetImpl::QtHostWidgetImpl(std::unique_ptr<QWidget> widget)
    : WidgetImpl(std::wstring(), std::wstring())
    , m_hosted(widget.release())
{
    if (m_hosted)
        m_destroyedConnection =
            QObject::connect(m_hosted, &QObject::destroyed, [this] { m_hosted = nullptr; });
}

QtHostWidgetImpl::~QtHostWidgetImpl()
{
    QObject::disconnect(m_destroyedConnection);
    delete m_hosted;
}

QWidget* QtHostWidgetImpl::getQWidget() const
{
    return m_hosted;
}

QWidget* QtHostWidgetImpl::getHostedQWidget() const
{
    return m_hosted;
}

void QtHostWidgetImpl::releaseHostedQWidget()
{
    QObject::disconnect(m_destroyedConnection);
    m_hosted = nullptr;
}

} // namespace kvon
