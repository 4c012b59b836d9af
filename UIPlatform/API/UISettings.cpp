/*
 * Turns an object address and a value name into a QSettings key, and reads and writes typed values
 * under it. The group is worked out once in the constructor and key() appends the mapped name, so
 * loading and storing meet at the same key. The load functions give the default when their tryLoad
 * counterpart finds no usable value. The QSettings object is held by reference and shared by
 * copies and sub-groups, so it has to outlive them, and no group may be open on it during a call,
 * since the keys are full paths.
 */
#include "UISettings.h"

#include "CoordUtils.h"
#include "Screen.h"
#include "UIObject.h"
#include "VirtualDesktop.h"
#include "Widget.h"

#include <QSettings>
#include <QString>
#include <QVariant>

#include <algorithm>

namespace kvon::uiplatform::widget {

namespace {

// Maps one byte of a name; "/" is kept only where a path is mapped.
char uiSettingsMapByte(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return c;
    if (c >= 'A' && c <= 'Z')
        return static_cast<char>(c - 'A' + 'a');
    return '_';
}

std::string uiSettingsGroupFromText(const std::string& text)
{
    std::string group = "UISettings/";
    const size_t colon = text.find(':');
    // The clamp keeps start within the text when fewer than two bytes follow the colon.
    const size_t start = colon == std::string::npos ? 0 : std::min(colon + 3, text.size());
    for (size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        // A slash directly after another becomes "_", so no path level is empty: "f//b" gives
        // "f/_b".
        if (c == '/')
            group += group.back() == '/' ? '_' : '/';
        else
            group += uiSettingsMapByte(c);
    }
    if (group.back() != '/')
        group += '/';
    return group;
}

// A "/" becomes "_" here, so a name cannot open a sub-group. Names that differ only in case or
// punctuation share a key, as "Main.Tab" and "main_tab" do. A null name maps to nothing.
std::string uiSettingsMapName(const char* name)
{
    std::string mapped;
    for (const char* p = name; p && *p; ++p)
        mapped += uiSettingsMapByte(*p);
    return mapped;
}

QString uiSettingsQKey(const std::string& key)
{
    return QString::fromStdString(key);
}

} // namespace

const char* const UISettings::KEY_GEOMETRY = "geometry";

UISettings::UISettings(const UIObject& object, QSettings& settings)
    : m_group(uiSettingsGroupFromText(object.getURI(false)))
    , m_settings(settings)
{
}

UISettings::UISettings(const std::string& uri, QSettings& settings)
    : m_group(uiSettingsGroupFromText(uri))
    , m_settings(settings)
{
}

UISettings::UISettings(const UISettings& parent, const char* name)
    : m_group(parent.m_group + uiSettingsMapName(name) + "/")
    , m_settings(parent.m_settings)
{
}

std::string UISettings::key(const char* name) const
{
    return m_group + uiSettingsMapName(name);
}

bool UISettings::tryLoadBoolean(const char* name, bool& value) const
{
    const QVariant stored = m_settings.value(uiSettingsQKey(key(name)));
    // A missing key gives an invalid QVariant. Stored text converts as well: "false", "0" and
    // empty text read as false, other text as true.
    if (!stored.canConvert<bool>() || !stored.isValid())
        return false;
    value = stored.toBool();
    return true;
}

bool UISettings::tryLoadFloat(const char* name, double& value) const
{
    bool ok = false;
    const double loaded = m_settings.value(uiSettingsQKey(key(name))).toDouble(&ok);
    // ok is false for a missing key and for text that is no number.
    if (ok)
        value = loaded;
    return ok;
}

bool UISettings::tryLoadInteger(const char* name, int& value) const
{
    bool ok = false;
    const int loaded = m_settings.value(uiSettingsQKey(key(name))).toInt(&ok);
    if (ok)
        value = loaded;
    return ok;
}

bool UISettings::tryLoadInteger(const char* name, int64_t& value) const
{
    bool ok = false;
    const qlonglong loaded = m_settings.value(uiSettingsQKey(key(name))).toLongLong(&ok);
    if (ok)
        value = loaded;
    return ok;
}

bool UISettings::tryLoadPair(const char* name, const char* first, const char* second, Vec<2, int>& value) const
{
    // The suffix is added after the mapping, which would turn its dot into "_": "Geometry" with
    // ".x" gives a key ending in "geometry.x".
    const std::string base = key(name);
    bool ok = false;
    const int a = m_settings.value(uiSettingsQKey(base + first)).toInt(&ok);
    if (!ok)
        return false;
    const int b = m_settings.value(uiSettingsQKey(base + second)).toInt(&ok);
    if (!ok)
        return false;
    // Assigned only after both halves were read, so half a stored pair never mixes with the
    // caller's value.
    value = Vec<2, int>(a, b);
    return true;
}

bool UISettings::tryLoadPosition(const char* name, Vec<2, int>& value) const
{
    return tryLoadPair(name, ".x", ".y", value);
}

bool UISettings::tryLoadSize(const char* name, Vec<2, int>& value) const
{
    return tryLoadPair(name, ".width", ".height", value);
}

bool UISettings::tryLoadString(const char* name, std::string& value) const
{
    // Stored numbers convert to text too, and a stored empty text counts as found.
    const QVariant stored = m_settings.value(uiSettingsQKey(key(name)));
    if (!stored.isValid() || !stored.canConvert<QString>())
        return false;
    value = stored.toString().toStdString();
    return true;
}

bool UISettings::tryLoadString(const char* name, std::wstring& value) const
{
    const QVariant stored = m_settings.value(uiSettingsQKey(key(name)));
    if (!stored.isValid() || !stored.canConvert<QString>())
        return false;
    value = stored.toString().toStdWString();
    return true;
}

bool UISettings::loadBoolean(const char* name, bool defaultValue) const
{
    // defaultValue is a local copy and doubles as the result: a failed load leaves it as it was.
    // The numeric loads below do the same.
    tryLoadBoolean(name, defaultValue);
    return defaultValue;
}

double UISettings::loadFloat(const char* name, double defaultValue) const
{
    tryLoadFloat(name, defaultValue);
    return defaultValue;
}

int UISettings::loadInteger(const char* name, int defaultValue) const
{
    tryLoadInteger(name, defaultValue);
    return defaultValue;
}

int64_t UISettings::loadInteger(const char* name, int64_t defaultValue) const
{
    tryLoadInteger(name, defaultValue);
    return defaultValue;
}

Vec<2, int> UISettings::loadPosition(const char* name, const Vec<2, int>& defaultValue) const
{
    Vec<2, int> value = defaultValue;
    tryLoadPosition(name, value);
    return value;
}

Vec<2, int> UISettings::loadSize(const char* name, const Vec<2, int>& defaultValue) const
{
    Vec<2, int> value = defaultValue;
    tryLoadSize(name, value);
    return value;
}

std::string UISettings::loadString(const char* name, const std::string& defaultValue) const
{
    std::string value = defaultValue;
    tryLoadString(name, value);
    return value;
}

std::string UISettings::loadString(const char* name, const char* defaultValue) const
{
    std::string value;
    // A null default is taken as empty text, since a string must not be built from a null pointer.
    if (!tryLoadString(name, value))
        value = defaultValue ? defaultValue : "";
    return value;
}

std::wstring UISettings::loadString(const char* name, const std::wstring& defaultValue) const
{
    std::wstring value = defaultValue;
    tryLoadString(name, value);
    return value;
}

std::wstring UISettings::loadString(const char* name, const wchar_t* defaultValue) const
{
    std::wstring value;
    if (!tryLoadString(name, value))
        value = defaultValue ? defaultValue : L"";
    return value;
}

void UISettings::storeBoolean(const char* name, bool value)
{
    m_settings.setValue(uiSettingsQKey(key(name)), value);
}

void UISettings::storeFloat(const char* name, double value)
{
    m_settings.setValue(uiSettingsQKey(key(name)), value);
}

void UISettings::storeInteger(const char* name, int value)
{
    m_settings.setValue(uiSettingsQKey(key(name)), value);
}

void UISettings::storeInteger(const char* name, int64_t value)
{
    // Where int64_t is a long, its conversion to QVariant would be ambiguous; qlonglong is a type
    // QVariant takes directly.
    m_settings.setValue(uiSettingsQKey(key(name)), static_cast<qlonglong>(value));
}

void UISettings::storePair(const char* name, const char* first, const char* second, const Vec<2, int>& value)
{
    const std::string base = key(name);
    m_settings.setValue(uiSettingsQKey(base + first), value[0]);
    m_settings.setValue(uiSettingsQKey(base + second), value[1]);
}

void UISettings::storePosition(const char* name, const Vec<2, int>& value)
{
    storePair(name, ".x", ".y", value);
}

void UISettings::storePosition(const char* name, const Widget& widget)
{
    storePosition(name, widget.getPosition());
}

void UISettings::storeSize(const char* name, const Vec<2, int>& value)
{
    storePair(name, ".width", ".height", value);
}

void UISettings::storeString(const char* name, const std::string& value)
{
    m_settings.setValue(uiSettingsQKey(key(name)), QString::fromStdString(value));
}

void UISettings::storeString(const char* name, const std::wstring& value)
{
    m_settings.setValue(uiSettingsQKey(key(name)), QString::fromStdWString(value));
}

void UISettings::clearKeys()
{
    m_settings.beginGroup(QString::fromStdString(m_group));
    // Removing an empty key drops all keys of the open group. endGroup() has to follow, or the
    // shared QSettings would put the group in front of every later key.
    m_settings.remove(QString());
    m_settings.endGroup();
}

Vec<2, int> UISettings::loadAndFixPosition(const Vec<2, int>& defaultValue, const Widget& widget,
                                           const char* name) const
{
    // A widget of 400 by 300 stored at (1900, 100) gives the box from (1900, 100) to (2300, 400).
    // The result is that box's min corner after the move; nothing is stored and the widget itself
    // stays where it is.
    const Vec<2, int> position = loadPosition(name, defaultValue);
    const BBox<2, int> bounds = widget.getBounds();
    // A widget without a Qt widget has the empty box: take it as size 0.
    const bool empty = bounds.min[0] > bounds.max[0] || bounds.min[1] > bounds.max[1];
    const Vec<2, int> size = empty ? Vec<2, int>(0, 0)
                                   : Vec<2, int>(bounds.max[0] - bounds.min[0], bounds.max[1] - bounds.min[1]);
    const Vec<2, int> corner(position[0] + size[0], position[1] + size[1]);
    const BBox<2, int> box(Vec<2, int>(std::min(position[0], corner[0]), std::min(position[1], corner[1])),
                           Vec<2, int>(std::max(position[0], corner[0]), std::max(position[1], corner[1])));
    // The screen is chosen by the wanted box, not by where the widget is now.
    const auto screen = coordinates::VirtualDesktop::ScreenAt(box, true);
    return coordinates::CoordUtils::MoveBoxIntoBox(box, screen.desktopAvailableBounds()).min;
}

} // namespace kvon::uiplatform::widget
