#include "IQuantitiesServices.h"

namespace kvon::ModelCore {

IQuantitiesServices::IQuantitiesServices() = default;

// Destroying the signal disconnects its targets, waiting for running calls.
IQuantitiesServices::~IQuantitiesServices() = default;

} // namespace kvon::ModelCore
