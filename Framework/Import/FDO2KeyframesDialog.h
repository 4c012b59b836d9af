#pragma once

// Picks a point-feature file and maps its attributes onto the fields of
// camera keyframes; on Ok the keyframes are read with those settings.

#include "FDO2Keyframes.h"

#include <UIPlatform/Qt/StylizedDialog.h>

#include <QBrush>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QWidget;

namespace kvon {

class FDO2KeyframesDialog : public StylizedDialog {
    Q_OBJECT

public:
    // Finds a file (the chooser when `path` names none), runs the dialog and
    // asks before taking more than 100 keyframes. True when `keyframes` was
    // filled and accepted; then `path` is the file used.
    static bool ImportKeyframes(std::vector<FDOKeyframe>& keyframes, QWidget* parent, QString& path);

    FDO2KeyframesDialog(std::vector<FDOKeyframe>& keyframes, QWidget* parent, const QString& path);
    ~FDO2KeyframesDialog() override;

    void getConfig(FDO2Keyframes::UserConfig& config) const;

protected Q_SLOTS:
    void accept() override;
    void onChooseFileClicked();
    void onFileChosen();
    void onCoordSysChanged();
    void onSetSpeedChecked(bool speed);

private:
    struct Form;

    bool checkFile(QString* error = nullptr) const;
    bool checkCoordSys(QString* error = nullptr) const;
    bool loadFile(QString* error = nullptr);
    void clearEntries();
    void setDefaultMappings();
    void setSettingsEnabled(bool enabled);

    QString m_lastFile;
    std::vector<FDOKeyframe>& m_keyframes;
    QBrush m_fileBrush;
    QBrush m_coordSysBrush;
    std::shared_ptr<Form> m_form;
};

// A watcher base with the two signals of a background task.
class FutureWatcherQBase : public QObject {
    Q_OBJECT

protected:
    explicit FutureWatcherQBase(QObject* parent);
    virtual ~FutureWatcherQBase();

Q_SIGNALS:
    void finished();
    void canceled();
};

} // namespace kvon
