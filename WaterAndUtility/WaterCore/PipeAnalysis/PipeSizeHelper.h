#pragma once

// The standard pipe sizes the drainage content offers, from its pipe size
// document (metric in millimetres, imperial in inches), in metres and
// ascending, and the size questions the sizing and the pipeline panel ask.
// Only circular pipes. Widths within 1e-5 m are equal.

#include <Oriv_PipeNetSolver/NetworkAnalysisManager.h>
#include <Oriv_PipeNetSolver/PipeNetTypes.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <string>
#include <vector>

namespace kvon {

class PipeSizeHelper {
public:
    // The document's path under the content folder.
    static std::wstring DocumentPath(UnitCulture culture);

    // Reads the document of the culture: true when it gives a size. Sizes
    // that are missing, not finite or not above 0 are skipped, logged.
    bool init(const std::wstring& contentFolder, UnitCulture culture, solvane::PipeShapeType shape);

    bool getPipeSizeList(std::vector<Vec2d>& sizes) const;
    bool getCircularPipeSizeList(solvane::PipeDesignStandardCircle& circle) const;
    bool getMinPipeSize(Vec2d& size) const;
    bool getMaxPipeSize(Vec2d& size) const;
    bool findPipeSize(const Vec2d& size, const Vec2d& lower, const Vec2d& upper) const;
    bool getNextBiggerPipeSize(const Vec2d& current, Vec2d& next, const Vec2d& lower, const Vec2d& upper) const;
    bool getNextSmallerPipeSize(const Vec2d& current, Vec2d& next, const Vec2d& lower, const Vec2d& upper) const;

    UnitCulture unitCulture() const { return m_culture; }

private:
    std::vector<Vec2d> m_sizes;
    UnitCulture m_culture = UC_Metric;
};

} // namespace kvon
