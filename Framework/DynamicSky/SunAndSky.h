#pragma once

// The sun and sky settings of one document view: time of day, date, and the
// cloud cover, angle and speed, as five named properties that the sun and
// sky panel binds to. They are kept per model in "SunAndSky.json" in the
// active document's unversioned folder:
//   {"version": "1.0.0", "settings": {"sun_time": 15.8, ...}}
// The year is never stored: a date always falls in the current year.
// load() first upgrades the older "VisOptions.json" beside it (read once,
// then deleted); the settings are read again when undo or redo changes the
// file.
//
// Each property is applied as it changes: time and date to the view's sun
// (SunShadow), the cloud values to the view's visualisation options.
//
// Main thread only.

#include <Oriv_Platform/Properties/PropertyList.h>

#include <QMetaObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

class KvonView;
class SunShadow;
struct VisOptions;

class SunAndSky : public Platform::Properties::PropertyList {
public:
    using Property = Platform::Properties::Property;

    static constexpr const char* FILE_NAME = "SunAndSky.json";
    static constexpr const char* LEGACY_FILE_NAME = "VisOptions.json";
    static constexpr const char* KEY_TIME = "sun_time";
    static constexpr const char* KEY_DATE = "sun_date";
    static constexpr const char* KEY_CLOUDINESS = "sky_cloudiness";
    static constexpr const char* KEY_CLOUD_ANGLE = "sky_cloudangle";
    static constexpr const char* KEY_CLOUD_SPEED = "sky_cloudspeed";
    static constexpr const char* KEY_DATE_MONTH = "month";
    static constexpr const char* KEY_DATE_DAY = "day";

    // Sets the defaults; with a document, follows its file changes.
    explicit SunAndSky(KvonView* view);
    ~SunAndSky() override;

    SunAndSky(const SunAndSky&) = delete;
    SunAndSky& operator=(const SunAndSky&) = delete;

    // Upgrades the older file, then sets every property that the settings
    // file names; a missing or unreadable file changes nothing.
    void load();
    // Writes the settings file, then flushes the active document's undo
    // stack. False when the file could not be written.
    bool save();

    // Hours of the day (default 15.8).
    std::shared_ptr<Property> time() const;
    // {"month": 4, "day": 1} by default.
    std::shared_ptr<Property> date() const;
    // Fractions 0 to 1 (defaults 0.12 and 0.05).
    std::shared_ptr<Property> cloudiness() const;
    std::shared_ptr<Property> cloudSpeed() const;
    // Degrees (default 0).
    std::shared_ptr<Property> cloudAngle() const;

    KvonView* view() const { return m_view; }
    // The view's sun, owned here.
    SunShadow* sunShadow() const { return m_sunShadow.get(); }

private:
    using SunShadowHandler = std::function<void(SunShadow*, const Dom&)>;
    using VisOptionsHandler = std::function<void(VisOptions&, const Dom&)>;

    // Empty without an active document.
    std::wstring getAbsFilePath(const char* fileName) const;
    void loadImpl(const std::wstring& path);
    bool saveImpl(const std::wstring& path);
    void upgrade();
    void registerSunShadowAttribute(const char* name, const Dom& defaultValue, SunShadowHandler handler);
    void registerVisOptionsAttribute(const char* name, const Dom& defaultValue, VisOptionsHandler handler);
    // Adds the property and applies its default through `apply` at once.
    void registerAttribute(const char* name, const Dom& defaultValue, std::function<void(const Dom&)> apply);
    void onFileChanged(const wchar_t* fileName);

    std::unique_ptr<SunShadow> m_sunShadow;
    KvonView* m_view;
    std::vector<QMetaObject::Connection> m_connections;
};

} // namespace kvon
