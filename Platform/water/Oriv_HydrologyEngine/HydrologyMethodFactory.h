#pragma once

// Makes the hydrology method of a kind (see IHydrologyMethod.h).

#include <Oriv_HydrologyEngine/IHydrologyMethod.h>

#include <memory>

namespace kvon::ModelCore::ModelWater {

class HydrologyMethodFactory {
public:
    // A method of `methodType` without parameters; null for an unknown kind.
    static std::shared_ptr<IHydrologyMethod> createHydrologyMethod(int methodType);
    // The same, given `parameters`; null when the kind is unknown or the
    // method refuses them.
    static std::shared_ptr<IHydrologyMethod> createHydrologyMethod(int methodType,
                                                                   const HydrologyParameters& parameters);
};

} // namespace kvon::ModelCore::ModelWater
