#pragma once

// The columns of the standard water classes: a culvert's part, barrels and
// hydraulic inputs with its last analysis ("Analysis", JSON; "CulvertStatus"
// 1 when that is out of date), a stream's order and magnitude, a
// watershed's area and main channel, and a water area's buffer width (a
// water line stands for a channel that wide).

#include <Oriv_FeatureStore/ColumnDef.h>

#include <string>
#include <vector>

namespace kvon {

class CulvertColumns {
public:
    static const std::wstring& _PartFamilyId();
    static const std::wstring& _PartSizeId();
    static const std::wstring& _BarrelCount();
    static const std::wstring& _Shape();
    static const std::wstring& _Material();
    static const std::wstring& _Manning();
    static const std::wstring& _EntranceType();
    static const std::wstring& _HeadwallHeight();
    static const std::wstring& _FlareAngle();
    static const std::wstring& _DesignFlow();
    static const std::wstring& _FlowFromWatershed();
    static const std::wstring& _TailwaterType();
    static const std::wstring& _TailwaterElevation();
    static const std::wstring& _CulvertStatus();
    static const std::wstring& _Analysis();

    static const std::vector<fdo::ColumnDef>& List();
    static const std::vector<fdo::ColumnDef>& StreamList();    // "Order", "Magnitude"
    static const std::vector<fdo::ColumnDef>& WatershedList(); // "Area", ..., "OutletGeometry"
    static const std::vector<fdo::ColumnDef>& WaterList();     // "BufferWidth"
};

} // namespace kvon
