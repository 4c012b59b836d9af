#pragma once

// One element of the slope triangle under a two-point measurement: the
// vertical leg, the horizontal leg or the slope line itself, each with its
// length; the slope line also carries the slope in percent in an arc at
// the start point. Data that is not exactly two points draws as a plain path.
//
// Main thread only.

#include <Framework/Tools/Measurement/PathGizmo.h>
#include <Framework/Tools/Measurement/SlopeTriangle.h>

namespace kvon {

class LineMeasurementData;

class P2PSlopeGizmo : public PathGizmo {
public:
    enum SlopeElement { VerticalLeg = 0, HorizontalLeg = 1, SlopeLine = 2 };

    P2PSlopeGizmo(ICanvas* canvas, const LocalCS* localCS, const std::shared_ptr<const LineMeasurementData>& data,
                  SlopeElement element, const SymbolConfig& startSymbol, const SymbolConfig& endSymbol);
    ~P2PSlopeGizmo() override;

    void update(const std::shared_ptr<const PolylineMeasurementData>& data) override;
    void updateLabelsText() override;
    void updateLabelsPos() override;

    SlopeElement element() const { return m_element; }
    AnnoID slopeLabel() const { return m_slopeLabel; }
    const SlopeTriangle& triangle() const { return m_triangle; }

protected:
    bool getSlopeTriangle(const std::shared_ptr<const PolylineMeasurementData>& data);
    void createSceneAndLabels() override;
    void clearLabels() override;
    void updateSceneAndLabels() override;
    void showOrHideLabels(bool show) override;

private:
    SlopeTriangle m_triangle;
    // A plain path (not two points) gets no slope label.
    bool m_hasTriangle = false;
    SlopeElement m_element;
    AnnoID m_slopeLabel = AnnoAPI::InvalidID;
};

} // namespace kvon
