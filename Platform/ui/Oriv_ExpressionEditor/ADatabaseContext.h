#pragma once

// What the expression editor knows of the data: the properties it offers,
// grouped into categories, and the values a property takes.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kvon {

class ADatabaseContext {
public:
    struct Property {
        QString name;
        int type = -2; // data type code; -1 geometry, -2 unknown
        QString displayName;
        QString description;
        QString category;
    };

    virtual ~ADatabaseContext();

    virtual QStringList getCategories() = 0;
    virtual QList<Property> getPropertiesInCategory(const QString& category) = 0;
    virtual QString getTooltipData(const Property& property);
    virtual void getValues(QList<QVariant>& values, const QString& table, const QString& property,
                           QString* error, const QString& filter) = 0;
    virtual bool supportsGetValues(const QString& table, const QString& property, QString* error) = 0;

    int getTableCount() const { return m_tables.size(); }
    QStringList getTableNames() const { return m_tables.keys(); }
    // The properties (by name) that every table has, in the first table's
    // order, taken from the first table.
    QList<Property> getCommonProperties() const;

protected:
    QMap<QString, QList<Property>> m_tables;
};

} // namespace kvon
