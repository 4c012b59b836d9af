#include "ReadOnlyDocCheck.h"

#include <Oriv_Application/RunLevel.h>

namespace kvon {

ReadOnlyDocCheck::~ReadOnlyDocCheck()
{
    for (const signals::connection& connection : m_connections)
        connection.disconnect(true);
}

void ReadOnlyDocCheck::initImpl()
{
    m_connections.push_back(RunLevel::Entered.connect([this](RunLevelType level) {
        if (level == RunLevelEditSession)
            update();
        else
            setState(CheckState::Undetermined, true);
    }));
    update();
}

void ReadOnlyDocCheck::update()
{
    // The application keeps no documents yet, so there is never an active
    // one to ask, and without one the state stays as it is.
}

} // namespace kvon
