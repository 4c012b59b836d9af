/*
 * Wraps cross-section engine objects as styles: an assembly, and the definitions its references
 * name. Reading and writing let the Style base handle the Dom first and then pass the same Dom to
 * the engine object. To make an instance, an assembly is copied, its references get new ids, and
 * its JSON is stored as a string inside a fixed street template. The way back parses the outer
 * text and then that inner string. Catalogue lookup joins this way back with a comparison that
 * leaves reference ids out.
 */
#include "ComponentModelStyles.h"

#include "MaterialStyle.h"
#include "StyleCache.h"
#include "StyleManager.h"

#include <Oriv_CrossSectionGeometry/IDefinitionTemplateLoader.h>
#include <Oriv_CrossSectionGeometry/Toolkit.h>
#include <Oriv_Platform/Files/StringUtils.h>

#include <Oriv_CrossSectionGeometry/Assembly.h>
#include <Oriv_CrossSectionGeometry/AssemblyCrossSection.h>
#include <Oriv_CrossSectionGeometry/Definition.h>

#include <algorithm>
#include <map>
#include <set>

namespace kvon {
namespace ComponentModel {

using vrex::api::ComponentModel::Assembly;

// The assembly exists from construction on, because to(), from() and assembly() dereference the
// pointer without testing it.
AssemblyStyle::AssemblyStyle() : m_assembly(std::make_unique<Assembly>()) {}

// Makes a deep copy with an Assembly of its own, so that ids set in the copy leave the source
// unchanged; instantiate() depends on this.
AssemblyStyle::AssemblyStyle(const AssemblyStyle& other)
    : Style(other), bodyVersion(other.bodyVersion), m_assembly(std::make_unique<Assembly>(*other.m_assembly))
{
}

// Assigns through the pointer instead of replacing it, so a reference obtained earlier from
// assembly() stays valid and shows the new content.
AssemblyStyle& AssemblyStyle::operator=(const AssemblyStyle& other)
{
    Style::operator=(other);
    bodyVersion = other.bodyVersion;
    *m_assembly = *other.m_assembly;
    return *this;
}

AssemblyStyle::~AssemblyStyle() = default;

std::unique_ptr<Style> AssemblyStyle::CreateObject()
{
    return std::make_unique<AssemblyStyle>();
}

void AssemblyStyle::to(Dom& body) const
{
    Style::to(body);
    m_assembly->toDom(body);
}

bool AssemblyStyle::from(const Dom& body)
{
    // A failed base read returns before the assembly and bodyVersion are touched.
    if (!Style::from(body))
        return false;
    // A body of an older format starts as the default assembly.
    if (!body.has(Assembly::REFERENCES_TAG)) {
        *m_assembly = Assembly();
        bodyVersion = 2;
        return true;
    }
    // Set before the engine parses the body, so the version alone does not prove that the read
    // succeeded; the return value does.
    bodyVersion = 2;
    return m_assembly->fromDom(body);
}

void AssemblyStyle::referencedStyles(const StyleReportCallback& callback) const
{
    for (const auto& reference : m_assembly->references()) {
        callback(reference.definitionId.c_str());
        if (!reference.secondId.empty())
            callback(reference.secondId.c_str());
    }
}

bool AssemblyStyle::readyToUse(const StyleCache* cache, const PathResolver*, const StyleReportCallback&) const
{
    const auto references = m_assembly->references();
    // Tested before the cache, so an assembly without references is refused even when no cache is
    // given.
    if (references.empty())
        return false;
    // Without a cache no definition can be looked up, so one reference is enough here, even one
    // whose id is empty.
    if (!cache)
        return true;
    // The cast gives null both for a style that was not found and for one of another type, so a
    // single test covers both. One bad reference refuses the whole assembly.
    for (const auto& reference : references)
        if (reference.definitionId.empty()
            || !dynamic_cast<const DefinitionStyle*>(cache->getStyle(reference.definitionId, DefinitionStyle::GetType(), false)))
            return false;
    return true;
}

uint64_t AssemblyStyle::numComponents() const
{
    return m_assembly ? m_assembly->references().size() : 0;
}

namespace {

// The street that carries an instanced assembly in its "componentStyle".
const char* const kComponentStreetWrapper = R"({
	"styleType": "Street",
	"type": "Normal",
	"materialGroup": "MaterialGroup/Sidewalk",
	"offset": 0,
	"isMirrored": false,
	"cutSlope": 0.33329999999999999,
	"fillSlope": 0.33329999999999999,
	"buckets": {
		"left": {"tracks": [], "decorations": [], "heightTransitionZone": 0},
		"median": {"tracks": [], "decorations": [], "heightTransitionZone": 0},
		"right": {"tracks": [{"name": "Sidewalk", "classification": "Roadway",
			"geometry": {"width": 0.75, "innerHeightOffset": 0.02, "outerHeightOffset": 0},
			"categories": {"top": "Concrete Sidewalk Surface", "cap": "Stone Diamond Pattern Sidewalk Surface",
				"inner": "Concrete Sidewalk Surface", "outer": "Concrete Sidewalk Surface"}}],
			"decorations": [], "heightTransitionZone": 0}
	},
	"lanes": {"countForward": 1, "countBackward": 0, "showMarkings": false},
	"categories": {"crossing": "Concrete Sidewalk Surface", "laneMakring": "", "outerMaterial": "Concrete Sidewalk Surface"},
	"isSymmetric": false,
	"componentStyle": ""
})";

} // namespace

double AssemblyStyle::GetStreetWidth(const vrex::api::ComponentModel::Toolkit& toolkit) const
{
    vrex::api::ComponentModel::AssemblyCrossSection section;
    if (!toolkit.computeCrossSection(*m_assembly, 0.0, section))
        return 0.0;
    // Without parts the width is 0, not the span of the empty box.
    const std::vector<std::pair<double, double>> edges = section.getGradingPolyline();
    // Only the first coordinate of each point counts: points at -2.0 and 5.0 give a width of 7.0.
    // A polyline with any other number of points gives 0.0.
    return edges.size() == 2 ? edges.back().first - edges.front().first : 0.0;
}

// Works on a copy because the style itself is const and must keep its ids. Each reference in both
// lists gets a new id, whether or not it had one, so two instances of one style do not share the
// old ids.
std::wstring AssemblyStyle::instantiate(const vrex::api::ComponentModel::Toolkit& toolkit) const
{
    AssemblyStyle copy(*this);
    auto references = copy.m_assembly->references();
    auto second = copy.m_assembly->secondReferences();
    for (auto& reference : references)
        toolkit.generateNewId(reference);
    for (auto& reference : second)
        toolkit.generateNewId(reference);
    // The ids were generated in local lists and reach the copy only through this call, so it has
    // to come before the copy is written out.
    copy.m_assembly->setReferenceIds(references, second);
    return InstanceComponentAssemblyStyleHelper(&copy);
}

// The toolkit is built for this one call, with a definition loader from the manager.
std::wstring AssemblyStyle::instantiate(const StyleManager& manager) const
{
    return instantiate(vrex::api::ComponentModel::makeComponentToolkit(manager.createDefinitionLoader()));
}

std::wstring AssemblyStyle::Instantiate(const std::wstring& styleId, const StyleManager& manager, bool useDefault)
{
    // The cast also rejects a style of another type, so the result is then an empty text, as it is
    // for an id that is not found.
    const auto* style = dynamic_cast<const AssemblyStyle*>(manager.getStyle(styleId, GetType(), useDefault));
    return style ? style->instantiate(manager) : std::wstring();
}

std::wstring AssemblyStyle::InstanceComponentAssemblyStyleHelper(const AssemblyStyle* style)
{
    if (!style)
        return std::wstring();
    Dom body;
    style->to(body);
    if (body.isNull())
        return std::wstring();
    // The inner JSON is written with empty strings where the outer text below uses a tab and a
    // line break.
    const std::string compact = body.ToJson(std::string(), std::string());
    Dom wrapper = Dom::FromJson(std::string(kComponentStreetWrapper));
    if (!wrapper.isObject() || !wrapper.has("componentStyle"))
        return std::wstring();
    // The body goes in as a string, not as a nested object, so a reader has to parse twice: first
    // the street, then the text of this member.
    wrapper["componentStyle"] = compact;
    return Utf8ToW(wrapper.ToJson("\t", "\r\n"));
}

std::unique_ptr<AssemblyStyle> AssemblyStyle::AssemblyStyleFromInstancedStyle(const std::wstring& text)
{
    if (!StyleCache::IsInstancedStyle(text))
        return nullptr;
    bool ok = false;
    const Dom value = Dom::FromJson(ToUtf8(text), &ok);
    if (!ok)
        return nullptr;
    // Two layouts are accepted: type 15 holds the assembly as JSON text in componentStyle, while
    // type 20 is itself the assembly body. Other types give null.
    const StyleType type = Style::GetType(Utf8ToW(value["styleType"].asString()));
    auto style = std::make_unique<AssemblyStyle>();
    if (type == StyleType(15)) {
        const std::string component = value["componentStyle"].asString();
        // The street template has an empty componentStyle until it is filled, and a street left
        // that way holds no assembly.
        if (component.empty())
            return nullptr;
        bool parsed = false;
        const Dom body = Dom::FromJson(component, &parsed);
        if (!parsed || !style->from(body))
            return nullptr;
        return style;
    }
    if (type == GetType())
        return style->from(value) ? std::move(style) : nullptr;
    return nullptr;
}

bool AssemblyStyle::IsInstancedAssemblyStyle(const std::wstring& text)
{
    // Does the full parse and drops the result. A caller that also needs the assembly saves a
    // second parse by calling AssemblyStyleFromInstancedStyle directly and testing for null.
    return AssemblyStyleFromInstancedStyle(text) != nullptr;
}

bool AssemblyStyle::IsSameAssembly(const vrex::api::ComponentModel::Assembly& a,
                                   const vrex::api::ComponentModel::Assembly& b)
{
    using vrex::api::ComponentModel::Reference;
    // The id is left out on purpose, since instantiate() changes it. Offsets, elevations and the
    // width factor are compared exactly, without a tolerance.
    const auto sameReference = [](const Reference& x, const Reference& y) {
        return x.definitionId == y.definitionId && x.secondId == y.secondId && x.left == y.left
               && x.hasOffset == y.hasOffset && x.offset == y.offset && x.hasElevation == y.hasElevation
               && x.elevation == y.elevation && x.attributes == y.attributes && x.name == y.name
               && x.widthFactor == y.widthFactor;
    };
    const auto sameList = [&](const std::vector<Reference>& x, const std::vector<Reference>& y) {
        // The form with both end iterators also compares lengths, so lists of 2 and 3 references
        // differ without reading past the shorter one. Order counts too: the same references in
        // another order are not the same assembly.
        return std::equal(x.begin(), x.end(), y.begin(), y.end(), sameReference);
    };
    return sameList(a.references(), b.references()) && sameList(a.secondReferences(), b.secondReferences());
}

std::wstring AssemblyStyle::CatalogueStyleOfAssembly(const std::wstring& style, const StyleManager& manager)
{
    // An id of this type is returned as it stands, without checking that the manager has such a
    // style.
    if (StyleManager::StyleTypeFromID(style) == GetType())
        return style;
    const std::unique_ptr<AssemblyStyle> road = AssemblyStyleFromInstancedStyle(style);
    if (!road)
        return std::wstring();
    // The set is sorted, so when several catalogue styles match, the one with the lowest id in
    // string order is returned, whatever order the manager adds them in.
    std::set<std::wstring> ids;
    manager.getStyles(ids, GetTypeName(), true);
    for (const std::wstring& id : ids)
        if (const auto* entry = dynamic_cast<const AssemblyStyle*>(manager.getStyle(id, GetType(), false)))
            if (IsSameAssembly(entry->assembly(), road->assembly()))
                return id;
    return std::wstring();
}

DefinitionStyle::DefinitionStyle() : m_definition(std::make_unique<Definition>()) {}

DefinitionStyle::~DefinitionStyle() = default;

std::unique_ptr<Style> DefinitionStyle::CreateObject()
{
    return std::make_unique<DefinitionStyle>();
}

void DefinitionStyle::to(Dom& body) const
{
    Style::to(body);
    m_definition->toDom(body);
}

bool DefinitionStyle::from(const Dom& body)
{
    // The definition is read only after the base has succeeded; a failure there leaves it as it
    // was.
    return Style::from(body) && m_definition->fromDom(body);
}

void DefinitionStyle::referencedStyles(const StyleReportCallback& callback) const
{
    if (!m_definition->material().empty())
        callback(m_definition->material().c_str());
}

bool DefinitionStyle::readyToUse(const StyleCache* cache, const PathResolver*, const StyleReportCallback&) const
{
    // These checks need no cache, so a definition without points or material is refused in either
    // case.
    const Dom& coordinates = m_definition->getCoordinates();
    if (!coordinates.isArray() || coordinates.array().empty() || m_definition->material().empty())
        return false;
    return !cache
           || dynamic_cast<const MaterialStyle*>(cache->getStyle(m_definition->material(), MaterialStyle::GetType(), false));
}

// Returns a reference to the argument itself or into the static map. A caller that passes a
// temporary must copy the result before the temporary ends.
const std::wstring& DefinitionStyle::mapRenamedStyleId(const std::wstring& id)
{
    static const std::map<std::wstring, std::wstring> renamed = {
        {L"ComponentDefinition/Symmetric Sloped Median", L"ComponentDefinition/Sloped Median"},
        {L"ComponentDefinition/Partial Battered Curb", L"ComponentDefinition/Battered Curb"},
        {L"ComponentDefinition/Curb and Gutter", L"ComponentDefinition/Curb & Gutter"},
    };
    // The match is exact and includes the type prefix: "ComponentDefinition/Curb and Gutter"
    // becomes "ComponentDefinition/Curb & Gutter", while "Curb and Gutter" alone comes back
    // unchanged. The lookup runs once, so a new name is not looked up again.
    const auto found = renamed.find(id);
    return found == renamed.end() ? id : found->second;
}

} // namespace ComponentModel
} // namespace kvon
