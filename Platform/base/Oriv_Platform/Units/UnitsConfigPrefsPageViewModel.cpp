/*
 * Keeps an editable tree of cultures, domains, unit types and units, parsed from the JSON text
 * that UnitsManager supplies. Getters walk the tree by name and copy what they find into the
 * caller's vector, and setters change flags and decimals in the tree alone. A name that is not
 * found leaves a getter's result empty and makes a setter do nothing. Only saveSettings turns the
 * tree back into JSON and passes it on, so edits that are not saved vanish with the object.
 */
#include "UnitsConfigPrefsPageViewModel.h"

#include <Oriv_Platform/Units/UnitsManager.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kvon {

// Named, not anonymous: Private holds them.
namespace unitsviewmodel {

// One unit on offer for a type. The setters find it by `unit`, while `suffix` is only carried
// along for display.
struct UcvUnit {
    std::string unit;
    std::string suffix;
    int precision = 0;
    // The setters keep one unit per type active; parsing takes the flags as they stand in the
    // text.
    bool active = false;
};
struct UcvType {
    std::string name;
    std::vector<UcvUnit> units;
};
struct UcvDomain {
    std::string name;
    std::vector<UcvType> types;
};
struct UcvCulture {
    std::string name;
    bool active = false;
    std::vector<UcvDomain> domains;
};

} // namespace unitsviewmodel

using namespace unitsviewmodel;

namespace {

// Yields an empty string when the key is absent or its value is not a string.
std::string ucvText(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString().toStdString();
}

// Builds the tree from the outside in and keeps the order of the JSON arrays, which is also the
// order the getters report.
std::vector<UcvCulture> ucvParse(const std::string& json)
{
    std::vector<UcvCulture> cultures;
    // Text that does not parse gives an empty object and so an empty list of cultures, with no
    // error reported.
    const QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
    for (const QJsonValue& cv : root.value(QLatin1String("UnitCulture")).toArray()) {
        const QJsonObject co = cv.toObject();
        UcvCulture culture{ucvText(co, "Name"), co.value(QLatin1String("Active")).toBool(), {}};
        for (const QJsonValue& dv : co.value(QLatin1String("Domain")).toArray()) {
            const QJsonObject dobj = dv.toObject();
            UcvDomain domain{ucvText(dobj, "Name"), {}};
            for (const QJsonValue& tv : dobj.value(QLatin1String("UnitType")).toArray()) {
                const QJsonObject to = tv.toObject();
                UcvType type{ucvText(to, "Name"), {}};
                for (const QJsonValue& uv : to.value(QLatin1String("Units")).toArray()) {
                    const QJsonObject uo = uv.toObject();
                    // A missing Precision reads as 0 and a missing Active as false.
                    type.units.push_back({ucvText(uo, "Unit"), ucvText(uo, "Suffix"),
                                          uo.value(QLatin1String("Precision")).toInt(),
                                          uo.value(QLatin1String("Active")).toBool()});
                }
                // Moved in only after its units are complete, since the local is not used again.
                domain.types.push_back(std::move(type));
            }
            culture.domains.push_back(std::move(domain));
        }
        cultures.push_back(std::move(culture));
    }
    return cultures;
}

// The counterpart of ucvParse, and the key names must agree in both. Only the keys written here
// survive a load and save, so a new setting needs a field in the structs and a line in each
// function.
std::string ucvWrite(const std::vector<UcvCulture>& cultures)
{
    QJsonArray ca;
    for (const UcvCulture& culture : cultures) {
        QJsonArray da;
        for (const UcvDomain& domain : culture.domains) {
            QJsonArray ta;
            for (const UcvType& type : domain.types) {
                QJsonArray ua;
                for (const UcvUnit& unit : type.units)
                    ua.append(QJsonObject{{QLatin1String("Unit"), QString::fromStdString(unit.unit)},
                                          {QLatin1String("Suffix"), QString::fromStdString(unit.suffix)},
                                          {QLatin1String("Precision"), unit.precision},
                                          {QLatin1String("Active"), unit.active}});
                // The unit array must be filled by now: the object takes its own copy, and later
                // additions to `ua` would not reach it.
                ta.append(QJsonObject{{QLatin1String("Name"), QString::fromStdString(type.name)},
                                      {QLatin1String("Units"), ua}});
            }
            da.append(QJsonObject{{QLatin1String("Name"), QString::fromStdString(domain.name)},
                                  {QLatin1String("UnitType"), ta}});
        }
        ca.append(QJsonObject{{QLatin1String("Name"), QString::fromStdString(culture.name)},
                              {QLatin1String("Active"), culture.active},
                              {QLatin1String("Domain"), da}});
    }
    // The version is a constant here; ucvParse does not read it.
    return QJsonDocument(QJsonObject{{QLatin1String("Version"), 1}, {QLatin1String("UnitCulture"), ca}})
        .toJson()
        .toStdString();
}

} // namespace

// The lookups return pointers into the vectors, so a pointer must not be kept once `cultures` is
// replaced, as restoreDefaults does. The const getters can call them because unique_ptr does not
// pass constness on to what it points to.
struct UnitsConfigPrefsPageViewModel::Private {
    std::vector<UcvCulture> cultures;

    UcvCulture* culture(const std::string& name)
    {
        for (UcvCulture& c : cultures)
            if (c.name == name)
                return &c;
        return nullptr;
    }
    UcvDomain* domain(const std::string& cultureName, const std::string& name)
    {
        if (UcvCulture* c = culture(cultureName))
            for (UcvDomain& dm : c->domains)
                if (dm.name == name)
                    return &dm;
        return nullptr;
    }
    // Resolves culture, then domain, then type, and gives null as soon as one of them is missing.
    // The same type name may thus occur in several domains with separate settings.
    UcvType* type(const std::string& cultureName, const std::string& domainName, const std::string& name)
    {
        UcvDomain* dm = domain(cultureName, domainName);
        if (!dm)
            return nullptr;
        for (UcvType& t : dm->types)
            if (t.name == name)
                return &t;
        return nullptr;
    }
};

UnitsConfigPrefsPageViewModel::UnitsConfigPrefsPageViewModel()
    : d(std::make_unique<Private>())
{
    // A snapshot: changes made in the manager after this point do not show up here.
    d->cultures = ucvParse(UnitsManager::settingsJson());
}

// Defined here because Private is incomplete in the header, and unique_ptr needs the full type to
// delete it.
UnitsConfigPrefsPageViewModel::~UnitsConfigPrefsPageViewModel() = default;

void UnitsConfigPrefsPageViewModel::getUnitCultures(std::vector<std::pair<std::string, bool>>& cultures) const
{
    // Clearing first lets a caller reuse one vector without collecting old entries.
    cultures.clear();
    for (const UcvCulture& c : d->cultures)
        cultures.emplace_back(c.name, c.active);
}

void UnitsConfigPrefsPageViewModel::getDomainsInUnitCulture(const std::string& culture,
                                                            std::vector<std::string>& domains) const
{
    domains.clear();
    if (const UcvCulture* c = d->culture(culture))
        for (const UcvDomain& dm : c->domains)
            domains.push_back(dm.name);
}

// Takes the domain before the culture, the reverse of the other methods and of Private::domain.
// All are strings, so swapped arguments compile and merely find nothing.
void UnitsConfigPrefsPageViewModel::getUnitTypesInfoForDomainAndUnitCulture(const std::string& domain,
                                                                            const std::string& culture,
                                                                            std::vector<UnitTypeInfo>& types) const
{
    types.clear();
    const UcvDomain* dm = d->domain(culture, domain);
    if (!dm)
        return;
    for (const UcvType& t : dm->types) {
        // A type without an active unit is still listed, with an empty suffix and 0 decimals.
        UnitTypeInfo info{t.name, {}, 0};
        for (const UcvUnit& u : t.units)
            if (u.active)
                info = {t.name, u.suffix, u.precision};
        types.push_back(info);
    }
}

void UnitsConfigPrefsPageViewModel::getUOMForUnitType(const std::string& culture, const std::string& domain,
                                                      const std::string& unitType, std::vector<UomInfo>& units) const
{
    units.clear();
    if (const UcvType* t = d->type(culture, domain, unitType))
        for (const UcvUnit& u : t->units)
            units.push_back({u.suffix, u.unit, u.precision, u.active});
}

void UnitsConfigPrefsPageViewModel::setUnitCultureActive(const std::string& culture)
{
    // Without this check an unknown name would match no culture and the loop below would switch
    // them all off.
    if (!d->culture(culture))
        return;
    // Sets and clears in one pass, so the former culture needs no separate step.
    for (UcvCulture& c : d->cultures)
        c.active = c.name == culture;
}

void UnitsConfigPrefsPageViewModel::setUOMForUnitType(const std::string& culture, const std::string& domain,
                                                      const std::string& unitType, const std::string& unit)
{
    UcvType* t = d->type(culture, domain, unitType);
    if (!t)
        return;
    // The unit is searched for before anything changes, so an unknown name leaves the present
    // choice active.
    bool known = false;
    for (const UcvUnit& u : t->units)
        known = known || u.unit == unit;
    if (!known)
        return;
    for (UcvUnit& u : t->units)
        u.active = u.unit == unit;
}

void UnitsConfigPrefsPageViewModel::setUOMPrecisionForUnitType(const std::string& culture, const std::string& domain,
                                                               const std::string& unitType, const std::string& unit,
                                                               int precision)
{
    // A negative count is ignored and the old value stays; 0 is accepted and means no decimals.
    if (precision < 0)
        return;
    // The unit need not be active, so each unit keeps its own decimals while another is in use.
    if (UcvType* t = d->type(culture, domain, unitType))
        for (UcvUnit& u : t->units)
            if (u.unit == unit)
                u.precision = precision;
}

void UnitsConfigPrefsPageViewModel::restoreDefaults()
{
    // Replaces the whole tree, including which culture is active, and discards edits not yet
    // saved.
    d->cultures = ucvParse(UnitsManager::defaultSettingsJson());
}

bool UnitsConfigPrefsPageViewModel::saveSettings()
{
    // The manager's result is passed on as it is. The tree is untouched either way, so the call
    // can be repeated after a failure.
    return UnitsManager::applySettingsJson(ucvWrite(d->cultures));
}

std::string UnitsConfigPrefsPageViewModel::getDisplayStringForUnitString(const std::string& unitType)
{
    // The name is its own display text, returned unchanged for the caller to translate.
    return unitType;
}

} // namespace kvon
