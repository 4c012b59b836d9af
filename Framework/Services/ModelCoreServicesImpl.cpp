#include "ModelCoreServicesImpl.h"

#include <Framework/KvonApplication.h>

#include <Oriv_Platform/Units/UnitsManager.h>

namespace kvon {

namespace {

// The application's folders need the application; without one (before it
// is made or after it is gone) the answer is empty.
std::wstring modelCoreAppText(QString (KvonApplication::*get)() const)
{
    const KvonApplication* app = KvonApplication::Instance();
    return app ? (app->*get)().toStdWString() : std::wstring();
}

} // namespace

ModelCoreServicesImpl::ModelCoreServicesImpl() = default;
ModelCoreServicesImpl::~ModelCoreServicesImpl() = default;

std::wstring ModelCoreServicesImpl::resourceDataPath() const
{
    return modelCoreAppText(&KvonApplication::GetResourceDataPath);
}

std::wstring ModelCoreServicesImpl::appDataPath() const
{
    return modelCoreAppText(&KvonApplication::GetAppDataPath);
}

std::wstring ModelCoreServicesImpl::applicationVersion() const
{
    return modelCoreAppText(&KvonApplication::GetLongAppVersion);
}

std::wstring ModelCoreServicesImpl::userSaveAsPath() const
{
    return modelCoreAppText(&KvonApplication::GetUserSaveAsPath);
}

std::wstring ModelCoreServicesImpl::userDataPath() const
{
    return modelCoreAppText(&KvonApplication::GetUserDataPath);
}

std::wstring ModelCoreServicesImpl::localLibraryDataPath() const
{
    return modelCoreAppText(&KvonApplication::GetLocalLibraryDataPath);
}

UnitCulture ModelCoreServicesImpl::unitCulture() const
{
    const KvonApplication* app = KvonApplication::Instance();
    return app ? app->GetUnitCulture() : UnitsManager::getUnitCulture();
}

void ModelCoreServicesImpl::releaseThreadCaches()
{
    const std::thread::id thread = std::this_thread::get_id();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_instanceManagers.erase(thread);
    const auto catalogs = m_catalogManagers.find(thread);
    if (catalogs != m_catalogManagers.end())
        catalogs->second.clear();
}

void ModelCoreServicesImpl::clearCaches()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_catalogManagers.clear();
    m_instanceManagers.clear();
}

} // namespace kvon
