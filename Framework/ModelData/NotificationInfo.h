#pragma once

// One service notification, with its JSON form. The cloud services library
// derives its model, service and user notifications from it.

#include <string>

namespace kvon {

class Dom;

class NotificationInfo {
public:
    explicit NotificationInfo(const std::wstring& creationDate = std::wstring(),
                              const std::wstring& category = std::wstring(),
                              const std::wstring& categoryVersion = std::wstring(),
                              const std::wstring& operationType = std::wstring());
    NotificationInfo(const NotificationInfo&) = default;
    NotificationInfo& operator=(const NotificationInfo&) = default;
    virtual ~NotificationInfo();

    // Reads "creationDate", "category", "categoryVersion" and "operationType"
    // (a missing one gives an empty text); a value that is no object changes
    // nothing.
    virtual void FromJson(const Dom& json);
    // An object with the four texts, in that order.
    virtual Dom ToJson() const;

    const std::wstring& GetCreationDate() const { return m_creationDate; }
    const std::wstring& GetCategory() const { return m_category; }
    const std::wstring& GetCategoryVersion() const { return m_categoryVersion; }
    const std::wstring& GetOperationType() const { return m_operationType; }
    void SetCreationDate(const std::wstring& value) { m_creationDate = value; }
    void SetCategory(const std::wstring& value) { m_category = value; }
    void SetCategoryVersion(const std::wstring& value) { m_categoryVersion = value; }
    void SetOperationType(const std::wstring& value) { m_operationType = value; }

private:
    std::wstring m_creationDate;
    std::wstring m_category;
    std::wstring m_categoryVersion;
    std::wstring m_operationType;
};

} // namespace kvon
