#pragma once

// Style rules applied to a document's features: each enabled rule gives its
// style to the features of its layer (every layer when it names none) that
// match its expression; a feature matched by several rules takes the first.
// The style goes into the rule-style column where the layer has one, so a
// style chosen by hand still wins; a layer without it takes the style in its
// style column, as a dropped style does. One undo step "Apply style rules".
//
// Main thread only.

#include <Oriv_ModelUpgrade/StyleRuleIO.h>

#include <string>
#include <vector>

namespace kvon {

class Database;
class KvonDocument;

class StyleRuleApplier {
public:
    using Rule = ModelUpgrade::Version_15_0::StyleRule;

    // The layers a rule may name: the feature classes with a style column.
    static std::vector<std::wstring> Layers(const Database* db);
    // Why the rule cannot apply to the model; empty when it can.
    static std::wstring Check(const Database* db, const Rule& rule);
    // The number of features whose style changed, or -1 with the reason in
    // `message`, nothing written (a rule that does not check, a read-only model).
    static int Apply(KvonDocument* document, const std::vector<Rule>& rules, std::wstring& message);
};

} // namespace kvon
