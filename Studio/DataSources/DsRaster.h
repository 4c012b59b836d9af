#pragma once

// "Raster": the settings of raster sources: clipping; for terrain rasters
// the no-data value, its filling and the height band; for images their
// classification, colour mask, gamma, channel levels and band mapping; for
// the online imagery service its tile level. Each shows only when every
// configuration of the list is of its kind.

#include "DsCfgWidget.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QSpinBox;

namespace kvon {

class ExtendedComboBox;
class ExtendedLineEdit;
class MultiBoolValue;
class MultiColorValue;
class MultiEnumValue;
class MultiFloatValue;

class DsRaster : public DsCfgWidget {
    Q_OBJECT

public:
    explicit DsRaster(QWidget* parent);
    ~DsRaster() override;

    QString caption() const override { return tr("Raster"); }
    int order() const override { return 10; }

public Q_SLOTS:
    virtual void onPickColor();
    bool update() override;
    virtual void onTypeModified();
    virtual void onColorChannelModified();

private:
    QCheckBox* m_boxClip = nullptr;
    QWidget* m_wgtTerrain = nullptr;
    QWidget* m_wgtTexture = nullptr;
    QGroupBox* m_groupBoxBing = nullptr;
    ExtendedLineEdit* m_edtNoData = nullptr;
    ExtendedLineEdit* m_edtFillNoData = nullptr;
    ExtendedComboBox* m_boxHeight = nullptr;
    ExtendedComboBox* m_boxClass = nullptr;
    ExtendedLineEdit* m_edtColorMask = nullptr;
    QPushButton* m_btnPickColor = nullptr;
    ExtendedLineEdit* m_edtGamma = nullptr;
    QSpinBox* m_levels[4] = {};
    ExtendedComboBox* m_boxType = nullptr;
    ExtendedComboBox* m_bandBoxes[5] = {}; // gray, red, green, blue, alpha
    ExtendedComboBox* m_boxTileLevel = nullptr;

    MultiBoolValue* m_clip = nullptr;
    MultiFloatValue* m_noData = nullptr;
    MultiFloatValue* m_fillNoData = nullptr;
    MultiFloatValue* m_gamma = nullptr;
    MultiEnumValue* m_class = nullptr;
    MultiEnumValue* m_type = nullptr;
    MultiEnumValue* m_bands[5] = {}; // gray, red, green, blue, alpha
    MultiEnumValue* m_height = nullptr;
    MultiColorValue* m_colorMask = nullptr;
    MultiEnumValue* m_tileLevel = nullptr;
};

} // namespace kvon
