/*
 * Holds the widgets of one field and its lock state. A lock set by code goes through the "locked"
 * property to the implementation, while a lock toggled in the user interface comes back as a
 * signal and is reported with onWidgetValueChanged. Return presses are passed on with a bool
 * reference, so a subscriber's answer travels back down to the Qt widget that raised them.
 */
#include <UIPlatform/API/impl/InputWidget/InputWidgetField.h>

#include <UIPlatform/API/impl/InputWidget/InputWidgetFieldImpl.h>

#include <algorithm>

namespace kvon::uiplatform::inputwidget {

InputWidgetField::InputWidgetField(const std::shared_ptr<widget::Widget>& widget, const std::string& name,
                                   const std::wstring& styleSheet)
    : ContainerWidget(std::make_unique<kvon::InputWidgetFieldImpl>(styleSheet))
{
    createProperty("lockable", kvon::Dom(false), Property::ReadWrite);
    createProperty("locked", kvon::Dom(false), Property::ReadWrite);
    // A null widget, the default argument, is ignored and gives an empty field that addWidget can
    // fill later.
    addWidget(widget);
    setName(name);
    kvon::InputWidgetFieldImpl* impl = getImpl();
    // The user's toggle has already changed the button, so the handler reports the new value
    // instead of calling setLocked.
    m_implSubscriptions += impl->lockToggled.connect([this](bool locked) { onWidgetValueChanged("locked", kvon::Dom(locked)); });
    m_implSubscriptions += impl->hintsRequested.connect([this] { displayHints(); });
    m_implSubscriptions += impl->returnPressed.connect([this](bool& handled) { returnPressed.emit(true, handled); });
}

InputWidgetField::~InputWidgetField()
{
    signals::disconnect_all(m_implSubscriptions, false);
}

kvon::InputWidgetFieldImpl* InputWidgetField::getImpl() const
{
    return static_cast<kvon::InputWidgetFieldImpl*>(Widget::getImpl());
}

std::string InputWidgetField::getType() const
{
    return "InputWidgetField";
}

void InputWidgetField::addWidget(const std::shared_ptr<widget::Widget>& widget)
{
    if (!widget)
        return;
    // The widget is added first, so its URI is built when it already belongs to the field.
    addChild(widget);
    widget->buildURI();
}

void InputWidgetField::removeWidget(const std::shared_ptr<widget::Widget>& widget)
{
    // Widgets that are not children of this field, and null, are left alone, so a repeated removal
    // has no effect.
    if (contains(widget))
        removeChild(widget);
}

bool InputWidgetField::contains(const std::shared_ptr<widget::Widget>& widget) const
{
    // One local list supplies both begin() and end(); two separate getChildren() calls could give
    // iterators of different containers if it returns by value.
    const auto children = getChildren();
    return widget && std::find(children.begin(), children.end(), widget) != children.end();
}

bool InputWidgetField::setLockable(bool lockable)
{
    // Only the "lockable" property changes here; "locked" keeps its value when locking is switched
    // off.
    return setPropertyValue("lockable", kvon::Dom(lockable));
}

bool InputWidgetField::getLockable() const
{
    return getPropertyValue("lockable").asBool(false);
}

std::shared_ptr<InputWidgetField::Property> InputWidgetField::lockable() const
{
    return getProperty("lockable");
}

bool InputWidgetField::setLocked(bool locked)
{
    return setPropertyValue("locked", kvon::Dom(locked));
}

bool InputWidgetField::getLocked() const
{
    return getPropertyValue("locked").asBool(false);
}

std::shared_ptr<InputWidgetField::Property> InputWidgetField::locked() const
{
    return getProperty("locked");
}

void InputWidgetField::setWidgetValue(const std::string& name, const kvon::Dom& value)
{
    if (name == "lockable")
        getImpl()->setLockable(value.asBool(false));
    else if (name == "locked")
        getImpl()->setLocked(value.asBool(false));
    else
        _setToolTipValue(name, value);
}

} // namespace kvon::uiplatform::inputwidget
