#include "BarrierStyle.h"

#include <Styles/StyleFields.h>

namespace kvon {

// The shared reading rules, by an alias: a using-directive would reach the
// other files of a unity batch.
namespace sf = StyleFields;

BarrierStyle::~BarrierStyle() = default;

bool BarrierStyle::from(const Dom& body)
{
    if (!Style::from(body))
        return false;
    const Dom& geometry = body["geometry"];
    sf::readVec(geometry["size"], size);
    spacing = geometry["spacing"].asDouble(spacing);
    const Dom& materials = body["materials"];
    leftMaterial = sf::text(materials["left"]);
    rightMaterial = sf::text(materials["right"]);
    topMaterial = sf::text(materials["top"]);
    bottomMaterial = sf::text(materials["bottom"]);
    beginMaterial = sf::text(materials["begin"]);
    endMaterial = sf::text(materials["end"]);
    return true;
}

void BarrierStyle::to(Dom& body) const
{
    Style::to(body);
    Dom& geometry = body["geometry"];
    geometry["size"] = sf::vecDom(size);
    geometry["spacing"] = spacing;
    Dom& materials = body["materials"];
    materials["left"] = sf::utf8(leftMaterial);
    materials["right"] = sf::utf8(rightMaterial);
    materials["top"] = sf::utf8(topMaterial);
    materials["bottom"] = sf::utf8(bottomMaterial);
    materials["begin"] = sf::utf8(beginMaterial);
    materials["end"] = sf::utf8(endMaterial);
}

void BarrierStyle::referencedStyles(const StyleReportCallback& visitor) const
{
    for (const std::wstring* id : {&leftMaterial, &rightMaterial, &topMaterial, &bottomMaterial, &beginMaterial, &endMaterial})
        sf::visit(visitor, *id);
}

bool BarrierStyle::readyToUse(const StyleCache* cache, const PathResolver*, const StyleReportCallback& callback) const
{
    bool ok = true;
    if (spacing < 0) {
        sf::report(callback, L"Invalid spacing.");
        ok = false;
    }
    if (int(size.x <= 0) + int(size.y <= 0) + int(size.z <= 0) >= 2) {
        sf::report(callback, L"Invalid dimensions.");
        ok = false;
    }
    const std::wstring* faces[] = {&leftMaterial, &rightMaterial, &topMaterial, &bottomMaterial, &beginMaterial, &endMaterial};
    bool any = false;
    for (const std::wstring* id : faces)
        any = any || !id->empty();
    if (!any) {
        sf::report(callback, L"Missing material(s).");
        return false;
    }
    if (!cache)
        return ok;
    for (const std::wstring* id : faces)
        if (sf::resolves(cache, *id, StyleType(11)))
            return ok;
    sf::report(callback, L"No valid material reference.");
    return false;
}

} // namespace kvon
