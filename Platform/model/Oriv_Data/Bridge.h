#pragma once

// A bridge feature (class type 230) and the classes of its parts.

#include <Oriv_Data/CityFeature.h>

#include <vector>

namespace kvon {

class Bridge : public CityFeature {
public:
    using CityFeature::CityFeature;

    static constexpr ClassType ClassTypeNumber = 230;
    // The class types of its parts.
    static constexpr ClassType GirderGroupClassType = 226;
    static constexpr ClassType PierClassType = 227;
    static constexpr ClassType AbutmentClassType = 228;
    static constexpr ClassType PierFoundationClassType = 229;
    static constexpr ClassType GirderClassType = 231;
    static constexpr ClassType DeckClassType = 237;

    // True for the class types of bridge parts (girder groups, girders,
    // piers, decks, ...) and, unless `partsOnly`, of bridges themselves.
    static bool IsComponentClassType(ClassType type, bool partsOnly);
    // Appends those class types to `types`, in ascending order (bridges
    // last unless `partsOnly`).
    static void GetComponentClassTypes(std::vector<ClassType>& types, bool partsOnly);
};

} // namespace kvon
