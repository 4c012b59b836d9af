#include "NetworkError.h"

namespace kvon {

const std::string NetworkError::GetNetworkFailedErrStr = "Get drainage network failed!";
const std::string NetworkError::NoneOutfallErrStr =
    "Missing Outfall in sub-network, skipping relevant calculations. Do you want to continue?";
const std::string NetworkError::MultiOutfallErrStr =
    "Redundant Outfall occurs in sub-networks, only the lowest will be calculated. Do you want to continue?";
const std::string NetworkError::RectPipeErrStr =
    "Rectangular pipes contained in sub-network. They will be treated as circular pipes. Do you want to continue?";
const std::string NetworkError::MultiIssueErrStr =
    "Following issues are detected within sub-networks: Missing outfall, Redundant outfalls, Rectangular pipes. "
    "Calculation will be incomplete within model. Do you want to continue?";
const std::string NetworkError::NoNetworkErrStr = "A drainage network is not defined for the selected road.";

} // namespace kvon
