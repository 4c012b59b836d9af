#pragma once

#include <UIPlatform/Automation/UIElement.h>

#include <memory>

namespace kvon::ui {

// A captured element tree under an empty root. Copies share the root.
class Snapshot {
public:
    Snapshot();
    Snapshot(const Snapshot& other) = default;
    Snapshot(Snapshot&& other) noexcept = default;
    Snapshot& operator=(const Snapshot& other) = default;
    Snapshot& operator=(Snapshot&& other) noexcept = default;
    ~Snapshot();

    std::shared_ptr<const UIElement> getRootElement() const { return m_root; }
    std::shared_ptr<UIElement> getRootElement() { return m_root; }

private:
    std::shared_ptr<UIElement> m_root;
};

} // namespace kvon::ui
