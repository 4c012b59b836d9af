#pragma once

// The grip shape factory lives with the core's grip binding handlers.

#include <Oriv_DesignGeometryCore/IFeaturePropertyGripShapeCreator.h>
