#include "IStructurePart.h"

namespace kvon::ModelCore {

IStructurePart::~IStructurePart() = default;

std::wstring IStructurePart::partSizeId() const
{
    return {};
}

Dom IStructurePart::definition() const
{
    return Dom::Object();
}

bool IStructurePart::setDefinitionValue(const std::string& /*key*/, const Dom& /*value*/)
{
    return false;
}

bool IStructurePart::setPartSizeId(const std::wstring& /*id*/)
{
    return false;
}

std::shared_ptr<IFeature> IStructurePart::ownerFeature() const
{
    return nullptr;
}

} // namespace kvon::ModelCore
