#pragma once

// The rainfall picker: every rainfall of the model's library but the
// built-in curve, each with its name and thumbnail, the selected one, and
// the return periods it offers with the selected period. Follows the
// rainfall manager: a change of the stored rainfalls rebuilds both lists.

#include "IContentViewModel.h"

#include <functional>
#include <map>
#include <string>

namespace kvon {

class RainfallContentViewModel : public DrainageContent::IContentViewModel {
public:
    // `resourceDataFolder`: where the inlet-analysis rule that gives the
    // default return period lies. The callback is not kept.
    RainfallContentViewModel(const std::wstring& resourceDataFolder,
                             const std::function<void(const std::string&)>& callback = {});
    ~RainfallContentViewModel() override;

    std::string name() const override { return "rainfallList"; }
    const std::vector<DrainageContent::ContentItem>& contentList() const override { return m_contentList; }
    void selectItem(const std::string& id) override;
    const DrainageContent::ContentItem& selectedItem() const override { return m_selected; }
    virtual void update();

    // Return period (years) -> its label ("1/10").
    const std::map<double, std::string>& returnPeriodList() const { return m_returnPeriods; }
    double selectedReturnPeriod() const { return m_selectedReturnPeriod; }
    void selectReturnPeriod(double returnPeriodYears);

    signals::signal<void()> returnPeriodListChanged;
    signals::signal<void(double)> returnPeriodChanged;

private:
    void buildRainfallList(bool withSignals);
    void buildReturnPeriodList(bool withSignals);
    double defaultReturnPeriod() const;

    std::wstring m_resourceDataFolder;
    std::vector<DrainageContent::ContentItem> m_contentList;
    DrainageContent::ContentItem m_selected;
    std::map<double, std::string> m_returnPeriods;
    double m_selectedReturnPeriod = 0.0;
    signals::connections m_connections;
};

} // namespace kvon
