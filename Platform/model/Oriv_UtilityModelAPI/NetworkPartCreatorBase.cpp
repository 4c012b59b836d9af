#include "NetworkPartCreatorBase.h"

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/Markup.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <algorithm>
#include <cmath>

namespace kvon::UtilityModelAPI {

NetworkPartCreatorBase::NetworkPartCreatorBase(NetworkPartCreationData data) : m_data(std::move(data)) {}

NetworkPartCreatorBase::~NetworkPartCreatorBase() = default;

bool NetworkPartCreatorBase::createDbAssets()
{
    for (int i = 0; i < featureCount(); ++i) {
        setCommonVals(i);
        Vec3d point;
        getOverridePointForIndex(i, point);
    }
    return true;
}

int64_t NetworkPartCreatorBase::writeMarkupRecord(const GeometryBuffer& geometry, ClassID classID,
                                                  const std::wstring& style)
{
    Database* db = m_data.database;
    if (!db || geometry.point_count() == 0 || Markup::DbClassID(db) < 0 || db->GetClassType(classID) == ClassType_Unknown)
        return -1;
    Markup markup(db);
    markup.setGeometryBuffer(geometry);
    markup.set(Markup::_AssetClassID(), fdo::Value(int(classID)));
    markup.set(Markup::_StyleName(), fdo::Value(style));
    const int64_t id = markup.insert();
    return id > 0 ? id : -1;
}

bool NetworkPartCreatorBase::createAssets(const UndoStep& undoStep)
{
    m_markupRecords.clear();
    m_markedClasses.clear();
    m_existingFeatures.clear();
    clear();
    if (!undoStep || !preCreateAssets())
        return false;
    const bool written =
        undoStep(m_data.undoText, [this]() { return createDbAssets() && saveFeatures() && saveMarkup(); });
    if (written)
        postCreateAssets();
    return written;
}

bool NetworkPartCreatorBase::drainageComponentSnappedAtLocation(const Vec3d& point, ClassFeatureID& found,
                                                                double& elevation) const
{
    constexpr double reach = 0.5;
    found = ClassFeatureID();
    Database* db = m_data.database;
    if (!db)
        return false;
    double best = reach;
    for (const ClassType type : {ClassType_PipeConnector, ClassType_DrainageEndStructure})
        for (const ClassID cls : db->GetClassIDs(type)) {
            DatabaseTable table(db, cls);
            for (const int64_t id : table.queryIDs()) {
                GeometryBuffer g;
                if (!table.queryID(id) || !table.getGeometryBuffer(g) || g.point_count() != 1)
                    continue;
                const Vec3d p = g.GetPoint(0);
                const double d = std::hypot(p.x - point.x, p.y - point.y);
                if (d <= best) {
                    best = d;
                    found = ClassFeatureID(cls, id);
                    elevation = p.z;
                }
            }
        }
    if (found.isValid())
        return true;
    for (const ClassID cls : db->GetClassIDs(ClassType_Pipeline)) {
        DatabaseTable table(db, cls);
        for (const int64_t id : table.queryIDs()) {
            GeometryBuffer g;
            if (!table.queryID(id) || !table.getGeometryBuffer(g) || g.point_count() < 2)
                continue;
            const fdo::Value height = table.get(L"Height"), diameter = table.get(L"Diameter");
            const double rise = height.IsNull() ? (diameter.IsNull() ? 0.0 : diameter.AsReal()) : height.AsReal();
            for (size_t i = 0; i + 1 < g.point_count(); ++i) {
                const Vec3d a = g.GetPoint(i), b = g.GetPoint(i + 1);
                const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
                const double t =
                    length2 > 0.0 ? std::clamp(((point.x - a.x) * dx + (point.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
                const double d = std::hypot(a.x + t * dx - point.x, a.y + t * dy - point.y);
                if (d <= best) {
                    best = d;
                    found = ClassFeatureID(cls, id);
                    elevation = a.z + t * (b.z - a.z) + 0.5 * rise;
                }
            }
        }
    }
    return found.isValid();
}

std::wstring NetworkPartCreatorBase::GetDefaultAssetNamePrefix(ClassType type)
{
    switch (type) {
    case ClassType_Pipeline: return L"Pipe";
    case ClassType_PipeConnector: return L"Structure";
    case ClassType_DrainageEndStructure: return L"End Structure";
    default: return std::wstring();
    }
}

} // namespace kvon::UtilityModelAPI
