/*
 * Reads, writes and checks coverage and parking row styles. Each of the two has one field table
 * that both from() and to() use after the Style base has done its part, so a key and its member
 * are paired in one place. The readiness checks are separate and report a reason before they
 * return false.
 */
#include "CoverageStyle.h"

#include <Styles/StyleFieldTable.h>

namespace kvon {

// The shared reading rules, by an alias: a using-directive would reach the
// other files of a unity batch.
namespace sf = StyleFields;

namespace {

const sf::FieldTable<CoverageStyle>& coverageFields()
{
    using C = CoverageStyle;
    // Built at the first call and then shared by all styles of this type; the table holds member
    // pointers, not values.
    static const sf::FieldTable<C> fields = sf::FieldTable<C>()
                                                .text("fillStyle", &C::fillStyle)
                                                .text("outlineStyle", &C::outlineStyle)
                                                .number("outlineBufferWidth", &C::outlineBufferWidth);
    return fields;
}

const sf::FieldTable<ParkingRowStyle>& parkingRowFields()
{
    using P = ParkingRowStyle;
    // A field added here is both read and written. stripeWidth is the one entry with a fallback
    // stated in the table, 0.0.
    static const sf::FieldTable<P> fields = sf::FieldTable<P>()
                                                .text("stripeStyle", &P::stripeStyle)
                                                .numberOr("stripeWidth", &P::stripeWidth, 0.0)
                                                .flag("useIslandFillStyle", &P::useIslandFillStyle)
                                                .text("islandFillStyle", &P::islandFillStyle);
    return fields;
}

} // namespace

CoverageStyle::~CoverageStyle() = default;
ParkingAreaStyle::~ParkingAreaStyle() = default;
ProjectSiteStyle::~ProjectSiteStyle() = default;
WatershedStyle::~WatershedStyle() = default;
ParkingRowStyle::~ParkingRowStyle() = default;

bool CoverageStyle::from(const Dom& body)
{
    if (!Style::from(body))
        return false;
    coverageFields().read(body, *this);
    return true;
}

void CoverageStyle::to(Dom& body) const
{
    Style::to(body);
    coverageFields().write(body, *this);
}

void CoverageStyle::referencedStyles(const StyleReportCallback& visitor) const
{
    sf::visit(visitor, fillStyle);
    sf::visit(visitor, outlineStyle);
}

bool CoverageStyle::readyToUse(const StyleCache* cache, const PathResolver*, const StyleReportCallback& callback) const
{
    // A width of 0 or -1 means no band, 0.5 means there is one. Written as a negated comparison,
    // which matters for the case noted here.
    const bool hasBand = !(outlineBufferWidth <= 0); // a NaN width passes
    if (fillStyle.empty() && outlineStyle.empty()) {
        sf::report(callback, L"Fill style and outline cannot be empty at the same time.");
        return false;
    }
    // With an outline alone, the band width decides and the cache is not asked, so the outline's
    // id is not looked up.
    if (fillStyle.empty()) {
        if (hasBand)
            return true;
        sf::report(callback, L"Outline buffer width cannot be null, if there is no fill style.");
        return false;
    }
    if (!cache)
        return true;
    // A fill or an outline may resolve to a style of either type, 11 or 10.
    const auto valid = [cache](const std::wstring& id) {
        return sf::resolves(cache, id, StyleType(11)) || sf::resolves(cache, id, StyleType(10));
    };
    const bool fillValid = valid(fillStyle);
    const bool outlineValid = valid(outlineStyle);
    // A fill that resolves is enough; an outline that does not is not reported.
    if (fillValid)
        return true;
    // A fill that does not resolve is accepted if the outline does and the band has a width, since
    // the band can then stand alone.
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
    parkingRowFields().read(body, *this);
    return true;
}

void ParkingRowStyle::to(Dom& body) const
{
    Style::to(body);
    parkingRowFields().write(body, *this);
}

void ParkingRowStyle::referencedStyles(const StyleReportCallback& visitor) const
{
    sf::visit(visitor, stripeStyle);
}

// Tests only that a stripe style is named. The cache is not used, so an id that leads nowhere
// still passes.
bool ParkingRowStyle::readyToUse(const StyleCache*, const PathResolver*, const StyleReportCallback& callback) const
{
    if (stripeStyle.empty()) {
        sf::report(callback, L"Missing material.");
        return false;
    }
    return true;
}

} // namespace kvon
