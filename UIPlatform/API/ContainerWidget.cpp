#include "ContainerWidget.h"

#include "ContainerWidgetImpl.h"
#include "UITooltipManager.h"

#include <algorithm>

namespace kvon::uiplatform::widget {

using kvon::Platform::Properties::IValidator;

namespace {
constexpr int kMarkerNone = 0;
constexpr int kMarkerEdits = 1;
constexpr int kMarkerWarnings = 3;
constexpr int kMarkerErrors = 4;

IValidator::State containerInputState(const Widget& input)
{
    const auto property = input.value();
    return property ? IValidator::TraceAndCollect(property.get()) : IValidator::Valid;
}
} // namespace

ContainerWidget::ContainerWidget(std::unique_ptr<kvon::ContainerWidgetImpl> impl)
    : Widget(std::move(impl))
{
    m_marker = createProperty("marker", kvon::Dom(kMarkerNone), Property::ReadWrite);
    m_ownSubscriptions += m_marker->valueChanged.connect([this](const Property*, const kvon::Dom& value) {
        getImpl()->onMarkerChanged(static_cast<int>(value.asInt(kMarkerNone)));
    });
    m_ownSubscriptions += getImpl()->childMarkerChanged.connect([this] { onChildMarkerChanged(); });
}

ContainerWidget::~ContainerWidget()
{
    signals::disconnect_all(m_ownSubscriptions, false);
    kvon::ContainerWidgetImpl* impl = getImpl();
    for (auto& entry : impl->m_childSubscriptions)
        signals::disconnect_all(*entry.second, false);
    impl->m_childSubscriptions.clear();
    const std::vector<WidgetPtr> children = std::move(impl->m_children);
    impl->m_children.clear();
    for (const WidgetPtr& child : children)
        if (child->getParent() == this)
            child->setParent(nullptr);
}

kvon::ContainerWidgetImpl* ContainerWidget::getImpl() const
{
    return static_cast<kvon::ContainerWidgetImpl*>(Widget::getImpl());
}

std::vector<std::shared_ptr<UIObject>> ContainerWidget::getChildObjects() const
{
    const std::vector<WidgetPtr>& children = getImpl()->m_children;
    return std::vector<std::shared_ptr<UIObject>>(children.begin(), children.end());
}

std::vector<ContainerWidget::WidgetPtr> ContainerWidget::getChildren(bool recursive) const
{
    std::vector<WidgetPtr> result = getImpl()->m_children;
    if (!recursive)
        return result;
    for (const WidgetPtr& child : getImpl()->m_children)
        if (auto* container = dynamic_cast<ContainerWidget*>(child.get())) {
            const std::vector<WidgetPtr> below = container->getChildren(true);
            result.insert(result.end(), below.begin(), below.end());
        }
    return result;
}

ContainerWidget::WidgetPtr ContainerWidget::getLastChild() const
{
    const std::vector<WidgetPtr>& children = getImpl()->m_children;
    return children.empty() ? nullptr : children.back();
}

bool ContainerWidget::hasChildren() const
{
    return !getImpl()->m_children.empty();
}

void ContainerWidget::childrenChanged()
{
    getImpl()->updateUI();
    getImpl()->layoutChanged.emit(true);
}

void ContainerWidget::appendChildren(const std::vector<WidgetPtr>& children)
{
    kvon::ContainerWidgetImpl* impl = getImpl();
    for (const WidgetPtr& child : children) {
        if (!child || child->getParent())
            continue;
        child->setParent(this);
        impl->m_children.push_back(child);
        impl->onChildAdded(child);
    }
    childrenChanged();
}

void ContainerWidget::addChild(const WidgetPtr& child)
{
    if (child)
        appendChildren({child});
}

void ContainerWidget::addChildren(const std::vector<WidgetPtr>& children)
{
    update([&] { appendChildren(children); }, true);
}

void ContainerWidget::insertChild(int index, const WidgetPtr& child)
{
    if (child)
        insertChildren(index, {child});
}

void ContainerWidget::insertChildren(int index, const std::vector<WidgetPtr>& children)
{
    kvon::ContainerWidgetImpl* impl = getImpl();
    if (index < 0 || index >= static_cast<int>(impl->m_children.size())) {
        appendChildren(children);
        return;
    }
    int position = index;
    for (const WidgetPtr& child : children) {
        if (!child || child->getParent())
            continue;
        impl->m_children.insert(impl->m_children.begin() + position, child);
        child->setParent(this);
        impl->onChildInserted(position, child);
        ++position;
    }
    childrenChanged();
}

void ContainerWidget::detachChildren(const std::vector<WidgetPtr>& children)
{
    kvon::ContainerWidgetImpl* impl = getImpl();
    for (const WidgetPtr& child : children) {
        if (!child)
            continue;
        impl->onChildRemoved(child);
        auto& list = impl->m_children;
        list.erase(std::remove(list.begin(), list.end(), child), list.end());
        if (child->getParent() == this)
            child->setParent(nullptr);
    }
    childrenChanged();
    impl->resizeToMinimum();
}

void ContainerWidget::removeChild(const WidgetPtr& child)
{
    if (child)
        detachChildren({child});
}

void ContainerWidget::removeChildren(const std::vector<WidgetPtr>& children)
{
    update([&] { detachChildren(children); }, true);
}

void ContainerWidget::clear()
{
    kvon::ContainerWidgetImpl* impl = getImpl();
    const std::vector<WidgetPtr> children = impl->m_children;
    for (const WidgetPtr& child : children) {
        impl->onChildRemoved(child);
        if (child->getParent() == this)
            child->setParent(nullptr);
    }
    impl->m_children.clear();
    childrenChanged();
    impl->resizeToMinimum();
}

int ContainerWidget::getMarker() const
{
    return static_cast<int>(m_marker->getValue().asInt(kMarkerNone));
}

bool ContainerWidget::setMarker(int marker)
{
    return m_marker->setValue(kvon::Dom(marker));
}

std::shared_ptr<Widget::Property> ContainerWidget::marker() const
{
    return m_marker;
}

bool ContainerWidget::resetMarker(IValidator::State state)
{
    // The marker shows the worst of all inputs, not just the one edited: a
    // corrected entry must not hide an error that another input still has.
    int combined = state;
    for (const WidgetPtr& child : getImpl()->m_children)
        combined |= containerInputState(*child);

    if (combined & IValidator::Error)
        setMarker(kMarkerErrors);
    else if (combined & IValidator::Warning)
        setMarker(kMarkerWarnings);
    else if (getMarker() == kMarkerErrors || getMarker() == kMarkerWarnings)
        setMarker(kMarkerEdits);
    return (state & IValidator::Error) == 0;
}

void ContainerWidget::evaluateAllMarkers(bool revalidate)
{
    if (forEachChildContainer([revalidate](ContainerWidget& child) { child.evaluateAllMarkers(revalidate); }))
        return;

    int combined = IValidator::Valid;
    for (const WidgetPtr& child : getImpl()->m_children) {
        const std::shared_ptr<Property> property = child->value();
        if (!property)
            continue;
        service::UITooltipManager::HideErrortip(child.get());
        if (revalidate)
            property->validateValue(property->getValue());
        combined |= IValidator::TraceAndCollect(property.get());
    }
    const int current = getMarker();
    if (combined & IValidator::Error) {
        if (current != kMarkerErrors)
            setMarker(kMarkerErrors);
    } else if (combined & IValidator::Warning) {
        if (current != kMarkerWarnings)
            setMarker(kMarkerWarnings);
    } else if (current == kMarkerWarnings || current == kMarkerErrors) {
        setMarker(kMarkerNone);
    }
}

bool ContainerWidget::forEachChildContainer(const std::function<void(ContainerWidget&)>& action) const
{
    bool any = false;
    // A copy: the action may change the children.
    for (const WidgetPtr& child : std::vector<WidgetPtr>(getImpl()->m_children)) {
        if (auto* container = dynamic_cast<ContainerWidget*>(child.get())) {
            any = true;
            action(*container);
        }
    }
    return any;
}

void ContainerWidget::onChildMarkerChanged()
{
    int worst = kMarkerNone;
    for (const WidgetPtr& child : getImpl()->m_children) {
        auto* container = dynamic_cast<ContainerWidget*>(child.get());
        if (!container)
            continue;
        worst = std::max(worst, container->getMarker());
        if (worst == kMarkerErrors)
            break;
    }
    setMarker(worst);
}

void ContainerWidget::clearAllMarkers()
{
    if (forEachChildContainer([](ContainerWidget& child) { child.clearAllMarkers(); }))
        return;

    for (const WidgetPtr& child : std::vector<WidgetPtr>(getImpl()->m_children)) {
        const std::shared_ptr<Property> property = child->value();
        if (!property)
            continue;
        service::UITooltipManager::HideErrortip(child.get());
        IValidator::TraceAndClear(property.get());
    }
    const int current = getMarker();
    if (current == kMarkerWarnings || current == kMarkerErrors)
        setMarker(kMarkerNone);
}

ContainerWidget::WidgetPtr ContainerWidget::getInvalidInputWidget() const
{
    WidgetPtr candidate;
    for (const WidgetPtr& child : getImpl()->m_children) {
        if (containerInputState(*child) == IValidator::Valid)
            continue;
        if (child->hasFocus())
            return child;
        if (!candidate || child->isHovered())
            candidate = child;
    }
    return candidate;
}

void ContainerWidget::displayHints()
{
    const WidgetPtr input = getInvalidInputWidget();
    if (!input || !input->value())
        return;
    service::UITooltipManager::ShowErrortip(input.get());
}

void ContainerWidget::addSpacer()
{
    getImpl()->addSpacer();
}

void ContainerWidget::removeAllSpacers()
{
    getImpl()->removeAllSpacers();
}

void ContainerWidget::handlePropertyValueChanged(const Property* property, const kvon::Dom& value)
{
    // The marker is shown through onMarkerChanged, not pushed as a value.
    if (property->getName() == "marker")
        return;
    Widget::handlePropertyValueChanged(property, value);
}

} // namespace kvon::uiplatform::widget
