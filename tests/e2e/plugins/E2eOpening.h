// The opening that most flows share: the script's model opened through the
// Open action, its scene settled, the camera straight down from a height
// over the middle of its terrain, and a frame drawn from there.

#pragma once

#include "E2eFlow.h"
#include "E2eView.h"

#include <utility>
#include <vector>

namespace oriv::e2e {

// The opening with `look` as the step that turns the camera (it notes the
// frames drawn so far in `framesBefore` when it is done).
inline void appendOpenAndLook(std::vector<Step>& steps, SceneSettled& settled, int& framesBefore, Step look)
{
    steps.push_back(triggerStep("action_Project_Open"));
    steps.push_back({QStringLiteral("the model drawn"), [&settled] { return settled(); }});
    steps.push_back(std::move(look));
    steps.push_back({QStringLiteral("drawn from above"), [&framesBefore] {
                         activeView()->postUpdate();
                         return activeView()->renderedFrames() > framesBefore;
                     }});
}

inline void appendOpenAndLookDown(std::vector<Step>& steps, Flow& flow, SceneSettled& settled, int& framesBefore,
                                  double height)
{
    appendOpenAndLook(steps, settled, framesBefore, {QStringLiteral("look down"), [&flow, &framesBefore, height] {
                                                         if (lookDownOnModel(height, framesBefore))
                                                             return true;
                                                         flow.finish(false, QStringLiteral("the model has no terrain extent"));
                                                         return false;
                                                     }});
}

} // namespace oriv::e2e
