#include "IFeature.h"

namespace kvon::ModelCore {

IFeature::IFeature(const ClassFeatureID& id, ClassType classType, std::wstring guid,
                   const BBox2d& extent, int64_t context)
    : m_id(id)
    , m_classType(classType)
    , m_guid(std::move(guid))
    , m_extent(extent)
    , m_context(context)
{
}

IFeature::~IFeature() = default;

FeatureType IFeature::featureType() const
{
    return FeatureType_None;
}

bool IFeature::becomeStored(const ClassFeatureID& id, const BBox2d& extent)
{
    if (m_id.featureID != -1 || !id.isValid())
        return false;
    m_id = id;
    m_extent = extent;
    return true;
}

IFeatureUpdate* IFeature::getFeatureUpdate()
{
    return nullptr;
}

std::wstring IFeature::featureAttribute(FeatureAttribute) const
{
    return std::wstring();
}

bool IFeature::setFeatureAttribute(FeatureAttribute, const std::wstring&)
{
    return false;
}

bool IFeature::isModified() const
{
    return false;
}

void IFeature::setModified(bool) {}

bool IFeature::geometryBuffer(GeometryBuffer&) const
{
    return false;
}

} // namespace kvon::ModelCore
