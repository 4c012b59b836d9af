#pragma once

// A spatial object drawn with a style: the feature classes of roads,
// buildings, coverages and the rest.

#include <Oriv_Data/SpatialObject.h>

namespace kvon {

class CityFeature : public SpatialObject {
public:
    using SpatialObject::SpatialObject;

    // The style chosen for the feature itself (empty: the class's style).
    static const std::wstring& _ManualStyle();
    // The style a style rule chose (used when there is no manual style).
    static const std::wstring& _RuleStyle();
    // The style the feature is drawn with: its manual style unless that is
    // empty, else its rule style; empty when it has neither.
    std::wstring getCurrentStyle() const { return CurrentStyleOf(*this); }
    // The same for a row of any class (empty where the class keeps neither column).
    static std::wstring CurrentStyleOf(const DatabaseTable& row);
    // The distance between the instances placed along a feature or a markup
    // (0 or none: not instanced along it).
    static const std::wstring& _Spacing();
    // Metres the feature is raised above where it is placed.
    static const std::wstring& _ElevationOffset();
    // The feature's further attributes, a JSON object (its members may be
    // objects and lists) kept as JSON text; a text column of this name is
    // such an object in every class (JsonRegister::StoredClass).
    static const std::wstring& _ExtendedAttributes();
};

} // namespace kvon
