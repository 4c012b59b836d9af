#pragma once

// The base of the road pickers' tools: a prompt shown in the help label
// (14.5 points beside the cursor, else 17 centred), an optional bounding
// geometry (model coordinates) outside which nothing is picked and over
// which, inside the model, the forbidden cursor shows, and the last terrain
// point under the cursor that the bounds are checked for.
//
// Main thread only.

#include <Framework/Tools/NavToolBase.h>

#include <Oriv_Platform/Math/Vec.h>

#include <QString>

#include <memory>

namespace kvon {

class GeometryBuffer;

class BoundedPickTool : public NavToolBase {
    Q_OBJECT

public:
    BoundedPickTool(const QString& prompt, bool promptAtCursor, QObject* parent,
                    std::shared_ptr<GeometryBuffer> bounds);
    ~BoundedPickTool() override;

    void attachView(IView* view) override;
    void OnViewHasFocus() override;
    void OnViewLostFocus() override;
    void OnViewCursorEnter() override;
    void OnViewCursorLeave() override;

protected:
    // The forbidden cursor for the last terrain point (bounding geometry only).
    void updateBoundsCursor(bool active);
    // The last terrain point inside the bounds (the model without them).
    bool lastPointInsideBounds() const;
    // Shows the prompt in the help label; false when there is nothing to show.
    bool showPrompt();
    // Puts the help label's centre at the centre of the view.
    void centrePrompt();
    double promptSize() const { return m_promptAtCursor ? 14.5 : 17.0; }

    QString m_prompt;
    bool m_promptAtCursor;
    std::shared_ptr<GeometryBuffer> m_bounds;
    Vec3d m_lastTerrainPoint;
};

} // namespace kvon
