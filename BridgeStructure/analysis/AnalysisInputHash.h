#pragma once

// The hash of an analysis input document: SHA-1 of its UTF-8 text as
// written with a tab per level and CR LF line ends, its first 16 bytes as a
// lower-case GUID text (8-4-4-4-12). A document is hashed before its hash is
// set, so the hash covers everything else.

#include <string>

namespace kvon::BridgeAnalysis {

namespace Input {
class Configuration;
}

std::wstring analysisInputHash(const Input::Configuration& configuration);

} // namespace kvon::BridgeAnalysis
