#pragma once

// Keeps UI state (positions, sizes, flags, remembered choices) from one run
// to the next in a caller's QSettings, below "UISettings/" in a group made
// from the object's gui:// address. The key scheme is a stored format: keys
// are lower case, other bytes become "_", positions and sizes take two keys
// (".x"/".y", ".width"/".height").

#include <Oriv_Platform/Math/Vec.h>

#include <cstdint>
#include <string>

class QSettings;

namespace kvon::uiplatform::widget {

class UIObject;
class Widget;

class UISettings {
public:
    static const char* const KEY_GEOMETRY;

    // The group comes from the object's full address.
    UISettings(const UIObject& object, QSettings& settings);
    // The group comes from an address or address-like text ("gui://the_stack").
    UISettings(const std::string& uri, QSettings& settings);
    // A sub-group of `parent`.
    UISettings(const UISettings& parent, const char* name);
    UISettings(const UISettings& other) = default;

    const std::string& group() const { return m_group; }

    bool loadBoolean(const char* name, bool defaultValue) const;
    double loadFloat(const char* name, double defaultValue) const;
    int loadInteger(const char* name, int defaultValue) const;
    int64_t loadInteger(const char* name, int64_t defaultValue) const;
    Vec<2, int> loadPosition(const char* name, const Vec<2, int>& defaultValue) const;
    Vec<2, int> loadSize(const char* name, const Vec<2, int>& defaultValue) const;
    std::string loadString(const char* name, const std::string& defaultValue) const;
    std::string loadString(const char* name, const char* defaultValue) const;
    std::wstring loadString(const char* name, const std::wstring& defaultValue) const;
    std::wstring loadString(const char* name, const wchar_t* defaultValue) const;

    // Each writes the stored value and answers true, or leaves `value` alone.
    bool tryLoadBoolean(const char* name, bool& value) const;
    bool tryLoadFloat(const char* name, double& value) const;
    bool tryLoadInteger(const char* name, int& value) const;
    bool tryLoadInteger(const char* name, int64_t& value) const;
    bool tryLoadPosition(const char* name, Vec<2, int>& value) const;
    bool tryLoadSize(const char* name, Vec<2, int>& value) const;
    bool tryLoadString(const char* name, std::string& value) const;
    bool tryLoadString(const char* name, std::wstring& value) const;

    void storeBoolean(const char* name, bool value);
    void storeFloat(const char* name, double value);
    void storeInteger(const char* name, int value);
    void storeInteger(const char* name, int64_t value);
    void storePosition(const char* name, const Vec<2, int>& value);
    void storePosition(const char* name, const Widget& widget);
    void storeSize(const char* name, const Vec<2, int>& value);
    void storeString(const char* name, const std::string& value);
    void storeString(const char* name, const std::wstring& value);

    // Removes every key of the group and its sub-groups.
    void clearKeys();

    // The stored position (or the default), moved so that the widget, at
    // its current size, lies inside the available area of a screen.
    Vec<2, int> loadAndFixPosition(const Vec<2, int>& defaultValue, const Widget& widget, const char* name) const;

private:
    std::string key(const char* name) const;
    bool tryLoadPair(const char* name, const char* first, const char* second, Vec<2, int>& value) const;
    void storePair(const char* name, const char* first, const char* second, const Vec<2, int>& value);

    std::string m_group;
    QSettings& m_settings;
};

} // namespace kvon::uiplatform::widget
