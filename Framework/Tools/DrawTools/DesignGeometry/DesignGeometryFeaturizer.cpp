#include "DesignGeometryFeaturizer.h"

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

} // namespace kvon
