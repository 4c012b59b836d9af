// The opening that most flows share: the script's model opened through the
// Open action, its scene settled, the camera straight down from a height
// over the middle of its terrain, and a frame drawn from there.

#pragma once

#include "E2eFlow.h"
#include "E2eView.h"

#include <vector>

namespace oriv::e2e {

inline void appendOpenAndLookDown(std::vector<Step>& steps, Flow& flow, SceneSettled& settled, int& framesBefore,
                                  double height)
{
    steps.push_back(triggerStep("action_Project_Open"));
    steps.push_back({QStringLiteral("the model drawn"), [&settled] { return settled(); }});
    steps.push_back({QStringLiteral("look down"), [&flow, &framesBefore, height] {
                         if (lookDownOnModel(height, framesBefore))
                             return true;
                         flow.finish(false, QStringLiteral("the model has no terrain extent"));
                         return false;
                     }});
    steps.push_back({QStringLiteral("drawn from above"), [&framesBefore] {
                         activeView()->postUpdate();
                         return activeView()->renderedFrames() > framesBefore;
                     }});
}

} // namespace oriv::e2e
