#include "FeaturesSelectedCheck.h"

#include <Oriv_Application/RunLevel.h>

namespace kvon {

FeaturesSelectedCheck::FeaturesSelectedCheck()
{
    m_connections.push_back(
        RunLevel::Changed.connect([this](RunLevelType from, RunLevelType to) { onRunLevelChanged(from, to); }));
    update();
}

FeaturesSelectedCheck::~FeaturesSelectedCheck()
{
    for (const signals::connection& connection : m_connections)
        connection.disconnect(true);
}

void FeaturesSelectedCheck::onRunLevelChanged(int from, int to)
{
    if (to != RunLevelEditSession)
        return;
    if (from == RunLevelSession) {
        // Following the document's selection set joins with the documents.
        update();
    } else {
        setState(CheckState::Undetermined, false);
    }
}

void FeaturesSelectedCheck::update()
{
    // The application keeps no documents yet: without an active document
    // nothing is selected.
    setState(CheckState::Failing, false);
}

} // namespace kvon
