#pragma once

// Imports files dropped on the main window as data sources of the open
// model. The handler claims a drag when at least one dragged file can be
// read by a registered data provider. A drop on the main window starts the
// import from the event loop: the files are sorted by provider, each
// provider's checks run (sign-in, consent to the cloud service, installed
// desktop products), every provider connects its files in one watched
// background step, and the new sources are selected in the data source
// explorer, whose configure command then runs.
//
// Main thread.

#include <Framework/ADragDropEventHandler.h>

#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QMimeData;

namespace kvon {
namespace api {
class CoreModel;
class IDataProvider;
} // namespace api
} // namespace kvon

class ImportDnDHandler : public kvon::ADragDropEventHandler {
    Q_OBJECT

public:
    ImportDnDHandler();
    ~ImportDnDHandler() override;

    bool dragEnterEvent(QWidget* widget, QDragEnterEvent* event) override;
    // Only a drop on the studio's main window is imported.
    void dropEvent(QWidget* widget, QDropEvent* event) override;

    static void handleFiles(const QStringList& files);
    // The local files of "text/uri-list" data, with native separators.
    static QStringList filesFromMimeData(const QMimeData* mimeData);
    static bool canHandleMimeData(const QMimeData* mimeData);
    // True when some registered provider reads one of the files' extensions,
    // or one is an exchange-model file (".vexo"), which the drop refuses with the reason.
    static bool canHandleFiles(const QStringList& files);

Q_SIGNALS:
    void filesDropped(const QStringList& files);

public Q_SLOTS:
    void OnFilesDropped(const QStringList& files);

private:
    // Ordered by the providers' addresses; each file list in drop order.
    using ProviderFiles = std::map<std::shared_ptr<kvon::api::IDataProvider>, std::vector<std::wstring>>;

    // The watched background step: connects every provider's files, saves
    // the new configurations and collects their ids and the error texts.
    static void connectFiles(kvon::api::CoreModel* model, const ProviderFiles& providerFiles,
                             std::set<int64_t>& dataSourceIds, QStringList& errors);
};
