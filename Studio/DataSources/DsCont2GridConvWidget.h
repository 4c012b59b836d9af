#pragma once

// "Converter": feature data imported into a terrain-surface class may be
// converted to a regular grid of a given cell size (0.5 to 500 m).

#include "DsCfgWidget.h"

class QCheckBox;
class QDoubleValidator;
class QGroupBox;

namespace kvon {

class ExtendedLineEdit;
class MultiBoolValue;
class MultiDoubleValue;

class DsCont2GridConvWidget : public DsCfgWidget {
    Q_OBJECT

public:
    explicit DsCont2GridConvWidget(QWidget* parent);
    ~DsCont2GridConvWidget() override;

    QString caption() const override { return tr("Converter"); }
    int order() const override { return 25; }
    // The field is read directly: typing re-evaluates it at each key.
    bool isComplete() const override;

public Q_SLOTS:
    bool update() override;
    void onModified();

private:
    QCheckBox* m_convert = nullptr;
    QGroupBox* m_grid = nullptr;
    ExtendedLineEdit* m_gridSize = nullptr;
    QDoubleValidator* m_validator = nullptr;
    MultiDoubleValue* m_gridSizeValue = nullptr;
    MultiBoolValue* m_convertValue = nullptr;
};

} // namespace kvon
