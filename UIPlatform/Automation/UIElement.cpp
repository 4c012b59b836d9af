/*
 * Stores name, type, visibility and bounds as entries of one property Dom, so the typed accessors
 * and getProperties work on the same data. Create hands out elements already owned by a shared
 * pointer, which getAllChildren needs in order to include the element itself.
 */
#include <UIPlatform/Automation/UIElement.h>

namespace kvon::ui {

namespace {
// Lets Create reach the protected constructor through make_shared.
struct UIElementMaker : UIElement {
    UIElementMaker() = default;
};
} // namespace

UIElement::UIElement() = default;
UIElement::~UIElement() = default;

std::shared_ptr<UIElement> UIElement::Create()
{
    return std::make_shared<UIElementMaker>();
}

// The first value wins: pushing "name" as "a" and then as "b" keeps "a", whereas setName
// overwrites.
void UIElement::pushProperty(std::string key, Dom value) const
{
    if (key.empty() || m_properties.has(key))
        return;
    m_properties[key] = std::move(value);
}

const std::string UIElement::getName() const
{
    return m_properties["name"].asString(std::string());
}

void UIElement::setName(const std::string& name)
{
    m_properties["name"] = name;
}

const std::string UIElement::getType() const
{
    return m_properties["type"].asString(std::string());
}

void UIElement::setType(const std::string& type)
{
    m_properties["type"] = type;
}

bool UIElement::getVisible() const
{
    return m_properties["visible"].asBool(false);
}

void UIElement::setVisible(bool visible)
{
    m_properties["visible"] = visible;
}

std::shared_ptr<const UIElement::Bounds> UIElement::getBounds() const
{
    // The member is mutable and so not const even here; this const reference keeps the reads below
    // from using the creating access.
    const Dom& p = m_properties;
    // A partial set gives null rather than bounds padded with zeros.
    if (!p.has("bounds_x") || !p.has("bounds_y") || !p.has("bounds_width") || !p.has("bounds_height"))
        return nullptr;
    auto bounds = std::make_shared<Bounds>();
    bounds->x = p["bounds_x"].asDouble(0.0);
    bounds->y = p["bounds_y"].asDouble(0.0);
    bounds->width = p["bounds_width"].asDouble(0.0);
    bounds->height = p["bounds_height"].asDouble(0.0);
    return bounds;
}

void UIElement::setBounds(std::shared_ptr<const Bounds> bounds)
{
    if (bounds) {
        m_properties["bounds_height"] = bounds->height;
        m_properties["bounds_width"] = bounds->width;
        m_properties["bounds_x"] = bounds->x;
        m_properties["bounds_y"] = bounds->y;
        return;
    }
    m_properties.remove("bounds_x");
    m_properties.remove("bounds_y");
    m_properties.remove("bounds_width");
    m_properties.remove("bounds_height");
}

std::vector<std::shared_ptr<const UIElement>> UIElement::getAllChildren(bool includeSelf) const
{
    std::vector<std::shared_ptr<const UIElement>> result;
    // shared_from_this needs an element that a shared pointer already owns.
    if (includeSelf)
        result.push_back(shared_from_this());
    result.insert(result.end(), m_children.begin(), m_children.end());
    for (const auto& child : m_children) {
        // Passes false because the child was added above. If A has children B and C, B has D, D
        // has F and C has E, the result is B, C, D, F, E. The recursion ends only if no element is
        // its own descendant.
        auto below = child->getAllChildren(false);
        result.insert(result.end(), below.begin(), below.end());
    }
    return result;
}

} // namespace kvon::ui
