#pragma once

// A session of loaded rule templates. A template is a JSON file of named
// tables and globals:
//
//   {"globals": {"Name": value, ...},
//    "tables": {"Table": [{"when": {"argument": value | {"min": x, "max": y}},
//                          "then": {"output": value}}, ...]}}
//
// A row matches when every argument of its "when" is given and equals the
// value (same kind: numbers with numbers, texts with texts, exactly) or,
// for {"min", "max"}, is a number within the bounds (inclusive; either may
// be left out). Rows are tried in order.

#include "RuleValue.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace RuleSystem {

class ModelTemplateDataSource;
class RuleRuntime;

class RuleSession {
public:
    explicit RuleSession(std::shared_ptr<RuleRuntime> runtime);
    virtual ~RuleSession();

    std::shared_ptr<RuleRuntime> GetRuntime() const { return m_runtime; }

    // The first matching row of `templateName` (every matching row when
    // `multiple`: each output then a list, the lists parallel). Each output
    // name is the row's value (null when the row has none); a name spelt
    // "resolved" in any case answers true. Empty when no row matches.
    // Throws std::invalid_argument for a table no loaded template has.
    RuleValueMap Evaluate(const std::string& templateName, const RuleValueMap& arguments,
                          const std::vector<std::string>& outputNames, bool multiple);

    // Throws std::out_of_range for a global no loaded template has.
    RuleValue GetGlobal(const std::string& name) const;

    // Queries keep no state between them; kept so that callers start every
    // query the same way whatever the engine behind.
    void Reset();

    // Reads the template and adds its tables and globals (a table or global
    // of an earlier template with the same name is replaced). Throws
    // std::runtime_error when the file is missing, not JSON or malformed;
    // the session then keeps what it had.
    void AddDataSource(const ModelTemplateDataSource& source);

private:
    struct Condition {
        std::string argument;
        bool isRange = false;
        RuleValue value;
        bool hasMin = false, hasMax = false;
        double min = 0.0, max = 0.0;
    };
    struct Row {
        std::vector<Condition> when;
        RuleValueMap then;
    };

    struct Parsed {
        std::map<std::string, std::vector<Row>> tables;
        RuleValueMap globals;
    };

    static bool matches(const Row& row, const RuleValueMap& arguments);
    // Every rule a workflow makes reads the same templates: a file's bytes are
    // parsed once per process and content.
    static std::shared_ptr<const Parsed> parsedTemplate(const std::wstring& path, const std::string& bytes);
    static Parsed parse(const std::wstring& path, const std::string& bytes);

    std::shared_ptr<RuleRuntime> m_runtime;
    std::map<std::string, std::vector<Row>> m_tables;
    RuleValueMap m_globals;
};

} // namespace RuleSystem
