#include <UIPlatform/Automation/DomHelper.h>

#include <UIPlatform/Automation/Condition.h>

#include <unordered_set>

namespace kvon::ui {

namespace {

using DomHelperSet = std::unordered_set<const UIElement*>;

struct DomHelperFlags {
    bool id;
    bool driverId;
    bool driverData;
};

Dom domHelperWrite(const UIElement& element, bool descend, const DomHelperSet* included, const DomHelperFlags& flags)
{
    Dom value;
    if (included && !included->count(&element))
        return value;
    value.toObject();
    if (flags.id)
        value["_id"] = element.getID();
    if (flags.driverId)
        value["_driver_id"] = element.getDriverID();
    if (flags.driverData)
        value["_driver_data"] = element.getDriverData();
    const Dom& properties = element.getProperties();
    if (properties.isObject())
        for (const auto& member : properties.objects())
            value[member.first] = member.second;
    if (descend) {
        for (const auto& child : element.getChildren()) {
            if (!child)
                continue;
            Dom written = domHelperWrite(*child, true, included, flags);
            if (written.isObject())
                value["children"].append(std::move(written));
        }
    }
    return value;
}

std::shared_ptr<UIElement> domHelperRead(const Dom& object)
{
    std::shared_ptr<UIElement> element = UIElement::Create();
    for (const auto& member : object.objects()) {
        if (member.first == "_id") {
            element->setID(member.second.asString(std::string()));
        } else if (member.first == "_driver_id") {
            element->setDriverID(member.second.asString(std::string()));
        } else if (member.first == "_driver_data") {
            element->setDriverData(member.second);
        } else if (member.first == "children") {
            for (const auto& child : DomHelper::FromDom(member.second)) {
                child->setParent(element);
                element->getChildren().push_back(child);
            }
        } else {
            element->getProperties()[member.first] = member.second;
        }
    }
    return element;
}

} // namespace

Dom DomHelper::ToDom(const UIElement& element, const selector::Condition* condition, bool withId, bool withDriverId,
                     bool withDriverData)
{
    const DomHelperFlags flags{withId, withDriverId, withDriverData};
    if (!condition || dynamic_cast<const selector::AnyCondition*>(condition))
        return domHelperWrite(element, true, nullptr, flags);
    DomHelperSet included;
    for (const auto& match : condition->search(element, false, false)) {
        std::shared_ptr<const UIElement> e = match;
        while (e && included.insert(e.get()).second)
            e = e->getParent();
    }
    return domHelperWrite(element, true, &included, flags);
}

Dom DomHelper::ToFlattenedDom(const UIElement& element, const selector::Condition* condition, bool withId,
                              bool withDriverId, bool withDriverData)
{
    const DomHelperFlags flags{withId, withDriverId, withDriverData};
    Dom result = Dom::Array();
    const selector::AnyCondition any;
    const selector::Condition& used = condition ? *condition : any;
    for (const auto& match : used.search(element, false, false))
        result.append(domHelperWrite(*match, false, nullptr, flags));
    return result;
}

Dom DomHelper::ToSingleDom(const UIElement& element, bool withId, bool withDriverId, bool withDriverData)
{
    return domHelperWrite(element, false, nullptr, DomHelperFlags{withId, withDriverId, withDriverData});
}

std::vector<std::shared_ptr<UIElement>> DomHelper::FromDom(const Dom& dom)
{
    std::vector<std::shared_ptr<UIElement>> result;
    if (dom.isArray()) {
        for (const auto& item : dom.array())
            if (item.isObject())
                result.push_back(domHelperRead(item));
    } else if (dom.isObject()) {
        result.push_back(domHelperRead(dom));
    }
    return result;
}

} // namespace kvon::ui
