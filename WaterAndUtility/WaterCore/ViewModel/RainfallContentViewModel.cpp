#include "RainfallContentViewModel.h"

#include "IDFRainfallViewModel.h"

#include <WaterAndUtility/WaterCore/Rainfall/RainfallManager.h>
#include <WaterAndUtility/WaterCore/Rules/InletAnalysisRule.h>

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>

#include <algorithm>
#include <set>

namespace kvon {

namespace {

// The built-in IDF table is the analyses' own; the picker does not offer it.
const wchar_t* const kContentBuiltInRainfall = L"13DC308D-3D1F-472A-A4A4-5C962DD7BB9D";

std::string contentThumbnail(const std::shared_ptr<solvane::Rainfall>& rainfall)
{
    if (!rainfall)
        return std::string();
    return ToUtf8(File::ConcatPaths(L"icon", rainfall->subTypeName() == L"Equation" ? L"equation" : L"data_table"));
}

} // namespace

RainfallContentViewModel::RainfallContentViewModel(const std::wstring& resourceDataFolder,
                                                   const std::function<void(const std::string&)>&)
    : m_resourceDataFolder(resourceDataFolder)
{
    buildRainfallList(false);
    buildReturnPeriodList(false);
    m_connections += selectionChanged.connect([this](const std::string&) { buildReturnPeriodList(true); });
    m_connections += RainfallManager::Instance().rainfallsChanged.connect([this] { update(); });
}

RainfallContentViewModel::~RainfallContentViewModel()
{
    // No manager call may reach a half-destroyed model.
    signals::disconnect_all(m_connections, true);
}

void RainfallContentViewModel::update()
{
    buildRainfallList(true);
    buildReturnPeriodList(true);
}

void RainfallContentViewModel::buildRainfallList(bool withSignals)
{
    RainfallManager& manager = RainfallManager::Instance();
    std::set<std::wstring> ids;
    if (!manager.getRainfalls(ids, std::wstring(), true)) {
        KVON_LOG(Log::Error, "Failed to get rainfall data.");
        return;
    }
    const auto builtIn = std::find_if(ids.begin(), ids.end(), [](const std::wstring& id) {
        return id.find(kContentBuiltInRainfall) != std::wstring::npos;
    });
    if (builtIn != ids.end())
        ids.erase(builtIn);

    m_contentList.clear();
    for (const std::wstring& id : ids)
        m_contentList.push_back({ToUtf8(id), ToUtf8(RainfallManager::RainfallName(id)),
                                 contentThumbnail(manager.getRainfall(id))});

    const bool selectedListed = std::any_of(m_contentList.begin(), m_contentList.end(),
                                            [this](const DrainageContent::ContentItem& item) {
                                                return item.id == m_selected.id;
                                            });
    if (!m_contentList.empty() && !selectedListed) {
        m_selected = m_contentList.front();
        selectionChanged.emit(withSignals, m_selected.id);
    } else if (selectedListed) {
        // The same rainfall, its thumbnail as it is now.
        for (const DrainageContent::ContentItem& item : m_contentList)
            if (item.id == m_selected.id)
                m_selected = item;
    }
    contentListChanged.emit(withSignals);
}

double RainfallContentViewModel::defaultReturnPeriod() const
{
    // The design standard's return period, as the analyses take it; 0 when
    // the standard cannot be read, so the rainfall's first period is taken.
    InletAnalysisRule rule;
    return rule.initialize(m_resourceDataFolder) ? rule.ari() : 0.0;
}

void RainfallContentViewModel::buildReturnPeriodList(bool withSignals)
{
    m_returnPeriods.clear();
    const std::shared_ptr<solvane::Rainfall> rainfall =
        m_selected.id.empty() ? nullptr : RainfallManager::Instance().getRainfall(Utf8ToW(m_selected.id));
    if (rainfall) {
        for (double period : rainfall->returnPeriods())
            m_returnPeriods[period] = IDFRainfallViewModel::GetFormattedAEP(period);
        if (!m_returnPeriods.count(m_selectedReturnPeriod)) {
            const double preferred = defaultReturnPeriod();
            if (m_returnPeriods.count(preferred) || m_returnPeriods.empty())
                m_selectedReturnPeriod = preferred;
            else
                m_selectedReturnPeriod = m_returnPeriods.begin()->first;
            returnPeriodChanged.emit(withSignals, m_selectedReturnPeriod);
        }
    }
    returnPeriodListChanged.emit(withSignals);
}

void RainfallContentViewModel::selectReturnPeriod(double returnPeriodYears)
{
    if (returnPeriodYears == m_selectedReturnPeriod || !m_returnPeriods.count(returnPeriodYears))
        return;
    m_selectedReturnPeriod = returnPeriodYears;
    returnPeriodChanged.emit(true, m_selectedReturnPeriod);
}

void RainfallContentViewModel::selectItem(const std::string& id)
{
    if (id == m_selected.id)
        return;
    const auto found = std::find_if(m_contentList.begin(), m_contentList.end(),
                                    [&id](const DrainageContent::ContentItem& item) { return item.id == id; });
    if (found != m_contentList.end()) {
        m_selected = *found;
    } else {
        if (m_contentList.empty() || m_contentList.front().id == m_selected.id)
            return;
        m_selected = m_contentList.front();
    }
    selectionChanged.emit(true, m_selected.id);
}

} // namespace kvon
