#include "AnalysedBridgeRows.h"

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_Platform/Hash/SHA1Util.h>

#include <algorithm>
#include <vector>

namespace kvon::BridgeAnalysis {

namespace {

// One row's columns by name, each as "name=kind:value;".
bool appendBridgeRow(const Database& db, const ClassFeatureID& id, bool isBridge, SHA1Util& digest)
{
    DatabaseTable row(&db, id.classID);
    if (!row.isValid() || !row.queryID(id.featureID) || !row.getTableDef())
        return false;
    std::vector<std::wstring> columns;
    for (const auto& column : row.getTableDef()->Columns())
        columns.push_back(column.Name);
    std::sort(columns.begin(), columns.end());
    digest.append(L"row " + std::to_wstring(id.classID) + L"/" + std::to_wstring(id.featureID) + L"\n");
    for (const std::wstring& column : columns) {
        const fdo::Value value = row.get(column);
        std::wstring text;
        if (value.GetKind() == fdo::Value::Kind_Blob) {
            const QByteArray bytes = value.AsBlob();
            text = QString::fromLatin1(bytes.toHex()).toStdWString();
        } else if (!value.IsNull()) {
            text = value.AsString();
        }
        // The bridge's analysis settings say which run it had, not what it is.
        if (isBridge && column == L"Settings" && !text.empty()) {
            Dom settings = Dom::FromJson(QString::fromStdWString(text).toStdString());
            if (settings.isObject())
                settings.remove("analysis");
            text = QString::fromStdString(settings.ToJson()).toStdWString();
        }
        digest.append(column + L"=" + std::to_wstring(int(value.GetKind())) + L":" + text + L";");
    }
    return true;
}

} // namespace

const char* analysedBridgeRowsFileName()
{
    return "AnalysedBridgeRows.txt";
}

QString analysedBridgeRows(int64_t modelContext, const ClassFeatureID& id)
{
    const Database* db = ModelCore::CacheManager::DatabaseFromContext(modelContext);
    const auto bridge = db && id.isValid()
                            ? ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IBridgeModel>(modelContext, id)
                            : nullptr;
    if (!bridge)
        return {};
    std::vector<ClassFeatureID> parts;
    const auto take = [&parts](const auto& list) {
        for (const auto& part : list)
            if (part)
                parts.push_back(part->id());
    };
    if (const auto deck = bridge->deck())
        parts.push_back(deck->id());
    take(bridge->piers());
    take(bridge->pierFoundations());
    take(bridge->abutments());
    take(bridge->bearings());
    take(bridge->girderGroups());
    take(bridge->girders());
    std::sort(parts.begin(), parts.end());
    parts.erase(std::unique(parts.begin(), parts.end()), parts.end());
    SHA1Util digest;
    if (!appendBridgeRow(*db, id, true, digest))
        return {};
    for (const ClassFeatureID& part : parts)
        if (!appendBridgeRow(*db, part, false, digest))
            return {};
    return QString::fromStdWString(digest.finish().toGuid());
}

} // namespace kvon::BridgeAnalysis
