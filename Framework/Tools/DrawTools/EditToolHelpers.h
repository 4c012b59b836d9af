#pragma once

// Small helpers the edit tool's files share.

#include <Framework/Tools/DrawTools/EditTool.h>

#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/Tunnel.h>

namespace kvon {

// Whether the box gizmo labels its edges with their lengths (View/TEST_EdgeLabels,
// read as an edit tool is made).
inline bool& editToolEdgeLabels()
{
    static bool on = false;
    return on;
}

// A model instance's own placement columns, where its table keeps them.
inline bool editToolHasColumn(const DatabaseTable& row, const wchar_t* column)
{
    return row.getTableDef() && row.getTableDef()->IndexOf(column) > 0;
}

inline bool editToolIsComponent(ClassType type)
{
    return Bridge::IsComponentClassType(type, false) || Tunnel::IsComponentClassType(type, false);
}

inline void editToolAddRegion(EditTool::RegionMap& regions, short classID, const BBox2d& box)
{
    if (box.isValid())
        regions[classID].push_back(box);
}

} // namespace kvon
