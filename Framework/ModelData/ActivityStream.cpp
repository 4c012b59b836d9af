#include "ActivityStream.h"

#include "AActivityProvider.h"

#include <algorithm>

namespace kvon {

ActivityStream::ActivityStream() : QObject(nullptr) {}

ActivityStream::~ActivityStream() = default;

void ActivityStream::registerAvtivityProvider(AActivityProvider* provider)
{
    if (provider && std::find(m_providers.begin(), m_providers.end(), provider) == m_providers.end())
        m_providers.push_back(provider);
}

void ActivityStream::unregisterAvtivityProvider(AActivityProvider* provider)
{
    const auto it = std::find(m_providers.begin(), m_providers.end(), provider);
    if (it != m_providers.end())
        m_providers.erase(it);
}

void ActivityStream::update(AActivityProvider* /*provider*/)
{
    Q_EMIT activitiesChanged();
}

void ActivityStream::getActivities(std::vector<std::shared_ptr<AActivityItem>>& items)
{
    // Walk a copy: a provider may unregister itself or another one while it
    // appends; one that left the list meanwhile is not asked.
    const std::vector<AActivityProvider*> providers = m_providers;
    for (AActivityProvider* provider : providers)
        if (std::find(m_providers.begin(), m_providers.end(), provider) != m_providers.end())
            provider->appendActivities(items);
}

} // namespace kvon
