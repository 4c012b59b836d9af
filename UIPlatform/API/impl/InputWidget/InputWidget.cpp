/*
 * Runs a floating window of fields whose visibility and cursor avoidance are properties. Showing
 * and hiding only write "visible"; setWidgetValue carries the value to the implementation's
 * window. Widgets are not placed in the window directly: addWidget wraps each in a field, and
 * removeWidget drops that field once it is empty. Changes of window activation come up from the
 * implementation and are emitted again as activeWindowChanged.
 */
#include <UIPlatform/API/impl/InputWidget/InputWidget.h>

#include <UIPlatform/API/UIContext.h>
#include <UIPlatform/API/impl/InputWidget/InputWidgetField.h>
#include <UIPlatform/API/impl/InputWidget/InputWidgetImpl.h>
#include <UIPlatform/API/impl/InputWidget/InputWidgetQWidget.h>

namespace kvon::uiplatform::inputwidget {

InputWidget::InputWidget(widget::UIContext* context, const std::string& name, const std::wstring& styleSheet)
    : ContainerWidget(std::make_unique<kvon::InputWidgetImpl>(styleSheet))
{
    createProperty("visible", kvon::Dom(false), Property::ReadWrite);
    createProperty("avoidMovedOverCursor", kvon::Dom(false), Property::ReadWrite);
    // A null context is accepted and leaves the parent unset. Parent and name are both assigned
    // before buildURI runs.
    if (context)
        setParent(context);
    setName(name);
    buildURI();
    m_activation = getImpl()->activeWindowChanged.connect([this](bool active) { activeWindowChanged.emit(true, active); });
}

InputWidget::~InputWidget()
{
    m_activation.disconnect(false);
}

kvon::InputWidgetImpl* InputWidget::getImpl() const
{
    return static_cast<kvon::InputWidgetImpl*>(Widget::getImpl());
}

std::string InputWidget::getType() const
{
    return "InputWidget";
}

bool InputWidget::getVisible() const
{
    // Reads the property, not the window, so it tells what was requested through setVisible.
    return getPropertyValue("visible").asBool(false);
}

void InputWidget::addField(const std::shared_ptr<InputWidgetField>& field)
{
    if (!field)
        return;
    addChild(field);
    field->buildURI();
}

std::shared_ptr<InputWidgetField> InputWidget::addWidget(const std::shared_ptr<widget::Widget>& widget)
{
    if (!widget)
        return nullptr;
    // The field takes the widget's name at this moment; a later rename of the widget is not
    // followed here. The empty style sheet name makes the field choose its default one.
    auto field = std::make_shared<InputWidgetField>(widget, widget->getName(), std::wstring());
    addField(field);
    return field;
}

void InputWidget::removeField(const std::shared_ptr<InputWidgetField>& field)
{
    removeChild(field);
}

void InputWidget::removeWidget(const std::shared_ptr<widget::Widget>& widget)
{
    for (const auto& child : getChildren()) {
        auto field = std::dynamic_pointer_cast<InputWidgetField>(child);
        // Children of other types and fields without this widget are passed over. A null widget
        // matches nothing, because contains rejects it.
        if (!field || !field->contains(widget))
            continue;
        field->removeWidget(widget);
        if (!field->hasChildren())
            removeField(field);
        // Leaving right after the first match also means that the loop never goes on over a child
        // list that was just changed.
        return;
    }
}

void InputWidget::show()
{
    setVisible(true);
}

void InputWidget::show(const Vec<2, int>& position)
{
    setVisible(true);
    setPosition(position);
}

void InputWidget::hide()
{
    setVisible(false);
}

void InputWidget::setPosition(const Vec<2, int>& position)
{
    // Forwards to the overload with two integers, which is virtual too, so a subclass that
    // overrides that one also catches show(position).
    setPosition(position[0], position[1]);
}

void InputWidget::setPosition(int x, int y)
{
    // The qualified name calls the WidgetImpl version directly and bypasses any override further
    // down the implementation's hierarchy.
    getImpl()->WidgetImpl::setPosition(Vec<2, int>(x, y));
}

bool InputWidget::setVisible(bool visible)
{
    return setPropertyValue("visible", kvon::Dom(visible));
}

std::shared_ptr<InputWidget::Property> InputWidget::visible() const
{
    return getProperty("visible");
}

bool InputWidget::setAvoidMovedOverCursor(bool avoid)
{
    return setPropertyValue("avoidMovedOverCursor", kvon::Dom(avoid));
}

bool InputWidget::getAvoidMovedOverCursor() const
{
    return getPropertyValue("avoidMovedOverCursor").asBool(false);
}

std::shared_ptr<InputWidget::Property> InputWidget::avoidMovedOverCursor() const
{
    return getProperty("avoidMovedOverCursor");
}

void InputWidget::activateWindow()
{
    if (QWidget* window = getQWidget())
        window->activateWindow();
}

bool InputWidget::isActiveWindow() const
{
    QWidget* window = getQWidget();
    // Without a Qt widget the answer is false, just as activateWindow does nothing then.
    return window && window->isActiveWindow();
}

void InputWidget::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    if (name == "visible")
        getImpl()->setWindowVisible(value.asBool(false));
    else if (name == "avoidMovedOverCursor")
        getImpl()->setAvoidMovedOverCursor(value.asBool(false));
    else
        _setToolTipValue(name, value);
}

} // namespace kvon::uiplatform::inputwidget
