#pragma once

// The columns a pipe-connector class keeps for drainage: the part size and
// rotation, the kind (1 inlet, 2 manhole), the utility flag (1 drainage), the
// structure height and the hydraulic values of an inlet or manhole; those a
// pipeline class keeps for its shape, rise and material, and those of a
// drainage end-structure class. New models have them; older models get the
// missing ones added once, on the closed file, where the undo journal's
// triggers see the tables whole.

#include <Oriv_FeatureStore/ColumnDef.h>

#include <QString>

#include <string>
#include <vector>

namespace kvon {

class DrainageConnectorColumns {
public:
    static const std::wstring& _PartSizeId();
    static const std::wstring& _ModelRotateZ();
    static const std::wstring& _Kind();
    static const std::wstring& _UtilityType();
    static const std::wstring& _Height();
    static const std::wstring& _RimElevation();
    static const std::wstring& _BottomElevation();
    static const std::wstring& _SumpDepth();
    static const std::wstring& _LocalDepression();
    // The slab under a structure's sump: its bottom lies this far below the
    // sump's floor. Null in rows written before it was kept.
    static const std::wstring& _BaseFloorThickness();
    // A structure's part family, apart from its style (a structure without
    // catalogue content is drawn in the rule's style). Null in rows written
    // before it was kept: their style is their family.
    static const std::wstring& _PartFamilyId();
    static const std::wstring& _LongitudinalSlope();
    static const std::wstring& _CrossSlope();
    static const std::wstring& _NetworkName();
    static const std::wstring& _PipeType();
    static const std::wstring& _Material();
    static const std::wstring& _PartType();
    static const std::wstring& _ConnectionDiameter();
    static const std::wstring& _HeadWallHeight();
    static const std::wstring& _HeadWallWidth();
    static const std::wstring& _HeadWallThickness();
    static const std::wstring& _WingWallLength();
    static const std::wstring& _FlareAngle();
    // The rest of an end structure's measures: its barrels' count, their
    // offset from the headwall's edge and their spacing, the wall's base, and
    // the second wingwall's length, flare and front height.
    static const std::wstring& _ConnectionCount();
    static const std::wstring& _HeadWallBaseHeight();
    static const std::wstring& _HeadWallConnectionOffset();
    static const std::wstring& _HeadWallConnectionSpacing();
    static const std::wstring& _WingWallLength2();
    static const std::wstring& _FlareAngle2();
    static const std::wstring& _WingWallFrontHeight();
    static const std::wstring& _WingWallFrontHeight2();
    static const std::wstring& _WingWallTopLength();

    // Every drainage column with its type, in table order.
    static const std::vector<fdo::ColumnDef>& List();
    // A pipeline's (its width is "Diameter", its rise "Height").
    static const std::vector<fdo::ColumnDef>& PipelineList();
    // A drainage end structure's: part, rotation, kind and sizes in metres.
    static const std::vector<fdo::ColumnDef>& EndStructureList();

    // Whether a pipe-connector, pipeline or end-structure class of the closed
    // model file lacks one of them (only reads).
    static bool NeedUpgrade(const std::wstring& dbPath);
    // Adds the missing ones to every such class of the closed file,
    // all or nothing; false, with `error`, when the file cannot be changed.
    static bool AddMissing(const std::wstring& dbPath, QString* error = nullptr);
};

} // namespace kvon
