/*
 * Ties the style kinds to their stored form: a type name leads to a number, the number to a class,
 * and the class reads the rest of the body. `CreateFrom` takes the embedded body out of an item
 * and passes it to `CreateFromEmbedded`, which makes a default object and lets its `from` fill it.
 * `toPraxItem` goes the other way and wraps the body in an item that also lists what the style
 * refers to. Many base virtuals do nothing or report nothing, so a kind overrides just what it
 * needs.
 */
#include "Style.h"

#include "BridgeTemplateStyle.h"
// Style kinds
#include "BarrierStyle.h"
#include "BridgeStyle.h"
#include "ComponentModelStyles.h"
#include "CoverageStyle.h"
#include "FacadeStyle.h"
#include "GradingStyle.h"
#include "InstancedModelStyle.h"
#include "LinearFeatureStyle.h"
#include "MaterialStyle.h"
#include "PipelineStyle.h"
#include "RailwayStyle.h"
#include "StreetStyle.h"
#include "WaterAreaStyle.h"
#include "StyleManager.h"

#include <Oriv_Platform/Files/StringUtils.h>

#include <QString>

#include <set>

namespace kvon {

namespace {

// Type names by type number; empty entries have no name.
const wchar_t* const kStyleTypeNames[] = {
    L"",           L"Barrier",       L"Coverage",     L"Area of Interest", L"",
    L"",           L"",              L"Facade",       L"FacadeTheme",      L"3D Model",
    L"MaterialGroup", L"Material",   L"Pipeline",     L"PipeConnector",    L"Railway",
    L"Street",     L"WaterArea",     L"Bridge",       L"Culvert",          L"Watershed",
    L"Component",  L"ComponentDefinition", L"Grading", L"DrainageBasin",   L"ParkingRow",
    L"ParkingArea", L"BridgeTemplate", L"Parametric Models", L"LinearFeature"};
// Follows the table, so a name added at the end is found by both lookups; its class still needs a
// case in `CreateDefault`.
constexpr int kStyleTypeCount = int(sizeof(kStyleTypeNames) / sizeof(kStyleTypeNames[0]));

} // namespace

Style::~Style() = default;

StyleType Style::getType() const
{
    return GetType();
}

std::wstring Style::getTypeName() const
{
    return GetTypeName();
}

void Style::to(Dom& body) const
{
    // The name is taken from the table by number and not from `getTypeName()`, so type 9 is stored
    // as "3D Model".
    body["styleType"] = ToUtf8(GetTypeName(getType()));
}

bool Style::from(const Dom& body)
{
    // Numbers are compared, not names, so type 9 accepts both "InstancedModel" and "3D Model". An
    // empty or unknown name gives 0, which a kind with any other number refuses.
    return GetType(Utf8ToW(body["styleType"].asString())) == getType();
}

// `toPraxItem` calls this pair around its work: the first before `to`, the second after the
// references are gathered.
void Style::prepareToDom(const std::wstring&) const {}
void Style::finishToDom() const {}
void Style::onBeforeDelete(std::shared_ptr<IStyleCleanupHandler>&) const {}

bool Style::exportReferences(std::shared_ptr<IStyleExportHandler>&) const
{
    return true;
}

bool Style::importReferences(std::shared_ptr<IStyleImportHandler>&) const
{
    return true;
}

void Style::prepareForUpdate() const {}
void Style::finishUpdate() const {}

std::wstring Style::previewSource() const
{
    return std::wstring();
}

void Style::referencedStyles(const StyleReportCallback&) const {}
void Style::referencedResources(const StyleReportCallback&) const {}
void Style::referencedParts(const StyleReportCallback&) const {}

StyleType Style::GetType()
{
    return StyleType(0);
}

std::wstring Style::GetTypeName()
{
    return L"Undefined";
}

StyleType Style::GetType(const std::wstring& typeName)
{
    // The table has empty entries, so without this test an empty name would match number 4.
    if (typeName.empty())
        return StyleType(0);
    // The table has another name for type 9, so this one has to be matched by hand.
    if (typeName == L"InstancedModel")
        return StyleType(9);
    for (int i = 1; i < kStyleTypeCount; ++i)
        if (typeName == kStyleTypeNames[i])
            return StyleType(i);
    return StyleType(0);
}

std::wstring Style::GetTypeName(StyleType type)
{
    const int value = int(type);
    // Gives an empty string for 0 and for numbers outside the table, and also for 4, 5 and 6,
    // whose entries are empty.
    return value > 0 && value < kStyleTypeCount ? std::wstring(kStyleTypeNames[value]) : std::wstring();
}

std::unique_ptr<Style> Style::CreateDefault(StyleType type)
{
    switch (int(type)) {
    case 26:
        return std::make_unique<BridgeComponentModel::BridgeTemplateStyle>();
    // Style kinds: one case per kind, type number to class.
    case 1: return std::make_unique<BarrierStyle>();
    case 2: return std::make_unique<CoverageStyle>();
    case 3: return std::make_unique<ProjectSiteStyle>();
    case 7: return std::make_unique<FacadeStyle>();
    case 8: return std::make_unique<FacadeTheme>();
    case 9: return std::make_unique<InstancedModelStyle>();
    case 10: return std::make_unique<MaterialGroupStyle>();
    case 11: return std::make_unique<MaterialStyle>();
    case 12: return std::make_unique<PipelineStyle>();
    case 13: return std::make_unique<PipeConnectorStyle>();
    case 14: return std::make_unique<RailwayStyle>();
    case 15: return std::make_unique<StreetStyle>();
    case 16: return std::make_unique<WaterAreaStyle>();
    case 17: return std::make_unique<BridgeStyle>();
    case 18: return std::make_unique<CulvertStyle>();
    case 19: return std::make_unique<WatershedStyle>();
    case 22: return std::make_unique<GradingStyle>();
    case 23: return std::make_unique<DrainageBasinStyle>();
    case 24: return std::make_unique<ParkingRowStyle>();
    case 25: return std::make_unique<ParkingAreaStyle>();
    case 28: return std::make_unique<LinearFeatureStyle>();
    // Kept as records: their engines are not in this build.
    case 20: return std::make_unique<ComponentModel::AssemblyStyle>();
    case 21: return std::make_unique<ComponentModel::DefinitionStyle>();
    case 27: return std::make_unique<ParametricContent::ParametricContentStyle>();
    // End of the style kinds.
    default:
        // Reached for 0 and for numbers without a class, such as 4, so callers must test for null.
        return nullptr;
    }
}

std::unique_ptr<Style> Style::CreateFromEmbedded(const Dom& body)
{
    const StyleType type = GetType(Utf8ToW(body["styleType"].asString()));
    std::unique_ptr<Style> style = CreateDefault(type);
    // A style that refuses its body is dropped here, so the caller gets either a style that
    // accepted the body or null.
    if (!style || !style->from(body))
        return nullptr;
    return style;
}

std::unique_ptr<Style> Style::CreateFrom(const Dom& item)
{
    return CreateFromEmbedded(item["EmbeddedData"]);
}

void Style::toPraxItem(const std::wstring& styleId, Dom& item) const
{
    const std::string name = ToUtf8(StyleManager::StyleName(styleId));
    const std::string typeName = ToUtf8(GetTypeName(getType()));
    const std::string base = "/Styles/" + ToUtf8(styleId);

    Dom body;
    prepareToDom(styleId);
    to(body);

    item["GlobalName"] = name + "_Style";
    item["LocalName"] = name + " Style [localizable]";
    item["LocalDescription"] = name + " Style - Description [localizable]";
    item["Uri"] = base + ".PraxItem";
    item["GalleryImage"] = base + ".png";
    item["ContentType"] = "Style";
    item["ContentDomain"] = typeName;
    item["CompatibleStandards"].append(Dom("Undefined"));
    item["Keywords"].append(Dom("Undefined"));
    item["PraxiSchemaVersion"] = "1.0";
    // Set to an empty array, so that the entry is there even when the style refers to nothing.
    item["References"] = Dom::Array();
    item["EmbeddedData"] = std::move(body);

    // The sets drop duplicates and sort the names: a material used for both tube and cap is listed
    // once, and the order of visiting does not show in the item.
    std::set<std::wstring> styles, resources, parts;
    auto into = [](std::set<std::wstring>& set) {
        return [&set](const wchar_t* text) {
            // Building a string from a null pointer is undefined, so null is taken as an empty
            // name.
            set.insert(text ? std::wstring(text) : std::wstring());
            return true;
        };
    };
    referencedStyles(into(styles));
    referencedResources(into(resources));
    referencedParts(into(parts));

    Dom& references = item["References"];
    for (const std::wstring& styleRef : styles) {
        Color color;
        const std::string utf8 = ToUtf8(styleRef);
        // A style reference may hold a colour instead of a style name. Such a text names no item
        // and gets no entry.
        if (parseColor(color, utf8.c_str()))
            continue;
        Dom ref;
        ref["Uri"] = "/Styles/" + utf8 + ".PraxItem";
        references.append(std::move(ref));
    }
    for (const std::wstring& resource : resources) {
        Dom ref;
        ref["Uri"] = "/Resources/" + ToUtf8(resource);
        references.append(std::move(ref));
    }
    for (const std::wstring& part : parts) {
        Dom ref;
        // Parts are written as they stand, with no folder put in front.
        ref["Uri"] = ToUtf8(part);
        references.append(std::move(ref));
    }
    finishToDom();
}

bool parseColor(Color& out, const char* text)
{
    if (!text)
        return false;
    // Only the first characters matter: a longer text is no colour.
    size_t length = 0;
    // Stops at the end of the text or after 10 characters, so a long name is not walked to its
    // end.
    while (length < 10 && text[length])
        ++length;
    return StringUtils::String2Color(std::string(text, length), out);
}

} // namespace kvon
