#pragma once

// The ground under a model point as the view's tile generator makes it,
// for featurizers that lay geometry without a profile on it (the generator
// drapes a line only where its heights lie on that ground). Main thread.

#include <Framework/KvonView.h>
#include <Framework/Tools/NavToolBase.h>

#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <memory>

namespace kvon {
namespace DesignGeometryGround {

// Asks the tool's view at each call (the featurizer never outlives the
// tool, but the view's generator may change).
inline DesignGeometryFeaturizerBase::GroundElevation Of(const NavToolBase* tool)
{
    return [tool](double x, double y, double& z) {
        const KvonView* view = tool ? tool->View() : nullptr;
        const BrivoGraphicsContext* gc = view ? view->graphicsContext() : nullptr;
        const auto source = gc ? std::dynamic_pointer_cast<TileMeshGenerator>(gc->tileMeshSource()) : nullptr;
        if (!source || source->database() != view->Db())
            return false;
        if (!source->terrainElevation(x, y, z))
            z = source->groundElevation(x, y);
        return true;
    };
}

} // namespace DesignGeometryGround
} // namespace kvon
