/*
 * Supplies the default handler behaviour: picking an edit gizmo, deciding about the bounding box,
 * and building the featurizer on first use. addFeatureEditGizmos gets its gizmo from the virtual
 * createEditGizmo and passes it to the tool, so a derived handler can change the gizmo without
 * repeating the handover. skipBboxGizmo then inspects the gizmo the tool holds, so its answer
 * depends on the gizmo having been added first. The hooks around a rewrite are empty here.
 */
#include "EditToolHandler.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryEditGizmo.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/FeatureEditGizmo.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionEditGizmo.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_Generator/MarkupFeaturizer.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_TransportationModel/TransportationModelUtilities.h>

#include <memory>

namespace kvon {

std::map<ClassType, EditToolHandler::Creator> EditToolHandler::Creators;

EditToolHandler::~EditToolHandler() = default;

bool EditToolHandler::RegisterCreator(ClassType classType, Creator creator)
{
    // emplace alone would also keep the first creator; this test is what turns a duplicate into a
    // log line and a false result.
    if (Creators.count(classType)) {
        KVON_LOG(Log::Error, "The edit tool handler has already been registered!");
        return false;
    }
    Creators.emplace(classType, std::move(creator));
    return true;
}

bool EditToolHandler::addFeatureEditGizmos(CityObject& row, const LocalCSTransforms* localCS, const ObjectInfo& object)
{
    EditGizmoBase* gizmo = createEditGizmo(row, localCS, object);
    if (!gizmo)
        return false;
    // The tool takes ownership in AddGizmo; without a tool nobody would, so the gizmo is deleted
    // here.
    if (m_tool)
        m_tool->AddGizmo(gizmo, true);
    else
        delete gizmo;
    return true;
}

bool EditToolHandler::skipBboxGizmo(std::vector<ClassFeatureID>& selected)
{
    // A feature edited through its design geometry is not moved or scaled
    // as an outline: that would part it from its definition. A design road,
    // selected as its row or as its definition, is moved by its definition
    // (EditTool::TransformFeatures), so it keeps its box.
    const auto* gizmo = m_tool && selected.size() == 1
                            ? dynamic_cast<const DesignGeometryEditGizmo*>(m_tool->FindEditGizmo())
                            : nullptr;
    if (gizmo && gizmo->featurizer()) {
        const DesignGeometryFeaturizerBase& featurizer = *gizmo->featurizer();
        const Database* db = featurizer.db();
        // Without a database the class is -1. The row is tested for being non-negative below, so
        // an id built from a negative row cannot match the selection.
        const ClassFeatureID definition(db ? ConstrainedDefinition::DbClassID(db) : ClassID(-1),
                                        featurizer.definitionRow());
        // With feature row 12 shaped by definition row 5, selecting either one counts as edited,
        // and the box is dropped unless the feature is a road.
        const bool edited = gizmo->featureId() == selected.front()
                            || (featurizer.definitionRow() >= 0 && definition == selected.front());
        const bool road = db && db->GetClassType(gizmo->featureId().classID) == ClassType_Road;
        if (edited && !road)
            return true;
    }
    // Nor is a junction edited by its zones.
    const auto* junction = m_tool && selected.size() == 1
                               ? dynamic_cast<const IntersectionEditGizmo*>(m_tool->FindEditGizmo())
                               : nullptr;
    return junction && junction->GetOid().classFeatureID() == selected.front();
}

void EditToolHandler::beginUpdateFeatures(ClassFeatureID, std::shared_ptr<GeometryBuffer>&, const ObjectInfo&)
{
}

void EditToolHandler::endUpdateFeatures(const ObjectInfo&, std::set<short>&, BBox2d&)
{
}

void EditToolHandler::onGeometryTransform(
    const ClassFeatureID&, std::set<short>&, std::map<short, std::vector<BBox2d>>&)
{
}

void EditToolHandler::addContextMenuItems(QMenu&)
{
}

std::shared_ptr<MarkupFeaturizer> EditToolHandler::createFeaturizer(
    Database* db, StyleManager*, LocalCSTransforms* localCS, const wchar_t* resourcePath)
{
    return std::make_shared<MarkupFeaturizer>(db, localCS, resourcePath ? resourcePath : L"");
}

EditGizmoBase* EditToolHandler::createEditGizmo(CityObject& row, const LocalCSTransforms* localCS, const ObjectInfo& object)
{
    // A line or area shaped by a design geometry is edited through that
    // geometry, not through its stored outline. Roads are the roads
    // handlers' (they ask for the gizmo themselves).
    KvonView* view = m_tool ? m_tool->View() : nullptr;
    Database* db = view ? view->Db() : nullptr;
    ObjectInfo definition;
    // The flag is tested first, so a derived handler that sets it skips the database lookup.
    if (useDesignGeometryGizmo
        || (db && db->GetClassType(row.getClassID()) != ClassType_Road
            && TransportationModelUtilities::IsAssociatedWithConstrainedDefinition(db, object, definition))) {
        // Held by unique_ptr because it may be dropped: if initialize finds no featurizer and the
        // flag is off, it is destroyed and the plain feature gizmo is made instead.
        auto gizmo = std::make_unique<DesignGeometryEditGizmo>(m_tool, localCS, object);
        gizmo->initialize();
        if (gizmo->featurizer() || useDesignGeometryGizmo)
            return gizmo.release();
    }
    return new FeatureEditGizmo(m_tool, localCS, object);
}

const std::shared_ptr<MarkupFeaturizer>& EditToolHandler::getFeaturizer()
{
    // Later calls return the same featurizer, still holding what the tool supplied on the first
    // call. A null result is not remembered, so the next call tries again.
    if (!m_featurizer) {
        KvonView* view = m_tool ? m_tool->View() : nullptr;
        const KvonApplication* app = KvonApplication::Instance();
        const std::wstring resources = app ? app->GetResourceDataPath().toStdWString() : std::wstring();
        // The path points into a local string, so an override of createFeaturizer must copy it to
        // keep it.
        m_featurizer = createFeaturizer(view ? view->Db() : nullptr, nullptr,
            m_tool ? const_cast<LocalCSTransforms*>(m_tool->localEditCS()) : nullptr, resources.c_str());
    }
    return m_featurizer;
}

} // namespace kvon
