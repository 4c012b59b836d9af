#include "DesignStandardFiles.h"

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Log.h>

#include <QString>

namespace kvon {

namespace {

bool dsfRead(const std::wstring& path, const std::wstring& root, const char* what, Dom& value)
{
    std::string reason;
    const SideFile::Status status = SideFile::ReadJson(path, SideFile::SettingsCap, value, &reason, root, true);
    if (status == SideFile::Status::Ok)
        return true;
    KVON_LOG(Log::Warning, what << " " << QString::fromStdWString(path) << " left out: "
                                << (status == SideFile::Status::Missing ? "it is missing" : reason));
    return false;
}

} // namespace

bool ReadDesignStandardFiles(const std::wstring& designStandard, const std::wstring& resourceDataFolder,
                             const char* domainSubType, const char* what, Dom& rules)
{
    if (!SideFile::IsSafeName(designStandard) || resourceDataFolder.empty())
        return false;
    const std::wstring root = File::ConcatPaths(resourceDataFolder, L"Standards");
    Dom metadata;
    if (!dsfRead(File::ConcatPaths(root, designStandard + L".clp.metadata"), root, what, metadata))
        return false;
    const Dom& meta = metadata;
    if (!meta.isObject() || !meta.has("domain-sub-type") || meta["domain-sub-type"].asString() != domainSubType) {
        KVON_LOG(Log::Warning, what << " " << QString::fromStdWString(designStandard)
                                    << " left out: its \"domain-sub-type\" is not \"" << domainSubType << "\"");
        return false;
    }
    return dsfRead(File::ConcatPaths(root, designStandard + L".clp"), root, what, rules);
}

} // namespace kvon
