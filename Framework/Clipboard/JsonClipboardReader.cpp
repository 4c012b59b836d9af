#include "JsonClipboardReader.h"

#include "ClipboardJsonCodec.h"
#include "FeatureCallback.h"

#include <nlohmann/json.hpp>

#include <QFile>

#include <map>

namespace kvon {

namespace {

std::wstring readerWide(const nlohmann::ordered_json& value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()).toStdWString() : std::wstring();
}

} // namespace

JsonClipboardReader::JsonClipboardReader() = default;
JsonClipboardReader::~JsonClipboardReader() = default;

bool JsonClipboardReader::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    const nlohmann::ordered_json doc =
        nlohmann::ordered_json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("city_name") || !doc["city_name"].is_string() ||
        !doc.contains("session_id") || !doc["session_id"].is_string())
        return false;
    m_cityName = readerWide(doc["city_name"]);
    m_sessionId = doc["session_id"].get<std::string>();
    if (doc.contains("srs_code"))
        m_srsCode = readerWide(doc["srs_code"]);

    std::map<std::wstring, std::shared_ptr<const fdo::TableDef>> tables;
    if (doc.contains("schema") && doc["schema"].is_object()) {
        for (auto it = doc["schema"].begin(); it != doc["schema"].end(); ++it) {
            const std::wstring name = QString::fromStdString(it.key()).toStdWString();
            if (std::shared_ptr<const fdo::TableDef> table = ClipboardJsonCodec::tableFromJson(name, it.value()))
                tables[name] = table;
        }
    }
    if (!doc.contains("features"))
        return true;
    if (!doc["features"].is_array())
        return false;
    for (const nlohmann::ordered_json& entry : doc["features"]) {
        if (!entry.is_object() || !entry.contains("class_name") || !entry["class_name"].is_string())
            return false;
        const std::wstring className = readerWide(entry["class_name"]);
        m_classNames.insert(className);
        const auto table = tables.find(className);
        const fdo::TableDef* def = table == tables.end() ? nullptr : table->second.get();
        std::unique_ptr<ExtractExtentReaderCallback> callback = beginClass(className, def);
        if (!callback || !def || !entry.contains("data") || !entry["data"].is_array())
            continue;
        for (const nlohmann::ordered_json& values : entry["data"]) {
            fdo::Row row(table->second);
            if (ClipboardJsonCodec::rowFromJson(values, row))
                callback->Feature(row);
        }
        endClass(className, *callback);
    }
    return true;
}

std::unique_ptr<ExtractExtentReaderCallback> JsonClipboardReader::beginClass(const std::wstring&,
                                                                             const fdo::TableDef*)
{
    return std::make_unique<ExtractExtentReaderCallback>();
}

void JsonClipboardReader::endClass(const std::wstring&, ExtractExtentReaderCallback& callback)
{
    if (callback.extent()->isValid())
        m_extent.extend(*callback.extent());
}

} // namespace kvon
