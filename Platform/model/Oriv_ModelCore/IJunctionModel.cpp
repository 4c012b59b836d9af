#include "IJunctionModel.h"

namespace kvon::ModelCore {

IJunctionModel::~IJunctionModel() = default;

} // namespace kvon::ModelCore
