#include "RoadAlignmentFeaturizer.h"

#include "ComponentModel/ComponentRoadModel.h"

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Road.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/ProfileGeomManip.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IRoadServices.h>
#include <Oriv_ModelCore/RoadCreationContext.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <QString>

namespace kvon {

RoadAlignmentFeaturizer::RoadAlignmentFeaturizer(Database* db) : DesignGeometryFeaturizerBase(db) {}

RoadAlignmentFeaturizer::~RoadAlignmentFeaturizer() = default;

namespace {

void roadFeaturizerSetStyle(CityObject& row, const std::wstring& style)
{
    const auto* def = row.getTableDef();
    if (def && !style.empty() && def->IndexOf(CityFeature::_ManualStyle()) > 0)
        row.set(CityFeature::_ManualStyle(), fdo::Value(style));
}

void roadFeaturizerSetName(CityObject& row, const std::wstring& name)
{
    const auto* def = row.getTableDef();
    if (def && !name.empty() && def->IndexOf(CityObject::_Name()) > 0)
        row.set(CityObject::_Name(), fdo::Value(name));
}

} // namespace

void RoadAlignmentFeaturizer::prepareNewAsset(CityObject& asset) const
{
    roadFeaturizerSetStyle(asset, m_overrideStyle);
    roadFeaturizerSetName(asset, m_name);
    // The function and speed chosen in the creation panel: the road's class.
    Road::SetClassValues(asset, m_function, m_designSpeed);
}

void RoadAlignmentFeaturizer::prepareUpdatedAsset(CityObject& asset) const
{
    roadFeaturizerSetName(asset, m_name);
}

void RoadAlignmentFeaturizer::prepareNewDefinition(CityObject& definition) const
{
    roadFeaturizerSetStyle(definition, m_overrideStyle);
    if (!m_references.isArray() || m_references.size() == 0 || !designGeometry())
        return;
    const auto manager = designGeometry()->getConstraintManager();
    const double start = manager->horizontal().startStation();
    const double end = manager->horizontal().endStation();
    ComponentModel::ComponentRoadModel components;
    std::wstring why;
    if (!components.initialize(m_references, start, end, &why)) {
        KVON_LOG(Log::Warning, L"The new road keeps no components: " << why);
        return;
    }
    bool readable = false;
    Dom stored = Dom::FromJson(definition.get(_DesignGeometry()).AsUtf8(), &readable);
    if (!readable)
        return;
    stored[ComponentModel::ComponentRoadModel::STORED_MEMBER] = components.toDom();
    definition.set(_DesignGeometry(), fdo::Value(stored.ToJson()));
}

void RoadAlignmentFeaturizer::carryStoredMembers(const Dom& stored, Dom& written) const
{
    DesignGeometryFeaturizerBase::carryStoredMembers(stored, written);
    const char* const member = ComponentModel::ComponentRoadModel::STORED_MEMBER;
    if (!designGeometry() || !written.has(member))
        return;
    ComponentModel::ComponentRoadModel components;
    if (!components.fromDom(written[member]))
        return;
    const auto& h = designGeometry()->getConstraintManager()->horizontal();
    if (components.extendTo(h.startStation(), h.endStation()))
        written[member] = components.toDom();
}

void RoadAlignmentFeaturizer::prepareGeometry(DesignGeometryDef& geometry)
{
    DesignGeometryFeaturizerBase::prepareGeometry(geometry);
    if (definitionRow() != -1)
        return;
    ProfileGeomManip::FitNewProfileToGround(
        geometry, [this](double x, double y, double& z) { return groundElevationAt(x, y, z); });
}

bool RoadAlignmentFeaturizer::getFunction(std::wstring& function) const
{
    if (m_function.empty())
        return false;
    function = m_function;
    return true;
}

bool RoadAlignmentFeaturizer::getDefaultDesignSpeed(double& speed) const
{
    if (!(m_designSpeed > 0.0))
        return false;
    speed = m_designSpeed;
    return true;
}

bool RoadAlignmentFeaturizer::updateObjectModel()
{
    const std::shared_ptr<DesignGeometryDef> drawn = designGeometry();
    const auto services = DynamicServiceManager::getService<ModelCore::IRoadServices>();
    if (!drawn || !services)
        return false;
    std::shared_ptr<ModelCore::IRoadModel> road = m_objectModel.lock();
    if (!isNewGeometry()) {
        // A stored road: its own model, whichever road was active.
        const ClassFeatureID definition(ConstrainedDefinition::DbClassID(db()), definitionRow());
        road = services->activeRoadModel().lock();
        if ((!road || road->id() != definition) && services->activateRoadModel(db(), definition, false))
            road = services->activeRoadModel().lock();
        if (!road || road->id() != definition)
            return false;
        m_objectModel = road;
    } else if (!road || services->activeRoadModel().lock() != road) {
        const std::wstring className = db() && classID() >= 0 ? db()->GetDBClassName(classID()) : std::wstring();
        if (className.empty() || m_objectModelRefused)
            return false;
        ModelCore::RoadCreationContext creation;
        creation.className = className;
        creation.styleName = m_overrideStyle;
        creation.roadFunction = m_function;
        creation.designSpeed = m_designSpeed;
        creation.position = drawn->getReferencePoint();
        road = services->createRoadModel(&creation) ? services->activeRoadModel().lock() : nullptr;
        m_objectModel = road;
        if (!road) {
            // Asked once: every later change would fail the same way.
            m_objectModelRefused = true;
            KVON_LOG(Log::Warning, L"The road being drawn has no road model; the profile view does not follow it");
            return false;
        }
    }
    const std::shared_ptr<IDesignGeometryDef> shown = road->getDesignGeometry();
    if (!shown || !shown->getConstraintManager())
        return false;
    // Copied into the model's own manager: its profile and alignment
    // readers hold that one.
    *shown->getConstraintManager() = *drawn->getConstraintManager();
    shown->setReferencePoint(drawn->getReferencePoint(), db());
    return true;
}

bool RoadAlignmentFeaturizer::revertObjectModel()
{
    const auto services = DynamicServiceManager::getService<ModelCore::IRoadServices>();
    if (isNewGeometry() || !services || !db())
        return false;
    const ClassFeatureID definition(ConstrainedDefinition::DbClassID(db()), definitionRow());
    if (!services->activateRoadModel(db(), definition, true))
        return false;
    m_objectModel = services->activeRoadModel();
    return true;
}

} // namespace kvon
