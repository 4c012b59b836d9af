#pragma once

// The source expressions of an import mapping, compiled once per source
// table and evaluated per feature. The language:
//   numbers (12, 3.5), 'text' ('it''s'), attributes bare (LANES) or
//   "double-quoted", FeatId (the source feature's id),
//   randomFacadeColor() and randomRoofColor() ("#AARRGGBB", the same for
//   the same feature id, so a refresh keeps the colours),
//   unary -, * / %, + - (+ joins texts), comparisons = == <> != < <= > >=
//   (1 or 0), and parentheses.
// A null operand gives null; division by zero gives null.

#include <Oriv_FeatureStore/Value.h>

#include <cstdint>
#include <memory>
#include <string>

namespace fdo {
class Row;
class TableDef;
} // namespace fdo

namespace kvon {
namespace api {

class SrcExprEvaluator {
public:
    SrcExprEvaluator();
    ~SrcExprEvaluator();
    SrcExprEvaluator(SrcExprEvaluator&&) noexcept;
    SrcExprEvaluator& operator=(SrcExprEvaluator&&) noexcept;

    // Attribute names are looked up in `def`, exactly, then ignoring case;
    // `idColumn` is the column of the feature id (-1: FeatId is null).
    // False, with `error`, for text that does not parse or names an
    // attribute the table does not have.
    bool compile(const std::wstring& text, const fdo::TableDef& def, int idColumn, std::wstring* error);
    bool isCompiled() const;

    fdo::Value evaluate(const fdo::Row& row) const;

    // The expression as the import script's JavaScript: attributes become
    // SOURCE.<name> (spelled as in `def` when given), comparisons 1 or 0.
    static bool ToScript(const std::wstring& text, const fdo::TableDef* def, std::wstring& script,
                         std::wstring* error);
    // A JavaScript string literal of `text`; `object.name`, or the bracket
    // form where either is no identifier.
    static std::wstring ScriptString(const std::wstring& text);
    static std::wstring ScriptMember(const std::wstring& object, const std::wstring& name);
    // randomFacadeColor() and randomRoofColor() of a feature id.
    static fdo::Value RandomColor(int64_t featureId, bool roof);

    struct Node;

private:
    std::unique_ptr<Node> m_root;
    int m_idColumn = -1;
};

} // namespace api
} // namespace kvon
