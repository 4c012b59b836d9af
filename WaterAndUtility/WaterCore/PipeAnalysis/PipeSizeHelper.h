#pragma once

// The standard pipe sizes the drainage content offers, from its pipe size
// document (metric in millimetres, imperial in inches), in metres and
// ascending. Only circular pipes.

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

    UnitCulture unitCulture() const { return m_culture; }

private:
    std::vector<Vec2d> m_sizes;
    UnitCulture m_culture = UC_Metric;
};

} // namespace kvon
