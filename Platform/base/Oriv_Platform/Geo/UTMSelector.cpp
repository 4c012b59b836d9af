/*
 * Finds the UTM zone for a box and returns the transformation into it, building one per zone and
 * reusing it for later boxes there. The zone is worked out on each call; only the transformation
 * is remembered.
 */
#include <Oriv_Platform/Geo/UTMSelector.h>

#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>

namespace kvon {

UTMSelector::UTMSelector(std::shared_ptr<const SRSCoordSys> modelSystem) : m_system(std::move(modelSystem)) {}

UTMSelector::~UTMSelector() = default;

std::shared_ptr<const ITransform> UTMSelector::getTransform(const BBox2d& box) const
{
    if (!m_system || m_system->IsArbitrary() || box.isEmpty())
        return nullptr;
    const std::shared_ptr<SRSCoordSys> zone = m_system->GetBestFittingUTM84Projection(box);
    if (!zone)
        return nullptr;
    const std::wstring code = zone->GetCode(true);
    // Held while creating, so threads asking for the same new zone build it once.
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto known = m_zones.find(code);
    if (known != m_zones.end())
        return known->second;
    std::shared_ptr<SRSTransform> transform = SRSTransform::Create(m_system.get(), zone.get());
    if (transform && transform->IsIdentity())
        transform.reset(); // already measured in metres of that zone
    // Null answers are stored too, so an identity or failed zone is not tried again.
    m_zones.emplace(code, transform);
    return transform;
}

} // namespace kvon
