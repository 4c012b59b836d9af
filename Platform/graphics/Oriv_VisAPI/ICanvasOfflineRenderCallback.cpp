#include "ICanvasOfflineRenderCallback.h"

namespace kvon {

ICanvasOfflineRenderCallback::~ICanvasOfflineRenderCallback() = default;

} // namespace kvon
