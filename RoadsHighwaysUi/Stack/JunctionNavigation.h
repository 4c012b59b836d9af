#pragma once

// The navigation drop-down of a junction's property stack: the parents and
// siblings its view model lists, as the stack's items (parents index 0,
// siblings 1) and the two selected keys; choosing the junction itself zooms
// to it, choosing another feature selects that one (in a later turn of the
// main thread) and zooms.

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/ClassFeatureID.h>

#include <map>
#include <string>

namespace kvon {

namespace Platform::Properties {
class Property;
}

namespace ViewModels::Intersection {
class ViewModelBase;
}

class JunctionNavigation {
public:
    struct Labels {
        std::string parentPrefix;
        std::string parentLabel;
        std::string siblingPrefix;
        std::string siblingLabel;
    };

    // Empty lists and keys without a view model.
    void rebuild(const ViewModels::Intersection::ViewModelBase* viewModel, const Labels& labels,
                 Platform::Properties::Property& items, Platform::Properties::Property& selected);
    // A key not built by the last rebuild, or one of an invalid feature, is ignored.
    void select(const Dom& value, const ClassFeatureID& current) const;

private:
    std::map<std::string, ClassFeatureID> m_targets;
};

} // namespace kvon
