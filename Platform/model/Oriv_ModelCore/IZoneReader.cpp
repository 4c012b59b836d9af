#include "IZoneReader.h"

namespace kvon::ModelCore {

IZoneReader::~IZoneReader() = default;

} // namespace kvon::ModelCore
