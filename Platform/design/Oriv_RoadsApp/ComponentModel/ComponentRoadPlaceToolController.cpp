#include "ComponentRoadPlaceToolController.h"

#include "IApp.h"
#include "IView.h"

#include <Oriv_Json/Dom.h>

#include <QString>

#include <algorithm>
#include <cmath>

namespace kvon::ComponentModel {

const wchar_t* const ComponentRoadPlaceToolController::HoverPreview = L"Hover";
const wchar_t* const ComponentRoadPlaceToolController::SelectedPreview = L"Selected";

namespace {

constexpr uint32_t HoverColour = 0xC000A5FFu;    // orange, a little clear
constexpr uint32_t SelectedColour = 0xE0FF8000u; // the tools' selection blue

} // namespace

size_t ComponentRoadPlaceToolController::seamAt(double station, double offset) const
{
    const Dom section = model().sectionAt(station);
    size_t left = 0;
    for (const Dom& reference : section.array())
        left += reference["side"].asString() == "left" ? 1 : 0;
    return offset < 0 ? left : section.size();
}

bool ComponentRoadPlaceToolController::onSelectComponentSeam(size_t seam, double station, double offset)
{
    if (!hasRoad() && !initializeFromActiveRoadModel())
        return false;
    for (const ComponentZone& zone : model().zones())
        if (station >= zone.start && station <= zone.end) {
            pickRange(std::min(seam, zone.references.size()), zone.start, zone.end, offset);
            return false; // the user sets the range next
        }
    return false;
}

void ComponentRoadPlaceToolController::selectRange(double start, double end)
{
    pickRange(0, std::min(start, end), std::max(start, end), 0.0);
}

void ComponentRoadPlaceToolController::pickRange(size_t seam, double start, double end, double offset)
{
    m_seam = seam;
    m_start = start;
    m_end = end;
    m_offset = offset;
    m_seamSelected = true;
    if (m_view) {
        m_view->hidePreviewShape(HoverPreview);
        m_view->hideStationLabel();
        m_view->initializeGizmos();
    }
    drawSelected();
}

bool ComponentRoadPlaceToolController::getStartEndGripPoint(double& start, double& end) const
{
    if (!m_seamSelected)
        return false;
    start = m_start;
    end = m_end;
    return true;
}

void ComponentRoadPlaceToolController::setRange(double start, double end)
{
    m_start = std::min(start, end);
    m_end = std::max(start, end);
    drawSelected();
}

bool ComponentRoadPlaceToolController::onAddComponentBySelectedRange(const std::wstring& undoText, uint64_t& inserted)
{
    if (!m_seamSelected)
        return false;
    Dom reference = Dom::Object();
    reference["definition"] = QString::fromStdWString(drawStyle()).toStdString();
    const size_t seam = m_seam;
    int64_t id = 0;
    const bool done = commitEdit(undoText, [&](ComponentRoadModel& road, std::wstring& why) {
        // The new component lies on the side of its neighbour at the seam.
        const Dom section = road.sectionAt(m_start);
        if (section.size() > 0) {
            const Dom& neighbour = section[seam > 0 ? seam - 1 : 0];
            if (neighbour.has("side"))
                reference["side"] = neighbour["side"];
        }
        return road.insertComponent(seam, reference, m_start, m_end, &id, &why);
    });
    if (done) {
        inserted = static_cast<uint64_t>(id);
        releaseSeam();
    }
    return done;
}

void ComponentRoadPlaceToolController::releaseSeam()
{
    m_seamSelected = false;
    if (m_view)
        m_view->removePreviewShape(SelectedPreview);
}

void ComponentRoadPlaceToolController::drawSelected()
{
    if (!m_seamSelected || !m_view)
        return;
    m_view->beginPreviewUpdate();
    drawBand(SelectedPreview, m_start, m_end, m_offset, SelectedColour);
    m_view->endPreviewUpdate();
}

void ComponentRoadPlaceToolController::onFreeMousePosition(double station, double offset)
{
    if (m_seamSelected || !m_view || (!hasRoad() && !initializeFromActiveRoadModel()))
        return;
    // The preview gizmo comes with the first hover.
    m_view->initializeGizmos();
    for (const ComponentZone& zone : model().zones())
        if (station >= zone.start && station <= zone.end) {
            m_view->beginPreviewUpdate();
            drawBand(HoverPreview, zone.start, zone.end, offset, HoverColour);
            m_view->endPreviewUpdate();
            Vec3d at;
            if (m_view->roadPointAt(station, offset, at))
                m_view->showStationLabel(at, station);
            return;
        }
    m_view->hidePreviewShape(HoverPreview);
    m_view->hideStationLabel();
}

void ComponentRoadPlaceToolController::initializePlaygroundGraphics()
{
    drawSelected();
}

void ComponentRoadPlaceToolController::uninitializePlaygroundGraphics()
{
    if (!m_view)
        return;
    m_view->removePreviewShape(HoverPreview);
    m_view->removePreviewShape(SelectedPreview);
    m_view->hideStationLabel();
}

void ComponentRoadPlaceToolController::onExitTool()
{
    uninitializePlaygroundGraphics();
    RoadSubSelectionController::onExitTool();
}

bool ComponentRoadPlaceToolController::getCorrectedStation(int gizmoId, double& station) const
{
    const double wanted = station;
    double lower = model().roadStart(), upper = model().roadEnd();
    if (gizmoId == StartGrip)
        upper = m_end - ComponentRoadModel::MinimumLength;
    else if (gizmoId == EndGrip)
        lower = m_start + ComponentRoadModel::MinimumLength;
    else
        return false;
    station = std::clamp(wanted, lower, std::max(lower, upper));
    return station == wanted;
}

bool ComponentRoadPlaceToolController::trackStation(int gizmoId, double station)
{
    if (!m_seamSelected)
        return false;
    getCorrectedStation(gizmoId, station);
    if (m_view) {
        m_view->beginPreviewUpdate();
        drawBand(SelectedPreview, gizmoId == StartGrip ? station : m_start, gizmoId == EndGrip ? station : m_end,
                 m_offset, SelectedColour);
        m_view->endPreviewUpdate();
    }
    return true;
}

bool ComponentRoadPlaceToolController::lockCorrectedStation(int gizmoId, double station)
{
    if (!m_seamSelected || (gizmoId != StartGrip && gizmoId != EndGrip))
        return false;
    getCorrectedStation(gizmoId, station);
    (gizmoId == StartGrip ? m_start : m_end) = station;
    drawSelected();
    return true;
}

double ComponentRoadPlaceToolController::lengthFor(int gizmoId, double station) const
{
    return gizmoId == StartGrip ? m_end - station : station - m_start;
}

double ComponentRoadPlaceToolController::stationForLength(int gizmoId, double length) const
{
    return gizmoId == StartGrip ? m_end - length : m_start + length;
}

std::vector<std::pair<std::wstring, double>> ComponentRoadPlaceToolController::alignTargets(int) const
{
    if (!m_app)
        return {};
    return {{m_app->messageText(L"COMPONENTROAD_RANGEGRIP_STARTOFROAD_MSG", {}), model().roadStart()},
            {m_app->messageText(L"COMPONENTROAD_RANGEGRIP_ENDOFROAD_MSG", {}), model().roadEnd()}};
}

} // namespace kvon::ComponentModel
