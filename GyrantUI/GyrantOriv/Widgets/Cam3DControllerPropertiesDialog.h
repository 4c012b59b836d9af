#pragma once

// The modal "3Dconnexion Properties" dialog: the 3-D mouse controller's
// speed, object-mode options and motion filter. It reads the controller
// when it opens and writes back only on OK. The controller is not owned
// and may be null.

#include <QDialog>

class QAbstractButton;
class QCheckBox;
class QDialogButtonBox;
class QSlider;

namespace Gyrant {

class Cam3DController;
class MyTristateCheckBox;

class Cam3DControllerPropertiesDialog : public QDialog {
    Q_OBJECT

public:
    Cam3DControllerPropertiesDialog(Cam3DController* controller, QWidget* parent);

    QSlider* speedSlider() const { return m_speedSlider; }
    QCheckBox* keepUprightCheck() const { return m_keepUprightCheck; }
    QCheckBox* centerPivotCheck() const { return m_centerPivotCheck; }
    QCheckBox* panZoomCheck() const;
    QCheckBox* tiltSpinRollCheck() const;
    QDialogButtonBox* buttonBox() const { return m_buttonBox; }

public Q_SLOTS:
    void accept() override;
    void click(QAbstractButton* button);
    void help();
    void restoreDefaults();
    void translationClicked(bool checked);
    void rotationClicked(bool checked);
    void deviceSettingsChanged();

private:
    bool InTwoDMode() const;

    Cam3DController* m_controller;
    QDialogButtonBox* m_buttonBox = nullptr;
    QSlider* m_speedSlider = nullptr;
    QCheckBox* m_keepUprightCheck = nullptr;
    QCheckBox* m_centerPivotCheck = nullptr;
    MyTristateCheckBox* m_panZoomCheck = nullptr;
    MyTristateCheckBox* m_tiltSpinRollCheck = nullptr;
};

} // namespace Gyrant
