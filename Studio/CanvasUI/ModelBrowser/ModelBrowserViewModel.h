#pragma once

// What the model browser shows: the user's model list without the records
// that fail the type filter, the group filter, the cloud-project filter or
// the search text, sorted by one of five keys. It keeps no list: every data
// call computes the view afresh from the list. Main thread only.

#include <Framework/ModelData/ModelData.h>
#include <UIPlatform/API/SearchCondition.h>

#include <signals.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

class UserModels;

class ModelBrowserViewModel {
public:
    enum SortOrder : int32_t { Ascending = 0, Descending = 1 };
    enum SortProperty : int32_t { None = 0, Date = 1, ModelName = 2, Author = 3, GroupName = 4, Project = 5 };
    enum TypeFilter : int32_t { Recent = 1, Local = 2, Cloud = 4 };

    struct GroupFilterDescr {
        int32_t groupId = -1;
        std::wstring groupName;
        std::wstring accountName;
        bool selected = false;
    };

    using Records = std::vector<std::shared_ptr<ModelData>>;

    // The list must outlive the view model; null gives a view model whose
    // setters still notify but whose data is empty.
    explicit ModelBrowserViewModel(UserModels* models);
    ~ModelBrowserViewModel();
    ModelBrowserViewModel(const ModelBrowserViewModel&) = delete;
    ModelBrowserViewModel& operator=(const ModelBrowserViewModel&) = delete;

    // The view must be fetched again.
    signals::signal<void()> changed;

    Records data() const;

    // Store and emit changed (also when nothing changed)...
    void Sort(SortProperty property, SortOrder order);
    void setFilter(int typeFilter, const std::vector<int>& groupFilter);
    void setSearchStr(const std::wstring& text);
    void setFendraProjectFilter(const std::wstring& projectId);
    // ...or store quietly.
    void setSorting(SortProperty property, SortOrder order);
    SortProperty getSortProperty() const;
    SortOrder getSortOrder() const;

    // For a filter panel: the type bits, and one descriptor per cloud group
    // sorted by account and group name.
    void filterConfig(std::map<TypeFilter, bool>& types,
                      std::vector<std::shared_ptr<GroupFilterDescr>>& groups) const;
    // "ModelBrowser.TypeFilter" and "ModelBrowser.GroupFilter" of the user
    // settings; restore does not emit.
    void restoreFilterSettings();
    void storeFilterSettings() const;

private:
    using SearchCondition = uiplatform::controls::SearchCondition;

    void applyFiltering(Records& records) const;
    void applySorting(Records& records) const;
    bool isInTypeFilter(const ModelData& record) const;
    bool isInGroupFilter(const ModelData& record) const;
    bool isInSearchCondition(const ModelData& record, SearchCondition& condition) const;

    UserModels* m_models = nullptr;
    SortOrder m_sortOrder = Descending;
    SortProperty m_sortProperty = Date;
    int32_t m_typeFilter = 0;
    std::vector<int32_t> m_groupFilter;
    std::wstring m_searchStr;
    std::wstring m_fendraProjectFilter;
    std::vector<signals::connection> m_connections;
};

} // namespace kvon
