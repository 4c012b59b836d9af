#pragma once

// The local edit frame of a model: a LocalCS that knows the model's
// coordinate system. A model placed on the earth (its scene is earth-centred)
// gets east-north-up axes; a model in arbitrary or unknown coordinates is
// shown in its own coordinates and keeps the world's axes.

#include <Oriv_Platform/Geo/LocalCS.h>

#include <memory>

namespace kvon {

class SRSCoordSys;

class LocalCSTransforms : public LocalCS {
public:
    explicit LocalCSTransforms(std::shared_ptr<SRSCoordSys> coordinateSystem);

    // The model's coordinate system; may be null.
    const std::shared_ptr<SRSCoordSys>& coordinateSystem() const { return m_coordinateSystem; }

private:
    std::shared_ptr<SRSCoordSys> m_coordinateSystem;
};

} // namespace kvon
