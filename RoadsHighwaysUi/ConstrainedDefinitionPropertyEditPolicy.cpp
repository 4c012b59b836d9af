#include "ConstrainedDefinitionPropertyEditPolicy.h"

#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>

namespace kvon {

IPropertyEditPolicy::PropertyEditMode
ConstrainedDefinitionPropertyEditPolicy::getPropertyEditMode(const std::wstring& columnName) const
{
    static const std::wstring referencePoint = L"ReferencePoint";
    static const std::wstring userDefaultAsset = L"UserDefaultAsset";
    if (columnName == ConstrainedDefinition::_AssetType() || columnName == referencePoint
        || columnName == ConstrainedDefinition::_DefaultAssetGuid() || columnName == userDefaultAsset)
        return Hidden;
    // The design geometry is the design core's own record (JSON), edited
    // with the road's grips, never as text.
    if (columnName == DesignGeometryFeaturizerBase::_DesignGeometry())
        return Hidden;
    if (columnName == ConstrainedDefinition::_DesignStandards())
        return ReadOnly;
    return IPropertyEditPolicy::getPropertyEditMode(columnName);
}

} // namespace kvon
