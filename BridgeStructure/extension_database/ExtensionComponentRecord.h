#pragma once

// A row of a part table that keeps both volumes and dimensions (abutments,
// decks, foundations, piers, tunnel segments): "COMP_GUID",
// "VOLUMES_DEFINITION", "DIMENSIONS_DEFINITION".

#include "ComponentDimensions.h"
#include "ComponentVolumes.h"
#include "ExtensionRecord.h"

namespace kvon {

template <class Names>
class ExtensionComponentRecord : public ExtensionRecord<ExtensionComponentRecord<Names>, Names> {
    using Base = ExtensionRecord<ExtensionComponentRecord<Names>, Names>;

public:
    explicit ExtensionComponentRecord(fdo::Database* db) : Base(db) {}

    KVON_EXTENSION_TEXT_COLUMN(ComponentGuid, L"COMP_GUID")
    KVON_EXTENSION_TEXT_COLUMN(VolumesDefinition, L"VOLUMES_DEFINITION")
    KVON_EXTENSION_TEXT_COLUMN(DimensionsDefinition, L"DIMENSIONS_DEFINITION")
    KVON_EXTENSION_PROPERTY(Volumes, L"Volumes", ComponentVolumes)
    KVON_EXTENSION_PROPERTY(Dimensions, L"Dimensions", ComponentDimensions)

    static std::vector<ExtensionColumnSpec> OwnColumns()
    {
        return {{_ComponentGuid(), _ComponentGuidType(), true},
                {_VolumesDefinition(), _VolumesDefinitionType(), false},
                {_DimensionsDefinition(), _DimensionsDefinitionType(), false}};
    }
    static std::vector<ExtensionPropertySpec> JsonProperties()
    {
        return {Base::template Property<ComponentVolumes>(_Volumes(), _VolumesDefinition()),
                Base::template Property<ComponentDimensions>(_Dimensions(), _DimensionsDefinition())};
    }
};

} // namespace kvon
