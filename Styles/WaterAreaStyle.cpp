#include "WaterAreaStyle.h"

#include <Styles/StyleFieldTable.h>

namespace kvon {

// The shared reading rules, by an alias: a using-directive would reach the
// other files of a unity batch.
namespace sf = StyleFields;

namespace {

const sf::FieldTable<WaterAreaStyle>& waterAreaFields()
{
    using W = WaterAreaStyle;
    using Fields = sf::FieldTable<W>;
    static const Fields fields = Fields()
                                     .group("geometry", Fields()
                                                            .number("bufferWidth", &W::bufferWidth)
                                                            .number("bankWidth", &W::bankWidth)
                                                            .number("waterLevelOffset", &W::waterLevelOffset)
                                                            .flag("aboveGround", &W::aboveGround))
                                     .group("materials", Fields()
                                                             .text("surface", &W::surfaceMaterial)
                                                             .text("bank", &W::bankMaterial));
    return fields;
}

// After the water area's own "materials".
const sf::FieldTable<DrainageBasinStyle>& drainageBasinFields()
{
    using D = DrainageBasinStyle;
    using Fields = sf::FieldTable<D>;
    static const Fields fields = Fields().group("materials", Fields().text("bottom", &D::bottomMaterial));
    return fields;
}

const sf::FieldTable<CulvertStyle>& culvertFields()
{
    using C = CulvertStyle;
    using Fields = sf::FieldTable<C>;
    static const Fields fields = Fields()
                                     .group("geometry", Fields().vec("size", &C::size))
                                     .group("materials", Fields()
                                                             .text("endcap", &C::endcapMaterial)
                                                             .text("surface", &C::surfaceMaterial))
                                     .text("familyId", &C::familyId);
    return fields;
}

} // namespace

WaterAreaStyle::~WaterAreaStyle() = default;
DrainageBasinStyle::~DrainageBasinStyle() = default;
CulvertStyle::~CulvertStyle() = default;

bool WaterAreaStyle::from(const Dom& body)
{
    if (!Style::from(body))
        return false;
    waterAreaFields().read(body, *this);
    return true;
}

void WaterAreaStyle::to(Dom& body) const
{
    Style::to(body);
    waterAreaFields().write(body, *this);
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
    drainageBasinFields().read(body, *this);
    return true;
}

void DrainageBasinStyle::to(Dom& body) const
{
    WaterAreaStyle::to(body);
    drainageBasinFields().write(body, *this);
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
    culvertFields().read(body, *this);
    return true;
}

void CulvertStyle::to(Dom& body) const
{
    Style::to(body);
    culvertFields().write(body, *this);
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
