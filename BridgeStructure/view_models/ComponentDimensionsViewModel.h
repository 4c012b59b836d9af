#pragma once

// The dimensions card of one bridge part (deck, girder, pier, foundation,
// abutment): its dimension columns and the numbers among its parametric
// values, one row each, in metres; a chosen slice's rows show what the
// extension database keeps for it, else its own values. A saved edit is
// written to the part's row at once and gives its bridge a new record; the
// panel's owner takes the undo step and redraws.

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_VerticalUtils/DimensionsViewModelBase.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace kvon::ModelCore {
class IBridgeModelComponent;
}

namespace kvon {
namespace BridgeViewModels {

class ComponentDimensionsViewModel : public DimensionsViewModelBase {
public:
    static const char* const GroupName;

    // A feature that is no bridge part gets no rows. A deck also shows its
    // slopes (percent), typed only where `accessStates` gives their rows 3.
    ComponentDimensionsViewModel(int64_t modelContext, const ClassFeatureID& feature,
                                 const std::map<std::string, Platform::Properties::Property::Access>& accessStates = {});
    ~ComponentDimensionsViewModel() override;

    const ClassFeatureID& activeFeature() const { return m_feature; }
    // The shown part is now `feature` (a layout made it anew): rows read again.
    void refreshFromModel(const ClassFeatureID& feature);
    // The rows of the values the part's slice of that number keeps show and
    // save the slice's values; -1 (or a slice the part lacks): the part's.
    // Takes effect at the next refresh.
    void setSlice(int64_t number) { m_slice = number; }
    int64_t slice() const { return m_slice; }
    // After a saved edit, outside its undo step: the part's bridge has a new
    // definition, whose dimensions (its slices' among them) are stored in
    // the extension database when they are due.
    void onAfterSave();
    // Why the last value was refused (UTF-8); empty after an accepted one.
    const std::string& lastRefusal() const { return m_lastRefusal; }

protected:
    bool acceptsValue(const std::string& name, const Dom& value, std::wstring& why) const override;
    bool saveValues(const std::vector<std::pair<std::string, Dom>>& values) override;

private:
    std::shared_ptr<ModelCore::IBridgeModelComponent> part() const;
    static bool isYesNo(const std::string& name);
    // A deck's slopes in percent by row name, as its layout laid them; none
    // where the deck keeps none.
    static std::map<std::string, double> deckSlopes(const ModelCore::IBridgeModelComponent& deck);

    // The chosen slice's values, by name; empty without one.
    std::map<std::string, double> sliceValues() const;

    int64_t m_modelContext = 0;
    ClassFeatureID m_feature;
    int64_t m_slice = -1;
    mutable std::string m_lastRefusal;
};

} // namespace BridgeViewModels
} // namespace kvon
