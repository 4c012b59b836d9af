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
                                                                 const BBox2d& roadExtent)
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

} // namespace kvon
