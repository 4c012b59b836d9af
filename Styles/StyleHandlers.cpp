#include "StyleHandlers.h"

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Files/StringUtils.h>


namespace kvon {

IStyleExportHandler::~IStyleExportHandler() = default;

bool IStyleExportHandler::run(const std::wstring&)
{
    return true;
}

IStyleCleanupHandler::~IStyleCleanupHandler() = default;
IStyleOwnerHandler::~IStyleOwnerHandler() = default;
IStyleImportHandler::~IStyleImportHandler() = default;

void IStyleImportHandler::setImportFileName(const std::wstring& fileName)
{
    m_importFileName = fileName;
    const std::wstring sideFile = File::PathName(fileName) + File::BaseName(fileName) + L".json";
    Dom side;
    if (SideFile::ReadJson(sideFile, SideFile::SettingsCap, side, nullptr, std::wstring(), true)
        != SideFile::Status::Ok)
        return;
    const Dom& styles = side["styles"];
    if (styles.isNull())
        return;
    for (const auto& member : styles.objects()) {
        if (!member.first.empty()) {
            m_catalogId = Utf8ToW(member.first);
            return;
        }
    }
}

} // namespace kvon
