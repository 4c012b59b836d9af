#pragma once

// The local edit frame of a model: a LocalCS that knows the model's
// coordinate system. In an earth-centred scene a model placed on the earth
// gets east-north-up axes; a scene drawn in the model's own coordinates (and
// a model in arbitrary or unknown coordinates) keeps the world's axes.

#include <Oriv_Platform/Geo/LocalCS.h>

#include <memory>

namespace kvon {

class SRSCoordSys;

class LocalCSTransforms : public LocalCS {
public:
    LocalCSTransforms(std::shared_ptr<SRSCoordSys> coordinateSystem, bool geocentricScene);

    // The model's coordinate system; may be null.
    const std::shared_ptr<SRSCoordSys>& coordinateSystem() const { return m_coordinateSystem; }

private:
    std::shared_ptr<SRSCoordSys> m_coordinateSystem;
};

} // namespace kvon
