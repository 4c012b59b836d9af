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
    // No state of its own: the opposite of the read-only check, from its
    // state now (a check made after the document opened would otherwise
    // wait for the next document) and on every change.
    const auto follow = [this](const IFeatureOpCheck& readOnly) {
        switch (readOnly.state()) {
        case CheckState::Passing:
            setState(CheckState::Failing, false);
            break;
        case CheckState::Failing:
            setState(CheckState::Passing, false);
            break;
        default:
            setState(readOnly.state(), false);
            break;
        }
    };
    m_connections.push_back(
        ReadOnlyDocCheck::Get().stateChanged.connect([follow](IFeatureOpCheck* readOnly) { follow(*readOnly); }));
    follow(ReadOnlyDocCheck::Get());
}

} // namespace kvon
