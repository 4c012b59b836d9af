#pragma once

// Which styles use a style, and which features are drawn with one: what a
// change of a style's content reaches.

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Platform/ClassFeatureID.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace ContentManagement {
class ContentLibrary;
}

namespace kvon {

class Database;

namespace StyleReferences {

// Given each id in turn (never null); false stops the enumeration.
using StyleVisitor = std::function<bool(const wchar_t* styleId)>;
using FeatureVisitor = std::function<bool(const ClassFeatureID& feature)>;

// Each style of the library that names one of `styleIds` among its
// referenced styles and is not one of them, once; with `recursive` also the
// styles that name those, and so on. In id order per round.
void EnumStyles(const std::shared_ptr<ContentManagement::ContentLibrary>& library,
                const std::set<std::wstring>& styleIds, bool recursive, const StyleVisitor& visitor);

// Each feature of the classes of `classType` whose manual style is one of
// `styleIds`; with `ruleStyles`, the rule's style counts where a feature has
// no manual style. Class by class, in id order.
void EnumFeaturesOfAType(const Database* db, const std::set<std::wstring>& styleIds, ClassType classType,
                         bool ruleStyles, const FeatureVisitor& visitor);

} // namespace StyleReferences
} // namespace kvon
