#pragma once

// One theme engine per canvas, shared by everyone who themes that canvas
// while anyone holds it. Main thread only.

#include <map>
#include <memory>

namespace kvon {

class ICanvas;
class VisualThemeEngine;

class VisualThemeEngineFactory {
public:
    static VisualThemeEngineFactory& instance();

    // Null for a null canvas.
    std::shared_ptr<VisualThemeEngine> get(ICanvas* canvas);

private:
    VisualThemeEngineFactory() = default;

    std::map<ICanvas*, std::weak_ptr<VisualThemeEngine>> m_engines;
};

} // namespace kvon
