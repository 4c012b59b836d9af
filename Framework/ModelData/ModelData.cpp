#include "ModelData.h"

namespace kvon {

ModelData::ModelData(int32_t group, int32_t model, ModelType modelType)
    : type(modelType), modelId(model), groupId(group)
{
}

ModelData::~ModelData() = default;

bool ModelData::isReadonly() const
{
    return (type & (Connected | Cloud)) != 0 && userAccess == Reader;
}

} // namespace kvon
