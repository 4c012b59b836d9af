#include "StudioImageCreator.h"

#include <cstring>
#include <utility>

namespace kvon {

StudioImageCreator::StudioImageCreator() = default;
StudioImageCreator::StudioImageCreator(const StudioImageCreator& other) = default;

StudioImageCreator::StudioImageCreator(StudioImageCreator&& other) noexcept
    : m_loaders(std::move(other.m_loaders))
{
    // A moved-from map is valid but its content is unspecified; clearing makes it surely empty.
    other.m_loaders.clear();
}

StudioImageCreator& StudioImageCreator::operator=(const StudioImageCreator& other) = default;

StudioImageCreator& StudioImageCreator::operator=(StudioImageCreator&& other) noexcept
{
    // Without this test a self-move would end in clear() and lose every loader.
    if (this != &other) {
        m_loaders = std::move(other.m_loaders);
        other.m_loaders.clear();
    }
    return *this;
}

StudioImageCreator::~StudioImageCreator() = default;

void StudioImageCreator::addLoadCallback(const char* protocol, const LoadCallback& loader)
{
    m_loaders[protocol ? protocol : ""] = loader;
}

void StudioImageCreator::removeLoadCallback(const char* protocol)
{
    m_loaders.erase(protocol ? protocol : "");
}

std::shared_ptr<IImage> StudioImageCreator::LoadProtocolImage(const char* url)
{
    static const char kPrefix[] = "img://";
    const size_t prefixLength = sizeof(kPrefix) - 1;
    if (!url || std::strncmp(url, kPrefix, prefixLength) != 0)
        return {};

    const std::string rest(url + prefixLength);
    const size_t slash = rest.find('/');
    const std::string protocol = rest.substr(0, slash);
    const std::string argument = slash == std::string::npos ? std::string() : rest.substr(slash + 1);

    const auto found = m_loaders.find(protocol);
    // Calling an empty std::function would throw, so it counts as no loader.
    if (found == m_loaders.end() || !found->second)
        return {};
    return found->second(argument.c_str());
}

} // namespace kvon
