#include "FacadeStyle.h"

#include <Styles/StyleCache.h>
#include <Styles/StyleFieldTable.h>

namespace kvon {

// The shared reading rules, by an alias: a using-directive would reach the
// other files of a unity batch.
namespace sf = StyleFields;

namespace {

const sf::FieldTable<FacadeTheme>& facadeThemeFields()
{
    using T = FacadeTheme;
    using Cell = T::FacadeCell;
    static const sf::FieldTable<T> fields =
        sf::FieldTable<T>()
            .list("cells", &T::cells,
                  sf::FieldTable<Cell>()
                      .text("id", &Cell::id)
                      .text("texture", &Cell::texture)
                      .text("geometry", &Cell::geometry)
                      .vec("size", &Cell::size)
                      .mat("geometryTransform", &Cell::geometryTransform))
            .text("preview", &T::preview)
            .add(
                [](const Dom& body, T& theme) {
                    theme.supportsBuildingBaseColor = body["supportsBuildingBaseColor"].asBool(false);
                },
                [](Dom& body, const T& theme) {
                    if (theme.supportsBuildingBaseColor)
                        body["supportsBuildingBaseColor"] = true;
                });
    return fields;
}

// Nested lists whose value is no array stay as they were.
const sf::FieldTable<FacadeStyle>& facadeStyleFields()
{
    using F = FacadeStyle;
    using Floor = F::FloorArrangement;
    using Arrangement = F::FacadeArrangement;
    using Layout = F::FacadeLayout;
    static const sf::FieldTable<F> fields =
        sf::FieldTable<F>()
            .text("theme", &F::theme)
            .text("defaultMaterial", &F::defaultMaterial)
            .listIfArray(
                "layouts", &F::layouts,
                sf::FieldTable<Layout>().text("id", &Layout::id).listIfArray(
                    "facadeArrangements", &Layout::facadeArrangements,
                    sf::FieldTable<Arrangement>()
                        .text("id", &Arrangement::id)
                        .text("verticalPattern", &Arrangement::verticalPattern)
                        .text("roofDecoration", &Arrangement::roofDecoration)
                        .listIfArray("floorArrangements", &Arrangement::floorArrangements,
                                     sf::FieldTable<Floor>().text("id", &Floor::id).text("pattern", &Floor::pattern))));
    return fields;
}

} // namespace

FacadeTheme::~FacadeTheme() = default;
FacadeStyle::~FacadeStyle() = default;

bool FacadeTheme::from(const Dom& body)
{
    if (!Style::from(body) || !body["cells"].isArray())
        return false;
    facadeThemeFields().read(body, *this);
    return true;
}

void FacadeTheme::to(Dom& body) const
{
    Style::to(body);
    facadeThemeFields().write(body, *this);
}

void FacadeTheme::referencedResources(const StyleReportCallback& visitor) const
{
    for (const FacadeCell& cell : cells) {
        sf::visit(visitor, cell.texture);
        sf::visit(visitor, cell.geometry);
    }
}

bool FacadeTheme::readyToUse(const StyleCache*, const PathResolver*, const StyleReportCallback&) const
{
    return true;
}

bool FacadeStyle::from(const Dom& body)
{
    if (!Style::from(body) || sf::text(body["theme"]).empty())
        return false;
    // A body without layouts still gives its theme and default material.
    facadeStyleFields().read(body, *this);
    return body["layouts"].isArray();
}

void FacadeStyle::to(Dom& body) const
{
    Style::to(body);
    facadeStyleFields().write(body, *this);
}

void FacadeStyle::referencedStyles(const StyleReportCallback& visitor) const
{
    sf::visit(visitor, theme);
    sf::visit(visitor, defaultMaterial);
}

bool FacadeStyle::readyToUse(const StyleCache* cache, const PathResolver*, const StyleReportCallback& callback) const
{
    bool ok = true;
    if (theme.empty()) {
        sf::report(callback, L"Missing theme.");
        ok = false;
    } else if (cache && !sf::resolves(cache, theme, StyleType(8))) {
        sf::report(callback, L"Invalid theme reference.");
        ok = false;
    }
    if (layouts.empty()) {
        sf::report(callback, L"Missing layouts.");
        ok = false;
    }
    // Loads the default material into the cache; its outcome does not matter.
    if (cache && !defaultMaterial.empty())
        cache->getStyle(defaultMaterial, StyleType(11), false);
    return ok;
}

} // namespace kvon
