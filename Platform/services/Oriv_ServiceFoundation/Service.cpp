#include "Service.h"

#include "GroupManager.h"
#include "ServiceFoundation.h"

#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>

namespace kvon {

ServiceException::ServiceException(const std::wstring& message)
    : std::runtime_error(ToUtf8(message))
    , m_message(message)
{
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

bool OpListSampleModels::Execute()
{
    m_result.clear();
    return false;
}

} // namespace nuvex

} // namespace kvon
