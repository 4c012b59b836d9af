#include "ComponentRoadPlaceToolController.h"

#include <Oriv_Json/Dom.h>

#include <QString>

#include <algorithm>

namespace kvon::ComponentModel {

bool ComponentRoadPlaceToolController::onSelectComponentSeam(size_t seam, double station)
{
    if (!hasRoad() && !initializeFromActiveRoadModel())
        return false;
    for (const ComponentZone& zone : model().zones())
        if (station >= zone.start && station <= zone.end) {
            m_seam = std::min(seam, zone.references.size());
            m_start = zone.start;
            m_end = zone.end;
            m_seamSelected = true;
            return false; // the user sets the range next
        }
    return false;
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
        m_seamSelected = false;
    }
    return done;
}

} // namespace kvon::ComponentModel
