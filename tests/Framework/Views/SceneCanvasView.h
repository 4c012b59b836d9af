#pragma once

// A document view whose canvas is a SceneCanvas (its hit test answers what
// the test puts there), with a default tool of the given kind.

#include "Framework/Views/SceneCanvas.h"

#include <Framework/KvonView.h>
#include <Framework/Tools/ToolManager.h>

#include <memory>

namespace viewtest {

template <typename DefaultTool>
class SceneCanvasView : public kvon::KvonView {
public:
    ~SceneCanvasView() override { EmptyToolManager(); } // before the tool goes
    void activateDefaultTool() override { GetToolManager()->PushDefaultTool(&tool); }
    SceneCanvas& scene() const { return *static_cast<SceneCanvas*>(GetGC()); }

    DefaultTool tool;

protected:
    std::unique_ptr<kvon::BrivoGraphicsContext> createGraphicsContext() override
    {
        return std::make_unique<SceneCanvas>();
    }
};

} // namespace viewtest
