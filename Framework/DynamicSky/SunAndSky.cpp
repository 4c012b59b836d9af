#include "SunAndSky.h"

#include <Framework/DynamicSky/SunShadow.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/VisOptions.h>

#include <QDate>
#include <QObject>

namespace kvon {

SunAndSky::SunAndSky(KvonView* view)
    : m_sunShadow(std::make_unique<SunShadow>(view))
    , m_view(view)
{
    registerSunShadowAttribute(KEY_TIME, Dom(15.8),
                               [](SunShadow* sun, const Dom& value) { sun->setTime(value.asDouble()); });
    Dom date;
    date[KEY_DATE_MONTH] = Dom(4);
    date[KEY_DATE_DAY] = Dom(1);
    // The year is never stored: the date falls in the current year.
    registerSunShadowAttribute(KEY_DATE, date, [](SunShadow* sun, const Dom& value) {
        sun->setDate(QDate::currentDate().year(), static_cast<int>(value[KEY_DATE_MONTH].asInt()),
                     static_cast<int>(value[KEY_DATE_DAY].asInt()));
    });
    registerVisOptionsAttribute(KEY_CLOUDINESS, Dom(0.12),
                                [](VisOptions& options, const Dom& value) { options.cloudiness = value.asFloat(); });
    registerVisOptionsAttribute(KEY_CLOUD_ANGLE, Dom(0.0),
                                [](VisOptions& options, const Dom& value) { options.cloudAngle = value.asFloat(); });
    registerVisOptionsAttribute(KEY_CLOUD_SPEED, Dom(0.05),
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
    if (path.empty() || !File::IsFile(path))
        return;
    Dom root;
    if (!DomReaderJson::FromFilename(path, root))
        return;
    const Dom& settings = root["settings"];
    for (const auto& entry : getProperties())
        if (settings.has(entry.first))
            entry.second->setValue(settings[entry.first]);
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
    if (!DomWriterJson::ToFilename(path, root, "\t", "\r\n")) {
        KVON_LOG(Log::Error, "Failed to write to file: '" << QString::fromStdWString(path) << "'.");
        return false;
    }
    return true;
}

void SunAndSky::upgrade()
{
    const std::wstring path = getAbsFilePath(LEGACY_FILE_NAME);
    if (path.empty() || !File::IsFile(path))
        return;
    Dom root;
    if (DomReaderJson::FromFilename(path, root)) {
        const Dom& legacy = root["VisOptions"];
        // The older file also carried other view state (the home view
        // point): only the members it has replace the settings.
        const auto take = [&legacy](const char* key, const std::shared_ptr<Property>& property) {
            if (legacy.has(key))
                property->setValue(legacy[key]);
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
            date()->setValue(upgraded);
        }
        save();
    }
    File::Remove(path);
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
