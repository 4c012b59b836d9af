#include "Service.h"

#include "GroupManager.h"
#include "ServiceFoundation.h"

#include <Oriv_Data/DatabaseSchema.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <mutex>

namespace kvon {

ServiceException::ServiceException(const std::wstring& message)
    : std::runtime_error(ToUtf8(message))
    , m_message(message)
{
}

ServiceException::ServiceException(int code, const std::wstring& message)
    : std::runtime_error(ToUtf8(message))
    , m_code(code)
    , m_message(message)
{
}

AccessInfo ModelInfo::GetAccessInfo() const
{
    AccessInfo access = Service::Instance()->accessInfo();
    access.SetGroupId(groupId);
    return access;
}

UserInfo::UserInfo(const Dom& value)
    : userId(Utf8ToW(value["userId"].asString()))
    , userName(Utf8ToW(value["userName"].asString()))
    , firstName(Utf8ToW(value["firstName"].asString()))
    , lastName(Utf8ToW(value["lastName"].asString()))
{
}

Dom UserInfo::toJson() const
{
    Dom value = Dom::Object();
    value["userId"] = ToUtf8(userId);
    value["userName"] = ToUtf8(userName);
    value["firstName"] = ToUtf8(firstName);
    value["lastName"] = ToUtf8(lastName);
    return value;
}

bool ModelManager::GetModelInfo(const std::wstring& /*filesFolder*/, std::wstring& /*text*/,
                                ModelInfo& /*info*/) const
{
    // Links to cloud models are made by the cloud service when it downloads
    // a model; without it no local model carries one.
    return false;
}

bool ModelManager::DisconnectModel(const std::wstring& uri)
{
    KVON_LOG(Log::Info, "cloud services offline: no cloud link to disconnect for '" << uri << "'");
    return false;
}

void ModelManager::CreateModel(const AccessInfo& /*access*/, ModelInfo& /*info*/)
{
    throw ServiceException(ServiceException::NotAvailable, L"cloud services offline: cloud models cannot be created");
}

std::wstring ModelManager::GetLocalModelFolder(int32_t /*modelId*/) const
{
    return {};
}

bool FendraAccess::IsTrue()
{
    return false;
}

bool FendraDataManager::CheckFolderPermission(const std::wstring& /*projectId*/, const std::wstring& /*folderId*/,
                                              FendraPermission /*permission*/)
{
    return false;
}

FendraSupportCheck::FendraSupportCheck()
{
    setState(CheckState::Failing, true);
}

Service::Service() : m_groupManager(std::make_unique<GroupManager>()) {}

Service::~Service() = default;

Service* Service::Instance()
{
    static Service service;
    return &service;
}

IFeatureOpCheck& Service::GetFendraSupport()
{
    static FendraSupportCheck check;
    return check;
}

AccessInfo Service::accessInfo() const
{
    return {};
}

ModelManager& Service::modelManager()
{
    return m_modelManager;
}

GroupManager& Service::groupManager()
{
    return *m_groupManager;
}

namespace nuvex {

void OpListSampleModels::Initialize(const AccessInfo& /*access*/, bool /*synchronous*/, const std::wstring& /*version*/)
{
    m_result.clear();
}

namespace {

std::mutex& sampleFolderMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::wstring& sampleFolderSetting()
{
    static std::wstring folder;
    return folder;
}

// A catalogue name names a file of the folder, nothing more.
bool sampleNameIsPlain(const QString& name)
{
    return !name.isEmpty() && !name.startsWith(QLatin1Char('.')) && !name.contains(QLatin1Char('/'))
           && !name.contains(QLatin1Char('\\'));
}

} // namespace

std::wstring OpListSampleModels::Folder()
{
    {
        std::lock_guard<std::mutex> lock(sampleFolderMutex());
        if (!sampleFolderSetting().empty())
            return sampleFolderSetting();
    }
    return (QCoreApplication::applicationDirPath() + QStringLiteral("/SampleModels")).toStdWString();
}

void OpListSampleModels::SetFolder(const std::wstring& folder)
{
    std::lock_guard<std::mutex> lock(sampleFolderMutex());
    sampleFolderSetting() = folder;
}

bool OpListSampleModels::Execute()
{
    m_result.clear();
    const QDir folder(QString::fromStdWString(Folder()));
    QFile catalogue(folder.filePath(QStringLiteral("Catalogue.json")));
    if (!catalogue.exists())
        return true;
    QJsonParseError error{};
    const QJsonDocument document =
        catalogue.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(catalogue.readAll(), &error) : QJsonDocument();
    if (!document.isArray()) {
        KVON_LOG(Log::Warning, "cannot read the sample models' catalogue " << catalogue.fileName()
                                                                          << ": " << error.errorString());
        return false;
    }
    for (const QJsonValue& value : document.array()) {
        const QJsonObject entry = value.toObject();
        const QString name = entry.value(QStringLiteral("name")).toString();
        const QFileInfo file(folder.filePath(name + QStringLiteral(".sqlite")));
        const int modelId = entry.value(QStringLiteral("modelId")).toInt(-1);
        if (!sampleNameIsPlain(name) || modelId < 0 || !file.isFile())
            continue;
        ModelInfo info;
        info.modelId = modelId;
        info.groupId = 0;
        info.name = name.toStdWString();
        info.description = entry.value(QStringLiteral("description")).toString().toStdWString();
        info.guid = entry.value(QStringLiteral("guid")).toString().toStdWString();
        info.uri = file.absoluteFilePath().toStdWString();
        info.size = static_cast<uint64_t>(file.size());
        info.lastUpdate = file.lastModified();
        DbVersion version;
        if (DatabaseSchema::GetDBSchemaVersion(info.uri, version))
            info.dbVersion = Utf8ToW(version.toString());
        m_result.push_back(std::move(info));
    }
    return true;
}

} // namespace nuvex

} // namespace kvon
