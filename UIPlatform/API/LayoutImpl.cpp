#include "LayoutImpl.h"

#include <QVBoxLayout>
#include <QWidget>

namespace kvon {

LayoutImpl::LayoutImpl()
    : m_widget(new QWidget)
{
    new QVBoxLayout(m_widget);
}

LayoutImpl::~LayoutImpl()
{
    // Still unplaced: nobody else will delete it.
    if (m_widget && !m_widget->parent())
        delete m_widget.data();
}

QWidget* LayoutImpl::getQWidget() const
{
    return m_widget.data();
}

QLayout* LayoutImpl::getLayout() const
{
    return nullptr;
}

QVBoxLayout* LayoutImpl::rows() const
{
    return m_widget ? static_cast<QVBoxLayout*>(m_widget->layout()) : nullptr;
}

} // namespace kvon
