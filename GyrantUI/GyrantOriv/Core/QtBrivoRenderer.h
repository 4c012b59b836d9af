#pragma once

// The navigation renderer of a Qt view on the graphics device: the base the
// application's renderer derives from. Text labels of the widgets come with
// the navigation widgets; until then this adds nothing to BrivoRenderer but
// its place in the chain.

#include <GyrantUI/GyrantOriv/Core/BrivoRenderer.h>

namespace Gyrant {

class QtBrivoRenderer : public BrivoRenderer {
public:
    ~QtBrivoRenderer() override;

    bool Create() override;
    bool Destroy() override;

protected:
    explicit QtBrivoRenderer(kvon::BrivoGraphicsContext* device);
    QtBrivoRenderer(const QtBrivoRenderer&) = default;
    QtBrivoRenderer& operator=(const QtBrivoRenderer&) = default;
};

} // namespace Gyrant
