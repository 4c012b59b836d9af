#include "ServiceFoundation.h"

#include "NetworkHandler.h"

#include <Oriv_Platform/Log.h>

#include <memory>
#include <mutex>

namespace kvon {

const char* const ServiceFoundationRegistryKey::AllowLocalModels = "AllowLocalModels";

namespace {
std::mutex g_serviceFoundationMutex;
std::unique_ptr<ServiceFoundation> g_serviceFoundation;
} // namespace

ServiceFoundation::ServiceFoundation() : m_networkHandler(std::make_unique<NetworkHandler>()) {}
ServiceFoundation::~ServiceFoundation() = default;

void ServiceFoundation::Create(const QString& locale, QSettings* /*settings*/)
{
    // The locale and the settings would configure the cloud client; offline
    // there is none to configure.
    if (Instance(true))
        KVON_LOG(Log::Info, "cloud services offline (locale '" << locale << "'): sign-in not available");
}

void ServiceFoundation::Destroy()
{
    std::unique_ptr<ServiceFoundation> gone;
    {
        std::lock_guard<std::mutex> lock(g_serviceFoundationMutex);
        gone = std::move(g_serviceFoundation);
    }
}

ServiceFoundation* ServiceFoundation::Instance(bool create)
{
    std::lock_guard<std::mutex> lock(g_serviceFoundationMutex);
    if (!g_serviceFoundation && create)
        g_serviceFoundation.reset(new ServiceFoundation);
    return g_serviceFoundation.get();
}

bool ServiceFoundation::IsOffline() const
{
    return true;
}

bool ServiceFoundation::IsConnected(bool /*check*/) const
{
    return false;
}

bool ServiceFoundation::IsLoginValid() const
{
    return false;
}

bool ServiceFoundation::IsLoginExpired() const
{
    return false;
}

std::wstring ServiceFoundation::GetQuasilId() const
{
    return {};
}

QuasilInfo ServiceFoundation::GetQuasilInfo() const
{
    return {};
}

const ServiceFoundationConfiguration& ServiceFoundation::GetConfiguration() const
{
    return m_configuration;
}

NetworkHandler* ServiceFoundation::GetNetworkHandler() const
{
    return m_networkHandler.get();
}

bool ServiceFoundation::Login(QWidget* /*parent*/)
{
    KVON_LOG(Log::Warning, "cloud sign-in not available: the cloud service is offline");
    return false;
}

bool ServiceFoundation::Logout()
{
    KVON_LOG(Log::Warning, "cloud sign-out not available: the cloud service is offline");
    return false;
}

} // namespace kvon
