#pragma once

// One arithmetic formula in muparser's syntax (+ - * / ^, min, max, sqrt,
// sin, ...). muparser lives in the formula parser library
// (libOriv_FormulaParser.so), loaded with the first formula, so that start-up
// does not map it. Without the library every call fails with the reason.

#include <functional>
#include <string>

namespace kvon {

struct FormulaOperations;

class Formula {
public:
    // The address of the value of a name the text uses that was not defined,
    // bound for the life of the formula; null for an unknown name, which the
    // parse then refuses.
    using Lookup = std::function<double*(const char* name)>;

    Formula();
    ~Formula();
    Formula(const Formula&) = delete;
    Formula& operator=(const Formula&) = delete;

    // Whether the parser library can be loaded (the reason logged once when not).
    static bool Available();

    // Each returns false with the parser's message in `error`.
    bool defineVariable(const std::string& name, double* value, std::string& error);
    bool defineConstant(const std::string& name, double value, std::string& error);
    void setLookup(Lookup lookup);
    bool setExpression(const std::string& text, std::string& error);
    bool evaluate(double& value, std::string& error);

private:
    bool ready(std::string& error) const;

    const FormulaOperations* m_operations = nullptr;
    void* m_parser = nullptr;
    Lookup m_lookup;
};

// The table the parser library exports (oriv_formula_operations).
struct FormulaOperations {
    void* (*create)();
    void (*destroy)(void* parser);
    bool (*defineVariable)(void* parser, const std::string& name, double* value, std::string* error);
    bool (*defineConstant)(void* parser, const std::string& name, double value, std::string* error);
    // `lookup` stays owned by the Formula and outlives the parser.
    void (*setLookup)(void* parser, const Formula::Lookup* lookup);
    bool (*setExpression)(void* parser, const std::string& text, std::string* error);
    bool (*evaluate)(void* parser, double* value, std::string* error);
};

} // namespace kvon
