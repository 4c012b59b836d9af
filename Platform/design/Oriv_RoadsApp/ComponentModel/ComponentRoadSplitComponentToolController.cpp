#include "ComponentRoadSplitComponentToolController.h"

#include "IApp.h"
#include "IView.h"

#include <algorithm>
#include <cmath>

namespace kvon::ComponentModel {

bool ComponentRoadSplitComponentToolController::onSplitSelectedComponentAtCurrentLocation(const std::wstring& undoText)
{
    const int64_t id = subSelection();
    const double station = m_station;
    return commitEdit(undoText, [=](ComponentRoadModel& road, std::wstring& why) {
        return road.splitComponent(id, station, &why);
    });
}

bool ComponentRoadSplitComponentToolController::splitRange(double& start, double& end, double& lower,
                                                           double& upper) const
{
    const int64_t id = subSelection();
    return model().componentRange(id, start, end) && model().splitWindow(id, lower, upper);
}

bool ComponentRoadSplitComponentToolController::lockStation(double station)
{
    double start = 0.0, end = 0.0, lower = 0.0, upper = 0.0;
    if (!std::isfinite(station) || !splitRange(start, end, lower, upper) || station < start || station > end) {
        fail(L"Invalid location");
        return false;
    }
    const double snapped = std::clamp(station, lower, upper);
    if (snapped != station && m_view && m_app)
        m_view->showTip(IView::TipInformation, m_app->messageText(snapMessageKey(), {m_app->formatStation(snapped)}));
    m_station = snapped;
    return true;
}

} // namespace kvon::ComponentModel
