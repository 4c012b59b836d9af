#include <UIPlatform/API/Row.h>

#include <UIPlatform/API/impl/Panel/RowImpl.h>

#include <QWidget>

namespace kvon::uiplatform::panel {

Row::Row(const WidgetPtr& first, const std::string& name, const std::wstring& styleSheet,
         const std::wstring& configStyleSheet)
    : ContainerWidget(std::make_unique<kvon::RowImpl>(this, styleSheet, configStyleSheet))
{
    setName(name);
    if (first)
        addItem(first);
}

Row::Row(std::unique_ptr<kvon::ContainerWidgetImpl> impl, const std::string& name)
    : ContainerWidget(std::move(impl))
{
    setName(name);
}

Row::~Row() = default;

std::string Row::getType() const
{
    return "Row";
}

kvon::RowImpl* Row::getImpl() const
{
    return dynamic_cast<kvon::RowImpl*>(ContainerWidget::getImpl());
}

Row::WidgetPtr Row::addItem(const WidgetPtr& item)
{
    addChild(item);
    if (item)
        item->buildURI();
    return item;
}

void Row::addItems(const std::vector<WidgetPtr>& items)
{
    addChildren(items);
    for (const WidgetPtr& item : items)
        if (item)
            item->buildURI();
}

void Row::removeItem(const WidgetPtr& item)
{
    removeChild(item);
}

void Row::removeItems(const std::vector<WidgetPtr>& items)
{
    removeChildren(items);
}

void Row::setEnabled(bool enabled)
{
    if (kvon::RowImpl* impl = getImpl())
        impl->setEnabled(enabled);
    else if (QWidget* widget = getQWidget())
        widget->setEnabled(enabled);
}

void Row::setVisible(bool visible)
{
    ContainerWidget::getImpl()->setVisible(visible);
}

} // namespace kvon::uiplatform::panel
