#include "NetworkInfo.h"

#include <algorithm>
#include <cmath>

namespace solvane {

double LinkInfo::getLength() const
{
    return std::hypot(end.x - start.x, end.y - start.y, end.z - start.z);
}

double LinkInfo::getPlanLength() const
{
    return std::hypot(end.x - start.x, end.y - start.y);
}

double LinkInfo::getSlope() const
{
    const double plan = getPlanLength();
    return plan > 1e-9 ? (start.z - end.z) / plan : 0.0;
}

double PipeInfo::getDiameter() const
{
    return std::max(size[0], size[1]);
}

bool NetworkInfo::addNode(const StructureInfo& structure)
{
    if (structure.id.empty() || !m_nodeIds.emplace(structure.id, m_nodes.size()).second)
        return false;
    m_nodes.push_back(structure);
    return true;
}

bool NetworkInfo::addLink(const PipeInfo& pipe)
{
    if (pipe.id.empty() || !m_linkIds.emplace(pipe.id, m_links.size()).second)
        return false;
    m_links.push_back(pipe);
    return true;
}

} // namespace solvane
