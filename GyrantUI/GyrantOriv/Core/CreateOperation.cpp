#include <GyrantUI/GyrantOriv/Core/Operation.h>

#include <GyrantUI/GyrantOriv/Core/DollyOperation.h>
#include <GyrantUI/GyrantOriv/Core/HeightOperation.h>
#include <GyrantUI/GyrantOriv/Core/LookOperation.h>
#include <GyrantUI/GyrantOriv/Core/OrbitOperation.h>
#include <GyrantUI/GyrantOriv/Core/PanOperation.h>
#include <GyrantUI/GyrantOriv/Core/RollOperation.h>
#include <GyrantUI/GyrantOriv/Core/SlideOperation.h>
#include <GyrantUI/GyrantOriv/Core/Zoom2DOperation.h>

namespace Gyrant {

Operation* CreateOperation(int kind)
{
    switch (kind) {
    case PanOperationKind: return new PanOperation;
    case OrbitOperationKind: return new OrbitOperation;
    case LookOperationKind: return new LookOperation;
    case DollyOperationKind: return new DollyOperation;
    case Zoom2DOperationKind: return new Zoom2DOperation;
    case HeightOperationKind: return new HeightOperation;
    case SlideOperationKind: return new SlideOperation;
    case RollOperationKind: return new RollOperation;
    default: return nullptr;
    }
}

} // namespace Gyrant
