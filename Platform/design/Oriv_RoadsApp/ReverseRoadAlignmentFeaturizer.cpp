#include "ReverseRoadAlignmentFeaturizer.h"

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_Platform/Log.h>

#include <utility>

namespace kvon {

using DesignGeom::CurveValues;
using DesignGeom::HAlignment;
using DesignGeom::HPIType;
using DesignGeom::StatusCode;

ReverseRoadAlignmentFeaturizer::ReverseRoadAlignmentFeaturizer(Database* db) : RoadAlignmentFeaturizer(db) {}

ReverseRoadAlignmentFeaturizer::~ReverseRoadAlignmentFeaturizer() = default;

HAlignment ReverseRoadAlignmentFeaturizer::Reversed(const HAlignment& alignment)
{
    const std::size_t n = alignment.vertexCount();
    std::vector<Vec2d> points;
    points.reserve(n);
    std::vector<std::pair<std::size_t, CurveValues>> curves;
    for (std::size_t j = 0; j < n; ++j) {
        const std::size_t i = n - 1 - j;
        points.push_back(alignment.vertex(i).point);
        if (alignment.vertex(i).type == HPIType::None)
            continue;
        CurveValues values = alignment.curveValues(i);
        std::swap(values.spiralLength1, values.spiralLength2);
        curves.emplace_back(j, values);
    }
    HAlignment turned(points, alignment.startStation());
    if (turned.vertexCount() != n || (!curves.empty() && turned.setPICurveValues(curves) != StatusCode::Ok))
        return HAlignment();
    return turned;
}

void ReverseRoadAlignmentFeaturizer::geometryLoaded()
{
    RoadAlignmentFeaturizer::geometryLoaded();
    m_turned = false;
    const auto geometry = designGeometry();
    if (!geometry)
        return;
    HAlignment& h = geometry->getConstraintManager()->horizontal();
    HAlignment turned = Reversed(h);
    if (turned.vertexCount() < 2) {
        KVON_LOG(Log::Warning, L"The road cannot be drawn on from its start: its alignment does not turn round");
        return;
    }
    m_loaded = h;
    h = std::move(turned);
    m_turned = true;
}

void ReverseRoadAlignmentFeaturizer::prepareGeometry(DesignGeometryDef& geometry)
{
    if (m_turned) {
        m_turned = false;
        HAlignment& h = geometry.getConstraintManager()->horizontal();
        HAlignment forward = Reversed(h);
        if (forward.vertexCount() >= 2) {
            // The road's own elements keep their identities; the drawn ones,
            // now in front of them, get new ones.
            const std::size_t n = m_loaded.vertexCount();
            if (forward.vertexCount() >= n) {
                std::vector<DesignGeom::HVertex> ids(forward.vertexCount());
                const std::size_t added = forward.vertexCount() - n;
                for (std::size_t i = 0; i < n; ++i)
                    ids[added + i] = m_loaded.vertex(i);
                forward.restoreElementIds(ids);
            }
            // The old end keeps its station, and with it every station of
            // the old part.
            forward.setStartStation(m_loaded.endStation() - forward.length());
            h = std::move(forward);
        } else {
            KVON_LOG(Log::Warning, L"The road drawn on from its start does not turn back; it is stored as drawn");
        }
    }
    RoadAlignmentFeaturizer::prepareGeometry(geometry);
}

} // namespace kvon
