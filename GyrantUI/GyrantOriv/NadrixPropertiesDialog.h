#pragma once

// The modal dialog that edits the navigation cube's settings in place.

#include <QDialog>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;

namespace Gyrant {

class NadrixParameters;
class ViewManager;

class NadrixPropertiesDialog : public QDialog {
    Q_OBJECT

public:
    NadrixPropertiesDialog(ViewManager* viewManager, QWidget* parent = nullptr);

    QCheckBox* showNadrix = nullptr;
    QCheckBox* showCompass = nullptr;
    QComboBox* position = nullptr;
    QComboBox* size = nullptr;
    QComboBox* opacity = nullptr;
    QCheckBox* snap = nullptr;
    QCheckBox* fit = nullptr;
    QCheckBox* animate = nullptr;
    QDialogButtonBox* buttons = nullptr;

public Q_SLOTS:
    void accept() override;
    void click(QAbstractButton* button);
    void help();
    void restoreDefaults();

private:
    void load(const NadrixParameters& parameters);

    ViewManager* m_viewManager;
};

} // namespace Gyrant
