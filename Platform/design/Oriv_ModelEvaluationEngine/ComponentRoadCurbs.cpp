#include "ComponentRoadCurbs.h"

#include <Oriv_CrossSectionGeometry/AssemblyCrossSection.h>

#include <limits>

namespace kvon::ComponentRoadCurbs {

bool guttersOf(const vrex::api::ComponentModel::AssemblyCrossSection& section, Gutter gutters[2])
{
    gutters[0] = gutters[1] = Gutter();
    for (const auto& part : section.parts) {
        if (part.definitionId.find(L"Curb") == std::wstring::npos)
            continue;
        Gutter& gutter = gutters[part.max[0] <= 0.0 ? 0 : 1];
        double best = std::numeric_limits<double>::infinity();
        for (const auto& p : part.outline)
            if (p.second > part.min[1] + 1e-6 && p.second < best) {
                best = p.second;
                gutter = {true, p.first, p.second};
            }
    }
    return gutters[0].found || gutters[1].found;
}

int curbBits(const vrex::api::ComponentModel::AssemblyCrossSection& section)
{
    Gutter gutters[2];
    guttersOf(section, gutters);
    return (gutters[0].found ? 1 : 0) | (gutters[1].found ? 2 : 0);
}

} // namespace kvon::ComponentRoadCurbs
