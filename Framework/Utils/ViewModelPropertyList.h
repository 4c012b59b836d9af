#pragma once

// Base of view models: a property list that can hold transformed copies of
// properties of other lists. A copy has its source's name and access and
// stays coupled to it both ways: a change of the source sets the copy to
// toView(value), a change of the copy sets the source to toSource(value),
// each only when the result differs from what the other holds, so the two
// never call each other without end. Numbers compare by value: an integer
// 12 and a double 12.0 are the same position of a slider.
//
// The hooks on the sources are keyed by the list and removed when it goes;
// a source may go first. Main thread only, like the properties.

#include <Oriv_Platform/Properties/PropertyList.h>

#include <functional>
#include <memory>
#include <vector>

namespace kvon {

class ViewModelPropertyList : public Platform::Properties::PropertyList {
public:
    using Property = Platform::Properties::Property;
    using Transform = std::function<Dom(const Dom&)>;

    ViewModelPropertyList();
    ~ViewModelPropertyList() override;

    ViewModelPropertyList(const ViewModelPropertyList&) = delete;
    ViewModelPropertyList& operator=(const ViewModelPropertyList&) = delete;

protected:
    // The new copy, or empty for a null source or when the list already has
    // a property of the source's name.
    std::shared_ptr<Property> createTransformProperty(Property* source, Transform toView, Transform toSource);
    // Fractions shown as whole percent: toView = roundf(value x 100) (halves
    // away from zero), toSource = value x 0.01, in single precision.
    std::shared_ptr<Property> createPercentTransformProperty(Property* source);

private:
    struct Coupling;
    std::vector<std::shared_ptr<Coupling>> m_couplings;
};

} // namespace kvon
