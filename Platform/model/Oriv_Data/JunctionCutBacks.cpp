#include "JunctionCutBacks.h"

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_FeatureStore/Expression.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace kvon {

const char* JunctionCutBacks::ArmKey()
{
    return "cutBack";
}

std::vector<std::pair<double, double>> JunctionCutBacks::ForRoad(const Database* db, const ClassFeatureID& road,
                                                                 const BBox2d& roadExtent, int kind)
{
    std::vector<std::pair<double, double>> cuts;
    if (!db || !road.isValid() || !roadExtent.isValid())
        return cuts;
    static const std::wstring record = L"JunctionData";
    const QString key = QString::fromLatin1(ArmKey());
    for (const ClassID cls : db->GetClassIDs(ClassType_Intersection)) {
        DatabaseTable table(db, cls);
        if (!table.getTableDef() || table.getTableDef()->IndexOf(record) < 0)
            continue;
        if (!table.querySequential(fdo::Expression::CreateExtentFilter(DatabaseTable::_Geometry(), roadExtent)))
            continue;
        while (table.readNext()) {
            if (table.isNull(record))
                continue;
            const QJsonObject root =
                QJsonDocument::fromJson(QString::fromStdWString(table.get(record).AsString()).toUtf8()).object();
            if (kind >= 0 && root.value(QStringLiteral("kind")).toInt(-1) != kind)
                continue;
            for (const QJsonValue& value : root.value(QStringLiteral("arms")).toArray()) {
                const QJsonObject arm = value.toObject();
                const QJsonArray id = arm.value(QStringLiteral("road")).toArray();
                const QJsonArray cut = arm.value(key).toArray();
                if (id.size() != 2 || cut.size() != 2 || id.at(0).toInt(-1) != int(road.classID)
                    || int64_t(id.at(1).toDouble(-1)) != road.featureID)
                    continue;
                const double a = cut.at(0).toDouble(), b = cut.at(1).toDouble();
                if (b > a)
                    cuts.emplace_back(a, b);
            }
        }
        table.endQuery();
    }
    std::sort(cuts.begin(), cuts.end());
    std::vector<std::pair<double, double>> merged;
    for (const auto& cut : cuts) {
        if (!merged.empty() && cut.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, cut.second);
        else
            merged.push_back(cut);
    }
    return merged;
}

std::vector<ClassFeatureID> JunctionCutBacks::RoadsOf(const std::wstring& record)
{
    std::vector<ClassFeatureID> roads;
    const QJsonObject root = QJsonDocument::fromJson(QString::fromStdWString(record).toUtf8()).object();
    for (const QJsonValue& value : root.value(QStringLiteral("arms")).toArray()) {
        const QJsonArray id = value.toObject().value(QStringLiteral("road")).toArray();
        if (id.size() != 2)
            continue;
        const ClassFeatureID road(ClassID(id.at(0).toInt(-1)), int64_t(id.at(1).toDouble(-1)));
        if (road.isValid() && std::find(roads.begin(), roads.end(), road) == roads.end())
            roads.push_back(road);
    }
    return roads;
}

std::vector<ClassFeatureID> JunctionCutBacks::RoadsOf(const Database* db, const ClassFeatureID& junction)
{
    static const std::wstring record = L"JunctionData";
    if (!db || !junction.isValid())
        return {};
    DatabaseTable table(db, junction.classID);
    if (!table.getTableDef() || table.getTableDef()->IndexOf(record) < 0 || !table.queryID(junction.featureID)
        || table.isNull(record))
        return {};
    return RoadsOf(table.get(record).AsString());
}

void JunctionCutBacks::AddRoadRegions(const Database* db, const std::vector<ClassFeatureID>& roads,
                                      std::map<short, std::vector<BBox2d>>& regions)
{
    if (!db)
        return;
    for (const ClassFeatureID& road : roads) {
        DatabaseTable table(db, road.classID);
        if (road.isValid() && table.getTableDef() && table.queryID(road.featureID))
            if (const BBox2d extent = table.getExtent(); extent.isValid())
                regions[short(road.classID)].push_back(extent);
    }
}

} // namespace kvon
