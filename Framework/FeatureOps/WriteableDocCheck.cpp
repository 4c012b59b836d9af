#include "WriteableDocCheck.h"

#include "ReadOnlyDocCheck.h"

namespace kvon {

WriteableDocCheck::~WriteableDocCheck()
{
    for (const signals::connection& connection : m_connections)
        connection.disconnect(true);
}

void WriteableDocCheck::initImpl()
{
    // No state of its own: it follows the next change of the read-only check.
    m_connections.push_back(ReadOnlyDocCheck::Get().stateChanged.connect([this](IFeatureOpCheck* readOnly) {
        switch (readOnly->state()) {
        case CheckState::Passing:
            setState(CheckState::Failing, false);
            break;
        case CheckState::Failing:
            setState(CheckState::Passing, false);
            break;
        default:
            setState(readOnly->state(), false);
            break;
        }
    }));
}

} // namespace kvon
