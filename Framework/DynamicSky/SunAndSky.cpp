#include "SunAndSky.h"

#include <Framework/DynamicSky/SunShadow.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/VisOptions.h>

#include <QDate>
#include <QObject>

#include <algorithm>

namespace kvon {

namespace {

Dom sunAndSkyDefault(const std::string& key)
{
    if (key == SunAndSky::KEY_TIME)
        return Dom(15.8);
    if (key == SunAndSky::KEY_DATE) {
        Dom date;
        date[SunAndSky::KEY_DATE_MONTH] = Dom(4);
        date[SunAndSky::KEY_DATE_DAY] = Dom(1);
        return date;
    }
    if (key == SunAndSky::KEY_CLOUDINESS)
        return Dom(0.12);
    if (key == SunAndSky::KEY_CLOUD_SPEED)
        return Dom(0.05);
    return Dom(0.0);
}

// The value of `key` in the settings read from `file`, checked: a value of
// the wrong type or out of range is logged and gives the default.
Dom sunAndSkyChecked(const std::string& key, const Dom& settings, const std::wstring& file)
{
    const Dom fallback = sunAndSkyDefault(key);
    if (key == SunAndSky::KEY_DATE) {
        const Dom& value = settings[key];
        if (!value.isObject()) {
            SideFile::RefuseValue(file, key, "not an object");
            return fallback;
        }
        const Dom& month = value[SunAndSky::KEY_DATE_MONTH];
        const Dom& day = value[SunAndSky::KEY_DATE_DAY];
        // Any year that has 29 February.
        if (!month.isInt() || !day.isInt() || !QDate::isValid(2000, int(std::clamp<int64_t>(month.asInt(), 0, 13)),
                                                              int(std::clamp<int64_t>(day.asInt(), 0, 32)))) {
            SideFile::RefuseValue(file, key, "no day of the year");
            return fallback;
        }
        Dom date;
        date[SunAndSky::KEY_DATE_MONTH] = Dom(month.asInt());
        date[SunAndSky::KEY_DATE_DAY] = Dom(day.asInt());
        return date;
    }
    const double max = key == SunAndSky::KEY_TIME ? 24.0 : key == SunAndSky::KEY_CLOUD_ANGLE ? 360.0 : 1.0;
    return Dom(SideFile::NumberValue(settings, key, fallback.asDouble(), file, 0.0, max));
}

} // namespace

SunAndSky::SunAndSky(KvonView* view)
    : m_sunShadow(std::make_unique<SunShadow>(view))
    , m_view(view)
{
    registerSunShadowAttribute(KEY_TIME, sunAndSkyDefault(KEY_TIME),
                               [](SunShadow* sun, const Dom& value) { sun->setTime(value.asDouble()); });
    // The year is never stored: the date falls in the current year.
    registerSunShadowAttribute(KEY_DATE, sunAndSkyDefault(KEY_DATE), [](SunShadow* sun, const Dom& value) {
        sun->setDate(QDate::currentDate().year(), static_cast<int>(value[KEY_DATE_MONTH].asInt()),
                     static_cast<int>(value[KEY_DATE_DAY].asInt()));
    });
    registerVisOptionsAttribute(KEY_CLOUDINESS, sunAndSkyDefault(KEY_CLOUDINESS),
                                [](VisOptions& options, const Dom& value) { options.cloudiness = value.asFloat(); });
    registerVisOptionsAttribute(KEY_CLOUD_ANGLE, sunAndSkyDefault(KEY_CLOUD_ANGLE),
                                [](VisOptions& options, const Dom& value) { options.cloudAngle = value.asFloat(); });
    registerVisOptionsAttribute(KEY_CLOUD_SPEED, sunAndSkyDefault(KEY_CLOUD_SPEED),
                                [](VisOptions& options, const Dom& value) { options.cloudSpeed = value.asFloat(); });

    if (KvonDocument* document = m_view ? m_view->Document() : nullptr)
        m_connections.push_back(QObject::connect(document, &KvonDocument::FileChanged,
                                                 [this](const wchar_t* fileName) { onFileChanged(fileName); }));
}

SunAndSky::~SunAndSky()
{
    for (const QMetaObject::Connection& connection : m_connections)
        QObject::disconnect(connection);
    // Others may hold the properties longer than this object lives.
    for (const auto& entry : getProperties())
        entry.second->unbind(this);
}

void SunAndSky::registerAttribute(const char* name, const Dom& defaultValue, std::function<void(const Dom&)> apply)
{
    const std::shared_ptr<Property> property = addProperty(name, Property::ReadWrite);
    if (!property)
        return;
    property->bindChanged(this, [apply](const Property*, const Dom& value) { apply(value); });
    property->setValue(defaultValue);
}

void SunAndSky::registerSunShadowAttribute(const char* name, const Dom& defaultValue, SunShadowHandler handler)
{
    registerAttribute(name, defaultValue, [this, handler](const Dom& value) { handler(m_sunShadow.get(), value); });
}

void SunAndSky::registerVisOptionsAttribute(const char* name, const Dom& defaultValue, VisOptionsHandler handler)
{
    // The view's options are asked for at every change: the canvas may have
    // been made anew or released since.
    registerAttribute(name, defaultValue, [this, handler](const Dom& value) {
        BrivoGraphicsContext* context = m_view ? m_view->GetGC() : nullptr;
        if (!context)
            return;
        VisOptions options = context->getVisOptions();
        handler(options, value);
        context->setVisOptions(options);
    });
}

std::shared_ptr<SunAndSky::Property> SunAndSky::time() const
{
    return getProperty(KEY_TIME);
}

std::shared_ptr<SunAndSky::Property> SunAndSky::date() const
{
    return getProperty(KEY_DATE);
}

std::shared_ptr<SunAndSky::Property> SunAndSky::cloudiness() const
{
    return getProperty(KEY_CLOUDINESS);
}

std::shared_ptr<SunAndSky::Property> SunAndSky::cloudSpeed() const
{
    return getProperty(KEY_CLOUD_SPEED);
}

std::shared_ptr<SunAndSky::Property> SunAndSky::cloudAngle() const
{
    return getProperty(KEY_CLOUD_ANGLE);
}

std::wstring SunAndSky::getAbsFilePath(const char* fileName) const
{
    KvonApplication* application = KvonApplication::Instance();
    KvonDocument* document = application ? application->ActiveDocument() : nullptr;
    if (!document)
        return {};
    const std::wstring folder = document->GetUnverPath();
    if (folder.empty())
        return {};
    return File::ConcatPaths(folder, QString::fromLatin1(fileName).toStdWString());
}

void SunAndSky::load()
{
    upgrade();
    loadImpl(getAbsFilePath(FILE_NAME));
}

bool SunAndSky::save()
{
    const bool written = saveImpl(getAbsFilePath(FILE_NAME));
    KvonApplication* application = KvonApplication::Instance();
    if (KvonDocument* document = application ? application->ActiveDocument() : nullptr)
        document->FlushUndoStack();
    return written;
}

void SunAndSky::loadImpl(const std::wstring& path)
{
    if (path.empty())
        return;
    Dom root;
    if (SideFile::ReadJson(path, SideFile::SettingsCap, root) != SideFile::Status::Ok)
        return;
    const Dom& settings = root["settings"];
    if (!settings.isObject()) {
        SideFile::SetAside(path, "it holds no settings");
        return;
    }
    for (const auto& entry : getProperties())
        if (settings.has(entry.first))
            entry.second->setValue(sunAndSkyChecked(entry.first, settings, path));
}

bool SunAndSky::saveImpl(const std::wstring& path)
{
    if (path.empty()) {
        KVON_LOG(Log::Warning, "Sun and sky settings not saved: no active document");
        return false;
    }
    Dom root;
    root["version"] = Dom("1.0.0");
    Dom& settings = root["settings"].toObject();
    for (const auto& entry : getProperties())
        settings[entry.first] = entry.second->getValue();
    if (!SideFile::WriteJson(path, root, "\t", "\r\n")) {
        KVON_LOG(Log::Error, "Failed to write to file: '" << QString::fromStdWString(path) << "'.");
        return false;
    }
    return true;
}

void SunAndSky::upgrade()
{
    const std::wstring path = getAbsFilePath(LEGACY_FILE_NAME);
    if (path.empty() || !SideFile::IsFile(path))
        return;
    Dom root;
    // An unreadable file is set aside by the reader.
    if (SideFile::ReadJson(path, SideFile::SettingsCap, root) == SideFile::Status::Ok) {
        const Dom& legacy = root["VisOptions"];
        // The older file also carried other view state (the home view
        // point): only the members it has replace the settings.
        const auto take = [&legacy, &path](const char* key, const std::shared_ptr<Property>& property) {
            if (legacy.has(key)) {
                Dom renamed;
                renamed[property->getName()] = legacy[key];
                property->setValue(sunAndSkyChecked(property->getName(), renamed, path));
            }
        };
        take("Cloudiness", cloudiness());
        take("CloudSpeed", cloudSpeed());
        take("CloudAngle", cloudAngle());
        take("DayTime", time());
        if (legacy.has("DayOfMonth") || legacy.has("Month")) {
            const Dom& current = date()->getValue();
            Dom upgraded;
            upgraded[KEY_DATE_DAY] = legacy.has("DayOfMonth") ? legacy["DayOfMonth"] : current[KEY_DATE_DAY];
            upgraded[KEY_DATE_MONTH] = legacy.has("Month") ? legacy["Month"] : current[KEY_DATE_MONTH];
            Dom wrapped;
            wrapped[KEY_DATE] = upgraded;
            date()->setValue(sunAndSkyChecked(KEY_DATE, wrapped, path));
        }
        save();
    }
    SideFile::Remove(path);
}

void SunAndSky::onFileChanged(const wchar_t* fileName)
{
    // The document names changed files by their path in the model's folder;
    // the file's own name decides, case-sensitively and whole.
    if (!fileName || File::FileName(fileName) != QString::fromLatin1(FILE_NAME).toStdWString())
        return;
    KVON_LOG(Log::Error, "Sun and sky has changed");
    upgrade();
    loadImpl(getAbsFilePath(FILE_NAME));
}

} // namespace kvon
