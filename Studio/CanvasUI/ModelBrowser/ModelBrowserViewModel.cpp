#include "ModelBrowserViewModel.h"

#include <Framework/KvonApplication.h>
#include <Framework/ModelData/UserModels.h>

#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Units/LocaleSettings.h>
#include <Oriv_ServiceFoundation/Service.h>

#include <QSettings>
#include <QStringList>

#include <algorithm>
#include <cwctype>

namespace kvon {

namespace {

const QString kViewModelTypeFilterKey = QStringLiteral("ModelBrowser.TypeFilter");
const QString kViewModelGroupFilterKey = QStringLiteral("ModelBrowser.GroupFilter");

QSettings* viewModelSettings()
{
    const KvonApplication* app = KvonApplication::Instance();
    return app ? app->UserSettings() : nullptr;
}

// The keys a record is sorted by; the project sort has two.
struct ViewModelSortKeys {
    std::wstring first;
    std::wstring second;
};

} // namespace

ModelBrowserViewModel::ModelBrowserViewModel(UserModels* models)
    : m_models(models)
{
    if (m_models)
        m_connections.push_back(m_models->modelsChanged.connect([this] { changed.emit(true); }));
}

ModelBrowserViewModel::~ModelBrowserViewModel()
{
    for (const signals::connection& connection : m_connections)
        connection.disconnect(true);
}

ModelBrowserViewModel::Records ModelBrowserViewModel::data() const
{
    if (!m_models)
        return {};
    Records records = m_models->data();
    applyFiltering(records);
    applySorting(records);
    return records;
}

void ModelBrowserViewModel::Sort(SortProperty property, SortOrder order)
{
    setSorting(property, order);
    changed.emit(true);
}

void ModelBrowserViewModel::setSorting(SortProperty property, SortOrder order)
{
    m_sortProperty = property;
    m_sortOrder = order;
}

ModelBrowserViewModel::SortProperty ModelBrowserViewModel::getSortProperty() const
{
    return m_sortProperty;
}

ModelBrowserViewModel::SortOrder ModelBrowserViewModel::getSortOrder() const
{
    return m_sortOrder;
}

void ModelBrowserViewModel::setFilter(int typeFilter, const std::vector<int>& groupFilter)
{
    m_typeFilter = typeFilter;
    m_groupFilter.assign(groupFilter.begin(), groupFilter.end());
    changed.emit(true);
}

void ModelBrowserViewModel::setSearchStr(const std::wstring& text)
{
    m_searchStr = text;
    changed.emit(true);
}

void ModelBrowserViewModel::setFendraProjectFilter(const std::wstring& projectId)
{
    m_fendraProjectFilter = projectId;
    changed.emit(true);
}

void ModelBrowserViewModel::filterConfig(std::map<TypeFilter, bool>& types,
                                         std::vector<std::shared_ptr<GroupFilterDescr>>& groups) const
{
    types.clear();
    groups.clear();
    types[Recent] = (m_typeFilter & Recent) != 0;
    types[Local] = (m_typeFilter & Local) != 0;
    types[Cloud] = (m_typeFilter & Cloud) != 0;
    if (!m_models)
        return;
    for (const std::shared_ptr<ModelData>& record : m_models->data()) {
        if (!record || !(record->isConnected() || record->isCloud()))
            continue;
        const int32_t groupId = record->groupId;
        if (std::any_of(groups.begin(), groups.end(),
                        [groupId](const std::shared_ptr<GroupFilterDescr>& d) { return d->groupId == groupId; }))
            continue;
        auto descriptor = std::make_shared<GroupFilterDescr>();
        descriptor->groupId = groupId;
        descriptor->groupName = record->groupname;
        descriptor->accountName = record->accountname;
        descriptor->selected = !m_groupFilter.empty() && !record->isLocal()
            && std::find(m_groupFilter.begin(), m_groupFilter.end(), groupId) != m_groupFilter.end();
        groups.push_back(std::move(descriptor));
    }
    std::sort(groups.begin(), groups.end(),
              [](const std::shared_ptr<GroupFilterDescr>& a, const std::shared_ptr<GroupFilterDescr>& b) {
                  const std::wstring accountA = StringUtils::ToUpperCase(a->accountName);
                  const std::wstring accountB = StringUtils::ToUpperCase(b->accountName);
                  if (accountA != accountB)
                      return accountA < accountB;
                  return StringUtils::ToUpperCase(a->groupName) < StringUtils::ToUpperCase(b->groupName);
              });
}

void ModelBrowserViewModel::restoreFilterSettings()
{
    QSettings* settings = viewModelSettings();
    if (!settings)
        return;
    m_typeFilter = settings->value(kViewModelTypeFilterKey, 0).toInt();
    m_groupFilter.clear();
    const QString groups = settings->value(kViewModelGroupFilterKey, QString()).toString();
    for (const QString& part : groups.split(QLatin1Char(','), Qt::SkipEmptyParts))
        m_groupFilter.push_back(part.toInt());
}

void ModelBrowserViewModel::storeFilterSettings() const
{
    QSettings* settings = viewModelSettings();
    if (!settings)
        return;
    QStringList groups;
    for (int32_t groupId : m_groupFilter)
        groups.append(QString::number(groupId));
    settings->setValue(kViewModelTypeFilterKey, m_typeFilter);
    settings->setValue(kViewModelGroupFilterKey, groups.join(QLatin1Char(',')));
}

void ModelBrowserViewModel::applyFiltering(Records& records) const
{
    SearchCondition condition = SearchCondition::ParseSearchString(ToUtf8(m_searchStr), LocaleSettings::AppLocale());
    if (!m_fendraProjectFilter.empty() && Service::GetFendraSupport().isTrue())
        condition = SearchCondition::And(SearchCondition::ValueEquals(ToUtf8(m_fendraProjectFilter)), std::move(condition));
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [this, &condition](const std::shared_ptr<ModelData>& record) {
                                     return !record || !isInTypeFilter(*record) || !isInGroupFilter(*record)
                                         || !isInSearchCondition(*record, condition);
                                 }),
                  records.end());
}

void ModelBrowserViewModel::applySorting(Records& records) const
{
    if (m_sortProperty == None)
        return;
    const SortProperty property = m_sortProperty;
    const bool ascending = m_sortOrder == Ascending;
    auto keysOf = [property](const ModelData& record) {
        ViewModelSortKeys keys;
        switch (property) {
        case Date:
            keys.first = record.lastUpdate;
            break;
        case ModelName:
            keys.first = StringUtils::ToUpperCase(record.name);
            break;
        case Author:
            keys.first = StringUtils::ToUpperCase(record.accountname);
            break;
        case GroupName:
            keys.first = StringUtils::ToUpperCase(record.groupname);
            break;
        case Project: {
            const auto* fendra = dynamic_cast<const FendraModelData*>(&record);
            if (fendra && (record.isCloud() || record.isConnected())) {
                keys.first = StringUtils::ToUpperCase(fendra->projectName);
                if (fendra->folder)
                    keys.second = StringUtils::ToUpperCase(fendra->folder->name);
            }
            break;
        }
        default:
            break;
        }
        return keys;
    };
    const bool known = property >= None && property <= Project;
    std::sort(records.begin(), records.end(),
              [&](const std::shared_ptr<ModelData>& a, const std::shared_ptr<ModelData>& b) {
                  if (!known) {
                      KVON_LOG(Log::Warning, "Sorting models failed, unknown sort property");
                      return false;
                  }
                  const ViewModelSortKeys ka = keysOf(*a);
                  const ViewModelSortKeys kb = keysOf(*b);
                  if (ka.first != kb.first)
                      return ascending ? ka.first < kb.first : kb.first < ka.first;
                  return ascending ? ka.second < kb.second : kb.second < ka.second;
              });
}

bool ModelBrowserViewModel::isInTypeFilter(const ModelData& record) const
{
    if (m_typeFilter == 0)
        return true;
    return ((m_typeFilter & Recent) && record.isRecentlyUsed()) || ((m_typeFilter & Local) && !record.isCloud())
        || ((m_typeFilter & Cloud) && record.isCloud());
}

bool ModelBrowserViewModel::isInGroupFilter(const ModelData& record) const
{
    if (m_groupFilter.empty())
        return true;
    if (record.isLocal())
        return false;
    return std::find(m_groupFilter.begin(), m_groupFilter.end(), record.groupId) != m_groupFilter.end();
}

bool ModelBrowserViewModel::isInSearchCondition(const ModelData& record, SearchCondition& condition) const
{
    if (condition.isNull())
        return true;
    static const std::string key;
    condition.reset();
    condition.update(key, ToUtf8(record.name));
    if (const auto* fendra = dynamic_cast<const FendraModelData*>(&record)) {
        condition.update(key, ToUtf8(fendra->projectId));
        condition.update(key, ToUtf8(fendra->projectName));
        if (fendra->folder)
            condition.update(key, ToUtf8(fendra->folder->name));
    } else {
        condition.update(key, ToUtf8(record.groupname));
        condition.update(key, ToUtf8(record.accountname));
    }
    // The last updater's names, as ModelBrowserUtils::GetLastUpdateUserNames reads them.
    const UserInfo updater(record.lastUpdateUserInfo);
    const std::string firstName = ToUtf8(updater.firstName);
    const std::string lastName = ToUtf8(updater.lastName);
    std::string user = firstName;
    if (!firstName.empty() && !lastName.empty())
        user += ' ';
    user += lastName;
    condition.update(key, user);
    return condition.isMatch();
}

} // namespace kvon
