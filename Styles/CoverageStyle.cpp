#include "CoverageStyle.h"

#include <Styles/StyleFields.h>

namespace kvon {

// The shared reading rules, by an alias: a using-directive would reach the
// other files of a unity batch.
namespace sf = StyleFields;

CoverageStyle::~CoverageStyle() = default;
ParkingAreaStyle::~ParkingAreaStyle() = default;
ProjectSiteStyle::~ProjectSiteStyle() = default;
WatershedStyle::~WatershedStyle() = default;
ParkingRowStyle::~ParkingRowStyle() = default;

bool CoverageStyle::from(const Dom& body)
{
    if (!Style::from(body))
        return false;
    fillStyle = sf::text(body["fillStyle"]);
    outlineStyle = sf::text(body["outlineStyle"]);
    outlineBufferWidth = body["outlineBufferWidth"].asDouble(outlineBufferWidth);
    return true;
}

void CoverageStyle::to(Dom& body) const
{
    Style::to(body);
    body["fillStyle"] = sf::utf8(fillStyle);
    body["outlineStyle"] = sf::utf8(outlineStyle);
    body["outlineBufferWidth"] = outlineBufferWidth;
}

void CoverageStyle::referencedStyles(const StyleReportCallback& visitor) const
{
    sf::visit(visitor, fillStyle);
    sf::visit(visitor, outlineStyle);
}

bool CoverageStyle::readyToUse(const StyleCache* cache, const PathResolver*, const StyleReportCallback& callback) const
{
    const bool hasBand = !(outlineBufferWidth <= 0); // a NaN width passes
    if (fillStyle.empty() && outlineStyle.empty()) {
        sf::report(callback, L"Fill style and outline cannot be empty at the same time.");
        return false;
    }
    if (fillStyle.empty()) {
        if (hasBand)
            return true;
        sf::report(callback, L"Outline buffer width cannot be null, if there is no fill style.");
        return false;
    }
    if (!cache)
        return true;
    const auto valid = [cache](const std::wstring& id) {
        return sf::resolves(cache, id, StyleType(11)) || sf::resolves(cache, id, StyleType(10));
    };
    const bool fillValid = valid(fillStyle);
    const bool outlineValid = valid(outlineStyle);
    if (fillValid)
        return true;
    if (outlineValid) {
        if (hasBand)
            return true;
        sf::report(callback, L"Invalid fill style.");
        return false;
    }
    sf::report(callback, L"Invalid fill and outline style.");
    return false;
}

bool ParkingRowStyle::from(const Dom& body)
{
    if (!Style::from(body))
        return false;
    stripeStyle = sf::text(body["stripeStyle"]);
    stripeWidth = body["stripeWidth"].asDouble(0.0);
    useIslandFillStyle = body["useIslandFillStyle"].asBool(useIslandFillStyle);
    islandFillStyle = sf::text(body["islandFillStyle"]);
    return true;
}

void ParkingRowStyle::to(Dom& body) const
{
    Style::to(body);
    body["stripeStyle"] = sf::utf8(stripeStyle);
    body["stripeWidth"] = stripeWidth;
    body["useIslandFillStyle"] = useIslandFillStyle;
    body["islandFillStyle"] = sf::utf8(islandFillStyle);
}

void ParkingRowStyle::referencedStyles(const StyleReportCallback& visitor) const
{
    sf::visit(visitor, stripeStyle);
}

bool ParkingRowStyle::readyToUse(const StyleCache*, const PathResolver*, const StyleReportCallback& callback) const
{
    if (stripeStyle.empty()) {
        sf::report(callback, L"Missing material.");
        return false;
    }
    return true;
}

} // namespace kvon
