/*
 * Narrows the station picker to a single pick in the given range and labels the distance from the
 * reference station. No snap ranges are passed to the base, so the clamping findValidStation
 * settles the station. drawGraphics creates the label on first need and then moves it; removeLabel
 * takes it off when the tool is deactivated or destroyed.
 */
#include "CFGradingTransitionStationPickerTool.h"

#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Visualization/ICanvas.h>
#include <UIPlatform/API/PropertyFormatStringUtils.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kvon {
namespace ui {

CFGradingTransitionStationPickerTool::CFGradingTransitionStationPickerTool(
    const ClassFeatureID& road, const LocalCSTransforms* transforms, std::shared_ptr<GradingMeshProvider> provider,
    std::pair<double, double> stationRange, const SightAnalysisRoadLine& roadLine, double referenceStation,
    const Vec2i& initialCursor, QObject* parent)
    : CFGradingStationPickerTool(road, transforms, std::move(provider), stationRange, {}, initialCursor, parent)
    , m_roadLine(roadLine)
    , m_referenceStation(referenceStation)
    , m_range(stationRange)
{
}

CFGradingTransitionStationPickerTool::~CFGradingTransitionStationPickerTool()
{
    removeLabel();
}

void CFGradingTransitionStationPickerTool::removeLabel()
{
    // m_label keeps its old id; drawGraphics asks isValid before using it and adds a new label
    // when it is gone.
    if (ICanvas* c = canvas())
        if (AnnoAPI* anno = c->getAnnoAPI())
            anno->removeAnno(m_label);
}

void CFGradingTransitionStationPickerTool::deactive()
{
    removeLabel();
    CFGradingStationPickerTool::deactive();
}

bool CFGradingTransitionStationPickerTool::findValidStation(double& station) const
{
    // std::clamp needs its bounds in rising order, so the caller must pass the range that way.
    station = std::clamp(station, m_range.first, m_range.second);
    return true;
}

void CFGradingTransitionStationPickerTool::onStationSelected()
{
    CFGradingStationPickerTool::onStationSelected();
    pickFinished();
}

void CFGradingTransitionStationPickerTool::drawGraphics()
{
    CFGradingStationPickerTool::drawGraphics();
    ICanvas* c = canvas();
    AnnoAPI* anno = c ? c->getAnnoAPI() : nullptr;
    if (!hasLocation() || !m_transforms || !anno)
        return;
    // The line starts at the reference with station 0, so the part to label runs from 0 to this
    // distance: reference 500 and station 462 give 0 to 38.
    const double length = std::abs(currentLocation().station - m_referenceStation);
    SightAnalysisRoadLine part;
    std::vector<Vec3d> points;
    if (m_roadLine.GetSubLineByStationRange(0.0, length, part))
        for (const Vec3d& local : part.rawPoints())
            points.push_back(m_transforms->local2WorldPoint(local));
    if (points.empty())
        return;
    const std::wstring text = PropertyFormatStringUtils::getConvertedAndFormattedDistance(length, true, false)
                                  .toStdWString();
    if (m_label == AnnoAPI::InvalidID || !anno->isValid(m_label)) {
        AnnoConfig config;
        config.style = 0; // not editable
        config.alignmentMode = 1;
        m_label = anno->addAnno(config, points.front());
    }
    anno->updateContent(m_label, text);
    anno->updatePosition(m_label, points);
}

} // namespace ui
} // namespace kvon
