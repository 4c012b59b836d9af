#include "SimpleViewModelHelper.h"

namespace kvon {

SimpleViewModelHelper::SimpleViewModelHelper(const SimpleViewModelHelper& other)
    : IViewModelHelper(other), m_connections(other.m_connections)
{
}

SimpleViewModelHelper& SimpleViewModelHelper::operator=(const SimpleViewModelHelper& other)
{
    if (this != &other) {
        IViewModelHelper::operator=(other);
        m_connections = other.m_connections;
    }
    return *this;
}

SimpleViewModelHelper::~SimpleViewModelHelper()
{
    releaseConnections();
}

void SimpleViewModelHelper::recordConnection(const PropertyPtr& source, Platform::Properties::Property* target)
{
    if (source && target)
        m_connections.emplace_back(source, target);
}

void SimpleViewModelHelper::releaseConnections()
{
    // The records go with the release: the targets are the rows of the last
    // show, which may be deleted before the next release would reach them.
    auto records = std::move(m_connections);
    m_connections.clear();
    for (auto& record : records) {
        if (auto source = record.first.lock())
            source->unbind(static_cast<const void*>(record.second));
    }
}

} // namespace kvon
