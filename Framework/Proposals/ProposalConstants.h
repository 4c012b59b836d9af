#pragma once

// The name of the master proposal: the main line of the model's versions,
// from which the other proposals branch. Each including source holds its own.

#include <QString>

namespace kvon {

static const QString MasterProposalName = QStringLiteral("master");

} // namespace kvon
