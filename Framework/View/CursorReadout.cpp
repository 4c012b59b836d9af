#include "CursorReadout.h"

#include <Framework/KvonView.h>
#include <Framework/Utils/CRSHelper.h>

#include <Oriv_Platform/Units/UnitConverter.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <UIPlatform/API/service/UIPlatform.h>

#include <cmath>
#include <memory>

namespace kvon {

bool CursorReadout::coordinate(Vec3d& out)
{
    if (m_position.x() == -1 || !m_view.Model())
        return false;
    const BrivoGraphicsContext* gc = m_view.GetGC();
    const std::shared_ptr<CRSHelper> crs = m_view.crsHelper();
    Vec3d point;
    if (!gc || !crs || !gc->hitTest(Vec<2, int>(m_position.x(), m_position.y()), 1, &point, nullptr))
        return false;
    gc->findElevationECEF(point);
    for (double* c : {&point.x, &point.y, &point.z})
        *c = std::floor(*c * 1000.0 + 0.5) * 0.001;
    if (point != m_world) {
        // The hit point is already in the scene's (world) coordinates.
        Vec3d ll;
        crs->TransformWorld2User(point, m_coordinate, true);
        crs->TransformWorld2LL(point, ll);
        const Unit display = uiplatform::service::UIPlatform::GetUnit(UT_Length);
        m_coordinate.z = UnitConverter::UnitToUnit(UOM_Meter, display, ll.z);
        m_world = point;
    }
    out = m_coordinate;
    return true;
}

} // namespace kvon
