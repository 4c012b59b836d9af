#pragma once

// The finished-ground line of the road profile view: coloured by profile
// element, with a marker at both ends of every vertical curve and a grade
// label along every tangent.

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_GraphPlot/GraphPlotCurve.h>
#include <Oriv_ModelCore/VerticalCurveProperties.h>

#include <QPointF>

#include <qwt_text.h>

#include <vector>

namespace kvon {

// One tangent's label: its ends in plot coordinates (station, elevation).
struct GradeLabel {
    QPointF start;
    QPointF end;
    QwtText longText;  // length and grade
    QwtText shortText; // the grade alone
    double length = 0.0;
    double grade = 0.0; // rise over run
};

class RoadProfileFGCurve : public GraphPlotCurve {
public:
    RoadProfileFGCurve();
    ~RoadProfileFGCurve() override;

    // The samples are the view's; this only rebuilds the labels.
    void setProfileData(std::vector<ConstraintManager::ProfileElem> elements,
                        std::vector<ModelCore::VerticalCurveProperties> curves);
    // After the display unit of lengths changed.
    void updateGradeLabelTexts();
    void setShowGradeLabels(bool show) { m_showGradeLabels = show; }
    bool showGradeLabels() const { return m_showGradeLabels; }

    const std::vector<GradeLabel>& gradeLabels() const { return m_gradeLabels; }
    // 0 black (designed), 1 blue (vertical curve), 2 white (not designed).
    int elementStyleAt(double station) const;

protected:
    void drawCurve(QPainter* painter, int style, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                   const QRectF& canvasRect, int from, int to) const override;

private:
    void drawElementRun(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap, const QRectF& canvasRect,
                        int first, int last, int style) const;
    void drawCurveEndSymbols(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                             const QRectF& canvasRect) const;
    void drawGradeLabels(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap) const;
    static void formatLabel(GradeLabel& label);

    bool m_showGradeLabels = true;
    std::vector<ConstraintManager::ProfileElem> m_elements;
    std::vector<ModelCore::VerticalCurveProperties> m_curves;
    std::vector<GradeLabel> m_gradeLabels;
};

} // namespace kvon
