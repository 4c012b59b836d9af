#include "StructureStationCreatorController.h"

#include "StationValidators.h"
#include "StructureStationGeometryDetailsProvider.h"

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IBridgeServices.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/ITunnelModel.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <algorithm>
#include <cmath>

namespace kvon {

class StructureStationCreatorController::StructureCreatorParameterValidator
    : public station_validators::Parameter<StructureStationCreatorController> {
public:
    using Parameter::Parameter;
    bool validate(double x) const override { return m_owner && m_owner->validateParameter(m_type, x); }
};

class StructureStationCreatorController::StructureProposalValidator
    : public station_validators::Proposal<StructureStationCreatorController> {
public:
    using Proposal::Proposal;
};

void IStructureStationCreatorView::setLocalTransforms(const LocalCSTransforms*)
{
}

void IStructureStationCreatorView::setGeometryDetailsProvider(std::shared_ptr<IStructureStationGeometryDetailsProvider>)
{
}

bool StructureStationCreatorController::validateParameter(StructureParameterType type, double x) const
{
    if (!m_setUp || !std::isfinite(x))
        return false;
    switch (type) {
    case StartStation: return m_startProvided ? validateStations(x, m_end) : validateStartStation(x);
    case EndStation: return m_startProvided && validateStations(m_start, x);
    case Length: return x > 0 && m_startProvided && validateStations(m_start, m_start + x);
    default: break;
    }
    return false;
}

StructureStationCreatorController::StructureStationCreatorController(ModelCore::IRoadModel* road,
                                                                     ModelCore::FeatureType type,
                                                                     const BridgeStyle* style)
    : m_type(type), m_bridgeStyle(style)
{
    setupInternal(road);
}

StructureStationCreatorController::StructureStationCreatorController(int64_t context, const ClassFeatureID& roadId,
                                                                     ModelCore::FeatureType type,
                                                                     const BridgeStyle* style)
    : m_roadId(roadId), m_type(type), m_context(context), m_bridgeStyle(style)
{
    const auto road = std::dynamic_pointer_cast<ModelCore::IRoadModel>(
        ModelCore::CacheManager::Instance()->getFeature(context, roadId));
    setupInternal(road.get());
}

StructureStationCreatorController::~StructureStationCreatorController()
{
    m_validators->detach(this);
}

void StructureStationCreatorController::setupInternal(ModelCore::IRoadModel* road)
{
    // The road's stations come from its station geometry, made for no
    // structure, which the view shares.
    auto provider = road ? std::make_shared<StructureStationGeometryDetailsProvider>(road, ClassFeatureID(-1, -1), 0.0, 0.0)
                         : nullptr;
    if (provider && provider->roadEndStation() > provider->roadStartStation()) {
        m_context = road->context();
        m_roadId = road->id();
        m_roadStart = provider->roadStartStation();
        m_roadEnd = provider->roadEndStation();
        m_provider = std::move(provider);
        m_localTransforms = makeRoadLocalTransforms(*road);
        loadLocations(road);
        m_setUp = true;
    }
    makeValidators();
}

void StructureStationCreatorController::loadLocations(ModelCore::IRoadModel* road)
{
    m_ranges.clear();
    ModelCore::RoadStructureList structures;
    if (!road->getStructures(structures, false))
        return;
    // Bridges first, then tunnels, each as the road lists them.
    for (const ModelCore::FeatureType type : {ModelCore::FeatureType_Bridge, ModelCore::FeatureType_Tunnel}) {
        for (const ModelCore::RoadStructure& structure : structures) {
            if (structure.type == type)
                m_ranges.emplace_back(structure.startStation, structure.endStation);
        }
    }
}

void StructureStationCreatorController::makeValidators()
{
    // Unset, the ranges are empty and every value is refused.
    const double lo = m_setUp ? m_roadStart : 0.0;
    const double hi = m_setUp ? m_roadEnd : 0.0;
    m_validators = std::make_shared<Validators>();
    m_validators->make(this, lo, hi);
}

void StructureStationCreatorController::initialize(IStructureStationCreatorView* view)
{
    m_view = view;
    if (!m_view)
        return;
    m_view->setLocalTransforms(m_localTransforms.get());
    m_view->setGeometryDetailsProvider(m_provider);
    m_validators->handTo(*m_view);
    const double s = m_roadStart;
    m_view->startStationChanged(s, validateStartStation(s));
    m_view->endStationChanged(s, false);
    m_view->startStationProvidedChanged(false);
}

double StructureStationCreatorController::clamp(const IStructureParameterValidator& validator, double value,
                                                bool& clamped) const
{
    clamped = true;
    if (!m_setUp || !std::isfinite(value))
        return validator.minimum();
    if (value < validator.minimum())
        return validator.minimum();
    if (value > validator.maximum())
        return validator.maximum();
    clamped = false;
    return value;
}

void StructureStationCreatorController::updateStartStation(double station)
{
    bool clamped = false;
    m_start = clamp(*m_validators->start, station, clamped);
    if (m_view)
        m_view->startStationChanged(m_start, !clamped && validateStartStation(m_start));
}

void StructureStationCreatorController::updateEndStation(double station)
{
    bool clamped = false;
    m_end = clamp(*m_validators->end, station, clamped);
    if (m_view)
        m_view->endStationChanged(m_end, !clamped && validateStations(m_start, m_end));
}

void StructureStationCreatorController::updateLength(double length)
{
    updateEndStation(m_start + length);
}

void StructureStationCreatorController::updateStation(const Vec3d& point, StructureParameterType which)
{
    if (which != StartStation && which != EndStation)
        return;
    double s = 0.0;
    const bool found = m_provider && m_provider->pointToStation(point, s);
    bool valid = false;
    if (which == StartStation) {
        if (found) {
            valid = m_startProvided ? validateStations(s, m_end) : validateStartStation(s);
            m_start = s;
        }
        if (m_view)
            m_view->startStationChanged(m_start, valid);
    } else {
        if (found) {
            m_end = s;
            valid = validateStations(m_start, s);
        }
        if (m_view)
            m_view->endStationChanged(m_end, valid);
    }
}

void StructureStationCreatorController::setStartStationProvided()
{
    m_startProvided = true;
    if (m_view)
        m_view->startStationProvidedChanged(true);
    updateEndStation(m_start);
}

bool StructureStationCreatorController::validateStartStation(double x) const
{
    if (!m_setUp || !(x >= m_roadStart && x <= m_roadEnd))
        return false;
    return std::none_of(m_ranges.begin(), m_ranges.end(),
                        [x](const auto& range) { return x >= range.first && x <= range.second; });
}

bool StructureStationCreatorController::validateStations(double a, double b) const
{
    if (!m_setUp || !std::isfinite(a) || !std::isfinite(b))
        return false;
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    if (lo >= hi || lo < m_roadStart || hi > m_roadEnd)
        return false;
    // Two structures never share a stretch of road; touching ends may meet.
    return !station_validators::sharesStretch(m_ranges, lo, hi);
}

bool StructureStationCreatorController::isComplete() const
{
    return m_startProvided && validateStations(m_start, m_end);
}

std::shared_ptr<ModelCore::IRoadModel> StructureStationCreatorController::roadModel() const
{
    if (m_roadId.featureID == -1)
        return nullptr;
    return std::dynamic_pointer_cast<ModelCore::IRoadModel>(
        ModelCore::CacheManager::Instance()->getFeature(m_context, m_roadId));
}

bool StructureStationCreatorController::getAffectedClassIds(std::set<short>& classIds)
{
    if (m_createdId.featureID == -1)
        return false;
    if (m_roadId.classID != -1)
        classIds.insert(m_roadId.classID);
    return !classIds.empty();
}

std::shared_ptr<ModelCore::IBridgeServices> StructureStationCreatorController::servicesToCommit(double& lo,
                                                                                              double& hi) const
{
    if (m_createdId.featureID != -1 || !isComplete())
        return nullptr;
    lo = std::min(m_start, m_end);
    hi = std::max(m_start, m_end);
    return DynamicServiceManager::getService<ModelCore::IBridgeServices>();
}

BridgeCreatorController::BridgeCreatorController(ModelCore::IRoadModel* road, const BridgeStyle* style)
    : StructureStationCreatorController(road, ModelCore::FeatureType_Bridge, style)
{
}

BridgeCreatorController::BridgeCreatorController(int64_t context, const ClassFeatureID& roadId,
                                                 const BridgeStyle* style)
    : StructureStationCreatorController(context, roadId, ModelCore::FeatureType_Bridge, style)
{
}

BridgeCreatorController::~BridgeCreatorController() = default;

const ClassFeatureID& BridgeCreatorController::commit()
{
    double lo = 0.0, hi = 0.0;
    if (const auto services = servicesToCommit(lo, hi)) {
        if (const auto bridge = services->createBridge(roadId(), modelContext(), bridgeStyle(), streetStyle(), lo, hi))
            m_createdId = bridge->id();
    }
    return m_createdId;
}

bool BridgeCreatorController::getAffectedClassIds(std::set<short>& classIds)
{
    if (!StructureStationCreatorController::getAffectedClassIds(classIds))
        return false;
    if (const auto bridge = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IBridgeModel>(
            modelContext(), m_createdId))
        bridge->addAffectedClassIDs(classIds);
    return true;
}

TunnelCreatorController::TunnelCreatorController(ModelCore::IRoadModel* road)
    : StructureStationCreatorController(road, ModelCore::FeatureType_Tunnel, nullptr)
{
}

TunnelCreatorController::TunnelCreatorController(int64_t context, const ClassFeatureID& roadId)
    : StructureStationCreatorController(context, roadId, ModelCore::FeatureType_Tunnel, nullptr)
{
}

TunnelCreatorController::~TunnelCreatorController() = default;

const ClassFeatureID& TunnelCreatorController::commit()
{
    double lo = 0.0, hi = 0.0;
    if (const auto services = servicesToCommit(lo, hi)) {
        if (const auto tunnel = services->createTunnel(roadId(), modelContext(), lo, hi))
            m_createdId = tunnel->id();
    }
    return m_createdId;
}

bool TunnelCreatorController::getAffectedClassIds(std::set<short>& classIds)
{
    if (!StructureStationCreatorController::getAffectedClassIds(classIds))
        return false;
    classIds.insert(m_createdId.classID);
    if (const auto tunnel = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::ITunnelModel>(
            modelContext(), m_createdId)) {
        for (const auto& segment : tunnel->segments())
            classIds.insert(segment->id().classID);
    }
    return true;
}

} // namespace kvon
