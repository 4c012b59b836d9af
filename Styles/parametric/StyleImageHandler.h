#pragma once

// Tells each style of one import the preview image of its part family.

#include <Styles/StyleHandlers.h>

#include <map>
#include <string>

namespace kvon::ParametricContent {

class StyleImageHandler : public IStyleOwnerHandler {
public:
    ~StyleImageHandler() override;
    // The value of a part family id; empty for an unknown one.
    std::string mapName(const std::string& name) override;
    std::map<std::string, std::string>& images() { return m_images; }

private:
    std::map<std::string, std::string> m_images;
};

} // namespace kvon::ParametricContent
