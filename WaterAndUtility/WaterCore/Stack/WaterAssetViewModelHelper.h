#pragma once

// A water asset view model as the stack's panels see it. The rows bind to
// stand-ins of the view model's properties, not to the properties
// themselves: a value typed into a row reaches the view model inside the
// owner's commit, which closes what the view model wrote into one undo
// step. What the view model reads from the assets flows back into the
// stand-ins; an edit that stored nothing, or one that asks for it, reads
// the assets again.

#include "WaterPanelUnits.h"

#include <UIPlatform/API/LayoutManagement/SimpleViewModelHelper.h>

#include <signals.h>

#include <Oriv_Platform/ClassFeatureID.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kvon {

class Dom;
class WaterAssetViewModelAbstract;

class WaterAssetViewModelHelper : public SimpleViewModelHelper {
public:
    // Runs the edits and closes them into one undo step; false: nothing stored.
    using Commit = std::function<bool(const std::function<bool()>& edits)>;

    WaterAssetViewModelHelper(std::shared_ptr<WaterAssetViewModelAbstract> viewModel, std::string assetID,
                              const std::string& title, Commit commit,
                              WaterPanelUnits units = WaterPanelUnits::Current());
    ~WaterAssetViewModelHelper() override;
    WaterAssetViewModelHelper(const WaterAssetViewModelHelper&) = delete;
    WaterAssetViewModelHelper& operator=(const WaterAssetViewModelHelper&) = delete;

    // Null for a name the view model does not have.
    std::shared_ptr<IViewModelProperty> getProperty(const std::string& name, const std::string& panelTag) override;
    bool hasData() const override;
    PropertyPtr stackTitle() override { return m_title; }
    std::shared_ptr<IViewModelProperty> assetName() override;
    const char* assetID() const override { return m_assetID.c_str(); }
    uint64_t numberOfFeatures() override;

    // The stack header's drop-down of assets to go to (the shown one picked);
    // picking another selects it in the model. None until set.
    using Siblings = std::function<std::vector<std::pair<ClassFeatureID, std::string>>()>;
    void setSiblings(Siblings siblings, const ClassFeatureID& shown);
    PropertyPtr navigationItems() override;
    PropertyPtr navigationSelection() override;

    const std::shared_ptr<WaterAssetViewModelAbstract>& viewModel() const { return m_viewModel; }
    // Reads the assets again (after an undo, or a change made elsewhere).
    void refresh();
    // True while an edit from a row runs.
    bool editing() const { return m_editing; }

private:
    struct Mirror;

    Mirror* mirror(const std::string& name);
    void edit(const std::string& name, const Dom& value);

    std::shared_ptr<WaterAssetViewModelAbstract> m_viewModel;
    std::string m_assetID;
    PropertyPtr m_title;
    Commit m_commit;
    WaterPanelUnits m_units; // the rows show values in these
    std::map<std::string, std::unique_ptr<Mirror>> m_mirrors;
    Siblings m_siblings;
    ClassFeatureID m_shown;
    std::map<std::string, ClassFeatureID> m_targets; // by drop-down key
    PropertyPtr m_navigationItems;
    PropertyPtr m_navigationSelection;
    bool m_syncing = false; // a stand-in takes the view model's value
    bool m_editing = false;
    // Deferred work checks it: the helper may be gone by then.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kvon
