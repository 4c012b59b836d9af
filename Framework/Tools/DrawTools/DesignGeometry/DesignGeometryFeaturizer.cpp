#include "DesignGeometryFeaturizer.h"

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>

namespace kvon {

DesignGeometryFeaturizer::DesignGeometryFeaturizer(Database* db, short classID, std::wstring assetStyle, bool closed,
                                                   Dom defaults)
    : DesignGeometryFeaturizerBase(db)
    , m_assetStyle(std::move(assetStyle))
    , m_closed(closed)
    , m_defaults(std::move(defaults))
{
    setClassID(classID);
}

DesignGeometryFeaturizer::~DesignGeometryFeaturizer() = default;

void DesignGeometryFeaturizer::setAssetStyle(const std::wstring& style)
{
    if (&style != &m_assetStyle)
        m_assetStyle = style;
}

void DesignGeometryFeaturizer::prepareNewAsset(CityObject& asset) const
{
    const auto* def = asset.getTableDef();
    if (!m_assetStyle.empty() && def && def->IndexOf(CityFeature::_ManualStyle()) > 0)
        asset.set(CityFeature::_ManualStyle(), fdo::Value(m_assetStyle));
}

} // namespace kvon
