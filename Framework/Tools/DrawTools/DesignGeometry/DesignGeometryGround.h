#pragma once

// The ground under a model point as the view's tile generator makes it,
// for featurizers that lay geometry without a profile on it (the generator
// drapes a line only where its heights lie on that ground). Main thread.

#include <Framework/KvonApplication.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/NavToolBase.h>

#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <functional>
#include <memory>

namespace kvon {
namespace DesignGeometryGround {

// The ground the view draws; null without one of the view's own model.
inline std::shared_ptr<const TileMeshGenerator> TerrainOf(const KvonView* view)
{
    const BrivoGraphicsContext* gc = view ? view->graphicsContext() : nullptr;
    auto source = gc ? std::dynamic_pointer_cast<const TileMeshGenerator>(gc->tileMeshSource()) : nullptr;
    return source && source->database() == view->Db() ? source : nullptr;
}

// The active document view's ground, when it shows `db`.
inline std::shared_ptr<const TileMeshGenerator> TerrainOfActiveView(const Database* db)
{
    KvonApplication* app = KvonApplication::Instance();
    const KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    const auto terrain = TerrainOf(view);
    return terrain && terrain->database() == db ? terrain : nullptr;
}

// Asks for the view at each call (the view's generator may change).
inline DesignGeometryFeaturizerBase::GroundElevation OfView(std::function<const KvonView*()> viewOf)
{
    return [viewOf](double x, double y, double& z) {
        const auto source = TerrainOf(viewOf ? viewOf() : nullptr);
        if (!source)
            return false;
        if (!source->terrainElevation(x, y, z))
            z = source->groundElevation(x, y);
        return true;
    };
}

// The tool's view (the featurizer never outlives the tool).
inline DesignGeometryFeaturizerBase::GroundElevation Of(const NavToolBase* tool)
{
    return OfView([tool]() -> const KvonView* { return tool ? tool->View() : nullptr; });
}

// The active document's view, for featurizers that no tool holds.
inline DesignGeometryFeaturizerBase::GroundElevation OfActiveView()
{
    return OfView([]() -> const KvonView* {
        KvonApplication* app = KvonApplication::Instance();
        return app ? app->ActiveDocumentView() : nullptr;
    });
}

// The view's ground as surveyed, before any grading (a road's own among
// them): the existing ground a design is drawn against. Asks for the view
// at each call.
inline DesignGeometryFeaturizerBase::GroundElevation SurveyedOfView(std::function<const KvonView*()> viewOf)
{
    return [viewOf](double x, double y, double& z) {
        const auto source = TerrainOf(viewOf ? viewOf() : nullptr);
        if (!source)
            return false;
        z = source->surveyedGroundElevation(x, y);
        return true;
    };
}

// The active document view's surveyed ground.
inline DesignGeometryFeaturizerBase::GroundElevation SurveyedOfActiveView()
{
    return SurveyedOfView([]() -> const KvonView* {
        KvonApplication* app = KvonApplication::Instance();
        return app ? app->ActiveDocumentView() : nullptr;
    });
}

} // namespace DesignGeometryGround
} // namespace kvon
