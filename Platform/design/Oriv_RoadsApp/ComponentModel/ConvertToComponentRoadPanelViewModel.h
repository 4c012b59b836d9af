#pragma once

// The convert panel's values over a ConvertModel: the street style the
// choice applies to (a drop-down key), the matched assembly as link text,
// the preview switch, and three events (convert, cancel, window closing).

#include "ConvertModel.h"

#include <Oriv_Platform/Properties/PropertyList.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kvon::ComponentModel {

class ConvertToComponentRoadPanelViewModel : public Platform::Properties::PropertyList {
public:
    static const char* const STREETSTYLEDROPDOWN_PROPNAME;
    static const char* const STYLELINK_PROPNAME;
    static const char* const ASSEMBLYCARPETTOGGLE_PROPNAME;
    static const char* const CONVERTROAD_PROPNAME;
    static const char* const CANCELACTION_PROPNAME;
    static const char* const WINDOWCLOSING_PROPNAME;
    // The controller's text keys.
    static const wchar_t* const CONVERTTOCOMPONENTROADTOOL_UNDOSTR_KEY;
    static const wchar_t* const CONVERTTOCOMPONENTROADTOOL_VARIEDASSEMBLIES_KEY;

    explicit ConvertToComponentRoadPanelViewModel(std::shared_ptr<ConvertModel> model);
    ~ConvertToComponentRoadPanelViewModel() override;
    ConvertToComponentRoadPanelViewModel(const ConvertToComponentRoadPanelViewModel&) = delete;
    ConvertToComponentRoadPanelViewModel& operator=(const ConvertToComponentRoadPanelViewModel&) = delete;

    // (key, text) of the drop-down: all styles, then each street style;
    // false when the road has none.
    bool getStreetStyleIds(std::vector<std::pair<std::string, std::string>>& items) const;
    const std::shared_ptr<ConvertModel>& model() const { return m_model; }

private:
    // The properties follow the model.
    void refresh();
    std::string linkText() const;
    std::string text(const std::wstring& key, const char* fallback) const;

    std::shared_ptr<ConvertModel> m_model;
    bool m_refreshing = false;
};

} // namespace kvon::ComponentModel
