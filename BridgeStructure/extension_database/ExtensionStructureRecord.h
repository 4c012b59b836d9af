#pragma once

// The row of a whole structure (bridge or tunnel), found by its keys alone:
// "VOLUMES_DEFINITION", "TOTAL_VOLUMES_DEFINITION" and "HAS_DIMENSIONS", the
// flag first in the tunnels' table and last in the bridges'.

#include "BridgeVolumes.h"
#include "ComponentVolumes.h"
#include "ExtensionRecord.h"

namespace kvon {

template <class Names>
class ExtensionStructureRecord : public ExtensionRecord<ExtensionStructureRecord<Names>, Names> {
    using Base = ExtensionRecord<ExtensionStructureRecord<Names>, Names>;

public:
    explicit ExtensionStructureRecord(fdo::Database* db) : Base(db) {}

    KVON_EXTENSION_INT64_COLUMN(HasDimensions, L"HAS_DIMENSIONS")
    KVON_EXTENSION_TEXT_COLUMN(VolumesDefinition, L"VOLUMES_DEFINITION")
    KVON_EXTENSION_TEXT_COLUMN(TotalVolumesDefinition, L"TOTAL_VOLUMES_DEFINITION")
    KVON_EXTENSION_PROPERTY(Volumes, L"Volumes", ComponentVolumes)
    KVON_EXTENSION_PROPERTY(ParentVolumes, L"ParentVolumes", BridgeVolumes)

    static std::vector<ExtensionColumnSpec> OwnColumns()
    {
        const ExtensionColumnSpec flag{_HasDimensions(), _HasDimensionsType(), false};
        std::vector<ExtensionColumnSpec> columns{{_VolumesDefinition(), _VolumesDefinitionType(), false},
                                                 {_TotalVolumesDefinition(), _TotalVolumesDefinitionType(), false}};
        columns.insert(Names::HasDimensionsFirst ? columns.begin() : columns.end(), flag);
        return columns;
    }
    // "ParentVolumes" first, so it is written back first.
    static std::vector<ExtensionPropertySpec> JsonProperties()
    {
        return {Base::template Property<BridgeVolumes>(_ParentVolumes(), _TotalVolumesDefinition()),
                Base::template Property<ComponentVolumes>(_Volumes(), _VolumesDefinition())};
    }
};

} // namespace kvon
