#include "WorkerFrame.h"

#include <Oriv_Platform/Files/DynamicLib.h>
#include <Oriv_Platform/Log.h>

namespace kvon {

QByteArray WorkerFrame::Encode(const QByteArray& payload)
{
    const quint32 n = quint32(payload.size());
    QByteArray frame;
    frame.reserve(payload.size() + 4);
    frame.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    frame.append(payload);
    return frame;
}

std::string SendRequest(const std::wstring& socketPath, const std::string& request, int64_t timeoutMs)
{
    using Entry = std::string (*)(const std::wstring&, const std::string&, int64_t);
    // Loaded once; a library that cannot be loaded is not tried again.
    static const auto send = reinterpret_cast<Entry>(
        DynamicLib::LoadEntryBeside(reinterpret_cast<const void*>(&SendRequest), L"libOriv_WorkerSockets.so",
                                    "oriv_worker_send_request", L"Parametric workers (local sockets)"));
    if (!send) {
        KVON_LOG(Log::Error, "Worker exchange failed: the local sockets are not available");
        return std::string();
    }
    return send(socketPath, request, timeoutMs);
}

} // namespace kvon
