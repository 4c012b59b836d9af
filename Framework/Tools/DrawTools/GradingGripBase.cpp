#include "GradingGripBase.h"

#include <Framework/Tools/DrawTools/DesignGeometry/ItemData.h>

#include <UIPlatform/API/PropertyFormatStringUtils.h>

#include <Oriv_UiComponents/StationMiniToolBarEdit.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/SimpleShapes.h>

#include <QCoreApplication>

#include <cmath>

namespace kvon {

namespace {

std::shared_ptr<void> gradingGripItem(int id)
{
    auto item = std::make_shared<ItemData>();
    item->id = id;
    item->name = L"Grading";
    return item;
}

IComponentRangeGrip::MTBOptions gradingGripOptions()
{
    IComponentRangeGrip::MTBOptions options;
    options.trackGrip = true;
    options.showStation = true;
    return options;
}

} // namespace

GradingGripBase::GradingGripBase(NavToolBase* tool, const LocalCS* localCS, IComponentRangeGrip* path,
                                 const std::pair<Vec3d, double>& initial, int itemId)
    : ComponentRangeGripBase(tool, localCS, path, initial, gradingGripItem(itemId), gradingGripOptions())
{
}

GradingGripBase::~GradingGripBase()
{
    // Closing the toolbar takes the focus from its field, which finishes
    // its editing: not into a half-destroyed grip.
    if (m_stationEdit)
        disconnect(m_stationEdit, nullptr, this, nullptr);
    ClearToolBar();
}

bool GradingGripBase::OnMouseButtonUp(const MouseEvent& event)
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

bool GradingGripBase::SetupToolBar()
{
    const bool result = ComponentRangeGripBase::SetupToolBar();
    if (m_stationEdit) {
        const QString message = QCoreApplication::translate(textContext(), "The valid station range is [%1,%2]")
                                    .arg(PropertyFormatStringUtils::getConvertedAndFormattedStation(m_minStation, false, false),
                                         PropertyFormatStringUtils::getConvertedAndFormattedStation(m_maxStation, false, false));
        // The stations are kept in metres; the edit shows the display unit.
        m_stationEdit->setRangeInMetres(m_minStation, m_maxStation, message);
        m_stationEdit->setToolTip(message);
        connect(m_stationEdit, &QLineEdit::editingFinished, this, &GradingGripBase::onEditingFinished);
    }
    return result;
}

bool GradingGripBase::barShape(const Vec3d& p1, const Vec3d& p2, float screenScale, std::shared_ptr<SceneGraph>& graph)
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

bool GradingGripBase::useBarShape(const Vec3d& p1, const Vec3d& p2, std::shared_ptr<SceneGraph>& graph)
{
    if (!barShape(p1, p2, computeScreenScale(), graph))
        return false;
    m_normalColor = barColour();
    return true;
}

} // namespace kvon
