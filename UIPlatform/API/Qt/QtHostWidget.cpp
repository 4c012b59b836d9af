/*
 * Forwards the widget interface to a QtHostWidgetImpl that holds the hosted Qt widget. Property
 * values arriving in setWidgetValue go to the visualizer, which alone decides how they appear.
 */
#include <UIPlatform/API/Qt/QtHostWidget.h>

#include <UIPlatform/API/QtHostWidgetImpl.h>

#include <QWidget>

namespace kvon {
namespace uiplatform {
namespace qt {

QtHostWidget::QtHostWidget(std::unique_ptr<QWidget> widget, const std::wstring& styleSheetFileName,
                           const std::string& name)
    : Widget(std::make_unique<kvon::QtHostWidgetImpl>(std::move(widget)))
{
    setStyleSheetFileName(styleSheetFileName);
    setName(name);
}

QtHostWidget::~QtHostWidget() = default;

std::string QtHostWidget::getType() const
{
    return "QtHostWidget";
}

QWidget* QtHostWidget::getHostedQWidget() const
{
    return getImpl()->getHostedQWidget();
}

void QtHostWidget::setStyleSheetFileName(const std::wstring& styleSheetFileName)
{
    Widget::setStyleSheetFileName(styleSheetFileName, std::wstring());
}

void QtHostWidget::setVisualizer(const Visualizer& visualizer)
{
    m_visualizer = visualizer;
}

std::shared_ptr<QtHostWidget::Property> QtHostWidget::value() const
{
    return getProperty("value");
}

// Without a visualizer the value is not shown, and nothing is reported.
void QtHostWidget::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    if (m_visualizer)
        m_visualizer(this, name, value);
}

void QtHostWidget::releaseHostedQWidget()
{
    getImpl()->releaseHostedQWidget();
}

// The downcast holds because the constructor hands the base class a QtHostWidgetImpl; a different
// implementation type there would break it.
kvon::QtHostWidgetImpl* QtHostWidget::getImpl() const
{
    return static_cast<kvon::QtHostWidgetImpl*>(Widget::getImpl());
}

} // namespace qt
} // namespace uiplatform
} // namespace kvon
