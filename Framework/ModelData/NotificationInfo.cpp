#include "NotificationInfo.h"

#include <Oriv_Json/Dom.h>

#include <QString>

namespace kvon {

namespace {

std::string notificationInfoUtf8(const std::wstring& text)
{
    return QString::fromStdWString(text).toUtf8().toStdString();
}

std::wstring notificationInfoText(const Dom& json, const char* key)
{
    return QString::fromUtf8(json[key].asString().c_str()).toStdWString();
}

} // namespace

NotificationInfo::NotificationInfo(const std::wstring& creationDate, const std::wstring& category,
                                   const std::wstring& categoryVersion, const std::wstring& operationType)
    : m_creationDate(creationDate), m_category(category), m_categoryVersion(categoryVersion),
      m_operationType(operationType)
{
}

NotificationInfo::~NotificationInfo() = default;

void NotificationInfo::FromJson(const Dom& json)
{
    if (!json.isObject())
        return;
    m_creationDate = notificationInfoText(json, "creationDate");
    m_category = notificationInfoText(json, "category");
    m_categoryVersion = notificationInfoText(json, "categoryVersion");
    m_operationType = notificationInfoText(json, "operationType");
}

Dom NotificationInfo::ToJson() const
{
    Dom json = Dom::Object();
    json["creationDate"] = notificationInfoUtf8(m_creationDate);
    json["category"] = notificationInfoUtf8(m_category);
    json["categoryVersion"] = notificationInfoUtf8(m_categoryVersion);
    json["operationType"] = notificationInfoUtf8(m_operationType);
    return json;
}

} // namespace kvon
