#pragma once

// The range finder's cross-hair of the heads-up display ("RangeFinder.swf"),
// written in Qt. The panel itself never shows in the HUD's column: it drives
// a cross-hair that floats over the view at the pointer, drawn bright in
// valid mode (a point is under it) and dim otherwise, with the four values
// beside it. It answers "setVisible" [bool], "setPosition" [x, y] (view
// pixels), "setValidMode" [bool] and "setLabels" [heading, inclination,
// altitude, distance].
//
// Main thread only.

#include "HUDPanel.h"

#include <QPointer>
#include <QRect>
#include <QStringList>

namespace kvon {

class RangeFinderCrossHair;

class RangeFinderHUDPanel : public HUDPanel {
    Q_OBJECT

public:
    static constexpr const char* PANEL = "RangeFinder.swf";

    explicit RangeFinderHUDPanel(FlarexMovie* movie, QWidget* parent = nullptr);
    ~RangeFinderHUDPanel() override;

    // Makes the HUD load this panel for its name (once).
    static void Register();

    // The floating cross-hair; null once its view is gone.
    QWidget* crossHair() const;
    bool validMode() const;
    QStringList labels() const;
    // Where the values are drawn, in the view's pixels; empty while the
    // cross-hair is hidden or has no valid reading.
    QRect labelsRect() const;

private:
    QPointer<RangeFinderCrossHair> m_crossHair;
};

} // namespace kvon
