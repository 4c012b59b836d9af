#pragma once

// The application's expression and filter editor over feature tables: the
// outside editor with the tables' properties, the validator, the spatial
// functions and the recently used texts of the mode.

#include <Oriv_ExpressionEditor/ExpressionEditor.h>

#include <Oriv_FeatureStore/DbHandle.h>

#include <memory>
#include <string>
#include <vector>

namespace fdo {
class Database;
class TableDef;
} // namespace fdo

namespace kvon {

class Database;

class KVONExpressionEditor : public ExpressionEditor {
    Q_OBJECT
    Q_PROPERTY(bool filterMode READ isFilterMode)

public:
    struct Config {
        bool expressionMode = false;
        bool spatialFunctions = false;
        QString title;
        QString expression;
    };

    KVONExpressionEditor(QWidget* parent, const Config& config, fdo::Database* database,
                         const std::vector<const fdo::TableDef*>& tables);
    KVONExpressionEditor(QWidget* parent, const Config& config, fdo::Database* database, const fdo::TableDef& table);
    KVONExpressionEditor(QWidget* parent, const Config& config, Database* database,
                         const std::vector<const fdo::TableDef*>& tables);
    KVONExpressionEditor(QWidget* parent, const Config& config, Database* database, const std::wstring& tableName);
    ~KVONExpressionEditor() override;

    int exec() override;
    bool isFilterMode() const { return !m_expressionMode; }

    static const QString& MruKey(bool expressionMode);

private:
    KVONExpressionEditor(QWidget* parent, const Config& config, fdo::DbHandle connection,
                         std::shared_ptr<const fdo::TableDef> table, const std::vector<const fdo::TableDef*>& tables);

    bool m_expressionMode = false;
    // Kept for the context's queries while the dialog lives.
    fdo::DbHandle m_connection;
    std::shared_ptr<const fdo::TableDef> m_table;
};

} // namespace kvon
