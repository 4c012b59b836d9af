#pragma once

// The dialog of a terrain theme: the ground shaded by an analysis (its
// elevation, aspect or slope) over a value range, with a number of rules and
// a colour progression or a palette read from the shipped palette files.
// Every change shows at once in the view; closing the dialog, accepted or
// not, gives the view back what the theme model shows.

#include <Framework/Widgets/Theming/NewThemeDlg.h>

#include <map>

namespace kvon {

class TerrainShadingPropertiesDlg : public NewThemeDlg {
    Q_OBJECT

public:
    TerrainShadingPropertiesDlg(KvonDocument* document, AThemingModel* model, QWidget* parent = nullptr,
                                Qt::WindowFlags flags = Qt::WindowFlags());
    ~TerrainShadingPropertiesDlg() override;

    bool setConfig(const api::ThemingConfig& config) override;
    void getConfig(api::ThemingConfig& out) const override;
    static QString analysisTypeName(int code);

public Q_SLOTS:
    void accept() override;
    void done(int result) override;

protected Q_SLOTS:
    void onMinMaxValuesChanged() override;
    void onPropertyChanged(int index) override;
    void onColorTableTypeChanged(int index) override;

protected:
    // Analysis codes beyond the terrain's three (the point clouds').
    static constexpr int kAnalysisSingleColor = 4;
    static constexpr int kAnalysisNormal = 5;
    static constexpr int kAnalysisClassification = 6;
    static constexpr int kAnalysisIntensity = 7;
    static constexpr int kAnalysisElevationIntensity = 8;

    void updateColors() override;
    // Why the settings cannot be accepted; empty when they can.
    virtual std::wstring validationError() const;
    void updateRulesLimits(int analysisType);
    virtual void loadPalettes();
    virtual void previewShading();
    virtual void fillAnalysisTypes();
    virtual void fillDistributions(int analysisType);
    virtual void defaultRange(int analysisType, QString& minimum, QString& maximum);
    virtual void updateEnabledStates();
    // Classification colours come from the class table, not a palette file.
    void updatePaletteItems();

private:
    struct Palette {
        std::wstring name;
        QString displayName;
        std::vector<Color> colors;
    };
    void applyPalette(int index, bool notify);

protected:
    void setRules(int rules);
    bool isElevation() const;

private:
    double rangeValue(const QString& text) const;
    QString rangeText(double value) const;

    std::map<int, Palette> m_palettes;
    bool m_closed = false;
};

} // namespace kvon
