#include "TerrainXSectionHelper.h"

#include "XSectionSampling.h"

#include <Oriv_Platform/Geo/LocalCSTransforms.h>

#include <cmath>

namespace kvon::WaterCore::OutfallUtils {

TerrainXSectionHelper::TerrainXSectionHelper(const Vec3d& pipeStart, const Vec3d& pipeEnd,
                                             std::shared_ptr<LocalCSTransforms> transforms, double extensionLength)
    : m_transforms(std::move(transforms)), m_pipeStart(pipeStart), m_pipeEnd(pipeEnd),
      m_extensionLength(extensionLength)
{
}

TerrainXSectionHelper::~TerrainXSectionHelper() = default;

bool TerrainXSectionHelper::initComputation() { return m_transforms && computeTerrainSection(); }

Vec3d TerrainXSectionHelper::getOutfallPipeStartPtLCS() const
{
    return m_transforms ? m_transforms->world2LocalPoint(m_pipeStart) : m_pipeStart;
}

bool TerrainXSectionHelper::computeTerrainSection()
{
    std::vector<std::vector<Vec3d>> profiles;
    if (!XSectionSampling::computeProfiles(getSampleData(), {}, profiles))
        return false;
    setXSectionCacheDta(profiles);
    return !m_samples.empty();
}

std::vector<TerrainXSectionHelper::SampleLine> TerrainXSectionHelper::getSampleData() const
{
    if (!m_transforms)
        return {};
    const Vec3d a = m_transforms->world2LocalPoint(m_pipeStart), e = m_transforms->world2LocalPoint(m_pipeEnd);
    const double dx = e.x - a.x, dy = e.y - a.y, length = std::hypot(dx, dy);
    const Vec3d beyond = length > 0.0 ? Vec3d{e.x + m_extensionLength * dx / length,
                                              e.y + m_extensionLength * dy / length, e.z}
                                      : e;
    return {{m_pipeStart, m_pipeEnd}, {m_pipeEnd, m_transforms->local2WorldPoint(beyond)}};
}

void TerrainXSectionHelper::setXSectionCacheDta(const std::vector<std::vector<Vec3d>>& profiles)
{
    const Vec3d start = getOutfallPipeStartPtLCS();
    for (const auto& profile : profiles)
        m_samples.push_back(XSectionSampling::toLocal(*m_transforms, start, profile));
}

} // namespace kvon::WaterCore::OutfallUtils
