#pragma once

// Common base of the theme dialogs (feature themes, terrain and point-cloud
// shading): the form, a working copy of the theme's settings, the colour
// range (number of rules, first and last colour, palette type, transparency,
// preview), hand-picked colours through the user colour table, and the name
// check on OK. The dialog computes no theme; the theming factory does, from
// the settings it fills. Main thread only; shown modally and deleted by the
// themes panel.

#include <UIPlatform/Qt/StylizedDialog.h>

#include <Oriv_CoreAPI/ThemingConfig.h>

#include <QColor>

#include <memory>
#include <string>

class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSlider;
class QSpinBox;
class QToolButton;

namespace kvon {

class AThemingModel;
class ColorTablePreview;
class KvonDocument;
class LineEditWithHideableUnit;
namespace api {
class ATheme;
}

class NewThemeDlg : public StylizedDialog {
    Q_OBJECT

public:
    // Above this many rules there are no user-defined colours.
    static constexpr uint32_t MaxUserDefinedRules = 256;
    static constexpr int UserDefinedPaletteIndex = 3;

    ~NewThemeDlg() override;

    // Loads a theme's settings for editing; false when the form cannot show
    // them (the caller then does not show the dialog).
    virtual bool setConfig(const api::ThemingConfig& config);
    virtual void getConfig(api::ThemingConfig& out) const;
    // After an accepted run: the theme the settings make (null otherwise).
    std::shared_ptr<api::ATheme> createTheme() const;

    static QString distributionName(int code);
    // Selects the first entry whose data is the value (or the same valid
    // model index); false, the selection left, when none is.
    static bool selectItemByData(QComboBox* combo, const QVariant& value);

public Q_SLOTS:
    void accept() override;

protected Q_SLOTS:
    virtual void onMinMaxValuesChanged() {}
    virtual void onFeatureClassChanged(int) {}
    virtual void onPropertyChanged(int) {}
    virtual void onDistributionChanged(int) {}
    virtual void onColorTableTypeChanged(int index);
    void onSetStartColor(const QColor& color = QColor());
    void onSetEndColor(const QColor& color = QColor());
    void onNumRulesChanged(int number);
    void onSetUserColor();
    void onTransparencyChanged(int value);
    void updateUIStates();

protected:
    NewThemeDlg(KvonDocument* document, AThemingModel* model, QWidget* parent = nullptr,
                Qt::WindowFlags flags = Qt::WindowFlags());

    virtual void updatePreview();
    virtual void updateColors();
    virtual void storeClassColors(int) {}
    virtual void loadClassColors(const QString&, const QString&) {}
    virtual void setUnitType(int unitType);
    // Message boxes only where the application allows dialogs; otherwise logged.
    bool dialogsAllowed() const;
    void setEditColor(QLineEdit* edit, const QColor& color);
    void paintColorFields();
    // The given colour, or one the user picks when it is invalid.
    void pickColor(QColor& target, const QColor& given, const QString& title);
    KvonDocument* document() const { return m_document; }
    AThemingModel* themingModel() const { return m_model; }

    // The form's widgets (children of the dialog).
    QLineEdit* themeNameEdit = nullptr;
    QLabel* featureClassLabel = nullptr;
    QComboBox* featureClassCombo = nullptr;
    QLabel* propertyLabel = nullptr;
    QComboBox* propertyCombo = nullptr;
    QLabel* labelMinValue = nullptr;
    LineEditWithHideableUnit* minValEdit = nullptr;
    QLabel* labelMaxValue = nullptr;
    LineEditWithHideableUnit* maxValEdit = nullptr;
    QLabel* labelDistribution = nullptr;
    QComboBox* distributionCombo = nullptr;
    QLabel* labelNumberOfRules = nullptr;
    QSpinBox* numRulesSpinBox = nullptr;
    QLabel* labelWarning = nullptr;
    QLabel* labelMinHoriSlope = nullptr;
    QSpinBox* spinBoxMinHoriSlope = nullptr;
    QGroupBox* groupBoxParameters = nullptr;
    QGroupBox* groupBoxColor = nullptr;
    QSlider* transparencySlider = nullptr;
    QLineEdit* startColorEdit = nullptr;
    QToolButton* startColorBtn = nullptr;
    QLineEdit* endColorEdit = nullptr;
    QToolButton* endColorBtn = nullptr;
    QComboBox* cbPaletteType = nullptr;
    QToolButton* bttConfigureUserColors = nullptr;
    ColorTablePreview* preview = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    api::ThemingConfig config;
    std::wstring loadedName;
    QColor startColor = QColor(255, 0, 0, 255);
    QColor endColor = QColor(0, 0, 255, 255);
    bool hasData = true;

private:
    AThemingModel* m_model = nullptr;
    KvonDocument* m_document = nullptr;
};

} // namespace kvon
