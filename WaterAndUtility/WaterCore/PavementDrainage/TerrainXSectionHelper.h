#pragma once

// The ground along an outfall pipe whose start and end are known (no road
// around it), and beyond its end, for the outfall handler.

#include "OutfallHandler.h"

#include <memory>
#include <utility>
#include <vector>

namespace kvon {
class LocalCSTransforms;
}

namespace kvon::WaterCore::OutfallUtils {

class TerrainXSectionHelper {
public:
    // Points in model coordinates; the ground is sampled `extensionLength`
    // metres beyond the end.
    TerrainXSectionHelper(const Vec3d& pipeStart, const Vec3d& pipeEnd, std::shared_ptr<LocalCSTransforms> transforms,
                          double extensionLength);
    TerrainXSectionHelper(const TerrainXSectionHelper&) = default;
    TerrainXSectionHelper& operator=(const TerrainXSectionHelper&) = default;
    virtual ~TerrainXSectionHelper();

    virtual bool initComputation();

    Vec3d getOutFallPipeStartPt() const { return m_pipeStart; }
    Vec3d getOutFallPipeEndPt() const { return m_pipeEnd; }
    Vec3d getOutfallPipeStartPtLCS() const;
    const std::vector<SectionLine>& getVecXYZStaVecLCS() const { return m_samples; }

protected:
    using SampleLine = std::pair<Vec3d, Vec3d>;

    virtual bool computeTerrainSection();
    std::vector<SampleLine> getSampleData() const;
    void setXSectionCacheDta(const std::vector<std::vector<Vec3d>>& profiles);

    std::shared_ptr<LocalCSTransforms> m_transforms;
    Vec3d m_pipeStart, m_pipeEnd;
    std::vector<SectionLine> m_samples;
    double m_extensionLength = 0.0;
};

} // namespace kvon::WaterCore::OutfallUtils
