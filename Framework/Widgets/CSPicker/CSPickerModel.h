#pragma once

// The coordinate-system catalogue as a two-level tree: categories (row 0 is
// "All"), then the systems of each with code and description.

#include <QAbstractItemModel>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <map>
#include <string>

namespace kvon {

class CSPickerModel : public QAbstractItemModel {
public:
    struct Record {
        QString code;
        QString description;
        bool arbitrary = false;
        bool geographic = false;
    };
    // Category names in catalogue order, and the records by category name.
    struct Catalogue {
        QStringList categories;
        std::multimap<QString, Record> records;
    };
    using CatalogueSource = std::function<Catalogue()>;

    // Reads the platform's catalogue. A source other than the default
    // replaces it (tests, fixed lists).
    explicit CSPickerModel(QObject* parent, CatalogueSource source = {});

    // Refills the tree with the systems whose code or description holds
    // `filter`, of the kinds shown.
    void rebuild(const QString& filter, Qt::CaseSensitivity sensitivity, bool showGeographic, bool showArbitrary);
    unsigned int totalCount(const QModelIndex& index) const;
    QModelIndex findCode(const QString& code, const QModelIndex& category) const;
    // The catalogue's record of a code, whatever the filter: case aside, and
    // a bare number read as an EPSG code. Null when the catalogue lacks it.
    const Record* findRecord(const QString& code) const;

    static Catalogue PlatformCatalogue();

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const Catalogue& catalogue();

    CatalogueSource m_source;
    Catalogue m_catalogue;
    bool m_loaded = false;
    QVector<QVector<QPair<QString, QString>>> m_entries;
    QStringList m_categories;
    int m_total = 0;
};

} // namespace kvon
