#include "StyleImageHandler.h"

namespace kvon::ParametricContent {

StyleImageHandler::~StyleImageHandler() = default;

std::string StyleImageHandler::mapName(const std::string& name)
{
    const auto it = m_images.find(name);
    return it == m_images.end() ? std::string() : it->second;
}

} // namespace kvon::ParametricContent
