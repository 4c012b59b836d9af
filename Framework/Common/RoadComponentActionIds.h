#pragma once

// Object names of the component-road actions in the action manager. Code
// that needs such an action finds it by name each time: the roads plug-in
// registers and removes them.

#include <QString>

namespace kvon {
namespace RoadComponentActions {

static const QString EditRoadComponents = QStringLiteral("RoadComponentModel_EditRoadComponents_Action_ID");
static const QString PlaceRoadComponents = QStringLiteral("RoadComponentModel_PlaceRoadComponents_Action_ID");
static const QString AddToLibrary = QStringLiteral("RoadComponentModel_AddToLibrary_Action_ID");
static const QString ReplaceAssembly = QStringLiteral("RoadComponentModel_ReplaceAssembly_Action_ID");
static const QString SplitComponent = QStringLiteral("RoadComponentModel_SplitComponent_Action_ID");
static const QString ConvertToComponentRoad =
    QStringLiteral("RoadComponentModel_ConvertToComponentRoad_Action_ID");
static const QString PlaceRoadDecorations = QStringLiteral("RoadComponentModel_PlaceRoadDecorations_Action_ID");
static const QString SplitRoadDecorations = QStringLiteral("RoadComponentModel_SplitRoadDecorations_Action_ID");
// Nothing here registers it; shown only when something has.
static const QString RoadSideGradingOptimization =
    QStringLiteral("PathOptimization_Road_Side_Grading_Optimization_Action_ID");

} // namespace RoadComponentActions
} // namespace kvon
