/*
 * Offers the two junction types to the picker and finds a picture for each. The constructor
 * collects the folders to search, and iconPath resolves a file name against them whenever an icon
 * is requested. The type names double as the values that the type row receives, so they must match
 * the constants its handlers compare with.
 */
#include "RoundaboutStylePickerCallbacks.h"

#include "../RoadsHighwaysUiConstants.h"

#include <Framework/KvonApplication.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Platform/Files/File.h>

#include <QIcon>
#include <QString>

namespace kvon {

RoundaboutStylePickerCallbacks::RoundaboutStylePickerCallbacks()
    : StylePreviewCallbacksBase([] { return std::string("Roundabout"); }, "Type")
{
    KvonApplication* app = KvonApplication::Instance();
    const std::wstring resources = app ? app->GetResourceDataPath().toStdWString() : std::wstring();
    // The folders are collected once, here. A model that becomes active later is not searched by
    // an existing object.
    m_iconPaths.push(File::ConcatPaths(resources, L"Visual_Assets/Icons/Intersections/"));
    // Without an active model only the application's icons are searched.
    if (Database* db = app ? app->GetActiveModelDb() : nullptr)
        m_iconPaths.push(File::ConcatPaths(db->FilesPath(), L"Resources/"));
}

RoundaboutStylePickerCallbacks::~RoundaboutStylePickerCallbacks() = default;

bool RoundaboutStylePickerCallbacks::selectNewStyle(const StylePreviewControl&, std::string&)
{
    // Nothing is chosen here and the passed value stays untouched.
    return false;
}

std::wstring RoundaboutStylePickerCallbacks::iconPath(const std::string& value) const
{
    // Any text other than the roundabout name, including an unknown one, gets the intersection
    // picture.
    return m_iconPaths.resolve(value == JunctionTypeRoundaboutName ? L"JunctionType_Roundabout.png"
                                                                   : L"JunctionType_Intersection.png");
}

QIcon RoundaboutStylePickerCallbacks::getIconForStyle(const std::string& value)
{
    return QIcon(QString::fromStdWString(iconPath(value)));
}

Dom RoundaboutStylePickerCallbacks::getStyles()
{
    Dom styles = Dom::Array();
    styles.append(Dom(JunctionTypeIntersectionName));
    styles.append(Dom(JunctionTypeRoundaboutName));
    return styles;
}

Dom RoundaboutStylePickerCallbacks::getMruStyles()
{
    return Dom::Array();
}

} // namespace kvon
