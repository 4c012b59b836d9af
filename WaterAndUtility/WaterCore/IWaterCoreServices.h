#pragma once

// The water library's dynamic service. Its interface lies in the model core,
// so that the framework beside this library can call it too.

#include <Oriv_ModelCore/ModelWater/IWaterCoreServices.h>
