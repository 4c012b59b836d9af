#pragma once

// Element trees to and from their Dom form (tree, flattened list, single).

#include <UIPlatform/Automation/UIElement.h>

#include <Oriv_Json/Dom.h>

#include <memory>
#include <vector>

namespace kvon::ui {

namespace selector {
class Condition;
}

class DomHelper {
public:
    DomHelper() = delete;

    // The tree, cut down to the condition's matches and their ancestors;
    // null when nothing matches.
    static Dom ToDom(const UIElement& element, const selector::Condition* condition, bool withId,
                     bool withDriverId, bool withDriverData);
    static Dom ToFlattenedDom(const UIElement& element, const selector::Condition* condition, bool withId,
                              bool withDriverId, bool withDriverData);
    static Dom ToSingleDom(const UIElement& element, bool withId, bool withDriverId, bool withDriverData);
    // New elements, parents set below the top level.
    static std::vector<std::shared_ptr<UIElement>> FromDom(const Dom& dom);
};

} // namespace kvon::ui
