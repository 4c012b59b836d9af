#include "WaterAreaStyle.h"

#include <Styles/StyleFields.h>

namespace kvon {

// The shared reading rules, by an alias: a using-directive would reach the
// other files of a unity batch.
namespace sf = StyleFields;

WaterAreaStyle::~WaterAreaStyle() = default;
DrainageBasinStyle::~DrainageBasinStyle() = default;
CulvertStyle::~CulvertStyle() = default;

bool WaterAreaStyle::from(const Dom& body)
{
    if (!Style::from(body))
        return false;
    const Dom& geometry = body["geometry"];
    bufferWidth = geometry["bufferWidth"].asDouble(bufferWidth);
    bankWidth = geometry["bankWidth"].asDouble(bankWidth);
    waterLevelOffset = geometry["waterLevelOffset"].asDouble(waterLevelOffset);
    aboveGround = geometry["aboveGround"].asBool(aboveGround);
    const Dom& materials = body["materials"];
    surfaceMaterial = sf::text(materials["surface"]);
    bankMaterial = sf::text(materials["bank"]);
    return true;
}

void WaterAreaStyle::to(Dom& body) const
{
    Style::to(body);
    Dom& geometry = body["geometry"];
    geometry["bufferWidth"] = bufferWidth;
    geometry["bankWidth"] = bankWidth;
    geometry["waterLevelOffset"] = waterLevelOffset;
    geometry["aboveGround"] = aboveGround;
    Dom& materials = body["materials"];
    materials["surface"] = sf::utf8(surfaceMaterial);
    materials["bank"] = sf::utf8(bankMaterial);
}

void WaterAreaStyle::referencedStyles(const StyleReportCallback& visitor) const
{
    sf::visit(visitor, surfaceMaterial);
    sf::visit(visitor, bankMaterial);
}

bool WaterAreaStyle::readyToUse(const StyleCache* cache, const PathResolver*, const StyleReportCallback& callback) const
{
    bool ok = true;
    const bool hasBank = !(bankWidth <= 0); // a NaN width counts as a bank
    if (bankWidth < 0) {
        sf::report(callback, L"Invalid bank width.");
        ok = false;
    }
    if (surfaceMaterial.empty() || (hasBank && bankMaterial.empty())) {
        sf::report(callback, L"Missing surface or bank material.");
        return false;
    }
    if (!cache)
        return ok;
    if (!sf::resolves(cache, surfaceMaterial, StyleType(11))) {
        sf::report(callback, L"Invalid surface material reference.");
        ok = false;
    }
    if (!hasBank)
        return ok;
    if (sf::resolves(cache, bankMaterial, StyleType(11)))
        return ok;
    sf::report(callback, L"Invalid bank material reference.");
    return false;
}

bool DrainageBasinStyle::from(const Dom& body)
{
    if (!WaterAreaStyle::from(body))
        return false;
    bottomMaterial = sf::text(body["materials"]["bottom"]);
    return true;
}

void DrainageBasinStyle::to(Dom& body) const
{
    WaterAreaStyle::to(body);
    body["materials"]["bottom"] = sf::utf8(bottomMaterial);
}

void DrainageBasinStyle::referencedStyles(const StyleReportCallback& visitor) const
{
    WaterAreaStyle::referencedStyles(visitor);
    sf::visit(visitor, bottomMaterial);
}

bool DrainageBasinStyle::readyToUse(const StyleCache* cache, const PathResolver* resolver,
                                    const StyleReportCallback& callback) const
{
    if (!WaterAreaStyle::readyToUse(cache, resolver, callback))
        return false;
    if (bottomMaterial.empty()) {
        sf::report(callback, L"Missing basin bottom material.");
        return false;
    }
    if (!cache || sf::resolves(cache, bottomMaterial, StyleType(11)))
        return true;
    sf::report(callback, L"Invalid basin bottom material reference.");
    return false;
}

bool CulvertStyle::from(const Dom& body)
{
    if (!Style::from(body))
        return false;
    sf::readVec(body["geometry"]["size"], size);
    const Dom& materials = body["materials"];
    endcapMaterial = sf::text(materials["endcap"]);
    surfaceMaterial = sf::text(materials["surface"]);
    familyId = sf::text(body["familyId"]);
    return true;
}

void CulvertStyle::to(Dom& body) const
{
    Style::to(body);
    body["geometry"]["size"] = sf::vecDom(size);
    Dom& materials = body["materials"];
    materials["endcap"] = sf::utf8(endcapMaterial);
    materials["surface"] = sf::utf8(surfaceMaterial);
    body["familyId"] = sf::utf8(familyId);
}

void CulvertStyle::referencedStyles(const StyleReportCallback& visitor) const
{
    sf::visit(visitor, endcapMaterial);
    sf::visit(visitor, surfaceMaterial);
}

bool CulvertStyle::readyToUse(const StyleCache* cache, const PathResolver*, const StyleReportCallback& callback) const
{
    bool ok = true;
    const double extent = size.x + size.y;
    if (!(extent < 0 || extent > 0)) { // zero or NaN
        sf::report(callback, L"Invalid dimensions.");
        ok = false;
    }
    if (endcapMaterial.empty()) {
        sf::report(callback, L"Missing material.");
        return false;
    }
    if (!cache)
        return ok;
    // The end cap is required; the surface is the reference that is checked.
    if (sf::resolves(cache, surfaceMaterial, StyleType(11)))
        return ok;
    sf::report(callback, L"Invalid material reference.");
    return false;
}

} // namespace kvon
