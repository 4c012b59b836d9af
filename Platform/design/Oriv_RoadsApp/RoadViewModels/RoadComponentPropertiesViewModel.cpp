/*
 * Turns one selected part of a component road into property rows and feeds edits of those rows
 * back into a private copy of the road's components. A selection or refresh reloads the copy, then
 * rebuild() has fill() write the rows through addValue() and drops the rows fill() did not touch.
 * An edit passes through apply() twice: first on a trial copy, where a refusal cancels the change,
 * then on m_model, after which propertyChanged is emitted. m_key and m_attributes, set by fill(),
 * tell apply() what a row key means, so they must describe the rows on show.
 */
#include "RoadComponentPropertiesViewModel.h"

#include "RoadComponentDimensionsViewModel.h"

#include <Oriv_CrossSectionGeometry/Definition.h>
#include <Oriv_CrossSectionGeometry/IDefinitionTemplateLoader.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadStore.h>

#include <QString>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

namespace kvon {

using Platform::Properties::Property;

const char* const RoadComponentPropertiesViewModel::StackTitle = "StackTitle";
const char* const RoadComponentPropertiesViewModel::AssetDisplayName = "AssetDisplayName";
const char* const RoadComponentPropertiesViewModel::DefId = "DefId";
const char* const RoadComponentPropertiesViewModel::Decoration = "Decoration";
const char* const RoadComponentPropertiesViewModel::CLAttachment = "CLAttachment";
const char* const RoadComponentPropertiesViewModel::Side = "Side";
const char* const RoadComponentPropertiesViewModel::StartStation = "StartStation";
const char* const RoadComponentPropertiesViewModel::EndStation = "EndStation";
const char* const RoadComponentPropertiesViewModel::Style = "Style";
const char* const RoadComponentPropertiesViewModel::Material = "Material";
const char* const RoadComponentPropertiesViewModel::Size = "Size";
const char* const RoadComponentPropertiesViewModel::Offset = "Offset";
const char* const RoadComponentPropertiesViewModel::Spacing = "Spacing";
const char* const RoadComponentPropertiesViewModel::SpacingOffset = "SpacingOffset";
const char* const RoadComponentPropertiesViewModel::Rotation = "Rotation";
const char* const RoadComponentPropertiesViewModel::Width = "Width";
const char* const RoadComponentPropertiesViewModel::Depth = "Depth";
const char* const RoadComponentPropertiesViewModel::CurbHeight = "CurbHeight";
const char* const RoadComponentPropertiesViewModel::CurbDepth = "CurbDepth";
const char* const RoadComponentPropertiesViewModel::GutterWidth = "GutterWidth";
const char* const RoadComponentPropertiesViewModel::BatterHeight = "BatterHeight";

namespace {

// Text after the last slash: "a/b/lane.json" gives "lane.json", a path without a slash comes back
// whole, and one ending in a slash gives an empty string.
std::string rcpvmFileName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

RoadComponentPropertiesViewModel::RoadComponentPropertiesViewModel(
    int64_t sessionHandle, const ClassFeatureID& road, std::shared_ptr<ComponentModel::IDefinitionTemplateLoader> loader,
    PictureFile pictureFile)
    : m_session(sessionHandle), m_id(road), m_loader(std::move(loader)), m_pictureFile(std::move(pictureFile))
{
    // With no cache, or a feature of another type, m_road stays null. The class still works then:
    // isComponentRoad() answers false and loadComponents() falls back to the session handle.
    if (auto* cache = ModelCore::CacheManager::Instance())
        m_road = std::dynamic_pointer_cast<ModelCore::IRoadModel>(cache->getFeature(sessionHandle, road));
}

RoadComponentPropertiesViewModel::~RoadComponentPropertiesViewModel()
{
    // The handlers bound in addValue() capture this, so they must be gone before the object is, in
    // case someone else still holds a property.
    for (const auto& entry : getProperties())
        entry.second->unbind(this);
}

bool RoadComponentPropertiesViewModel::isComponentRoad() const
{
    return m_road && m_road->isComponentRoad();
}

std::string RoadComponentPropertiesViewModel::attributeKey(const std::string& attribute)
{
    std::string key = attribute;
    // The cast matters: std::toupper is undefined for negative values, which a plain char can hold
    // in non-ASCII text.
    if (!key.empty())
        key[0] = char(std::toupper(static_cast<unsigned char>(key[0])));
    return key;
}

// Works from m_key and m_model, so fill() has to set m_key before asking. An offset of -2 with a
// width of 4 spans -2 to 2 and is attached; with a width of 2 the span ends at 0, merely touches
// the centreline and is not.
bool RoadComponentPropertiesViewModel::isComponentCLAttached() const
{
    const Dom* reference = m_key.type() == 1 ? m_model.findReference(m_key.component()) : nullptr;
    if (!reference || !(*reference)["offset"].isNumber())
        return false;
    const Dom& own = (*reference)["width"];
    // The road's override of the width wins over the reference's own width; with neither a number
    // the width is 0, and then no offset can satisfy both tests below.
    const Dom& overridden = (*reference)["attributes"].isObject() ? (*reference)["attributes"]["width"] : Dom();
    const double width = overridden.isNumber() ? overridden.asDouble() : own.isNumber() ? own.asDouble() : 0.0;
    const double offset = (*reference)["offset"].asDouble();
    return offset < 0.0 && offset + width > 0.0;
}

// The list is cleared first, so a false result also leaves it empty rather than holding an earlier
// answer.
bool RoadComponentPropertiesViewModel::getCenterlineAttachmentChoices(std::vector<int>& sides) const
{
    sides.clear();
    if (!isComponentCLAttached())
        return false;
    sides = {0, 2};
    return true;
}

// Prefers the road's own context over the session to find the database. False means that there was
// no database or the load failed, and the caller must then not use the model.
bool RoadComponentPropertiesViewModel::loadComponents(ComponentModel::ComponentRoadModel& model) const
{
    Database* db = ModelCore::CacheManager::DatabaseFromContext(m_road ? m_road->context() : m_session);
    return db && ComponentModel::ComponentRoadStore::load(db, m_id.featureID, Dom::Array(), model);
}

void RoadComponentPropertiesViewModel::setSelectedComponent(const ObjectInfo& part)
{
    m_part = part;
    // Loaded into a local so that a failed load leaves the previous components in m_model. A
    // successful one replaces them, including edits that were never stored. The rows are rebuilt
    // in both cases, since the selected part may have changed.
    ComponentModel::ComponentRoadModel model;
    if (loadComponents(model))
        m_model = std::move(model);
    rebuild();
}

void RoadComponentPropertiesViewModel::refreshProperties()
{
    setSelectedComponent(m_part);
}

// Creates the row on first use and afterwards just updates its value. Whether a row is writable,
// and so has handlers, is settled at creation; a later call with another flag does not alter an
// existing row. Marking the key in m_kept is what saves the row from removal in rebuild().
void RoadComponentPropertiesViewModel::addValue(const std::string& key, const Dom& value, bool writable)
{
    m_kept.insert(key);
    std::shared_ptr<Property> property = getProperty(key);
    if (!property) {
        property = addProperty(key, writable ? Property::ReadWrite : Property::Read);
        if (writable) {
            property->bindChanging(this, [this, key](const Property* p, const Dom& v, bool* cancel) {
                if (m_refreshing)
                    return;
                // Rows built anew (other display units) give the value back
                // through their rounding: that is no edit.
                const Dom& old = p->getValue();
                // The tolerance is relative, with a floor for small values: an old value of 50
                // tolerates a difference of 5e-5, while 0.2 tolerates 1e-6. Values that are not
                // both numbers always count as an edit.
                if (old.isNumber() && v.isNumber()
                    && std::abs(old.asDouble() - v.asDouble()) <= 1e-6 * std::max(1.0, std::abs(old.asDouble()))) {
                    // The changing handler cannot tell the changed handler directly that this was
                    // no edit, so it leaves the key here for it to find.
                    m_roundTrip = key;
                    return;
                }
                // Tried on a copy because the change may yet be refused; m_model is touched only
                // in the changed handler, once the property has taken the value.
                ComponentModel::ComponentRoadModel trial = m_model;
                std::wstring why;
                if (!apply(trial, key, v, why)) {
                    if (cancel)
                        *cancel = true;
                    editRefused.emit(true, why);
                }
            });
            property->bindChanged(this, [this, key](const Property*, const Dom& v) {
                if (m_refreshing)
                    return;
                if (m_roundTrip == key) {
                    // Cleared after one use, otherwise the next real edit of this row would be
                    // skipped too.
                    m_roundTrip.clear();
                    return;
                }
                std::wstring why;
                // The model is updated before the signal goes out, so a listener that reads
                // componentModel() already finds the new value there.
                if (apply(m_model, key, v, why))
                    propertyChanged.emit(true, m_road, key, v, true);
            });
        }
    }
    // The value comes from the model, so both handlers must ignore it; without the flag a refresh
    // would be applied and announced as a user's edit.
    m_refreshing = true;
    property->setValue(value);
    m_refreshing = false;
}

void RoadComponentPropertiesViewModel::rebuild()
{
    // Values are set in place, so rows bound to them stay bound; rows of
    // another kind of part do not linger.
    m_kept.clear();
    // m_kept has to be empty before this call: fill() adds the keys it writes and also consults
    // the set to detect names already taken.
    fill();
    // Keys are gathered first and removed afterwards, so the property list is not altered while it
    // is being walked.
    std::vector<std::string> stale;
    for (const auto& entry : getProperties())
        if (!m_kept.count(entry.first))
            stale.push_back(entry.first);
    for (const std::string& key : stale) {
        getProperty(key)->unbind(this);
        removeProperty(key);
    }
}

// Starts from an empty key and attribute map, so each early return leaves a consistent state: with
// no part found, no rows are written and rebuild() removes the old ones. Decorations are looked up
// before components, so an id found as a decoration is never treated as a component.
void RoadComponentPropertiesViewModel::fill()
{
    m_attributes.clear();
    m_key = ModelCore::TypeComponentKey();
    const int64_t id = m_part.featurePartID();
    const ComponentModel::RoadDecoration* decoration = id > 0 ? m_model.findDecoration(id) : nullptr;
    // Any other selection must not keep offering the dimensions of the decoration shown before.
    if (!decoration)
        m_dimensions.reset();
    if (id <= 0)
        return;
    if (decoration) {
        m_key = ModelCore::TypeComponentKey(2, id);
        addValue(StackTitle, Dom("Decoration"), false);
        addValue(AssetDisplayName, Dom(rcpvmFileName(decoration->style)), false);
        addValue(DefId, Dom(decoration->style), false);
        addValue(Style, Dom(decoration->style), false);
        addValue(StartStation, Dom(decoration->start), false);
        addValue(EndStation, Dom(decoration->end), false);
        // The rows stay bound to the same dimensions across a refresh.
        if (m_dimensions && m_dimensions->decorationId() == id)
            m_dimensions->reset(*decoration);
        else
            m_dimensions = std::make_shared<RoadComponentDimensionsViewModel>(
                *decoration, [this](const auto& values, std::wstring& why) { return storeDimensions(values, why); },
                m_pictureFile);
        return;
    }
    const Dom* reference = m_model.findReference(id);
    if (!reference)
        return;
    // Must come before isComponentCLAttached() below, which answers false unless the key says
    // component.
    m_key = ModelCore::TypeComponentKey(1, id);
    const std::string definition = (*reference)["definition"].asString();
    const std::string name = (*reference)["name"].isString() ? (*reference)["name"].asString() : std::string();
    double start = 0.0, end = 0.0;
    m_model.componentRange(id, start, end);
    addValue(StackTitle, Dom("Component"), false);
    addValue(AssetDisplayName, Dom(name.empty() ? rcpvmFileName(definition) : name), false);
    addValue(DefId, Dom(rcpvmFileName(definition)), false);
    // Any side other than "left" is shown as right, and the attachment value below follows the
    // same rule with 0 and 2, the numbers getCenterlineAttachmentChoices() offers.
    addValue(Side, Dom((*reference)["side"].asString() == "left" ? "Left" : "Right"), false);
    if (isComponentCLAttached())
        addValue(CLAttachment, Dom((*reference)["side"].asString() == "left" ? 0 : 2), false);
    addValue(StartStation, Dom(start), false);
    addValue(EndStation, Dom(end), false);
    const ComponentModel::Definition* loaded = nullptr;
    if (m_loader && !definition.empty()) {
        // An unreadable definition costs the rows that depend on it, not the whole panel: loaded
        // stays null, the failure is logged, and the rows above and the material remain.
        try {
            loaded = m_loader->loadDefinition(QString::fromStdString(definition).toStdWString());
        } catch (const std::exception& e) {
            KVON_LOG(Log::Warning,
                     L"The component's definition cannot be read: " << QString::fromUtf8(e.what()).toStdWString());
        }
    }
    const Dom& ownMaterial = (*reference)["style"];
    std::string material = ownMaterial.isString() ? ownMaterial.asString() : std::string();
    if (material.empty() && loaded)
        material = QString::fromStdWString(loaded->material()).toStdString();
    // Added even when empty, so a material can be given to a component that has none. Being added
    // before the attributes, it also keeps an attribute called "material" from taking its key.
    addValue(Material, Dom(material), true);
    if (!loaded || !loaded->getAttributes().isObject())
        return;
    const Dom& overrides = (*reference)["attributes"];
    for (const Dom::Member& attribute : loaded->getAttributes().objects()) {
        const std::string key = attributeKey(attribute.first);
        // A name the part's own rows use already is not taken twice.
        if (key.empty() || m_kept.count(key))
            continue;
        // Keeps the definition's own spelling, because the upper-case row key cannot be turned
        // back reliably; apply() needs the original name to store the override.
        m_attributes[key] = attribute.first;
        // A numeric override wins over the definition's default: with a default of 3.0 and an
        // override of 3.5 the row shows 3.5. An override that is not a number is passed over.
        const Dom& own = overrides.isObject() ? overrides[attribute.first] : Dom();
        addValue(key, Dom(own.isNumber() ? own.asDouble() : attribute.second.asDouble()), true);
    }
}

// The values are applied in turn to one trial copy, so later ones are checked against the earlier
// ones. The first refusal emits its reason and leaves m_model as it was.
bool RoadComponentPropertiesViewModel::storeDimensions(const std::vector<std::pair<std::string, Dom>>& values,
                                                       std::wstring& why)
{
    // All of them or none.
    ComponentModel::ComponentRoadModel trial = m_model;
    for (const auto& [key, value] : values)
        if (!apply(trial, key, value, why)) {
            editRefused.emit(true, why);
            return false;
        }
    m_model = std::move(trial);
    return true;
}

// Const, and writes only to the model passed in, which lets the same code serve both trial runs
// and the real change. The meaning of key depends on m_key: a decoration field, a component's
// material or a definition attribute.
bool RoadComponentPropertiesViewModel::apply(ComponentModel::ComponentRoadModel& model, const std::string& key,
                                             const Dom& value, std::wstring& why) const
{
    const int64_t id = m_key.component();
    const bool styleKey = (m_key.type() == 2 && key == Style) || (m_key.type() == 1 && key == Material);
    // An empty style skips the check, so clearing a style is left to the model to accept or
    // refuse.
    if (styleKey && m_styleCheck && value.isString() && !value.asString().empty()) {
        why = m_styleCheck(value.asString());
        if (!why.empty())
            return false;
    }
    if (m_key.type() == 2) {
        const ComponentModel::RoadDecoration* found = model.findDecoration(id);
        if (!found) {
            why = L"The decoration is not on this road.";
            return false;
        }
        // The whole decoration is copied and one field changed, so updateDecoration() sees the new
        // value together with the others. A value that is not a number becomes NaN rather than a
        // plausible 0.
        ComponentModel::RoadDecoration changed = *found;
        if (key == Style)
            changed.style = value.isString() ? value.asString() : std::string();
        else if (key == Size)
            changed.size = value.isNumber() ? value.asDouble() : NAN;
        else if (key == Offset)
            changed.offset = value.isNumber() ? value.asDouble() : NAN;
        else if (key == Spacing)
            changed.spacing = value.isNumber() ? value.asDouble() : NAN;
        else if (key == SpacingOffset)
            changed.spacingOffset = value.isNumber() ? value.asDouble() : NAN;
        else if (key == Rotation)
            changed.rotation[2] = value.isNumber() ? value.asDouble() : NAN;
        return model.updateDecoration(changed, &why);
    }
    if (m_key.type() == 1 && key == Material)
        return model.setComponentMaterial(id, value.isString() ? value.asString() : std::string(), &why);
    const auto attribute = m_attributes.find(key);
    // Rows such as the stations and side have no entry in m_attributes and end here with a reason.
    if (m_key.type() != 1 || attribute == m_attributes.end()) {
        why = L"The value cannot be changed here.";
        return false;
    }
    const double v = value.isNumber() ? value.asDouble() : NAN;
    // Matched anywhere in the name and without regard to case, so "gutterWidth" and "curbHeight"
    // are covered: 0 is refused for either, while 0 for "curbDepth" goes on to the model. NaN also
    // goes on, as it is not finite.
    QString lower = QString::fromStdString(attribute->second).toLower();
    // A component of no width or height would vanish from the road.
    if (std::isfinite(v) && (lower.contains(QLatin1String("width")) || lower.contains(QLatin1String("height")))
        && v <= 0.0) {
        why = L"The width and height of a component must be greater than zero.";
        return false;
    }
    return model.setComponentAttribute(id, attribute->second, v, &why);
}

} // namespace kvon
