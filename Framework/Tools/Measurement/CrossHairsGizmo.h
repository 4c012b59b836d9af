#pragma once

// The range finder's cross-hair: the heads-up display widget
// "RangeFinder.swf" of a view, which follows the cursor and shows the
// heading, inclination, altitude and distance of the point under it. The
// widget is loaded with the gizmo and unloaded with it; every other call
// waits until the display reports it loaded. Without a heads-up display
// nothing is shown.
//
// Main thread only.

#include <Oriv_VisAPI/Gizmo.h>

#include <QPointer>

namespace kvon {

class KvonView;
class RangeData;

class CrossHairsGizmo : public Gizmo {
public:
    static constexpr const char* WIDGET = "RangeFinder.swf";

    explicit CrossHairsGizmo(KvonView* view);
    ~CrossHairsGizmo() override;

    void Show();
    void Hide();
    // View pixels.
    void setPosition(float x, float y);
    // Sends nothing when the mode is the current one.
    void setValidMode(bool valid);
    bool validMode() const { return m_validMode; }
    // Sent only in valid mode for a non-empty reading.
    void updateData(const RangeData* data);
    void OnGeomChanged() {}

private:
    bool ready();

    bool m_validMode = true;
    QPointer<KvonView> m_view;
    bool m_ready = false;
};

} // namespace kvon
