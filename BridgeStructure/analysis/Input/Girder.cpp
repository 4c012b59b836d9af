#include "Girder.h"

#include <BridgeStructure/analysis/RecordJson.h>
#include <BridgeStructure/analysis/Tolerance.h>

#include <Oriv_Platform/Log.h>

#include <cmath>

namespace kvon::BridgeAnalysis::Input {

namespace {

template <typename Record>
bool sameRecords(const std::vector<std::shared_ptr<Record>>& a, const std::vector<std::shared_ptr<Record>>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!a[i] || !b[i]) {
            if (a[i] || b[i])
                return false;
            continue;
        }
        if (!(*a[i] == *b[i]))
            return false;
    }
    return true;
}

bool samePositions(const std::vector<double>& a, const std::vector<double>& b, double tolerance)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!Tolerance::agrees(a[i], b[i], tolerance * tolerance))
            return false;
    return true;
}

// A difference that is not a number passes.
bool closeLength(double a, double b)
{
    return !(std::fabs(a - b) >= 0.04);
}

} // namespace

std::shared_ptr<GirderMaterials>& Girder::materials() const
{
    if (!m_materials)
        m_materials = std::make_shared<GirderMaterials>();
    return m_materials;
}

bool Girder::isApproximate(const Girder& other) const
{
    if (!sameRecords(m_sectionLocations, other.m_sectionLocations))
        return false;
    // Stiffener and bracing positions are proportions: the tolerance is
    // 1 mm of this girder, which a girder without length does not have.
    if (!(m_length > 0)) {
        KVON_LOG(Log::Error, "A girder of length " << m_length << " cannot be compared with another");
        return false;
    }
    const double tolerance = 0.001 / m_length;
    if (!samePositions(m_webStiffeners, other.m_webStiffeners, tolerance)
        || !samePositions(m_flangeBracing, other.m_flangeBracing, tolerance))
        return false;
    if (!sameRecords(m_flangeStiffenerGroups, other.m_flangeStiffenerGroups))
        return false;
    if (!closeLength(m_length, other.m_length) || !closeLength(m_supportOffsetStart, other.m_supportOffsetStart)
        || !closeLength(m_supportOffsetEnd, other.m_supportOffsetEnd) || !closeLength(m_radius, other.m_radius))
        return false;
    const GirderMaterials& mine = *materials();
    const GirderMaterials none;
    const GirderMaterials& theirs = other.m_materials ? *other.m_materials : none;
    return mine.slabMaterialReferenceID() == theirs.slabMaterialReferenceID()
        && mine.slabForSteelMaterialReferenceID() == theirs.slabForSteelMaterialReferenceID()
        && mine.precastFinalMaterialReferenceID() == theirs.precastFinalMaterialReferenceID()
        && mine.precastTransferMaterialReferenceID() == theirs.precastTransferMaterialReferenceID()
        && mine.tendonMaterialReferenceID() == theirs.tendonMaterialReferenceID();
}

bool Girder::fromDom(const Dom& value)
{
    *this = Girder();
    if (value.has("length"))
        m_length = value["length"].asDouble(0.0);
    if (value.has("supportOffsetStart"))
        m_supportOffsetStart = value["supportOffsetStart"].asDouble(0.0);
    if (value.has("supportOffsetEnd"))
        m_supportOffsetEnd = value["supportOffsetEnd"].asDouble(0.0);
    if (value.has("diaphragmWidthStart"))
        m_diaphragmWidthStart = value["diaphragmWidthStart"].asDouble(0.0);
    if (value.has("diaphragmWidthEnd"))
        m_diaphragmWidthEnd = value["diaphragmWidthEnd"].asDouble(0.0);
    if (value.has("curveRadius"))
        m_radius = value["curveRadius"].asDouble(0.0);
    if (value.has("girderType"))
        Json::readWord(value["girderType"], Json::GirderDesignWords, m_girderType);
    if (value.has("girderRef"))
        m_referenceID = Json::readText(value["girderRef"]);
    if (value.has("materials"))
        materials()->fromDom(value["materials"]);
    Json::readRecords(value["sectionLocs"], m_sectionLocations);
    Json::readNumbers(value["webStiffeners"], m_webStiffeners);
    Json::readNumbers(value["topFlangeBracing"], m_flangeBracing);
    Json::readRecords(value["flangeStiffeners"], m_flangeStiffenerGroups);
    return true;
}

Dom& Girder::toDom(Dom& value) const
{
    Json::putText(value, "girderRef", m_referenceID);
    Json::putWord(value, "girderType", Json::GirderDesignWords, m_girderType);
    Json::putPositive(value, "length", m_length);
    Json::putPositive(value, "supportOffsetStart", m_supportOffsetStart);
    Json::putPositive(value, "supportOffsetEnd", m_supportOffsetEnd);
    Json::putPositive(value, "diaphragmWidthStart", m_diaphragmWidthStart);
    Json::putPositive(value, "diaphragmWidthEnd", m_diaphragmWidthEnd);
    Json::putPositive(value, "curveRadius", m_radius);
    Json::putRecords(value, "sectionLocs", m_sectionLocations);
    if (m_materials)
        m_materials->toDom(value["materials"].toObject());
    Json::putNumbers(value, "webStiffeners", m_webStiffeners);
    Json::putNumbers(value, "topFlangeBracing", m_flangeBracing);
    Json::putRecords(value, "flangeStiffeners", m_flangeStiffenerGroups);
    return value;
}

} // namespace kvon::BridgeAnalysis::Input
