#include "BridgeServicesImpl.h"

namespace kvon {

std::wstring BridgeServicesImpl::girderLineAnalysisName() const
{
    return L"Line Girder Analysis";
}

} // namespace kvon
