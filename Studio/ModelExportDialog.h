#pragma once

// "Export to 3D Model File" / "Export to Vexo": which file each feature type
// goes to, the region, the target coordinate system, the offset and the
// output options of one export. Edits the configuration it shares with the
// command that opened it; the command exports after Accepted.

#include <UIPlatform/Qt/StylizedDialog.h>

#include <QMap>
#include <QString>

#include <map>
#include <memory>
#include <vector>

class QDoubleValidator;
class QResizeEvent;
class QShowEvent;
class QTableWidgetItem;

namespace kvon {

class AModelExportConfig;
class Database;
class Dom;
class KvonDocument;
class KvonModel;
class SRSCoordSys;

class ModelExportDialog : public StylizedDialog {
    Q_OBJECT

public:
    ModelExportDialog(std::shared_ptr<AModelExportConfig> config, KvonDocument* document, QWidget* parent,
                      Qt::WindowFlags flags = Qt::WindowFlags());
    ~ModelExportDialog() override;

    // The folder the export writes to; the command remembers it.
    QString exportDirectory() const { return m_exportFolder; }
    QString exportDir() const { return m_exportFolder; }

    // One usage event per target, after the export.
    static void reportExportUsage(const std::shared_ptr<AModelExportConfig>& config,
                                  const std::shared_ptr<SRSCoordSys>& sourceCS);
    static void setOffsetValidatorRanges(const std::shared_ptr<SRSCoordSys>& cs, QDoubleValidator* x,
                                         QDoubleValidator* y, QDoubleValidator* z);
    static QString layerDisplayName(const Database& db, int64_t layerId);
    static QString recentExportLabel(const AModelExportConfig& config);
    static bool writeJsonFile(const QString& path, const Dom& value);

public Q_SLOTS:
    void accept() override;
    void onMRUChanged(int index);
    void updateOffset();
    void clearOffset();
    void changeSingleTargetFile();
    void changeMultiTargetFile(QTableWidgetItem* item);
    void changeMultiTargetFile();
    void onMultiSingleFileChanged();
    void onTargetCRSChanged();
    void onSingleTargetFileChanged();
    void onMultiTargetFileChanged(QTableWidgetItem* item);
    void onInteractiveSelection();
    void onInteractiveSelectionFinished(bool modelClosed);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Form;
    void initFromConfig();
    bool validate(QString& message, bool askForInvalidTargets);
    bool validateTargetFile(const QString& path, QString& message) const;
    void updateTargetTable();
    void adjustTableColumns();
    QString selectTarget(const QString& start, bool file);
    void readOffset(double& x, double& y, double& z) const;
    void setOffset(double x, double y, double z);
    void setOffsetType(int anchor);
    void loadRecentExports();
    void saveRecentExports();
    QString recentExportsFile() const;

    std::shared_ptr<Form> ui;
    KvonModel* m_model = nullptr;
    QDoubleValidator* m_offsetValidatorX = nullptr;
    QDoubleValidator* m_offsetValidatorY = nullptr;
    QDoubleValidator* m_offsetValidatorZ = nullptr;
    QMap<qint64, QString> m_targetFiles;
    QString m_baseFolder;
    QString m_exportFolder;
    std::shared_ptr<AModelExportConfig> m_config;
    int m_exportType = 0;
    std::map<int, std::vector<std::shared_ptr<AModelExportConfig>>> m_recentConfigs;
};

} // namespace kvon
