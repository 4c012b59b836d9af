#include "IBridgeModel.h"

#include <Oriv_ModelCore/IBridgeServices.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <QString>

#include <functional>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvon::ModelCore {

IBridgeModel::~IBridgeModel() = default;

FeatureType IBridgeModel::featureType() const
{
    return FeatureType_Bridge;
}

std::wstring IBridgeModel::structureIdentifier() const
{
    return {};
}

double IBridgeModel::startStation() const
{
    return 0.0;
}

double IBridgeModel::endStation() const
{
    return 0.0;
}

LocalCS IBridgeModel::localCS() const
{
    const std::shared_ptr<IRoadModel> road = hostRoadModel();
    return road ? road->localCSAt(startStation()) : LocalCS(LocalCS::Axes::World);
}

bool IBridgeModel::alignmentPoint(double station, Vec3d& point) const
{
    const std::shared_ptr<IRoadModel> road = hostRoadModel();
    return road && road->centrelinePoint(station, point);
}

std::wstring IBridgeModel::streetStyle() const
{
    return {};
}

void IBridgeModel::setAutomatic(bool /*automatic*/) {}

void IBridgeModel::setStructureIdentifier(const std::wstring& /*identifier*/) {}

void IBridgeModel::setStreetStyle(const std::wstring& /*streetStyle*/, double /*start*/, double /*end*/) {}

bool IBridgeModel::isReadyForExtension(int64_t /*options*/) const
{
    return false;
}

bool IBridgeModel::hasValidGeometry() const
{
    return false;
}

void IBridgeModel::postEditRefresh() {}

void IBridgeModel::markEdited(bool /*piers*/, bool /*abutments*/) {}

void IBridgeModel::componentRemoved(const std::shared_ptr<IBridgeModelComponent>& /*part*/) {}

IBridgeModelComponent::~IBridgeModelComponent() = default;

std::shared_ptr<IFeature> IBridgeModelComponent::ownerFeature() const
{
    return bridgeModel();
}

std::shared_ptr<IBridgeModelComponent> IBridgeModelComponent::ownerComponent() const
{
    return nullptr;
}

void IBridgeModelComponent::componentRemoved(const std::shared_ptr<IBridgeModelComponent>& /*part*/) {}

BridgeModelSettings IBridgeModel::settings() const
{
    return BridgeModelSettings();
}

bool IBridgeModel::setSettings(const BridgeModelSettings& /*settings*/)
{
    return false;
}

bool IBridgeModel::updateSettings()
{
    return true;
}

bool IBridgeModel::update(bool /*regenerate*/)
{
    return true;
}

double IBridgeModel::length() const
{
    return endStation() - startStation();
}

double IBridgeModel::width() const
{
    const std::shared_ptr<IBridgeModelComponent> slab = deck();
    return slab ? slab->dimension(L"Width", 0.0) : 0.0;
}

bool BridgeBearingPlate::operator==(const BridgeBearingPlate& o) const
{
    return height == o.height && width == o.width && depth1 == o.depth1 && depth2 == o.depth2;
}

bool BridgeBearingDefinition::operator==(const BridgeBearingDefinition& o) const
{
    return height == o.height && width == o.width && depth == o.depth && leftOffset == o.leftOffset
           && rightOffset == o.rightOffset && spacing == o.spacing && round == o.round && solePlate == o.solePlate
           && masonryPlate == o.masonryPlate;
}

bool BridgeDeckSection::operator==(const BridgeDeckSection& o) const
{
    return thickness == o.thickness && concreteStrength == o.concreteStrength
           && wearingSurfaceThickness == o.wearingSurfaceThickness && superimposedDeadLoad == o.superimposedDeadLoad
           && leftBarrierWidth == o.leftBarrierWidth && rightBarrierWidth == o.rightBarrierWidth;
}

bool BridgeClearance::operator==(const BridgeClearance& o) const
{
    return startOffset == o.startOffset && endOffset == o.endOffset && height == o.height
           && baseElevation == o.baseElevation && skew == o.skew;
}

std::wstring IBridgeModel::recordGuid() const
{
    return {};
}

bool IBridgeModel::renewRecordGuid()
{
    return false;
}

std::shared_ptr<IBridgeModelComponent> IBridgeModel::deck() const
{
    return nullptr;
}

std::vector<std::shared_ptr<IBridgeModelComponent>> IBridgeModel::piers() const
{
    return {};
}

std::vector<std::shared_ptr<IBridgeModelComponent>> IBridgeModel::pierFoundations() const
{
    return {};
}

std::vector<std::shared_ptr<IBridgeModelComponent>> IBridgeModel::abutments() const
{
    return {};
}

std::vector<std::shared_ptr<IBridgeModelComponent>> IBridgeModel::bearings() const
{
    return {};
}

std::vector<std::shared_ptr<IBridgeGirderGroup>> IBridgeModel::girderGroups() const
{
    return {};
}

std::vector<std::shared_ptr<IBridgeGirder>> IBridgeModel::girders() const
{
    return {};
}

bool IBridgeModel::profileLine(std::vector<Vec3d>& line) const
{
    const std::shared_ptr<IBridgeModelComponent> slab = deck();
    if (!slab)
        return false;
    std::vector<Vec3d> points = slab->points();
    if (points.size() < 2)
        return false;
    line = std::move(points);
    return true;
}

bool IBridgeModel::stationAt(const Vec3d& point, double& station, double* offset) const
{
    std::vector<Vec3d> line;
    return profileLine(line) && StationAlongLine(line, startStation(), point, station, offset);
}

bool IBridgeModel::regenerate()
{
    return false;
}

void IBridgeModel::updateKeepingLayout() {}

void IBridgeModel::updateLayout() {}

void IBridgeModel::offRoad() {}

void IBridgeModel::addAffectedClassIDs(std::set<short>& classes) const
{
    classes.insert(static_cast<short>(id().classID));
}

bool IBridgeModel::setPierCount(int /*count*/)
{
    return false;
}

namespace {

bool bridgeModelWritePiers(const std::vector<std::shared_ptr<IBridgeModelComponent>>& piers,
                           const std::function<bool(IBridgeModelComponent&)>& set)
{
    if (piers.empty())
        return false;
    for (const auto& pier : piers)
        if (!set(*pier))
            return false;
    // Each list of parts is read anew: what is set on these goes now.
    bool written = true;
    for (const auto& pier : piers) {
        IFeatureUpdate* update = pier->getFeatureUpdate();
        written = update && update->commit() && written;
    }
    return written;
}

} // namespace

bool IBridgeModel::setGirderContinuity(BridgeModel::GirderContinuityType continuity)
{
    return bridgeModelWritePiers(piers(), [continuity](IBridgeModelComponent& pier) {
        return pier.setGirderContinuity(continuity);
    });
}

bool IBridgeModel::setDiaphragmWidth(double width)
{
    return bridgeModelWritePiers(piers(), [width](IBridgeModelComponent& pier) { return pier.setDiaphragmWidth(width); });
}

bool IBridgeModel::offersDeckStyle() const
{
    return false;
}

double IBridgeModelComponent::offset() const
{
    const Dom station = definition()["station"];
    const auto bridge = bridgeModel();
    if (!station.isNumber() || !bridge)
        return 0.0;
    if (classType() == ClassType_Pier)
        return station.asDouble(0.0) - bridge->startStation();
    if (classType() == ClassType_Abutment)
        return isStartAbutment() ? station.asDouble(0.0) - bridge->startStation()
                                 : bridge->endStation() - station.asDouble(0.0);
    return 0.0;
}

bool IBridgeModelComponent::setOffset(double offset)
{
    const auto bridge = bridgeModel();
    if (!bridge || !(offset < bridge->length()))
        return false;
    if (classType() == ClassType_Pier)
        return offset > 0.0 && setDefinitionValue("station", Dom(bridge->startStation() + offset));
    if (classType() != ClassType_Abutment || !(offset >= 0.0))
        return false;
    // In from its own end; the layout keeps it there.
    const double station = isStartAbutment() ? bridge->startStation() + offset : bridge->endStation() - offset;
    const bool kept = setDefinitionValue("offset", Dom(offset));
    return setDefinitionValue("station", Dom(station)) || kept;
}

bool IBridgeModelComponent::isStartAbutment() const
{
    return classType() == ClassType_Abutment && definition()["end"].asInt(-1) == 0;
}

BridgeModel::GirderContinuityType IBridgeModelComponent::girderContinuity() const
{
    const int64_t stored = definition()["girderContinuity"].asInt(BridgeModel::SimplySupported);
    return stored >= BridgeModel::DeckOnly && stored <= BridgeModel::DeckAndGirders
               ? static_cast<BridgeModel::GirderContinuityType>(stored)
               : BridgeModel::SimplySupported;
}

bool IBridgeModelComponent::setGirderContinuity(BridgeModel::GirderContinuityType continuity)
{
    if (classType() != ClassType_Pier || continuity < BridgeModel::DeckOnly
        || continuity > BridgeModel::DeckAndGirders)
        return false;
    return setDefinitionValue("girderContinuity", Dom(int64_t(continuity)));
}

double IBridgeModelComponent::diaphragmWidth() const
{
    return definition()["diaphragmWidth"].asDouble(0.0);
}

bool IBridgeModelComponent::setDiaphragmWidth(double width)
{
    if (classType() != ClassType_Pier || !(width >= 0.0) || !std::isfinite(width))
        return false;
    return setDefinitionValue("diaphragmWidth", Dom(width));
}

std::wstring IBridgeModelComponent::name() const
{
    return {};
}

double IBridgeModelComponent::dimension(const std::wstring& /*column*/, double fallback) const
{
    return fallback;
}

std::vector<Vec3d> IBridgeModelComponent::points() const
{
    return {};
}

std::map<std::wstring, double> IBridgeModelComponent::parameters() const
{
    return {};
}

bool IBridgeModelComponent::setParameter(const std::wstring& /*name*/, double /*value*/)
{
    return false;
}

IBridgeGirderGroup::~IBridgeGirderGroup() = default;

int IBridgeGirderGroup::spanIndex() const
{
    return static_cast<int>(definition()["span"].asInt(-1));
}

std::vector<std::shared_ptr<IBridgeGirder>> IBridgeGirderGroup::girders() const
{
    return {};
}

int IBridgeGirderGroup::girderCount() const
{
    return static_cast<int>(definition()["girderCount"].asInt(0));
}

double IBridgeGirderGroup::girderSpacing() const
{
    return definition()["spacing"].asDouble(0.0);
}

double IBridgeGirderGroup::length() const
{
    return dimension(L"Length");
}

double IBridgeGirderGroup::startLateralSpacing() const
{
    return definition()["startLateralSpacing"].asDouble(girderSpacing());
}

double IBridgeGirderGroup::endLateralSpacing() const
{
    return definition()["endLateralSpacing"].asDouble(girderSpacing());
}

namespace {

// Both ends' spacings are written, so that the layout reads the pair the
// user sees.
bool girderGroupSetSpacings(IBridgeGirderGroup& group, double start, double end)
{
    if (!std::isfinite(start) || !std::isfinite(end) || start < 0.0 || end < 0.0)
        return false;
    return group.setDefinitionValue("startLateralSpacing", Dom(start))
           && group.setDefinitionValue("endLateralSpacing", Dom(end))
           && group.setDefinitionValue("spacingEdited", Dom(true));
}

} // namespace

bool IBridgeGirderGroup::setStartLateralSpacing(double spacing)
{
    return girderGroupSetSpacings(*this, spacing, endLateralSpacing());
}

bool IBridgeGirderGroup::setEndLateralSpacing(double spacing)
{
    return girderGroupSetSpacings(*this, startLateralSpacing(), spacing);
}

double IBridgeGirderGroup::startStation() const
{
    if (definition()["startStation"].isNumber())
        return definition()["startStation"].asDouble(0.0);
    const auto line = points();
    const auto bridge = bridgeModel();
    double station = 0.0;
    return bridge && !line.empty() && bridge->stationAt(line.front(), station) ? station : 0.0;
}

double IBridgeGirderGroup::endStation() const
{
    if (definition()["endStation"].isNumber())
        return definition()["endStation"].asDouble(0.0);
    const auto line = points();
    const auto bridge = bridgeModel();
    double station = 0.0;
    return bridge && !line.empty() && bridge->stationAt(line.back(), station) ? station : 0.0;
}

double IBridgeGirderGroup::startGap() const
{
    return definition()["startGap"].asDouble(0.0);
}

double IBridgeGirderGroup::endGap() const
{
    return definition()["endGap"].asDouble(0.0);
}

bool IBridgeGirderGroup::setStartGap(double gap)
{
    return std::isfinite(gap) && gap >= 0.0 && setDefinitionValue("startGap", Dom(gap));
}

bool IBridgeGirderGroup::setEndGap(double gap)
{
    return std::isfinite(gap) && gap >= 0.0 && setDefinitionValue("endGap", Dom(gap));
}

bool IBridgeGirderGroup::curvedInPlan() const
{
    return definition()["curved"].asBool(false);
}

bool IBridgeGirderGroup::setCurvedInPlan(bool curved)
{
    return setDefinitionValue("curved", Dom(curved));
}

bool BridgeGirderMaterial::operator==(const BridgeGirderMaterial& o) const
{
    return concreteStrength == o.concreteStrength && concreteStrengthAtTransfer == o.concreteStrengthAtTransfer
           && tendonStrength == o.tendonStrength && tendonProofStrength == o.tendonProofStrength
           && initialPrestress == o.initialPrestress && initialPrestressK7 == o.initialPrestressK7
           && initialPrestressK8 == o.initialPrestressK8;
}

IBridgeGirder::~IBridgeGirder() = default;

std::shared_ptr<IBridgeGirderGroup> IBridgeGirder::girderGroup() const
{
    return nullptr;
}

int IBridgeGirder::indexInGroup() const
{
    return static_cast<int>(definition()["index"].asInt(-1));
}

namespace {

std::map<std::wstring, Dom> bridgeModelValues(const Dom& object)
{
    std::map<std::wstring, Dom> values;
    for (const Dom::Member& member : object.objects())
        values[QString::fromStdString(member.first).toStdWString()] = member.second;
    return values;
}

} // namespace

std::vector<BridgeGirderSegment> IBridgeGirder::segments() const
{
    std::vector<BridgeGirderSegment> out;
    const Dom all = definition()["segments"];
    if (!all.isArray())
        return out;
    for (size_t i = 0; i < all.size(); ++i) {
        const Dom& s = all[i];
        if (!s.isObject())
            continue;
        BridgeGirderSegment segment;
        segment.position = s["position"].isNumber() ? s["position"].asDouble(0.0) : std::nan("");
        segment.offset = s["offset"].asDouble(0.0);
        segment.parametricValues = bridgeModelValues(s["parametricValues"]);
        const Dom& outline = s["crossSection"];
        for (size_t k = 0; outline.isArray() && k < outline.size(); ++k)
            if (outline[k].isArray() && outline[k].size() == 2 && outline[k][0].isNumber() && outline[k][1].isNumber())
                segment.crossSection.emplace_back(outline[k][0].asDouble(0.0), outline[k][1].asDouble(0.0));
        segment.sliceCount = s["slices"].isArray() ? static_cast<int>(s["slices"].size()) : 0;
        out.push_back(std::move(segment));
    }
    return out;
}

std::map<std::wstring, Dom> IBridgeGirder::parametricValues() const
{
    return bridgeModelValues(definition()["parametricValues"]);
}

bool IBridgeGirder::girderData(double& length, BridgeModel::GirderDesignType& designType) const
{
    const Dom data = definition()["girderData"];
    if (!data.isObject() || !data.has("length"))
        return false;
    length = data["length"].asDouble(0.0);
    const int64_t type = data["designType"].asInt(0);
    designType = type >= BridgeModel::PO_BEAM && type <= BridgeModel::RC_BEAM
                     ? static_cast<BridgeModel::GirderDesignType>(type)
                     : BridgeModel::GirderDesignNone;
    return true;
}

} // namespace kvon::ModelCore

namespace kvon::ModelCore {

bool BridgeGirderPlate::operator==(const BridgeGirderPlate& o) const
{
    return startOffset == o.startOffset && endOffset == o.endOffset && startThickness == o.startThickness
           && endThickness == o.endThickness && startWidth == o.startWidth && endWidth == o.endWidth;
}

namespace {

// A web's width is its depth.
const char* girderPlateSide(const char* list)
{
    return std::string(list) == "webs" ? "Depth" : "Width";
}

std::vector<BridgeGirderPlate> girderPlatesRead(const Dom& data, const char* list)
{
    std::vector<BridgeGirderPlate> out;
    const Dom& plates = data[list];
    const std::string side = girderPlateSide(list);
    for (size_t i = 0; plates.isArray() && i < plates.size(); ++i) {
        const Dom& p = plates[i];
        BridgeGirderPlate plate;
        plate.startOffset = p["startOffset"].asDouble(0.0);
        plate.endOffset = p["endOffset"].asDouble(0.0);
        plate.startThickness = p["startThickness"].asDouble(0.0);
        plate.endThickness = p["endThickness"].asDouble(0.0);
        plate.startWidth = p["start" + side].asDouble(0.0);
        plate.endWidth = p["end" + side].asDouble(0.0);
        out.push_back(plate);
    }
    return out;
}

Dom girderPlatesWrite(const std::vector<BridgeGirderPlate>& plates, const char* list)
{
    Dom out = Dom::Array();
    const std::string side = girderPlateSide(list);
    for (const BridgeGirderPlate& plate : plates) {
        Dom p = Dom::Object();
        p["startOffset"] = plate.startOffset;
        p["endOffset"] = plate.endOffset;
        p["startThickness"] = plate.startThickness;
        p["endThickness"] = plate.endThickness;
        p["start" + side] = plate.startWidth;
        p["end" + side] = plate.endWidth;
        out.append(std::move(p));
    }
    return out;
}

} // namespace

int IBridgeGirder::girderTypeNumber() const
{
    return definition()["girderData"]["designType"].asInt(0) == BridgeModel::SC_BEAM ? 1 : 0;
}

bool IBridgeGirder::setShape(const std::wstring& shape)
{
    if (shape.empty() || girderTypeNumber() == 1)
        return false;
    // Only a size the layout can give the girder: one it would skip would
    // be stored but never drawn.
    const auto services = DynamicServiceManager::getService<IBridgeServices>();
    BridgeLayout sized;
    if (!services || !services->sizeLayout(sized, shape) || sized.girderSize != shape || !sized.girdersConcrete)
        return false;
    return setPartSizeId(shape);
}

bool IBridgeGirder::girderPlates(BridgeGirderPlates& plates) const
{
    const Dom data = definition()["girderData"];
    if (!data.isObject())
        return false;
    plates.topFlanges = girderPlatesRead(data, "topFlanges");
    plates.bottomFlanges = girderPlatesRead(data, "bottomFlanges");
    plates.webs = girderPlatesRead(data, "webs");
    return true;
}

bool IBridgeGirder::setGirderPlates(const BridgeGirderPlates& plates)
{
    Dom data = definition()["girderData"];
    if (!data.isObject())
        return false;
    data["topFlanges"] = girderPlatesWrite(plates.topFlanges, "topFlanges");
    data["bottomFlanges"] = girderPlatesWrite(plates.bottomFlanges, "bottomFlanges");
    data["webs"] = girderPlatesWrite(plates.webs, "webs");
    // Typed plates outlive a new layout of the bridge.
    if (!setDefinitionValue("girderData", data) || !setDefinitionValue("platesEdited", Dom(true)))
        return false;
    // The section is drawn and measured from its parametric values; keys it
    // does not keep are left alone.
    if (!plates.topFlanges.empty()) {
        setParameter(L"TopFlangeThickness", plates.topFlanges.front().startThickness);
        setParameter(L"TopFlangeWidth", plates.topFlanges.front().startWidth);
    }
    if (!plates.bottomFlanges.empty()) {
        setParameter(L"BotFlangeThickness", plates.bottomFlanges.front().startThickness);
        setParameter(L"BotFlangeWidth", plates.bottomFlanges.front().startWidth);
    }
    if (!plates.webs.empty())
        setParameter(L"WebThickness", plates.webs.front().startThickness);
    return true;
}

double IBridgeGirder::startOffset() const
{
    return definition()["startOffset"].asDouble(0.0);
}

double IBridgeGirder::endOffset() const
{
    return definition()["endOffset"].asDouble(0.0);
}

bool IBridgeGirder::setStartOffset(double offset)
{
    return std::isfinite(offset) && setDefinitionValue("startOffset", Dom(offset));
}

bool IBridgeGirder::setEndOffset(double offset)
{
    return std::isfinite(offset) && setDefinitionValue("endOffset", Dom(offset));
}

namespace {

// The material's keys in a girder's definition, with the member each holds.
const std::pair<const char*, double BridgeGirderMaterial::*> kGirderMaterialKeys[] = {
    {"concreteStrength", &BridgeGirderMaterial::concreteStrength},
    {"concreteStrengthAtTransfer", &BridgeGirderMaterial::concreteStrengthAtTransfer},
    {"tendonStrength", &BridgeGirderMaterial::tendonStrength},
    {"tendonProofStrength", &BridgeGirderMaterial::tendonProofStrength},
    {"initialPrestress", &BridgeGirderMaterial::initialPrestress},
    {"initialPrestressK7", &BridgeGirderMaterial::initialPrestressK7},
    {"initialPrestressK8", &BridgeGirderMaterial::initialPrestressK8},
};

} // namespace

bool IBridgeGirder::material(BridgeGirderMaterial& material) const
{
    const Dom definition = this->definition();
    if (!definition["girderData"].isObject() || girderTypeNumber() == 1)
        return false;
    const Dom& stored = definition["material"];
    material = BridgeGirderMaterial();
    for (const auto& [key, member] : kGirderMaterialKeys)
        material.*member = stored[key].asDouble(0.0);
    return true;
}

bool IBridgeGirder::setMaterial(const BridgeGirderMaterial& material)
{
    if (!definition()["girderData"].isObject() || girderTypeNumber() == 1)
        return false;
    Dom stored = Dom::Object();
    for (const auto& [key, member] : kGirderMaterialKeys) {
        if (!std::isfinite(material.*member) || material.*member < 0.0)
            return false;
        stored[key] = material.*member;
    }
    return setDefinitionValue("material", stored);
}

} // namespace kvon::ModelCore
