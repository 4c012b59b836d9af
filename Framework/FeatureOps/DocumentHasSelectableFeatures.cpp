/*
 * Tells whether at least one selectable class is of a qualifying type. Initialization and each
 * entry into the edit session run update(), which also listens to the selection set for changes of
 * its selectable classes. Entering another run level cuts that link and makes the state
 * undetermined, so the next session's update() connects to the set then current.
 */
#include "DocumentHasSelectableFeatures.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/PreviewFeatures/PreviewFeatureManager.h>
#include <Framework/SelectionSet.h>

#include <Oriv_Application/RunLevel.h>
#include <Oriv_Data/Database.h>

#include <set>

namespace kvon {

DocumentHasSelectableFeatures::~DocumentHasSelectableFeatures()
{
    m_selectableClassesConnection.disconnect(true);
    for (const signals::connection& connection : m_connections)
        connection.disconnect(true);
}

bool DocumentHasSelectableFeatures::IsQualifyingClassType(ClassType type, bool landAreasEnabled)
{
    if (type == ClassType_LandArea)
        return landAreasEnabled;
    // From this bound up only these two types pass. Between the two bounds the switch below
    // accepts whatever it does not list, so a new type there qualifies by default.
    if (type >= ClassType_DesignGeometryFirst)
        return type == ClassType_DrainageBasin || type == ClassType_BuildingPad;
    if (type < ClassType_FeatureRangeFirst)
        return false;
    switch (type) {
    case ClassType_Unlisted211:
    case ClassType_Unlisted212:
    case ClassType_Unlisted215:
    case ClassType_Unlisted217:
        return false;
    default:
        return true;
    }
}

void DocumentHasSelectableFeatures::initImpl()
{
    m_connections.push_back(RunLevel::Entered.connect([this](RunLevelType level) {
        if (level == RunLevelEditSession) {
            update();
        } else {
            m_selectableClassesConnection.disconnect(false);
            setState(CheckState::Undetermined, true);
        }
    }));
    // A document may be open already, and then no run level signal would come to trigger the first
    // evaluation.
    update();
}

void DocumentHasSelectableFeatures::update()
{
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* doc = app ? app->ActiveDocument() : nullptr;
    const std::shared_ptr<SelectionSet> selection = doc ? doc->GetSelectionSet() : nullptr;
    const Database* db = app ? app->GetActiveModelDb() : nullptr;
    if (!selection || !db) {
        // Nothing open: as its sibling FeaturesSelectedCheck, nothing to select.
        setState(CheckState::Failing, false);
        return;
    }
    // update() is also the slot of this signal, so connecting without the test would add one more
    // connection at every change.
    if (!m_selectableClassesConnection.connected())
        m_selectableClassesConnection = selection->selectableClassIDsHaveChanged.connect([this] { update(); });
    setState(CheckState::Pending, false);

    const PreviewFeatureManager* previews = PreviewFeatureManager::Get();
    // Asked only when registered: a manager without the preview warns of it.
    const bool landAreas = previews && previews->isRegistered("LandAreas") && previews->isEnabled("LandAreas");
    std::set<ClassID> ids;
    selection->getSelectableClassIDs([&ids](ClassID id) {
        ids.insert(id);
        return true;
    });
    bool qualifies = false;
    for (ClassID id : ids) {
        if (IsQualifyingClassType(db->GetClassType(id), landAreas)) {
            qualifies = true;
            break;
        }
    }
    // With no selectable class at all the loop never runs and the check fails.
    setState(qualifies ? CheckState::Passing : CheckState::Failing, false);
}

} // namespace kvon
