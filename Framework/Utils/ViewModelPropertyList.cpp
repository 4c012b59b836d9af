#include "ViewModelPropertyList.h"

#include <cmath>

namespace kvon {

namespace {

// Numbers by value, anything else as the value tree compares it.
bool viewModelValuesDiffer(const Dom& a, const Dom& b)
{
    if (a.isNumber() && b.isNumber())
        return a.asDouble() != b.asDouble();
    return a != b;
}

} // namespace

// One source and its copy. The source is held weakly when a list owns it,
// so that a source destroyed before the view model is noticed.
struct ViewModelPropertyList::Coupling {
    Property* source = nullptr;
    std::weak_ptr<Property> weakSource;
    bool sourceIsShared = false;

    Property* liveSource() const
    {
        if (!sourceIsShared)
            return source;
        return weakSource.expired() ? nullptr : source;
    }
};

ViewModelPropertyList::ViewModelPropertyList() = default;

ViewModelPropertyList::~ViewModelPropertyList()
{
    for (const std::shared_ptr<Coupling>& coupling : m_couplings)
        if (Property* source = coupling->liveSource())
            source->unbind(this);
}

std::shared_ptr<ViewModelPropertyList::Property>
ViewModelPropertyList::createTransformProperty(Property* source, Transform toView, Transform toSource)
{
    if (!source || !toView || !toSource)
        return {};
    const std::shared_ptr<Property> copy =
        addProperty(source->getName(), toView(source->getValue()), source->getAccess());
    if (!copy)
        return {};

    auto coupling = std::make_shared<Coupling>();
    coupling->source = source;
    if (Platform::Properties::PropertyList* owner = source->getOwner()) {
        const std::shared_ptr<Property> shared = owner->getProperty(source->getName());
        if (shared.get() == source) {
            coupling->weakSource = shared;
            coupling->sourceIsShared = true;
        }
    }
    m_couplings.push_back(coupling);

    source->bindChanged(this, [copy, toView](const Property*, const Dom& value) {
        const Dom shown = toView(value);
        if (viewModelValuesDiffer(shown, copy->getValue()))
            copy->setValue(shown);
    });
    copy->bindChanged(this, [coupling, toSource](const Property*, const Dom& value) {
        Property* target = coupling->liveSource();
        if (!target)
            return;
        const Dom stored = toSource(value);
        if (viewModelValuesDiffer(stored, target->getValue()))
            target->setValue(stored);
    });
    return copy;
}

std::shared_ptr<ViewModelPropertyList::Property> ViewModelPropertyList::createPercentTransformProperty(Property* source)
{
    return createTransformProperty(
        source, [](const Dom& value) { return Dom(std::round(value.asFloat() * 100.0f)); },
        [](const Dom& value) { return Dom(value.asFloat() * 0.01f); });
}

} // namespace kvon
