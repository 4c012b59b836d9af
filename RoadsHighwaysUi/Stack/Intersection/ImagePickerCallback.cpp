#include "ImagePickerCallback.h"

#include <Framework/KvonApplication.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Platform/Files/File.h>

#include <QString>

namespace kvon::Stack::Intersection {

ImagePickerCallback::ImagePickerCallback() : StylePreviewCallbacksBase([] { return std::string(); }, "Part")
{
    KvonApplication* app = KvonApplication::Instance();
    const std::wstring resources = app ? app->GetResourceDataPath().toStdWString() : std::wstring();
    const std::wstring icons = File::ConcatPaths(resources, L"Visual_Assets/Icons/");
    m_searchPath.push(icons);
    m_searchPath.push(File::ConcatPaths(icons, L"DesignVehicle/"));
    m_searchPath.push(File::ConcatPaths(resources, L"Visual_Assets/Pictures/"));
    if (Database* db = app ? app->GetActiveModelDb() : nullptr)
        m_searchPath.push(File::ConcatPaths(db->FilesPath(), L"Resources/"));
}

ImagePickerCallback::~ImagePickerCallback() = default;

bool ImagePickerCallback::selectNewStyle(const StylePreviewControl&, std::string&)
{
    return false;
}

QIcon ImagePickerCallback::getIconForStyle(const std::string& value)
{
    populateImages();
    for (const auto& entry : m_entries)
        if (entry.first == value)
            return QIcon(QString::fromStdString(entry.second));
    return QIcon();
}

Dom ImagePickerCallback::getStyles()
{
    populateImages();
    Dom names;
    names.toArray();
    for (const auto& entry : m_entries)
        names.append(Dom(entry.first));
    return names;
}

Dom ImagePickerCallback::getMruStyles()
{
    Dom none;
    none.toArray();
    return none;
}

} // namespace kvon::Stack::Intersection
