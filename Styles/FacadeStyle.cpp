#include "FacadeStyle.h"

#include <Styles/StyleCache.h>
#include <Styles/StyleFields.h>

namespace kvon {

// The shared reading rules, by an alias: a using-directive would reach the
// other files of a unity batch.
namespace sf = StyleFields;

namespace {

// Resizes a list to the array's count and reads in place; a value that is
// no array leaves the list as it was.
template <typename Record, typename Reader>
void facadeReadArray(const Dom& value, std::vector<Record>& list, Reader read)
{
    if (value.isArray())
        sf::readList(value, list, read);
}

void facadeReadFloor(FacadeStyle::FloorArrangement& floor, const Dom& body)
{
    floor.id = sf::text(body["id"]);
    floor.pattern = sf::text(body["pattern"]);
}

void facadeReadArrangement(FacadeStyle::FacadeArrangement& arrangement, const Dom& body)
{
    arrangement.id = sf::text(body["id"]);
    arrangement.verticalPattern = sf::text(body["verticalPattern"]);
    arrangement.roofDecoration = sf::text(body["roofDecoration"]);
    facadeReadArray(body["floorArrangements"], arrangement.floorArrangements, facadeReadFloor);
}

void facadeReadLayout(FacadeStyle::FacadeLayout& layout, const Dom& body)
{
    layout.id = sf::text(body["id"]);
    facadeReadArray(body["facadeArrangements"], layout.facadeArrangements, facadeReadArrangement);
}

void facadeReadCell(FacadeTheme::FacadeCell& cell, const Dom& body)
{
    cell.id = sf::text(body["id"]);
    cell.texture = sf::text(body["texture"]);
    cell.geometry = sf::text(body["geometry"]);
    sf::readVec(body["size"], cell.size);
    sf::readMat(body["geometryTransform"], cell.geometryTransform);
}

} // namespace

FacadeTheme::~FacadeTheme() = default;
FacadeStyle::~FacadeStyle() = default;

bool FacadeTheme::from(const Dom& body)
{
    if (!Style::from(body) || !body["cells"].isArray())
        return false;
    sf::readList(body["cells"], cells, facadeReadCell);
    preview = sf::text(body["preview"]);
    supportsBuildingBaseColor = body["supportsBuildingBaseColor"].asBool(false);
    return true;
}

void FacadeTheme::to(Dom& body) const
{
    Style::to(body);
    Dom& out = body["cells"];
    out.toArray();
    for (const FacadeCell& cell : cells) {
        Dom& item = out.append();
        item["id"] = sf::utf8(cell.id);
        item["texture"] = sf::utf8(cell.texture);
        item["geometry"] = sf::utf8(cell.geometry);
        item["size"] = sf::vecDom(cell.size);
        item["geometryTransform"] = sf::matDom(cell.geometryTransform);
    }
    body["preview"] = sf::utf8(preview);
    if (supportsBuildingBaseColor)
        body["supportsBuildingBaseColor"] = true;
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
    if (!Style::from(body))
        return false;
    const std::wstring themeId = sf::text(body["theme"]);
    if (themeId.empty())
        return false;
    theme = themeId;
    defaultMaterial = sf::text(body["defaultMaterial"]);
    if (!body["layouts"].isArray())
        return false;
    sf::readList(body["layouts"], layouts, facadeReadLayout);
    return true;
}

void FacadeStyle::to(Dom& body) const
{
    Style::to(body);
    body["theme"] = sf::utf8(theme);
    body["defaultMaterial"] = sf::utf8(defaultMaterial);
    Dom& layoutsBody = body["layouts"];
    layoutsBody.toArray();
    for (const FacadeLayout& layout : layouts) {
        Dom& layoutBody = layoutsBody.append();
        layoutBody["id"] = sf::utf8(layout.id);
        Dom& arrangements = layoutBody["facadeArrangements"];
        arrangements.toArray();
        for (const FacadeArrangement& arrangement : layout.facadeArrangements) {
            Dom& arrangementBody = arrangements.append();
            arrangementBody["id"] = sf::utf8(arrangement.id);
            arrangementBody["verticalPattern"] = sf::utf8(arrangement.verticalPattern);
            arrangementBody["roofDecoration"] = sf::utf8(arrangement.roofDecoration);
            Dom& floors = arrangementBody["floorArrangements"];
            floors.toArray();
            for (const FloorArrangement& floor : arrangement.floorArrangements) {
                Dom& floorBody = floors.append();
                floorBody["id"] = sf::utf8(floor.id);
                floorBody["pattern"] = sf::utf8(floor.pattern);
            }
        }
    }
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
