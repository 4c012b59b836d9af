#pragma once

// "3D Graphics": the speed and quality presets and the back-face and 10-bit
// colour switches. Every edit previews on the active view; Cancel brings the
// stored state back onto it.

#include "IAppPreferencesPageHandler.h"

#include <Framework/PerformanceOptions.h>

#include <QVariant>
#include <QWidget>

#include <array>
#include <memory>

namespace Ui {
class VizPrefsPageUI;
}

class VizPrefsPage : public QWidget, public kvon::IAppPreferencesPageHandler {
    Q_OBJECT
    Q_INTERFACES(kvon::IAppPreferencesPageHandler)

public:
    explicit VizPrefsPage(QWidget* parent = nullptr);
    ~VizPrefsPage() override;

    bool validate(QString& message) override;
    bool apply() override;
    void load() override;
    void restoreDefaults() override;
    void cancel() override;

    // Slider position v stands for the level of detail 2^(v/10).
    static double lodFromSlider(int position);
    static int sliderFromLod(double lod);
    // The ambient-occlusion combo's index (Off, Medium, High) to the level
    // (0, 3, 2) and back; anything else is logged and off.
    static int getAOMode(int index);
    static int getComboIndex(int mode);

public Q_SLOTS:
    virtual void onPresetChanged(int choice);
    virtual void applyGraphicsOptions();

private:
    void readControls(kvon::PerformanceOptions& record) const;
    void refreshControls();
    // The current record and the switches onto the active view, if any.
    void showOnView();

    std::shared_ptr<Ui::VizPrefsPageUI> ui;
    std::array<kvon::PerformanceOptions, 2> presets;
    int currentPreset = 1;
    // The stored current preset as the dialog found it (invalid: none stored).
    QVariant startPreset;
};
