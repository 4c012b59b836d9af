#pragma once

// The texts a drainage network's topology check answers with (the roads
// plug-in shows them; mask 8 stops the sizing, the others ask).

#include <string>

namespace kvon {

struct NetworkError {
    static const std::string GetNetworkFailedErrStr;
    static const std::string NoneOutfallErrStr;
    static const std::string MultiOutfallErrStr;
    static const std::string RectPipeErrStr;
    static const std::string MultiIssueErrStr;
    static const std::string NoNetworkErrStr;
};

} // namespace kvon
