#include "IJunctionModel.h"

namespace kvon::ModelCore {

IJunctionModel::~IJunctionModel() = default;

IJunctionModel::TypeConverter::~TypeConverter() = default;

IJunctionModel::TypeConverter* IJunctionModel::typeConverter()
{
    return nullptr;
}

} // namespace kvon::ModelCore
