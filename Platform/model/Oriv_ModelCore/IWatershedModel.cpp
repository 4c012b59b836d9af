/*
 * Gives the watershed interface one home for its defaulted virtual destructor.
 */
#include "IWatershedModel.h"

namespace kvon::ModelCore::ModelWater {

IWatershedModelInfo::~IWatershedModelInfo() = default;

} // namespace kvon::ModelCore::ModelWater
