#pragma once

// The analysis input file of a bridge, kept beside its model:
// "<model>.files/Bridge Analysis/<bridge name>/BridgeAnalysisInput.json".

#include <QString>

namespace kvon::BridgeAnalysis {

namespace Input {
class Configuration;
}

// Where the input of the configuration's first bridge goes under a model's
// data folder ("<model>.files/"); empty without a bridge or when its name
// cannot name one folder there.
QString analysisInputPath(const QString& modelDataFolder, const Input::Configuration& configuration);

// Writes the configuration there whole, or leaves the file as it was; false,
// with a log line, when it could not.
bool writeAnalysisInput(const QString& modelDataFolder, const Input::Configuration& configuration);

} // namespace kvon::BridgeAnalysis
