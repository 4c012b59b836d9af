#pragma once

// The panel that lists the data sources of the active model. It binds
// itself to the active document (the application's document signals) and
// lists one item per data source, rebuilt when the model's data sources
// change. Other parts select sources in it by id and run its commands.
//
// Main thread.

#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QAction;
class QTreeWidget;
class QTreeWidgetItem;

namespace kvon {

class KvonDocument;
class KvonModel;
class KvonView;

namespace api {
class DataImportConfig;
class IDataProvider;
} // namespace api

class DataSourceExplorer : public QWidget {
    Q_OBJECT

public:
    explicit DataSourceExplorer(QWidget* parent);
    ~DataSourceExplorer() override;

    // The open-file filter of the provider's files:
    // "<friendly name> Files (*.a *.b);;All Files (*.*)".
    static QString fileFilterText(api::IDataProvider& provider);

    // Selects exactly the items whose data source's id is in `ids`.
    void selectDataSources(const QSet<qint64>& ids);
    // The data sources of the selected items, in list order.
    std::vector<std::shared_ptr<api::DataImportConfig>> selectedConfigs() const;

    KvonModel* model() const;

    // What operateOnConfigs does to each data source.
    enum ConfigOperation {
        Refresh = 0,        // imports it again
        RemoveFeatures = 1, // deletes its features, keeps it
        Remove = 2,         // deletes it with its features
    };
    // Applies the operation to the data sources in order while the view is
    // paused and the model's signals are blocked (both here, on the main
    // thread); only the per-source calls run as a task, with user input
    // held back and the panel disabled. Then, also after a failure: the
    // feature cache is purged, listeners are told, the done work gets one
    // undo step (unless `skipUndoCheckpoint`) and the changed classes are
    // regenerated. Returns the failures as text ("Refresh failed for: %1\n%2"
    // per failed refresh); empty when nothing failed. Main thread.
    QString operateOnConfigs(ConfigOperation kind, const QList<std::shared_ptr<api::DataImportConfig>>& configs,
                             bool skipUndoCheckpoint);
    QString operateOnSelectedConfigs(ConfigOperation kind);

Q_SIGNALS:
    // Once per changed data source, with its target class's id.
    void featureClassesChanged(int classID);

public Q_SLOTS:
    // Configures the selected data sources.
    void onConfigureDataSourcesAction();

protected Q_SLOTS:
    void onDocumentActivated(kvon::KvonView* pDoc);
    void onDocumentClosed(kvon::KvonDocument* pDoc);
    void onDataSourceChanged();

private:
    void bindModel(KvonModel* model);
    void populateTree();

    QTreeWidget* m_tree = nullptr;
    QAction* m_configureAction = nullptr;
    QPointer<KvonModel> m_model;
    QMap<QTreeWidgetItem*, std::shared_ptr<api::DataImportConfig>> m_itemConfigs;
};

} // namespace kvon
