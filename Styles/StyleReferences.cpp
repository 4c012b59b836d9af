#include "StyleReferences.h"

#include <Styles/Style.h>
#include <Styles/StyleManager.h>

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_FeatureStore/TableDef.h>

#include <vector>

namespace kvon::StyleReferences {

void EnumStyles(const std::shared_ptr<ContentManagement::ContentLibrary>& library,
                const std::set<std::wstring>& styleIds, bool recursive, const StyleVisitor& visitor)
{
    if (!library || styleIds.empty() || !visitor)
        return;
    const StyleManager styles(library);
    std::set<std::wstring> all;
    styles.getStyles(all, std::wstring(), true);
    std::set<std::wstring> reached = styleIds;
    std::set<std::wstring> round = styleIds;
    while (!round.empty()) {
        std::set<std::wstring> users;
        for (const std::wstring& id : all) {
            if (reached.count(id))
                continue;
            const Style* style = styles.getStyle(id, StyleType(0), false);
            if (!style)
                continue;
            bool uses = false;
            style->referencedStyles([&](const wchar_t* referenced) {
                uses = uses || (referenced && round.count(referenced));
                return true;
            });
            if (uses)
                users.insert(id);
        }
        for (const std::wstring& id : users) {
            reached.insert(id);
            if (!visitor(id.c_str()))
                return;
        }
        if (!recursive)
            break;
        round = std::move(users);
    }
}

void EnumFeaturesOfAType(const Database* db, const std::set<std::wstring>& styleIds, ClassType classType,
                         bool ruleStyles, const FeatureVisitor& visitor)
{
    if (!db || styleIds.empty() || !visitor)
        return;
    for (const ClassID cls : db->GetClassIDs(classType)) {
        DatabaseTable table(db, cls);
        const fdo::TableDef* def = table.getTableDef();
        if (!def)
            continue;
        const bool manual = def->IndexOf(CityFeature::_ManualStyle()) >= 0;
        const bool rule = ruleStyles && def->IndexOf(CityFeature::_RuleStyle()) >= 0;
        if (!manual && !rule)
            continue;
        if (!table.querySequential(fdo::Expression()))
            continue;
        std::vector<ClassFeatureID> drawn;
        while (table.readNext()) {
            std::wstring style = manual ? table.get(CityFeature::_ManualStyle()).AsString() : std::wstring();
            if (style.empty() && rule)
                style = table.get(CityFeature::_RuleStyle()).AsString();
            if (!style.empty() && styleIds.count(style))
                drawn.emplace_back(cls, table.getID());
        }
        table.endQuery();
        // The visitor may read the model: the query is closed first.
        for (const ClassFeatureID& feature : drawn)
            if (!visitor(feature))
                return;
    }
}

} // namespace kvon::StyleReferences
