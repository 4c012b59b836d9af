#pragma once

// Checks an expression or filter over the columns of the editor's tables:
// brackets and string quotes first, with messages a user understands, then
// the feature store's filter parser, or for a computed value the parser of
// the import's source expressions.

#include <Oriv_ExpressionEditor/AValidator.h>

#include <Oriv_FeatureStore/TableDef.h>

#include <vector>

namespace kvon {

class KvonExpressionValidator : public AValidator {
public:
    KvonExpressionValidator(int expressionMode, const std::vector<const fdo::TableDef*>& tables);
    ~KvonExpressionValidator() override;

    bool validate(const QString& text, Result& result) override;

    const fdo::TableDef& columns() const { return m_columns; }

private:
    int m_expressionMode = 0;
    fdo::TableDef m_columns;
};

} // namespace kvon
