#include "ConvertToComponentRoadTool.h"

#include "ComponentRoadWaitCursor.h"

#include <Framework/KvonDocument.h>
#include <Framework/Tools/DrawTools/FeatureEditGizmo.h>

#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Platform/Math/BBox.h>

#include <map>
#include <set>

namespace kvon {

ConvertToComponentRoadTool::ConvertToComponentRoadTool(QObject* parent)
    : ComponentRoadSubSelectionTool(false, parent, true)
{
}

bool ConvertToComponentRoadTool::onEnterKey()
{
    onConvert();
    return true;
}

bool ConvertToComponentRoadTool::onConvert()
{
    KvonDocument* doc = activeDocument();
    Database* db = database();
    std::vector<ClassFeatureID> selected;
    if (!doc || !db || !localEditCS() || !doc->GetSelectedFeatures(selected)) {
        showTip(TipInformation, L"Select the roads to convert first.");
        return false;
    }
    std::map<ClassFeatureID, ClassFeatureID> converted;
    std::set<short> changed;
    BBox<2, double> region;
    bool cancelled = false;
    {
        const ComponentRoadWaitCursor wait;
        FeatureEditGizmo::ConvertToComponentRoads(db, localEditCS(), true, selected, converted, changed, region,
                                                  cancelled);
    }
    if (converted.empty()) {
        showTip(TipFailure, L"The selected roads cannot be converted to component roads.");
        return false;
    }
    doc->UndoCheckpoint(QStringLiteral("Convert to component road"), UndoType_Default);
    finishAction();
    return true;
}

} // namespace kvon
