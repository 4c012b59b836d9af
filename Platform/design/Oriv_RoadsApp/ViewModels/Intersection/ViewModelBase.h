#pragma once

// Base of the view models of one part of a junction (of an intersection:
// the whole junction, a turning zone, a widening zone, a lane group; of a
// roundabout: the whole, its roundel, an arm): properties read
// from the junction's model, and edits of them applied to the model as one
// stored update each. An accepted edit is announced with the changed area
// and the property's name; a refused one with the name alone, the model and
// the properties left as they were until `refresh`.

#include "IntersectionKeys.h"

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Properties/PropertyList.h>
#include <signals.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kvon::ModelCore {
class IIntersectionModel;
class IJunctionModel;
} // namespace kvon::ModelCore

namespace kvon::ViewModels::Intersection {

class ViewModelBase : public Platform::Properties::PropertyList {
public:
    static constexpr const char* kstr_assetName = Keys::AssetName;
    static constexpr const char* kstr_reset = Keys::Reset;
    static constexpr const char* kstr_id = Keys::Id;
    static constexpr const char* kstr_dataSource = Keys::DataSource;
    static constexpr const char* kstr_externalId = Keys::ExternalId;
    static constexpr const char* kstr_uniqueIdentifier = Keys::UniqueIdentifier;
    static constexpr const char* kstr_tag = Keys::Tag;
    static constexpr const char* kstr_userData = Keys::UserData;
    static constexpr const char* kstr_tooltip = Keys::ToolTip;
    static constexpr const char* kstr_link = Keys::Link;
    static constexpr const char* kstr_description = Keys::Description;
    static constexpr const char* kstr_creationDate = Keys::CreationDate;
    static constexpr const char* kstr_terminationDate = Keys::TerminationDate;

    // key, (display name, feature)
    using NavigationEntry = std::pair<std::string, std::pair<std::string, ClassFeatureID>>;

    ViewModelBase(int64_t session, const ClassFeatureID& junction);
    ~ViewModelBase() override;
    ViewModelBase(const ViewModelBase&) = delete;
    ViewModelBase& operator=(const ViewModelBase&) = delete;

    // Reads the model's values again, from its stored rows when `reload`
    // is set (the cached model is dropped); nothing is announced.
    void refresh(bool reload);
    std::shared_ptr<ModelCore::IJunctionModel> junction() const;

    virtual std::vector<NavigationEntry> getParentsNavigation(std::string& selected, const std::string& prefix,
                                                              const std::string& label) const;
    virtual std::vector<NavigationEntry> getSiblingsNavigation(std::string& selected, const std::string& prefix,
                                                               const std::string& label) const;

    signals::signal<void(const BBox2d&, const std::string&)> propertyChanged;
    signals::signal<void(const std::string&)> changeRefused;

protected:
    std::shared_ptr<ModelCore::IIntersectionModel> intersection() const;
    // A property the user may set; its changes reach `apply`.
    void addEditable(const std::string& name);
    // A property only the model sets.
    void addReadOnly(const std::string& name);
    void show(const std::string& name, const Dom& value);
    // Called by the constructor of the concrete model once its properties exist.
    void start() { refresh(false); }

    // One entry for each part the filter takes: per region, or per region
    // side when `bySide`; each stands for the junction. The part at
    // (region, incoming) is the selected one.
    using PartFilter = std::function<bool(ModelCore::IIntersectionModel&, int region, bool incoming)>;
    std::vector<NavigationEntry> partSiblings(std::string& selected, const std::string& prefix,
                                              const std::string& label, int region, bool incoming, bool bySide,
                                              const PartFilter& include) const;

    // Shows the junction's values; the intersection's by default.
    virtual void readJunction(ModelCore::IJunctionModel& model);
    // Stores an edit in the junction's rows, with the area it changed;
    // false leaves the rows as they were. The intersection's by default.
    virtual bool storeEdit(ModelCore::IJunctionModel& model, const std::string& name, const Dom& value,
                           BBox2d& changed);
    virtual void read(ModelCore::IIntersectionModel&) {}
    int64_t session() const { return m_session; }
    // Changes the model's working state; false refuses the value.
    virtual bool apply(ModelCore::IIntersectionModel&, const std::string&, const Dom&) { return false; }

private:
    void onEdited(const std::string& name, const Dom& value);

    int64_t m_session;
    ClassFeatureID m_junction;
    bool m_reading = false;
};

} // namespace kvon::ViewModels::Intersection
