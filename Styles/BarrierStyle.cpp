#include "BarrierStyle.h"

#include <Styles/StyleFieldTable.h>

namespace kvon {

// The shared reading rules, by an alias: a using-directive would reach the
// other files of a unity batch.
namespace sf = StyleFields;

namespace {

const sf::FieldTable<BarrierStyle>& barrierFields()
{
    using B = BarrierStyle;
    using Fields = sf::FieldTable<B>;
    static const Fields fields = Fields()
                                     .group("geometry", Fields().vec("size", &B::size).number("spacing", &B::spacing))
                                     .group("materials", Fields()
                                                             .text("left", &B::leftMaterial)
                                                             .text("right", &B::rightMaterial)
                                                             .text("top", &B::topMaterial)
                                                             .text("bottom", &B::bottomMaterial)
                                                             .text("begin", &B::beginMaterial)
                                                             .text("end", &B::endMaterial));
    return fields;
}

} // namespace

BarrierStyle::~BarrierStyle() = default;

bool BarrierStyle::from(const Dom& body)
{
    if (!Style::from(body))
        return false;
    barrierFields().read(body, *this);
    return true;
}

void BarrierStyle::to(Dom& body) const
{
    Style::to(body);
    barrierFields().write(body, *this);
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
