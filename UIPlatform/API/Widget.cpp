/*
 * Joins a Qt widget, reached through WidgetImpl, to named properties and to commands, and keeps a
 * registry that makes widgets by class name. User input enters through onWidgetValueChanged, which
 * offers it to the property and may write the property's value back. Changes of a property run the
 * other way, through the handler connectProperty installs, to setWidgetValue and then to
 * propertyChanged. Many other methods just forward to the WidgetImpl.
 */
#include "Widget.h"

#include "ContainerWidget.h"
#include "WidgetImpl.h"

#include <UIPlatform/API/Command.h>

#include <Oriv_Platform/CleanupGuard.h>
#include <Oriv_Platform/Properties/IValidator.h>
#include <UIPlatform/Resources/UIPlatformStyle.h>

#include <QString>
#include <QVariant>
#include <QWidget>

#include <cxxabi.h>
#include <cstdlib>
#include <map>

namespace kvon::uiplatform::widget {

namespace {

using WidgetClassRegistry = std::map<std::string, Widget::Factory>;

// Made by the first registration; filled while the library loads, before
// other threads exist, and read on the GUI thread.
std::unique_ptr<WidgetClassRegistry>& widgetClassRegistry()
{
    // A local static is built on the first call, so registrations made by static initialisers find
    // it ready in whatever order they run.
    static std::unique_ptr<WidgetClassRegistry> registry;
    return registry;
}

std::string widgetQualifiedTypeName(const std::type_info& type)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // Copied before the buffer is freed. If demangling fails, the raw name has no "::" and
    // GetWidgetClassName rejects it.
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

} // namespace

Widget::Widget()
    : Widget(std::make_unique<kvon::WidgetImpl>(std::wstring(), std::wstring()))
{
}

Widget::Widget(std::unique_ptr<kvon::WidgetImpl> impl)
    : UIObject(std::move(impl))
{
    getImpl()->applyStyle();
    if (QWidget* widget = getQWidget())
        widget->setProperty("uiplatform_uri", QString::fromStdString(getURI()));
}

// The property handlers hold a plain `this`, and a shared property can outlive the widget, so they
// are disconnected here.
Widget::~Widget()
{
    signals::disconnect_all(m_propertySubscriptions, false);
}

kvon::WidgetImpl* Widget::getImpl() const
{
    // Unchecked downcast; it holds because the constructors hand UIObject nothing but a
    // WidgetImpl.
    return static_cast<kvon::WidgetImpl*>(UIObject::getImpl());
}

QWidget* Widget::getQWidget() const
{
    return getImpl()->getQWidget();
}

bool Widget::getVisible() const
{
    return getImpl()->isVisible();
}

bool Widget::isHidden() const
{
    return getImpl()->isHidden();
}

Vec<2, int> Widget::getPosition() const
{
    return getBounds().min;
}

BBox<2, int> Widget::getBounds() const
{
    return getImpl()->getBounds();
}

std::string Widget::getToolTip() const
{
    return getImpl()->_getToolTip();
}

bool Widget::setToolTip(const std::string& text)
{
    return getImpl()->_setToolTip(text);
}

void Widget::setToolTipPositionRelativeToMouse(bool relativeToMouse)
{
    getImpl()->setToolTipPositionRelativeToMouse(relativeToMouse);
}

// Null means no value property, and onWidgetValueChanged then skips the validator and marker
// steps.
std::shared_ptr<Widget::Property> Widget::value() const
{
    return nullptr;
}

bool Widget::onWidgetValueChanged(const std::string& name, const kvon::Dom& newValue)
{
    const std::shared_ptr<Property> property = getProperty(name);
    if (!property)
        return false;
    const std::shared_ptr<Property> valueProperty = value();
    const bool isValueProperty = valueProperty && valueProperty == property;
    // Old validator messages are dropped first, so that those collected after setValue belong to
    // this input.
    if (isValueProperty)
        kvon::Platform::Properties::IValidator::TraceAndClear(property.get());

    const bool accepted = property->setValue(newValue);

    if (isValueProperty) {
        if (auto* container = dynamic_cast<ContainerWidget*>(getParent())) {
            const auto state = kvon::Platform::Properties::IValidator::TraceAndCollect(property.get());
            // On an error the Qt widget keeps what the user typed while the
            // container's marker shows the error.
            if (!container->resetMarker(state))
                return accepted;
        }
    }
    // The widget goes back to the value the property holds. If that is 5 and the typed "abc" is
    // refused, 5 is shown again, unless resetMarker returned false above and "abc" was left
    // standing.
    if (!accepted)
        setWidgetValue(name, property->getValue());
    return accepted;
}

void Widget::setWidgetValue(const std::string&, const kvon::Dom&)
{
}

// Runs the function with the widget suspended. In a nested call the outermost one alone suspends
// and resumes, so the inner adjustSize has no effect.
void Widget::update(const std::function<void()>& function, bool adjustSize)
{
    kvon::WidgetImpl* impl = getImpl();
    if (impl->isSuspended()) {
        function();
        return;
    }
    impl->setSuspended(true, adjustSize);
    // Resumes on an exception too. The guard uses `impl` after the function returns, so the
    // function must not destroy this widget.
    const kvon::cleanup_guard resume([impl, adjustSize] { impl->setSuspended(false, adjustSize); });
    function();
}

bool Widget::bind(service::Command&)
{
    return false;
}

bool Widget::unbind(service::Command&)
{
    return false;
}

// The enabled state is bound first, and if that fails nothing else is connected. The widget needs
// a "clicked" property.
bool Widget::bindClickToCommand(service::Command& command, const std::shared_ptr<Property>& enabled,
                                const std::shared_ptr<Property>& checked)
{
    if (!command.enabled() || !command.enabled()->bind(enabled, true))
        return false;
    if (checked && command.toggled())
        command.toggled()->bind(checked, true);
    // The command's address is both the key for unbinding and what the handler calls, so the
    // command has to live until unbindClickFromCommand.
    service::Command* target = &command;
    getProperty("clicked")->bindChanged(target, [target](const Property*, const Dom&) { target->trigger(); });
    return true;
}

bool Widget::unbindClickFromCommand(service::Command& command, const std::shared_ptr<Property>& enabled,
                                    const std::shared_ptr<Property>& checked)
{
    // Looked up by the same address that bindClickToCommand used as its key; without a match the
    // other two bindings are left as they are.
    if (!getProperty("clicked")->unbind(static_cast<const void*>(&command)))
        return false;
    // A checkable control was bound to the toggled state too: without one
    // the pair was never bound as a whole.
    if (checked && (!command.toggled() || !command.toggled()->unbind(checked)))
        return false;
    return command.enabled() && command.enabled()->unbind(enabled);
}

const std::wstring& Widget::getStyleSheetFileName() const
{
    return getImpl()->getStyleSheetFileName();
}

const std::wstring& Widget::getConfigStyleSheetFileName() const
{
    return getImpl()->getConfigStyleSheetFileName();
}

bool Widget::hasFocus() const
{
    return getImpl()->hasFocus();
}

bool Widget::isHovered() const
{
    return getImpl()->isHovered();
}

void Widget::setVisible(bool visible)
{
    getImpl()->setVisible(visible);
}

void Widget::setStyleSheetFileName(const std::wstring& styleSheetFileName,
                                   const std::wstring& configStyleSheetFileName)
{
    getImpl()->setStyleSheetFileName(styleSheetFileName, configStyleSheetFileName);
}

void Widget::setStyleSheetProperty(const std::string& name, bool value, bool recursive)
{
    getImpl()->setStyleSheetProperty(name, value, recursive);
}

void Widget::repolish()
{
    getImpl()->repolish();
}

void Widget::setObjectName(const std::string& name)
{
    if (QWidget* widget = getQWidget())
        widget->setObjectName(QString::fromStdString(name));
}

void Widget::enableTransientScrollbar()
{
    if (QWidget* widget = getQWidget())
        uiplatform::UIPlatformStyle::EnableTransientScrollbars(widget);
}

void Widget::onParentLayoutChanged()
{
    getImpl()->onParentLayoutChanged();
}

std::shared_ptr<Widget::Property> Widget::createProperty(const std::string& name, const kvon::Dom& initial,
                                                         Property::Access access)
{
    std::shared_ptr<Property> property = addProperty(name, access);
    if (!property)
        return nullptr;
    // Connected before the initial value is set, so that a change this causes already reaches the
    // handler.
    connectProperty(property);
    property->setValue(initial);
    return property;
}

std::shared_ptr<Widget::Property> Widget::createProperty(const std::string& name, Property::Access access)
{
    std::shared_ptr<Property> property = addProperty(name, access);
    if (property)
        connectProperty(property);
    return property;
}

void Widget::connectProperty(const std::shared_ptr<Property>& property)
{
    if (!property)
        return;
    m_propertySubscriptions += property->valueChanged.connect(
        [this](const Property* changed, const kvon::Dom& newValue) { handlePropertyValueChanged(changed, newValue); });
}

void Widget::handlePropertyValueChanged(const Property* property, const kvon::Dom& newValue)
{
    // The Qt widget is updated before the signal goes out, so listeners find it showing the new
    // value.
    setWidgetValue(property->getName(), newValue);
    propertyChanged.emit(true, property->getName(), newValue);
}

// True means the name was "tooltip", whatever setToolTip returned. A value that isn't a string is
// passed on as an empty text.
bool Widget::_setToolTipValue(const std::string& name, const kvon::Dom& newValue)
{
    if (name != "tooltip")
        return false;
    setToolTip(newValue.isString() ? newValue.asString() : std::string());
    return true;
}

void Widget::propertyNotImplemented(const std::string&)
{
}

signals::signal<void()>& Widget::layoutChanged()
{
    return getImpl()->layoutChanged;
}

signals::signal<void(bool)>& Widget::explicitVisibilityChanged()
{
    return getImpl()->explicitVisibilityChanged;
}

bool Widget::GetWidgetClassName(const std::type_info& type, std::string& className)
{
    const std::string qualified = widgetQualifiedTypeName(type);
    // Keeps what follows the last "::". In "kvon::uiplatform::widget::Widget" that separator is at
    // 24, so the name starts at 26 and is "Widget". A type outside any namespace is refused and
    // className stays untouched.
    const size_t separator = qualified.rfind("::");
    if (separator == std::string::npos || separator + 2 >= qualified.size())
        return false;
    className = qualified.substr(separator + 2);
    return true;
}

bool Widget::RegisterClassName(const std::type_info& type, Factory factory)
{
    std::string key;
    if (!GetWidgetClassName(type, key))
        return false;
    std::unique_ptr<WidgetClassRegistry>& registry = widgetClassRegistry();
    if (!registry)
        registry = std::make_unique<WidgetClassRegistry>();
    // The key has no namespace, so two classes of the same short name collide: the first
    // registration stays and the second gets false.
    return registry->emplace(key, std::move(factory)).second;
}

Widget* Widget::Create(const char* className)
{
    const std::unique_ptr<WidgetClassRegistry>& registry = widgetClassRegistry();
    // Null must be caught before the lookup, which builds a std::string from the pointer. The
    // registry itself is null until something registers.
    if (!className || !*className || !registry)
        return nullptr;
    const auto found = registry->find(className);
    return found == registry->end() ? nullptr : found->second();
}

Widget* Widget::Create(const std::type_info& type)
{
    // Uses the same key derivation as RegisterClassName, so a registered type is found by its
    // short name.
    std::string key;
    if (!GetWidgetClassName(type, key))
        return nullptr;
    return Create(key.c_str());
}

std::vector<std::string> Widget::GetWidgetClassNames()
{
    std::vector<std::string> names;
    // The map is ordered by key, so the names come out sorted, not in order of registration.
    if (const std::unique_ptr<WidgetClassRegistry>& registry = widgetClassRegistry())
        for (const auto& entry : *registry)
            names.push_back(entry.first);
    return names;
}

bool Widget::IsClassNameRegistered(const char* className)
{
    const std::unique_ptr<WidgetClassRegistry>& registry = widgetClassRegistry();
    return className && *className && registry && registry->count(className) > 0;
}

} // namespace kvon::uiplatform::widget
