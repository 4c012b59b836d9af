#include "JsonClipboardReader.h"

#include "ClipboardJsonCodec.h"
#include "FeatureCallback.h"

#include <Oriv_Json/Dom.h>
#include <Oriv_Json/IJsonDeserializer.h>
#include <Oriv_Json/JsonParser.h>
#include <Oriv_Platform/Log.h>

#include <nlohmann/json.hpp>

#include <QFile>

#include <cmath>
#include <fstream>
#include <map>

namespace kvon {

namespace {

// Classes a document may list (in its schema, and entries of features) and
// feature rows it may hold: a document beyond them is refused whole.
constexpr int kClipboardMaxClasses = 10000;
constexpr int64_t kClipboardMaxFeatures = 1000000;

std::wstring readerWide(const std::string& utf8)
{
    return QString::fromStdString(utf8).toStdWString();
}

} // namespace

// Builds one small value (the schema, a row) from the parser's events.
class JsonClipboardValueBuilder {
public:
    void begin(bool object)
    {
        place(object ? nlohmann::ordered_json::object() : nlohmann::ordered_json::array(), true);
    }
    void key(const std::string& key) { m_key = key; }
    // True when the value it ends is complete.
    bool end()
    {
        if (!m_open.empty())
            m_open.pop_back();
        return m_open.empty();
    }
    void value(nlohmann::ordered_json&& value) { place(std::move(value), false); }
    nlohmann::ordered_json take()
    {
        nlohmann::ordered_json out = std::move(m_root);
        m_root = nullptr;
        m_open.clear();
        return out;
    }

private:
    void place(nlohmann::ordered_json&& value, bool container)
    {
        nlohmann::ordered_json* slot = &m_root;
        if (!m_open.empty()) {
            nlohmann::ordered_json& parent = *m_open.back();
            if (parent.is_array()) {
                parent.push_back(std::move(value));
                slot = &parent.back();
            } else {
                slot = &(parent[m_key] = std::move(value));
            }
        } else {
            m_root = std::move(value);
        }
        // An open container's parent grows only after it closes: the
        // pointer stays valid.
        if (container)
            m_open.push_back(slot);
    }

    nlohmann::ordered_json m_root;
    std::vector<nlohmann::ordered_json*> m_open;
    std::string m_key;
};

// The document read as it streams in: the header strings, the schema (small,
// built whole), then one feature row at a time. Our writer's key order is
// required, so no row comes before the schema that describes it.
class JsonClipboardReader::Events : public IJsonDeserializer {
public:
    Events(JsonClipboardReader& reader, bool deliver) : m_reader(reader), m_deliver(deliver) {}

    bool valid() const { return m_ok && m_haveCity && m_haveSession && m_depth == 0; }

    void BeginObject() override { begin(true); }
    void BeginArray() override { begin(false); }
    void ProcessKey(const std::string& key) override
    {
        if (m_building)
            return m_builder.key(key);
        if (m_depth == 1) {
            m_topKey = key;
            m_ok = m_ok && order(key);
        } else if (m_depth == 2 && m_topKey == "resources") {
            m_entryKey = key;
        } else if (m_depth == 2 && m_topKey == "schema") {
            // One class at a time: the schema whole, as one object, took
            // time quadratic in its classes to build.
            m_entryKey = key;
            m_ok = m_ok && count(m_schemaClasses, kClipboardMaxClasses, "classes");
        } else if (m_depth == 3) {
            m_entryKey = key;
        }
    }
    void EndObject() override { end(); }
    bool EndArray() override { return end(); }
    bool ProcessNull() override { return scalar(nullptr); }
    bool ProcessString(const std::string& value) override { return scalar(value); }
    bool ProcessInteger(int64_t value) override { return scalar(value); }
    bool ProcessDouble(double value) override { return scalar(value); }
    bool ProcessBool(bool value) override { return scalar(value); }

private:
    // city_name, session_id, srs_code, schema, features, styles, resources:
    // each once, in this order (all but the first two may be left out;
    // others are not ours).
    bool order(const std::string& key)
    {
        static const char* const keys[] = {"city_name", "session_id", "srs_code", "schema",
                                           "features",  "styles",     "resources"};
        for (int i = 0; i < 7; ++i)
            if (key == keys[i]) {
                if (i < m_nextKey || (i >= 2 && m_nextKey < 2))
                    return false;
                m_nextKey = i + 1;
                return true;
            }
        return true;
    }

    void begin(bool object)
    {
        ++m_depth;
        if (m_building)
            return m_builder.begin(object);
        if (m_depth == 1) {
            m_ok = m_ok && object;
        } else if (m_depth == 2 && m_topKey == "schema") {
            m_ok = m_ok && object;
        } else if (m_depth == 3 && m_topKey == "schema") {
            startBuilding(object);
        } else if (m_depth == 2 && m_topKey == "styles" && object) {
            startBuilding(object);
        } else if (m_depth == 2 && m_topKey == "resources") {
            m_ok = m_ok && object;
            m_entryKey.clear();
        } else if (m_depth == 2 && m_topKey == "features") {
            m_ok = m_ok && !object;
        } else if (m_depth == 3 && m_topKey == "features") {
            // One entry: its class name comes first, then its rows.
            m_ok = m_ok && object && count(m_featureClasses, kClipboardMaxClasses, "classes");
            m_className.clear();
            m_entryKey.clear();
        } else if (m_depth == 4 && m_topKey == "features" && m_entryKey == "data") {
            m_ok = m_ok && !object && !m_className.empty();
        } else if (m_depth == 4 && m_topKey == "features" && m_entryKey == "ground") {
            // The ground under each row of the entry, before its rows.
            m_ok = m_ok && !object && !m_className.empty();
            startBuilding(object);
        } else if (m_depth == 5 && m_topKey == "features" && m_entryKey == "data") {
            m_ok = m_ok && count(m_features, kClipboardMaxFeatures, "features");
            startBuilding(object);
        }
    }

    bool end()
    {
        const int depth = m_depth--;
        if (m_building) {
            if (!m_builder.end())
                return m_ok;
            m_building = false;
            finishValue(depth);
            return m_ok;
        }
        if (depth == 3 && m_topKey == "features" && !m_className.empty())
            endEntry();
        return m_ok;
    }

    bool scalar(nlohmann::ordered_json&& value)
    {
        if (m_building) {
            m_builder.value(std::move(value));
            return m_ok;
        }
        if (m_depth == 1) {
            if (m_topKey == "city_name" || m_topKey == "session_id" || m_topKey == "srs_code") {
                if (!value.is_string())
                    return m_ok = false;
                const std::string text = value.get<std::string>();
                if (m_topKey == "city_name") {
                    m_reader.m_cityName = readerWide(text);
                    m_haveCity = true;
                } else if (m_topKey == "session_id") {
                    m_reader.m_sessionId = text;
                    m_haveSession = true;
                } else {
                    m_reader.m_srsCode = readerWide(text);
                }
            } else if (m_topKey == "features" || m_topKey == "schema") {
                m_ok = false;
            }
        } else if (m_depth == 2 && m_topKey == "schema") {
            m_tables.erase(readerWide(m_entryKey)); // a later value of the name stands: no table
        } else if (m_depth == 2 && m_topKey == "resources" && value.is_string()) {
            // Checked in the first pass too, so a broken list pastes nothing.
            if (m_entryKey.empty()) {
                KVON_LOG(Log::Error, L"the clipboard DOM seems to be corrupt, since there is a missing but "
                                     L"required resource key detected");
                return m_ok = false;
            }
            if (m_deliver && m_ok)
                m_ok = m_reader.readResource(m_entryKey, value.get<std::string>());
            m_entryKey.clear();
        } else if (m_depth == 3 && m_topKey == "features") {
            if (m_entryKey == "class_name") {
                if (!value.is_string() || !m_className.empty())
                    return m_ok = false;
                beginEntry(readerWide(value.get<std::string>()));
            } else if (m_entryKey == "data") {
                m_ok = false;
            }
        }
        return m_ok;
    }

    // Counts one more of what `what` names; false, with the reason, beyond `cap`.
    bool count(int64_t& counter, int64_t cap, const char* what)
    {
        if (++counter <= cap)
            return true;
        if (!m_deliver)
            KVON_LOG(Log::Error, "the clipboard document holds more than " << cap << " " << what
                                                                           << ": it is not read");
        return false;
    }

    void startBuilding(bool object)
    {
        m_building = true;
        m_builder.begin(object);
    }

    void finishValue(int depth)
    {
        nlohmann::ordered_json value = m_builder.take();
        if (depth == 2 && m_topKey == "styles") {
            if (m_deliver)
                m_reader.readStyles(Dom::FromJson(value.dump()));
        } else if (depth == 3 && m_topKey == "schema") {
            // A name listed twice: its later value stands, as in a JSON object.
            const std::wstring name = readerWide(m_entryKey);
            if (std::shared_ptr<const fdo::TableDef> table = ClipboardJsonCodec::tableFromJson(name, value))
                m_tables[name] = table;
            else
                m_tables.erase(name);
        } else if (depth == 4 && m_topKey == "features" && m_entryKey == "ground") {
            std::vector<double> ground;
            for (const nlohmann::ordered_json& z : value)
                ground.push_back(z.is_number() ? z.get<double>() : std::nan(""));
            if (m_callback)
                m_callback->setSourceGround(std::move(ground));
        } else if (m_callback && m_table) {
            fdo::Row row(m_table);
            if (ClipboardJsonCodec::rowFromJson(value, row))
                m_callback->Feature(row);
        }
    }

    void beginEntry(const std::wstring& className)
    {
        m_className = className;
        m_reader.m_classNames.insert(className);
        const auto table = m_tables.find(className);
        m_table = table == m_tables.end() ? nullptr : table->second;
        m_callback = m_deliver ? m_reader.beginClass(className, m_table.get()) : nullptr;
        if (!m_table)
            m_callback.reset();
    }

    void endEntry()
    {
        if (m_callback)
            m_reader.endClass(m_className, *m_callback);
        m_callback.reset();
        m_className.clear();
    }

    JsonClipboardReader& m_reader;
    const bool m_deliver;
    bool m_ok = true;
    bool m_haveCity = false;
    bool m_haveSession = false;
    bool m_building = false;
    int m_depth = 0;
    int m_nextKey = 0;
    int64_t m_schemaClasses = 0;
    int64_t m_featureClasses = 0;
    int64_t m_features = 0;
    std::string m_topKey;
    std::string m_entryKey;
    std::wstring m_className;
    JsonClipboardValueBuilder m_builder;
    std::map<std::wstring, std::shared_ptr<const fdo::TableDef>> m_tables;
    std::shared_ptr<const fdo::TableDef> m_table;
    std::unique_ptr<ExtractExtentReaderCallback> m_callback;
};

JsonClipboardReader::JsonClipboardReader() = default;
JsonClipboardReader::~JsonClipboardReader() = default;

bool JsonClipboardReader::read(const QString& path)
{
    // The whole document is checked first, so a broken one hands no row to
    // the callbacks (a paste would have inserted part of it); then its rows
    // are read one at a time. Neither pass holds the document in memory.
    for (const bool deliver : {false, true}) {
        std::ifstream in(QFile::encodeName(path).toStdString(), std::ios::binary);
        if (!in)
            return false;
        m_extent = BBox2d();
        m_classNames.clear();
        Events events(*this, deliver);
        if (!JsonParser::FromStream(&events, in) || !events.valid())
            return false;
    }
    return true;
}

std::unique_ptr<ExtractExtentReaderCallback> JsonClipboardReader::beginClass(const std::wstring&,
                                                                             const fdo::TableDef*)
{
    return std::make_unique<ExtractExtentReaderCallback>();
}

void JsonClipboardReader::readStyles(const Dom&) {}

bool JsonClipboardReader::readResource(const std::string&, const std::string&)
{
    return true;
}

void JsonClipboardReader::endClass(const std::wstring&, ExtractExtentReaderCallback& callback)
{
    if (callback.extent()->isValid())
        m_extent.extend(*callback.extent());
}

} // namespace kvon
