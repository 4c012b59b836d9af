#pragma once

// The notifications the cloud service publishes to every user (news,
// upgrades, outages). Offline the listing fails plainly and yields nothing.

#include <Oriv_ServiceFoundation/Service.h>

#include <QString>

#include <string>
#include <vector>

namespace kvon {

struct ServiceNotificationInfo {
    // "Information", "Upgrade", "Warning" or another type of the service.
    std::wstring type;
    // Whether the service wants it shown.
    bool shown = false;
    std::wstring text;
    std::wstring link;

    void GetMessageTextAndLink(QString& messageText, QString& messageLink) const;
};

class OpListNotifications {
public:
    void Initialize(const AccessInfo& access, bool synchronous);
    // Runs the request: false offline, with an empty result.
    bool Execute();
    const std::vector<ServiceNotificationInfo>& result() const { return m_result; }

private:
    std::vector<ServiceNotificationInfo> m_result;
};

} // namespace kvon
