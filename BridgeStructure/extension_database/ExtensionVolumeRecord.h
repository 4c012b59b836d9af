#pragma once

// A row of a part table that keeps volumes only (girders, girder groups):
// "COMP_GUID", "VOLUMES_DEFINITION".

#include "ComponentVolumes.h"
#include "ExtensionRecord.h"

namespace kvon {

template <class Names>
class ExtensionVolumeRecord : public ExtensionRecord<ExtensionVolumeRecord<Names>, Names> {
    using Base = ExtensionRecord<ExtensionVolumeRecord<Names>, Names>;

public:
    explicit ExtensionVolumeRecord(fdo::Database* db) : Base(db) {}

    KVON_EXTENSION_TEXT_COLUMN(ComponentGuid, L"COMP_GUID")
    KVON_EXTENSION_TEXT_COLUMN(VolumesDefinition, L"VOLUMES_DEFINITION")
    KVON_EXTENSION_PROPERTY(Volumes, L"Volumes", ComponentVolumes)

    static std::vector<ExtensionColumnSpec> OwnColumns()
    {
        return {{_ComponentGuid(), _ComponentGuidType(), true},
                {_VolumesDefinition(), _VolumesDefinitionType(), false}};
    }
    static std::vector<ExtensionPropertySpec> JsonProperties()
    {
        return {Base::template Property<ComponentVolumes>(_Volumes(), _VolumesDefinition())};
    }
};

} // namespace kvon
