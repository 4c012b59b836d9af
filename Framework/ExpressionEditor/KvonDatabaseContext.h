#pragma once

// The expression editor's view of feature tables: their columns as
// properties, named and grouped through the model's schema when the tables
// belong to the open model, and the distinct values of a column.

#include <Oriv_ExpressionEditor/ADatabaseContext.h>

#include <memory>
#include <vector>

namespace fdo {
class Database;
class TableDef;
} // namespace fdo

namespace kvon {

class KvonDatabaseContext : public ADatabaseContext {
public:
    // Neither the tables nor the database are owned; the database may be null.
    KvonDatabaseContext(const std::vector<const fdo::TableDef*>& tables, fdo::Database* database);
    ~KvonDatabaseContext() override;

    QStringList getCategories() override;
    QList<Property> getPropertiesInCategory(const QString& category) override;
    void getValues(QList<QVariant>& values, const QString& table, const QString& property, QString* error,
                   const QString& filter) override;
    bool supportsGetValues(const QString& table, const QString& property, QString* error) override;

    // The category of a column type when no schema names it.
    static QString TypeName(int type);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace kvon
