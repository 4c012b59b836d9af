#include "IntersectionAddWideningGrip.h"

#include <Oriv_ModelCore/IIntersectionModel.h>
#include <Oriv_ModelCore/IIntersectionRegionManip.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <cmath>

namespace kvon {

IntersectionAddWideningGrip::IntersectionAddWideningGrip(DrawToolBase* tool, const LocalCS* localCS,
                                                         const IntersectionGizmoInfo& info)
    : IntersectionWideningGripGizmoBase(tool, localCS, info)
{
    m_startStation = m_info.station = m_cornerStation;
    if (regionVertex(false, m_info.isIncoming, m_restPoint))
        m_restPoint.z = 0.0;
    registerLabelKey(1);
    registerLabelKey(2);
    buildShape();
}

double IntersectionAddWideningGrip::DefaultTransitionLength()
{
    const Unit unit = uiplatform::service::UIPlatform::GetUnit(UT_Length);
    const double inUnit = UnitConverter::MetersToUnit(unit, 20.0);
    if (inUnit <= 10.0)
        return 20.0;
    return UnitConverter::UnitToMeters(unit, std::floor(inUnit / 10.0 + 0.5) * 10.0);
}

void IntersectionAddWideningGrip::Split(double distance, double defaultTransition, double& widening,
                                        double& transition)
{
    if (distance > 2.0 * defaultTransition) {
        widening = distance - defaultTransition;
        transition = defaultTransition;
    } else {
        widening = transition = distance / 2.0;
    }
}

bool IntersectionAddWideningGrip::OnMouseButtonDown(const MouseEvent& event)
{
    m_defaultTransitionLength = DefaultTransitionLength();
    return IntersectionWideningGripGizmoBase::OnMouseButtonDown(event);
}

bool IntersectionAddWideningGrip::getDbPoint(Vec3d& point) const
{
    if (!pressed()) {
        point = m_restPoint;
        return true;
    }
    const auto model = intersectionModel();
    ModelCore::IIntersectionModel::RegionReader* reader = model ? model->regionReader() : nullptr;
    const bool widened = reader && reader->hasWidening(m_info.regionIndex, m_info.isIncoming);
    if (!regionVertex(widened, m_info.isIncoming, point))
        return false;
    point.z = 0.0;
    return true;
}

bool IntersectionAddWideningGrip::ValidateStation(double station) const
{
    return beyond(station, m_startStation) && std::abs(station - m_startStation) >= 1.0;
}

bool IntersectionAddWideningGrip::ApplyToRegion(double station, ModelCore::IIntersectionRegionManip* manip) const
{
    if (!manip)
        return false;
    Split(std::abs(station - m_startStation), m_defaultTransitionLength, m_appliedWideningLength,
          m_appliedTransitionLength);
    if (manip->hasWidening(m_info.regionIndex, m_info.isIncoming))
        return manip->setWideningLengths(m_info.regionIndex, m_info.isIncoming, m_appliedWideningLength,
                                         m_appliedTransitionLength);
    return manip->addWidening(m_info.regionIndex, m_info.isIncoming, 1, m_appliedWideningLength,
                              m_appliedTransitionLength);
}

void IntersectionAddWideningGrip::ReportEdit(bool success)
{
    ReportGripEdit(L"Pravo.EditIntersection.AddWidening", success,
                   {{L"Pravo.EditIntersection.WideningLengthValue", m_appliedWideningLength},
                    {L"Pravo.EditIntersection.TransitionLengthValue", m_appliedTransitionLength}});
}

double IntersectionAddWideningGrip::SplitStation(double station, double start, double defaultTransition)
{
    const double d = std::abs(station - start);
    if (d > 2.0 * defaultTransition)
        return station + (start > station ? defaultTransition : -defaultTransition);
    return (station + start) / 2.0;
}

bool IntersectionAddWideningGrip::GetLabelInfo(int key, QString& text, float& x, float& y, int& flag) const
{
    const double e = SplitStation(m_info.station, m_startStation, m_defaultTransitionLength);
    if (key == 1)
        return stretchLabel(m_startStation, e, text, x, y, flag);
    if (key == 2)
        return stretchLabel(m_info.station, e, text, x, y, flag);
    return false;
}

QString IntersectionAddWideningGrip::GitMessage() const
{
    return QStringLiteral("Add intersection widening");
}

QString IntersectionAddWideningGrip::labelTextForHoverOver() const
{
    return tr("Add widening");
}

} // namespace kvon
