/*
 * Applies a list of style rules to a document's features. Apply first checks every rule and the
 * readiness of each enabled rule's style, then decides on one style per feature, and only then
 * writes. Because the choice is complete before the first write, each expression sees the values
 * from before the run, even when it tests the style column. After the writes come the road
 * refresh, the undo checkpoint, the change signals and the regeneration of the touched regions,
 * all skipped when nothing changed.
 */
#include "StyleRuleApplier.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/StyleReadiness.h>
#include <Framework/FeatureOps/RoadTopologyRefresh.h>

#include <Oriv_CoreAPI/StylesUtils.h>
#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_Platform/ThreadCheck.h>
#include <Oriv_Tessaly/IPrimitiveScheduler.h>

#include <QString>

#include <map>
#include <set>

namespace kvon {

namespace {

// The column a rule writes: the rule style where the layer keeps one.
std::wstring ruleStyleColumn(const fdo::TableDef* def)
{
    if (!def)
        return std::wstring();
    // When a layer has both columns, the rule style is written and the manual one left alone. An
    // empty result means the layer takes no style, and callers pass over it.
    if (def->IndexOf(CityFeature::_RuleStyle()) >= 0)
        return CityFeature::_RuleStyle();
    if (def->IndexOf(CityFeature::_ManualStyle()) >= 0)
        return CityFeature::_ManualStyle();
    return std::wstring();
}

// No layer name means all classes. An unknown name gives an empty list, though Check refuses such
// a rule earlier.
std::vector<ClassID> ruleClasses(const Database* db, const StyleRuleApplier::Rule& rule)
{
    if (rule.layer.empty())
        return db->GetAllClassIDs();
    const ClassID id = db->GetClassID(rule.layer);
    return id < 0 ? std::vector<ClassID>() : std::vector<ClassID>{id};
}

QString ruleText(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

// Why nothing was applied, named by the rule when it has a name.
std::wstring ruleRefusal(const StyleRuleApplier::Rule& rule, const std::wstring& problem)
{
    return rule.name.empty() ? problem
                             : QStringLiteral("%1: %2").arg(ruleText(rule.name), ruleText(problem)).toStdWString();
}

} // namespace

std::vector<std::wstring> StyleRuleApplier::Layers(const Database* db)
{
    std::vector<std::wstring> layers;
    if (!db)
        return layers;
    for (ClassID id : db->GetAllClassIDs()) {
        if (!IsListedFeatureClassType(db->GetClassType(id)))
            continue;
        CityObject table(db, id);
        if (table.isValid() && !ruleStyleColumn(table.getTableDef()).empty())
            layers.push_back(db->GetDBClassName(id));
    }
    return layers;
}

// Returns the first problem found, or an empty string when the rule can be applied. Style and
// layer are compared only when the rule names a layer; otherwise Apply skips the classes the style
// does not suit.
std::wstring StyleRuleApplier::Check(const Database* db, const Rule& rule)
{
    if (!db)
        return L"No model is open.";
    if (rule.styleId.empty())
        return L"The rule names no style.";
    if (!rule.layer.empty()) {
        const ClassID id = db->GetClassID(rule.layer);
        if (id < 0)
            return QStringLiteral("The model has no layer \"%1\".").arg(ruleText(rule.layer)).toStdWString();
        CityObject table(db, id);
        if (!table.isValid() || ruleStyleColumn(table.getTableDef()).empty())
            return QStringLiteral("The layer \"%1\" takes no style.").arg(ruleText(rule.layer)).toStdWString();
        if (!StylesUtils::IsCompatible(rule.styleId, db->GetClassType(id)))
            return QStringLiteral("The style \"%1\" does not suit the layer \"%2\".")
                .arg(ruleText(rule.styleId), ruleText(rule.layer))
                .toStdWString();
    }
    if (!rule.expression.empty()) {
        // The expression must read on every layer the rule reaches.
        for (ClassID id : ruleClasses(db, rule)) {
            CityObject table(db, id);
            const fdo::TableDef* def = table.getTableDef();
            if (!table.isValid() || ruleStyleColumn(def).empty() || !IsListedFeatureClassType(db->GetClassType(id)))
                continue;
            std::wstring error;
            // Without a named layer the expression is read without a table definition, so that a
            // column missing from some layers does not refuse the whole rule. Apply reads it again
            // for each layer with that layer's definition.
            const fdo::Expression filter = fdo::Expression::FromFilterString(rule.expression, rule.layer.empty() ? nullptr : def, &error);
            if (!filter.IsValid())
                return QStringLiteral("The expression \"%1\" does not read: %2")
                    .arg(ruleText(rule.expression), ruleText(error))
                    .toStdWString();
            if (!rule.layer.empty())
                break;
        }
    }
    return std::wstring();
}

// Returns the number of features changed, 0 when none needed a change, or -1 when refused. The
// message is set only on refusal.
int StyleRuleApplier::Apply(KvonDocument* document, const std::vector<Rule>& rules, std::wstring& message)
{
    ORIV_ASSERT_MAIN_THREAD();
    const Database* db = document && document->Model() ? document->Model()->Db() : nullptr;
    if (!db) {
        message = L"No model is open.";
        return -1;
    }
    if (document->IsReadOnly()) {
        message = L"The model is read-only.";
        return -1;
    }
    // Every rule is checked before anything is written.
    for (const Rule& rule : rules) {
        // Disabled rules are checked here too, so a faulty one stops the run. The readiness check
        // below looks at enabled rules only.
        const std::wstring problem = Check(db, rule);
        if (!problem.empty()) {
            message = ruleRefusal(rule, problem);
            return -1;
        }
    }
    // A style that fails its own checks is applied by no rule.
    for (const Rule& rule : rules) {
        if (!rule.enabled)
            continue;
        const QString refusal = StyleRefusal(document->Model(), ruleText(rule.styleId));
        if (!refusal.isEmpty()) {
            message = ruleRefusal(rule, refusal.toStdWString());
            return -1;
        }
    }

    // class -> feature -> style; the first rule that matches a feature wins.
    std::map<ClassID, std::map<int64_t, std::wstring>> chosen;
    for (const Rule& rule : rules) {
        if (!rule.enabled)
            continue;
        for (ClassID id : ruleClasses(db, rule)) {
            if (!IsListedFeatureClassType(db->GetClassType(id))
                || !StylesUtils::IsCompatible(rule.styleId, db->GetClassType(id)))
                continue;
            CityObject table(db, id);
            const fdo::TableDef* def = table.getTableDef();
            if (!table.isValid() || ruleStyleColumn(def).empty())
                continue;
            std::wstring error;
            const fdo::Expression filter = rule.expression.empty()
                                               ? fdo::Expression()
                                               : fdo::Expression::FromFilterString(rule.expression, def, &error);
            // On a layer the rule does not name, a column it lacks means no match.
            if (!filter.IsValid())
                continue;
            std::map<int64_t, std::wstring>& styles = chosen[id];
            // emplace does not overwrite an existing entry. If rules A and B both match feature 7
            // and A comes first, 7 keeps A's style.
            for (int64_t feature : table.queryIDs(filter))
                styles.emplace(feature, rule.styleId);
        }
    }

    int changed = 0;
    std::map<short, std::vector<BBox2d>> regions;
    std::set<short> changedClasses;
    std::vector<ClassFeatureID> roads;
    BBox2d roadArea;
    for (const auto& [id, styles] : chosen) {
        CityObject table(db, id);
        const std::wstring column = ruleStyleColumn(table.getTableDef());
        bool any = false;
        for (const auto& [feature, style] : styles) {
            // Features that already have the style are neither written nor counted, so applying
            // the same rules again normally returns 0.
            if (!table.queryID(feature) || table.get(column).AsString() == style)
                continue;
            table.set(column, fdo::Value(style));
            // A failed update skips only this feature; the others go on, and the result counts
            // just those written.
            if (!table.update())
                continue;
            ++changed;
            any = true;
            const BBox2d box = table.getExtent();
            // A feature without a valid extent adds no region to regenerate, but its class is
            // still signalled as changed.
            if (box.isValid())
                regions[short(id)].push_back(box);
            // Roads and railways are gathered across all classes, with their combined area, so
            // that the refresh below runs once for all of them.
            if (db->GetClassType(id) == ClassType_Road || db->GetClassType(id) == ClassType_Railway) {
                roads.emplace_back(id, feature);
                roadArea.extend(box);
            }
        }
        table.endQuery();
        if (any)
            changedClasses.insert(short(id));
    }
    // Leaves before the checkpoint, so a run without changes adds no undo step.
    if (changed == 0)
        return 0;
    // A road's or railway's new style may change how it meets others (its
    // width), as a dropped one does.
    if (!roads.empty() && roadArea.isValid()
        && !RoadTopologyRefresh::Run(const_cast<Database*>(db), roads, roadArea, changedClasses, regions).empty())
        IPrimitiveScheduler::FlushModelPrimitives();
    // Taken once for the whole run, after both the style writes and the road refresh.
    document->UndoCheckpoint(QStringLiteral("Apply style rules"), UndoType_Default);
    for (short id : changedClasses)
        document->SignalFeaturesChanged(id);
    if (!regions.empty())
        document->Model()->Generate(&regions, false, false, false, false);
    return changed;
}

} // namespace kvon
