#pragma once

// The dialog of a point-cloud theme: the terrain dialog with the point
// clouds' analyses (elevation, normal, single colour, classification,
// intensity, elevation with intensity) and a colour per classification code.

#include <Framework/Widgets/Theming/TerrainShadingPropertiesDlg.h>

namespace kvon {

class PointCloudShadingPropertiesDlg : public TerrainShadingPropertiesDlg {
    Q_OBJECT

public:
    PointCloudShadingPropertiesDlg(KvonDocument* document, AThemingModel* model, QWidget* parent = nullptr,
                                   Qt::WindowFlags flags = Qt::WindowFlags());
    ~PointCloudShadingPropertiesDlg() override;

protected Q_SLOTS:
    void onPropertyChanged(int index) override;

protected:
    std::wstring validationError() const override;
    void storeClassColors(int first) override;
    void loadClassColors(const QString& minimum, const QString& maximum) override;
    void fillAnalysisTypes() override;
    void defaultRange(int analysisType, QString& minimum, QString& maximum) override;
    void updateEnabledStates() override;

private:
    std::vector<Color> m_classColors; // one per class code 0-255
};

} // namespace kvon
