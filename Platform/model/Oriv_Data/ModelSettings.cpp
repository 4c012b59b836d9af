#include <Oriv_Data/ModelSettings.h>

#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Log.h>

#include <QString>

#include <algorithm>
#include <limits>
#include <vector>

namespace kvon {

// The built-in IDF curve of the local library.
const wchar_t* const ModelSettings::DefaultRainfallID = L"IDF/13DC308D-3D1F-472A-A4A4-5C962DD7BB9D";

namespace {
const char* const kSettingsSketch2D = "Sketch2DMode";
const char* const kSettingsRightSide = "RightSideDriving";
const char* const kSettingsRainfall = "DefaultRainfallID";
const char* const kSettingsHome = "HomeCameraViewPoint";
const char* const kSettingsExcluded = "ExcludedSketchedAssetClassIds";
} // namespace

ModelSettings::ModelSettings(const std::wstring& filePath) : m_path(filePath), m_dom(Dom::Object()) {}

namespace {

// Values of a wrong kind are refused one by one, named with the file and the
// key; their defaults are used.
void modelSettingsCheckValues(Dom& dom, const std::wstring& file)
{
    const struct {
        const char* key;
        bool (Dom::*fits)() const;
        const char* why;
    } kinds[] = {
        {kSettingsSketch2D, &Dom::isBool, "not true or false"},
        {kSettingsRightSide, &Dom::isBool, "not true or false"},
        {kSettingsRainfall, &Dom::isString, "not a text"},
        {kSettingsHome, &Dom::isObject, "not an object"},
        {kSettingsExcluded, &Dom::isArray, "not a list"},
    };
    for (const auto& kind : kinds) {
        if (!dom.has(kind.key) || dom[kind.key].isNull() || (dom[kind.key].*kind.fits)())
            continue;
        SideFile::RefuseValue(file, kind.key, kind.why);
        dom.remove(kind.key);
    }
    if (!dom.has(kSettingsExcluded))
        return;
    for (const Dom& v : dom[kSettingsExcluded].array())
        if (!v.isInt() || v.asInt() < std::numeric_limits<ClassID>::min()
            || v.asInt() > std::numeric_limits<ClassID>::max()) {
            SideFile::RefuseValue(file, kSettingsExcluded, "not a list of class ids");
            dom.remove(kSettingsExcluded);
            return;
        }
}

} // namespace

bool ModelSettings::load(bool* ok, bool keepDamaged)
{
    Dom dom = Dom::Object();
    bool good = true;
    // Never through a link, within a settings file's cap. Every value has a
    // default, so a damaged file never keeps the model from opening: it is
    // set aside (named after the open) and the defaults are used.
    Dom read;
    std::string error;
    const SideFile::Status status =
        SideFile::ReadJson(m_path, SideFile::SettingsCap, read, &error, std::wstring(), keepDamaged);
    if (status == SideFile::Status::Ok && read.isObject()) {
        dom = std::move(read);
        modelSettingsCheckValues(dom, m_path);
    } else if (status == SideFile::Status::Ok) {
        good = false;
        if (keepDamaged)
            KVON_LOG(Log::Warning, "Model settings unreadable, using defaults: "
                                       << QString::fromStdWString(m_path).toStdString() << " is no JSON object");
        else
            SideFile::SetAside(m_path, "it is no JSON object");
    } else if (status != SideFile::Status::Missing) {
        good = false;
        if (keepDamaged)
            KVON_LOG(Log::Warning, "Model settings unreadable, using defaults: " << error);
    }
    if (ok)
        *ok = good;
    std::lock_guard<std::mutex> lock(m_mutex);
    const bool changed = dom != m_dom;
    m_dom = std::move(dom);
    return changed;
}

bool ModelSettings::saveLocked()
{
    if (!SideFile::WriteJson(m_path, m_dom)) {
        KVON_LOG(Log::Error, "Cannot write model settings " << QString::fromStdWString(m_path));
        return false;
    }
    return true;
}

bool ModelSettings::getSketch2DMode() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dom[kSettingsSketch2D].asBool(false);
}

bool ModelSettings::setSketch2DMode(bool on)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_dom[kSettingsSketch2D] = on;
    return saveLocked();
}

bool ModelSettings::getRightSideDriving() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dom[kSettingsRightSide].asBool(true);
}

bool ModelSettings::setRightSideDriving(bool on)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_dom[kSettingsRightSide] = on;
    return saveLocked();
}

std::wstring ModelSettings::getDefaultRainfallID() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::wstring id = QString::fromStdString(m_dom[kSettingsRainfall].asString()).toStdWString();
    // Models made before the built-in curve existed stored this placeholder.
    return id == L"DefaultRainfall" ? std::wstring(DefaultRainfallID) : id;
}

bool ModelSettings::setDefaultRainfallID(const std::wstring& id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_dom[kSettingsRainfall] = QString::fromStdWString(id).toStdString();
    return saveLocked();
}

Dom ModelSettings::getHomeCameraViewPoint() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dom.has(kSettingsHome) ? m_dom[kSettingsHome] : Dom();
}

bool ModelSettings::setHomeCameraViewPoint(const Dom& viewPoint)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_dom[kSettingsHome] = viewPoint;
    return saveLocked();
}

bool ModelSettings::unsetHomeCameraViewPoint()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_dom.remove(kSettingsHome))
        return true;
    return saveLocked();
}

std::unordered_set<ClassID> ModelSettings::getExcludedSketchedAssetClassIdCollection() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::unordered_set<ClassID> out;
    const Dom& list = m_dom[kSettingsExcluded];
    if (list.isArray())
        for (const Dom& v : list.array())
            if (v.isInt() && v.asInt() >= std::numeric_limits<ClassID>::min()
                && v.asInt() <= std::numeric_limits<ClassID>::max())
                out.insert(static_cast<ClassID>(v.asInt()));
    return out;
}

bool ModelSettings::setExcludedSketchedAssetClassIdCollection(const std::unordered_set<ClassID>& ids)
{
    std::vector<int> sorted(ids.begin(), ids.end()); // stable file content
    std::sort(sorted.begin(), sorted.end());
    Dom list = Dom::Array();
    for (int id : sorted)
        list.append(Dom(id));
    std::lock_guard<std::mutex> lock(m_mutex);
    m_dom[kSettingsExcluded] = list;
    return saveLocked();
}

Dom ModelSettings::toDom() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dom;
}

} // namespace kvon
