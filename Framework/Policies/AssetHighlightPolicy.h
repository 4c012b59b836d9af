#pragma once

// The process-wide registry of highlight policies: one IAssetHighlightPolicy
// per feature class, and the tables that say how clicks and highlight
// colours move between classes. Libraries register configuration callbacks
// and fill the tables while they load; configure() (run through the core
// API's policy registry) installs the handlers afresh from the callbacks.
//
// No lock: registration runs while libraries load, lookups and colour
// registrations on the UI thread. Only the creation of Instance is guarded.

#include <Framework/Policies/IAssetHighlightPolicy.h>
#include <Framework/Policies/PolicySet.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kvon {

// 0: no custom colour (removes a registration); 1: the registered class's
// policy decides the colour of every highlighted object. Other values are
// kept and answered per class.
enum HighlightColorMode : int {
    HighlightColorMode_None = 0,
    HighlightColorMode_Policy = 1,
};

class AssetHighlightPolicy : public PolicySet<IAssetHighlightPolicy> {
public:
    // Created empty on first use and kept until the process ends.
    static std::shared_ptr<AssetHighlightPolicy> Instance();

    AssetHighlightPolicy();
    ~AssetHighlightPolicy() override;
    // Copies the handlers, the default handler and every table.
    AssetHighlightPolicy& operator=(const AssetHighlightPolicy& other);

    // Drops every handler and runs the configuration callbacks in the order
    // they were registered; the tables and the callbacks stay.
    void configure() override;
    void registerConfigCb(const std::function<void()>& callback);

    // A mode other than 0 appends (class, mode); 0 removes the first pair of
    // the class.
    void registerCustomHighlightColor(ClassType classType, HighlightColorMode mode);
    // While the last registration has mode 1 it decides for every class:
    // its class is written into `classType` and 1 answered. Otherwise the
    // mode of the first pair of `classType`, or 0.
    HighlightColorMode getRegisteredForCustomHighlightColor(ClassType& classType) const;

    // A click on `picked` while the first selected feature is of `current`
    // (0: nothing selected) goes to `target`; replaces an earlier entry.
    void registerCustomSelectAction(ClassType current, ClassType picked, ClassType target);
    // 0 when there is no entry.
    ClassType getRegisteredCustomSelectAction(ClassType current, ClassType picked) const;

    // `reacting` is offered clicks on `picked`, in ascending priority.
    void registerReactSelectAction(ClassType picked, ClassType reacting, int priority);
    // False (and `reacting` untouched) when nothing reacts to `picked`;
    // otherwise `reacting` becomes the (class, priority) pairs by ascending
    // priority, then ascending class.
    bool getReactRegisteredSelectAction(ClassType picked, std::vector<std::pair<ClassType, int>>& reacting) const;

    // Tables whose selected features bring an extra highlight set.
    void registerForCustomSelect(const std::wstring& tableName);
    const std::set<std::wstring>& getRegisteredForCustomSelect() const;

private:
    // Copying the singleton is a mistake: the copy starts empty.
    AssetHighlightPolicy(const AssetHighlightPolicy& other);

    void initDefaultPolicies();

    std::vector<std::pair<ClassType, HighlightColorMode>> m_customHighlightColors;
    std::vector<std::function<void()>> m_configCallbacks;
    std::set<std::wstring> m_customSelectClasses;
    std::map<ClassType, std::map<ClassType, ClassType>> m_customSelectActions;
    std::map<ClassType, std::map<ClassType, int>> m_reactSelectActions;
};

} // namespace kvon
