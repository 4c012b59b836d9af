#include "GradingRangeGrip.h"

#include <Framework/Tools/DrawTools/DesignGeometry/ItemData.h>
#include <Framework/Tools/DrawTools/FootprintGripPath.h>
#include <Framework/Tools/DrawTools/GradingMeshProvider.h>

#include <UIPlatform/API/PropertyFormatStringUtils.h>

#include <Oriv_UiComponents/StationMiniToolBarEdit.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/SimpleShapes.h>

#include <QCoreApplication>

#include <cmath>
#include <limits>

namespace kvon {

namespace {

std::shared_ptr<void> gradingItem(bool isStart)
{
    auto item = std::make_shared<ItemData>();
    item->id = isStart ? 1 : 0;
    item->name = L"Grading";
    return item;
}

IComponentRangeGrip::MTBOptions gradingOptions()
{
    IComponentRangeGrip::MTBOptions options;
    options.trackGrip = true;
    options.showStation = true;
    return options;
}

} // namespace

GradingRangeGrip::GradingRangeGrip(NavToolBase* tool, const LocalCS* localCS, IComponentRangeGrip* path,
                                   const std::pair<Vec3d, double>& initial, bool isStart)
    : ComponentRangeGripBase(tool, localCS, path, initial, gradingItem(isStart), gradingOptions())
{
    const auto* footprint = dynamic_cast<const FootprintGripPath*>(path);
    m_minStation = footprint ? footprint->getMinStation() : 0.0;
    m_maxStation = footprint ? footprint->getMaxStation() : std::numeric_limits<double>::max();
}

GradingRangeGrip::~GradingRangeGrip()
{
    // Closing the toolbar takes the focus from its field, which finishes
    // its editing: not into a half-destroyed grip.
    if (m_stationEdit)
        disconnect(m_stationEdit, nullptr, this, nullptr);
    ClearToolBar();
}

void GradingRangeGrip::setMeshProvider(std::shared_ptr<ui::GradingMeshProvider> provider)
{
    m_meshProvider = std::move(provider);
    updateGripShape();
}

bool GradingRangeGrip::OnMouseButtonDown(const MouseEvent& event)
{
    if (IsDone())
        return false;
    return ComponentRangeGripBase::OnMouseButtonDown(event);
}

bool GradingRangeGrip::OnMouseButtonUp(const MouseEvent& event)
{
    if (!m_dragging)
        return false;
    const bool moved = m_moved;
    const bool handled = ComponentRangeGripBase::OnMouseButtonUp(event);
    if (!moved || !handled)
        return false;
    // Without a toolbar (no main window) the drag still ends at a station.
    if (m_stationEdit)
        onEditingFinished();
    else
        Q_EMIT stationChanged(location().station);
    return true;
}

void GradingRangeGrip::onEditingFinished()
{
    if (!m_stationEdit || !m_stationEdit->isValid())
        return;
    const double station = m_stationEdit->getValue();
    if (std::isfinite(station))
        Q_EMIT stationChanged(station);
}

bool GradingRangeGrip::SetupToolBar()
{
    const bool result = ComponentRangeGripBase::SetupToolBar();
    if (m_stationEdit) {
        const QString message = QCoreApplication::translate("kvon::GradingRangeGrip", "The valid station range is [%1,%2]")
                                    .arg(PropertyFormatStringUtils::getFormattedDistance(m_minStation, false, false),
                                         PropertyFormatStringUtils::getFormattedDistance(m_maxStation, false, false));
        m_stationEdit->setRange(m_minStation, m_maxStation, message, false, false);
        m_stationEdit->setToolTip(message);
        connect(m_stationEdit, &QLineEdit::editingFinished, this, &GradingRangeGrip::onEditingFinished);
    }
    return result;
}

bool GradingRangeGrip::barShape(const Vec3d& p1, const Vec3d& p2, float screenScale, std::shared_ptr<SceneGraph>& graph)
{
    const Vec3d span = p2 - p1;
    const double d = std::sqrt(span.x * span.x + span.y * span.y + span.z * span.z);
    if (d < 1.0 || screenScale > 2.5 * d)
        return false;
    graph = std::make_shared<SceneGraph>();
    graph->addShape(SimpleShapes::CreateCylinder(Vec3f(), Vec3f(float(span.x), float(span.y), float(span.z)),
                                                 0.15f * screenScale, barColour(), 10));
    return true;
}

bool GradingRangeGrip::getCustomizedShape(const PathLocationData& location, std::shared_ptr<SceneGraph>& graph)
{
    const auto* footprint = dynamic_cast<const FootprintGripPath*>(m_path);
    // Over an intersection or a bridge there is no grading to span.
    if (footprint && footprint->occupiedRanges().contains(location.station))
        return false;
    if (!m_meshProvider)
        return false;
    ui::GeomLocationPnt at;
    at.point = Vec3d(location.x, location.y, location.z);
    at.direction = Vec2d(location.dx, location.dy);
    at.station = location.station;
    Vec3d p1, p2;
    if (!m_meshProvider->getGradingBoundaryPoints(at, p1, p2))
        return false;
    if (!barShape(p1, p2, computeScreenScale(), graph))
        return false;
    m_normalColor = barColour();
    return true;
}

} // namespace kvon
