/*
 * Maps an operation kind to a new, default-constructed object, so callers can start a gesture
 * without knowing the concrete classes.
 */
#include <GyrantUI/GyrantOriv/Core/Operation.h>

#include <GyrantUI/GyrantOriv/Core/Cam3DControllerOperation.h>
#include <GyrantUI/GyrantOriv/Core/DollyOperation.h>
#include <GyrantUI/GyrantOriv/Core/FlyOperation.h>
#include <GyrantUI/GyrantOriv/Core/HeightOperation.h>
#include <GyrantUI/GyrantOriv/Core/LookOperation.h>
#include <GyrantUI/GyrantOriv/Core/OrbitOperation.h>
#include <GyrantUI/GyrantOriv/Core/PanOperation.h>
#include <GyrantUI/GyrantOriv/Core/RollOperation.h>
#include <GyrantUI/GyrantOriv/Core/SlideOperation.h>
#include <GyrantUI/GyrantOriv/Core/Zoom2DOperation.h>
#include <GyrantUI/GyrantOriv/Core/ZoomOperation.h>

namespace Gyrant {

// The caller owns the result and must delete it or hand it to an owner such as
// CombinedOperation::AddChild. Begin has not been called on it yet.
Operation* CreateOperation(int kind)
{
    switch (kind) {
    case PanOperationKind: return new PanOperation;
    case OrbitOperationKind: return new OrbitOperation;
    case LookOperationKind: return new LookOperation;
    case FlyOperationKind: return new FlyOperation;
    case DollyOperationKind: return new DollyOperation;
    case ZoomOperationKind: return new ZoomOperation;
    case Zoom2DOperationKind: return new Zoom2DOperation;
    case HeightOperationKind: return new HeightOperation;
    case SlideOperationKind: return new SlideOperation;
    case RollOperationKind: return new RollOperation;
    case Cam3DControllerOperationKind: return new Cam3DControllerOperation;
    // An unknown kind gives null, which callers must check before use. A new kind needs both its
    // include and a case here, or it ends up in this branch too.
    default: return nullptr;
    }
}

} // namespace Gyrant
