#pragma once

// The selection colour of level 0 that the component tool managers show
// while one of their tools is active: swapped in when a manager activates
// its tool, the previous colour put back at the next other tool change.

#include <Oriv_Platform/Math/Color.h>

#include <optional>

namespace kvon {

class ComponentSelectionColour {
public:
    // During a manager's activation; a colour already kept stays kept.
    void swapIn();
    // At any other tool change; without an active view the colour stays kept.
    void restore();
    bool saved() const { return m_saved.has_value(); }

    static constexpr uint32_t ToolColour = 0x35FF8000u;

private:
    std::optional<Color> m_saved;
};

} // namespace kvon
