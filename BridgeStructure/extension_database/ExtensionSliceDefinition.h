#pragma once

// A row of "EXTENSIONSLICEDEFINITIONS": a slice definition's dimensions,
// the name of its cached file and its offset.

#include "ComponentDimensions.h"
#include "ExtensionRecord.h"

namespace kvon {

struct ExtensionSliceDefinitionNames {
    static constexpr const wchar_t* TableName = L"EXTENSIONSLICEDEFINITIONS";
    static constexpr const wchar_t* ClassName = L"ExtensionSliceDefinition";
};

class ExtensionSliceDefinition : public ExtensionRecord<ExtensionSliceDefinition, ExtensionSliceDefinitionNames> {
public:
    explicit ExtensionSliceDefinition(fdo::Database* db) : ExtensionRecord(db) {}

    KVON_EXTENSION_TEXT_COLUMN(ComponentGuid, L"COMP_GUID")
    KVON_EXTENSION_TEXT_COLUMN(CachedFileName, L"CACHED_FILENAME")
    KVON_EXTENSION_TEXT_COLUMN(DimensionsDefinition, L"DIMENSIONS_DEFINITION")
    KVON_EXTENSION_DOUBLE_COLUMN(Offset, L"SLICE_OFFSET")
    KVON_EXTENSION_PROPERTY(Dimensions, L"Dimensions", ComponentDimensions)

    static std::vector<ExtensionColumnSpec> OwnColumns()
    {
        return {{_ComponentGuid(), _ComponentGuidType(), true},
                {_DimensionsDefinition(), _DimensionsDefinitionType(), false},
                {_CachedFileName(), _CachedFileNameType(), false},
                {_Offset(), _OffsetType(), false}};
    }
    static std::vector<ExtensionPropertySpec> JsonProperties()
    {
        return {Property<ComponentDimensions>(_Dimensions(), _DimensionsDefinition())};
    }
};

} // namespace kvon
