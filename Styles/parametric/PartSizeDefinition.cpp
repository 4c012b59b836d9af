#include "PartSizeDefinition.h"

#include "PartCatalog.h"
#include "PartDefinition.h"

#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_ContentManager/PartsManager.h>
#include <Styles/parametric/ParametricInstanceManager.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <Oriv_ShapeExport/CrossSections.h>

#include <istream>

namespace kvon::ParametricPartCatalog {

struct PartSizeDefinition_ : ContentManagement::Match {
    explicit PartSizeDefinition_(const ContentManagement::Match& match) : ContentManagement::Match(match) {}

    std::shared_ptr<ContentManagement::PartsManager> partsManager;
    std::shared_ptr<ParametricInstanceManager> crossSectionManager;
    std::string name;
    std::string id;
    std::string familyId;
    std::string crossSectionUri;
    std::string bitmapFileName;
    bool crossSectionFileUsable = true;
    double metresPerUnit = 1.0;
    std::shared_ptr<ShapeExport::CrossSections> cachedCrossSections;
    bool cacheNormalised = false;
    ContentManagement::PartProperties properties;
};

namespace {

const std::string partSizeEmptyText;

std::shared_ptr<ContentManagement::ContentLibrary> partSizeLibrary(const PartSizeDefinition_& state)
{
    return state.partsManager ? state.partsManager->library() : nullptr;
}

// Equality of a request value against a reference value, by the kind of
// the reference: reals within 0.001, booleans and texts exactly; any other
// kind never matches, so it always counts as changed.
bool partSizeValuesEqual(const Dom& a, const Dom& b)
{
    if (a.isDouble()) {
        const double d = a.asDouble() - b.asDouble();
        return d * d <= 0.000001;
    }
    if (a.isBool())
        return a.asBool() == b.asBool();
    if (a.isString())
        return a.asString() == b.asString();
    return false;
}

} // namespace

PartSizeDefinition::PartSizeDefinition(const std::shared_ptr<PartDefinition>& family_,
                                       const ContentManagement::Match& match)
    : state(std::make_shared<PartSizeDefinition_>(match)), family(family_)
{
    PartSizeDefinition_& s = *state;
    const std::shared_ptr<PartCatalog> catalog = family ? family->catalog() : nullptr;
    if (catalog) {
        s.partsManager = catalog->PartsManager();
        s.crossSectionManager = catalog->CrossSectionManager();
    }
    s.properties = match.getProperties();
    const std::shared_ptr<ContentManagement::ContentLibrary> library = partSizeLibrary(s);
    if (family)
        s.familyId = family->FamilyId();
    for (const auto& property : s.properties) {
        if (property.first == "Size")
            s.name = property.second;
        else if (property.first == "PartSizeId")
            s.id = property.second;
        else if (property.first == "LengthUnit")
            s.metresPerUnit = UnitConverter::UnitToMeters(UnitConverter::EnglishAbbrToUnit(Utf8ToW(property.second)), 1.0);
    }
    // Files of a size lie beside its family's item.
    std::string baseUri = catalog ? catalog->getPartUri(s.familyId) : std::string();
    const std::size_t cut = baseUri.find(s.familyId + ".PraxItem");
    if (cut != std::string::npos)
        baseUri.resize(cut);
    if (!s.id.empty())
        s.crossSectionUri = baseUri + s.id + ".json";
    std::vector<std::string> candidates;
    if (!s.id.empty())
        candidates.push_back(s.id);
    if (!s.familyId.empty())
        candidates.push_back(s.familyId);
    if (candidates.empty())
        return;
    if (library)
        for (const std::string& candidate : candidates)
            for (const char* extension : {"png", "jpg"}) {
                const std::wstring path = library->getFilePath(Utf8ToW(baseUri + candidate + "." + extension));
                if (!path.empty() && File::Exists(path)) {
                    s.bitmapFileName = ToUtf8(path);
                    return;
                }
            }
    s.bitmapFileName = baseUri + candidates.back() + ".png";
}

PartSizeDefinition::~PartSizeDefinition() = default;

const std::string& PartSizeDefinition::Id() const { return state->id; }
const std::string& PartSizeDefinition::Name() const { return state->name; }
const std::string& PartSizeDefinition::FamilyId() const { return family->FamilyId(); }
const std::string& PartSizeDefinition::BitMapFileName() const { return state->bitmapFileName; }
const std::string& PartSizeDefinition::CrossSectionUri() const { return state->crossSectionUri; }

const std::string& PartSizeDefinition::GetProperty(const std::string& key) const
{
    for (const auto& property : state->properties)
        if (property.first == key)
            return property.second;
    return partSizeEmptyText;
}

const ContentManagement::PartProperties& PartSizeDefinition::GetProperties() const
{
    return state->properties;
}

std::vector<std::pair<std::wstring, Dom>> PartSizeDefinition::GeometryParameters() const
{
    std::vector<std::pair<std::wstring, Dom>> parameters;
    const std::shared_ptr<ContentManagement::PartDimensionDetails> details = family->partDimensionDetails();
    const Dom& values = state->geometryParamValues();
    if (!values.isObject())
        return parameters;
    for (const auto& member : values.objects()) {
        const Dom& value = member.second;
        const auto dimension = details ? details->findDimension(member.first) : nullptr;
        Dom out;
        if (value.isNumber()) {
            const double x = value.asDouble();
            if (dimension && dimension->dataType() == ContentManagement::BooleanValue)
                out = value;
            else if (dimension
                     && (dimension->type() == ContentManagement::Angle
                         || dimension->type() == ContentManagement::PlainNumber
                         || dimension->dataType() == ContentManagement::IntegerValue
                         || dimension->dataType() == ContentManagement::EnumerationValue))
                out = x;
            else
                out = x * state->metresPerUnit;
        } else if (value.isBool()) {
            out = value;
        } else if (value.isString()) {
            if (!details)
                out = Dom();
            else if (dimension && dimension->dataType() == ContentManagement::EnumerationValue
                     && !dimension->enumerationStrings().empty())
                out = dimension->enumerationStringToKey(value.asString());
            else
                out = value;
        }
        parameters.emplace_back(Utf8ToW(member.first), out);
    }
    return parameters;
}

std::map<std::string, ContentManagement::PartSizeDimensionDescriptor> PartSizeDefinition::PartSizeDescriptors() const
{
    std::map<std::string, ContentManagement::PartSizeDimensionDescriptor> descriptors;
    const std::shared_ptr<ContentManagement::PartDimensionDetails> details = family->partDimensionDetails();
    const Dom& values = state->geometryParamValues();
    if (!values.isObject())
        return descriptors;
    for (const auto& member : values.objects()) {
        const Dom& value = member.second;
        const auto dimension = details ? details->findDimension(member.first) : nullptr;
        char code = 'R';
        if (value.isNumber()) {
            code = 'L';
            if (dimension) {
                const int dataType = dimension->dataType();
                if (dimension->type() == ContentManagement::Angle)
                    code = 'A';
                else if (dataType == ContentManagement::IntegerValue || dataType == ContentManagement::EnumerationValue)
                    code = 'I';
                else if (dataType == ContentManagement::BooleanValue)
                    code = 'B';
                else if (dimension->type() == ContentManagement::PlainNumber)
                    code = 'R';
            }
        } else if (value.isBool()) {
            code = 'B';
        } else if (value.isString()) {
            if (!details)
                code = 'R';
            else if (dimension && dimension->dataType() == ContentManagement::EnumerationValue
                     && !dimension->enumerationStrings().empty())
                code = 'I';
            else
                code = 'S';
        }
        descriptors[member.first] = code;
    }
    return descriptors;
}

void PartSizeDefinition::CombineOveridesWithDefaults(const Dom& overrides, Dom& output) const
{
    std::map<std::wstring, Dom> combined;
    for (const auto& parameter : GeometryParameters())
        if (!parameter.second.isNull())
            combined[parameter.first] = parameter.second;
    for (const auto& member : overrides.objects())
        combined[Utf8ToW(member.first)] = member.second;
    for (const auto& entry : combined)
        output[ToUtf8(entry.first)] = entry.second;
}

bool PartSizeDefinition::OverridesAreCustom(const PartSizeOverrides* overrides) const
{
    if (!overrides || overrides->empty())
        return false;
    for (const auto& parameter : GeometryParameters()) {
        if (parameter.second.isNull())
            continue;
        const auto found = overrides->find(parameter.first);
        if (found != overrides->end() && !partSizeValuesEqual(parameter.second, found->second))
            return true;
    }
    return false;
}

bool PartSizeDefinition::precomputedOpen(bool normalised, bool& failedRead) const
{
    PartSizeDefinition_& s = *state;
    failedRead = false;
    if (normalised != s.cacheNormalised)
        s.cachedCrossSections.reset();
    s.cacheNormalised = normalised;
    const std::shared_ptr<ContentManagement::ContentLibrary> library = partSizeLibrary(s);
    const bool open = s.crossSectionFileUsable && !s.crossSectionUri.empty() && library;
    if (open && !s.cachedCrossSections) {
        s.cachedCrossSections = std::make_shared<ShapeExport::CrossSections>(1.0);
        const std::unique_ptr<std::istream> stream = library->getInputStream(Utf8ToW(s.crossSectionUri), true);
        if (stream) {
            s.cachedCrossSections->From(*stream);
            if (normalised)
                s.cachedCrossSections->NormalizeVertical();
        } else {
            // Missing for good: this and every later request is generated.
            s.crossSectionFileUsable = false;
            failedRead = true;
        }
    }
    return open;
}

std::shared_ptr<ShapeExport::CrossSections> PartSizeDefinition::single(bool normalised,
                                                                       const PartSizeOverrides* overrides,
                                                                       std::wstring& name) const
{
    name.clear();
    bool failedRead = false;
    if (precomputedOpen(normalised, failedRead)) {
        const bool custom = failedRead || OverridesAreCustom(overrides);
        name = Utf8ToW(state->crossSectionUri);
        if (!custom)
            return state->cachedCrossSections;
    }
    auto result = std::make_shared<ShapeExport::CrossSections>(1.0);
    if (!state->crossSectionManager) {
        name.clear();
        return result;
    }
    Dom parameters = Dom::Object();
    if (overrides)
        for (const auto& entry : *overrides)
            parameters[ToUtf8(entry.first)] = entry.second;
    Dom made;
    name = state->crossSectionManager->getA2D(Utf8ToW(state->familyId), Utf8ToW(state->id), parameters, made);
    if (!name.empty()) {
        result->From(made);
        if (normalised)
            result->NormalizeVertical();
    }
    return result;
}

const std::shared_ptr<ShapeExport::CrossSections> PartSizeDefinition::GetCrossSections(
    bool normalised, const PartSizeOverrides* overrides) const
{
    std::wstring name;
    return single(normalised, overrides, name);
}

void PartSizeDefinition::CrossSectionCacheFileName(const PartSizeOverrides* overrides, std::wstring& name) const
{
    single(state->cacheNormalised, overrides, name);
}

void PartSizeDefinition::seriesRequests(const std::vector<const PartSizeOverrides*>& requests,
                                        std::vector<Dom>& differences, std::vector<Dom>& full) const
{
    const std::vector<std::pair<std::wstring, Dom>> defaults = GeometryParameters();
    std::map<std::wstring, Dom> previous;
    for (const PartSizeOverrides* overrides : requests) {
        std::map<std::wstring, Dom> parameters;
        for (const auto& parameter : defaults)
            if (!parameter.second.isNull())
                parameters[parameter.first] = parameter.second;
        if (overrides)
            for (const auto& entry : *overrides)
                parameters[entry.first] = entry.second;
        std::map<std::wstring, Dom> difference = parameters;
        for (auto entry = difference.begin(); entry != difference.end();) {
            bool same = false;
            if (previous.empty()) {
                for (const auto& parameter : defaults)
                    if (parameter.first == entry->first && !parameter.second.isNull()) {
                        same = partSizeValuesEqual(parameter.second, entry->second);
                        break;
                    }
            } else {
                const auto before = previous.find(entry->first);
                same = before != previous.end() && partSizeValuesEqual(before->second, entry->second);
            }
            entry = same ? difference.erase(entry) : std::next(entry);
        }
        previous = parameters;
        Dom d = Dom::Object();
        for (const auto& entry : difference)
            d[ToUtf8(entry.first)] = entry.second;
        Dom f = Dom::Object();
        for (const auto& entry : parameters)
            f[ToUtf8(entry.first)] = entry.second;
        differences.push_back(d);
        full.push_back(f);
    }
}

Dom PartSizeDefinition::seriesDefaults() const
{
    Dom defaults = Dom::Object();
    for (const auto& parameter : GeometryParameters())
        defaults[ToUtf8(parameter.first)] = parameter.second.isNull() ? Dom(0.0) : parameter.second;
    return defaults;
}

std::vector<std::shared_ptr<ShapeExport::CrossSections>>
PartSizeDefinition::multiple(bool normalised, const std::vector<PartSizeOverrides>& overrides,
                             std::vector<std::wstring>& names) const
{
    std::vector<std::shared_ptr<ShapeExport::CrossSections>> results(overrides.size());
    names.assign(overrides.size(), std::wstring());
    std::vector<std::size_t> generated;
    std::vector<const PartSizeOverrides*> requests;
    for (std::size_t i = 0; i < overrides.size(); ++i) {
        bool failedRead = false;
        if (precomputedOpen(normalised, failedRead)) {
            const bool custom = failedRead || OverridesAreCustom(&overrides[i]);
            names[i] = Utf8ToW(state->crossSectionUri);
            results[i] = state->cachedCrossSections;
            if (!custom)
                continue;
        }
        generated.push_back(i);
        requests.push_back(&overrides[i]);
    }
    if (generated.empty())
        return results;
    if (!state->crossSectionManager) {
        for (const std::size_t i : generated)
            names[i].clear();
        return results;
    }
    std::vector<Dom> differences;
    std::vector<Dom> full;
    seriesRequests(requests, differences, full);
    std::vector<Dom> made;
    std::vector<std::wstring> madeNames;
    state->crossSectionManager->getMultipleA2D(Utf8ToW(state->familyId), Utf8ToW(state->id), differences, full,
                                               seriesDefaults(), made, &madeNames);
    for (std::size_t j = 0; j < generated.size(); ++j) {
        const std::size_t i = generated[j];
        names[i] = j < madeNames.size() ? madeNames[j] : std::wstring();
        if (names[i].empty() || j >= made.size())
            continue;
        results[i] = std::make_shared<ShapeExport::CrossSections>(1.0);
        results[i]->From(made[j]);
        if (normalised)
            results[i]->NormalizeVertical();
    }
    return results;
}

std::vector<std::shared_ptr<ShapeExport::CrossSections>>
PartSizeDefinition::GetMultipleCrossSections(bool normalised, const std::vector<PartSizeOverrides>& overrides) const
{
    std::vector<std::wstring> names;
    return multiple(normalised, overrides, names);
}

void PartSizeDefinition::MultipleCrossSectionCacheFileNames(const std::vector<PartSizeOverrides>& overrides,
                                                            std::vector<std::wstring>& names) const
{
    multiple(state->cacheNormalised, overrides, names);
}

std::vector<std::wstring> PartSizeDefinition::GetMultipleSFF(const std::vector<PartSizeOverrides>& overrides,
                                                             const std::vector<const AssemblyGenerationInfo*>& infos) const
{
    if (!state->crossSectionManager)
        return std::vector<std::wstring>(overrides.size());
    std::vector<const PartSizeOverrides*> requests;
    for (const PartSizeOverrides& entry : overrides)
        requests.push_back(&entry);
    std::vector<Dom> differences;
    std::vector<Dom> full;
    seriesRequests(requests, differences, full);
    return state->crossSectionManager->getMultipleSFF(Utf8ToW(state->familyId), Utf8ToW(state->id), differences,
                                                      full, seriesDefaults(), infos, true);
}

PartSizeDefinition PartSizeDefinition::FindByProperty(const std::shared_ptr<PartDefinition>& family_,
                                                      const std::string& key, const std::string& value)
{
    if (!family_)
        return PartSizeDefinition();
    for (const ContentManagement::Match& match : *family_)
        for (const auto& property : match.getProperties())
            if (property.first == key && property.second == value)
                return PartSizeDefinition(family_, match);
    return PartSizeDefinition();
}

PartSizeDefinition PartSizeDefinition::FindById(const std::shared_ptr<PartDefinition>& family_, const std::string& id)
{
    return FindByProperty(family_, "PartSizeId", id);
}

PartSizeDefinition PartSizeDefinition::FindByName(const std::shared_ptr<PartDefinition>& family_,
                                                  const std::string& name)
{
    return FindByProperty(family_, "Size", name);
}

} // namespace kvon::ParametricPartCatalog
