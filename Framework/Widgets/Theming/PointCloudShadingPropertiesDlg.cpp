/*
 * Adapts the terrain theme dialog to point clouds by overriding the virtual steps the base dialog
 * calls. The base reacts to a chosen analysis by asking for its default range, its enabled
 * controls and its preview; these overrides supply the point-cloud answers and leave the rest to
 * the base. For classification themes the dialog also keeps one colour per class code, copied into
 * and out of the edited configuration as the code range changes.
 */
#include "PointCloudShadingPropertiesDlg.h"

#include "AThemingModel.h"
#include "PointCloudShadingModel.h"
#include "ShadingElevationRange.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/Utils/ColorConversion.h>
#include <Framework/Widgets/LineEditWithHideableUnit.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>

namespace kvon {

PointCloudShadingPropertiesDlg::PointCloudShadingPropertiesDlg(KvonDocument* document, AThemingModel* model,
                                                               QWidget* parent, Qt::WindowFlags flags)
    : TerrainShadingPropertiesDlg(document, model, parent, flags)
{
    // The base constructor has already filled the combo, but virtual calls made there reach only
    // the base version. Filling again here replaces the terrain analyses with the point-cloud
    // ones.
    fillAnalysisTypes();
    resize(width(), height() - 80);
}

PointCloudShadingPropertiesDlg::~PointCloudShadingPropertiesDlg() = default;

void PointCloudShadingPropertiesDlg::fillAnalysisTypes()
{
    {
        const QSignalBlocker block(propertyCombo);
        propertyCombo->clear();
        for (int code : {0, kAnalysisNormal, kAnalysisSingleColor, kAnalysisClassification, kAnalysisIntensity,
                         kAnalysisElevationIntensity})
            propertyCombo->addItem(analysisTypeName(code), code);
        // Adding to an empty combo selects the first entry by itself. Going back to -1 while
        // signals are blocked makes the later selection of 0 a real change, so it is signalled.
        propertyCombo->setCurrentIndex(-1);
    }
    propertyCombo->setCurrentIndex(0);
}

// An elevation range is returned in metres; the base's onPropertyChanged converts it to the
// display unit afterwards.
void PointCloudShadingPropertiesDlg::defaultRange(int analysisType, QString& minimum, QString& maximum)
{
    if (analysisType == kAnalysisClassification) {
        minimum = QStringLiteral("0");
        maximum = QStringLiteral("255");
    } else if (analysisType == kAnalysisIntensity) {
        minimum = QStringLiteral("0.00");
        maximum = QStringLiteral("1.00");
    } else {
        // Code 0 is elevation. Elevation with intensity needs heights too, so on fallback it is
        // passed to the base as 0, the code the base has a terrain range for.
        const bool elevation = analysisType == 0 || analysisType == kAnalysisElevationIntensity;
        KvonModel* model = document() ? document()->Model() : nullptr;
        double low = 0.0, high = 0.0;
        if (elevation && PointCloudElevationRange(model ? model->Db() : nullptr, low, high)) {
            minimum = QString::number(low, 'g', 6);
            maximum = QString::number(high, 'g', 6);
        } else {
            // No usable point cloud: the terrain's range.
            TerrainShadingPropertiesDlg::defaultRange(elevation ? 0 : analysisType, minimum, maximum);
        }
    }
}

void PointCloudShadingPropertiesDlg::onPropertyChanged(int index)
{
    TerrainShadingPropertiesDlg::onPropertyChanged(index);
    if (index < 0)
        return;
    // The base has set up the analysis by now. The name field is then overwritten with the
    // analysis name, made unique among the model's themes.
    std::wstring name = analysisTypeName(propertyCombo->itemData(index).toInt()).toStdWString();
    if (AThemingModel* model = themingModel())
        model->ensureUniqueName(name);
    themeNameEdit->setText(QString::fromStdWString(name));
}

void PointCloudShadingPropertiesDlg::updateEnabledStates()
{
    // The base goes first; the controls that point clouds do not use are hidden after it,
    // including the slope controls its constructor shows.
    TerrainShadingPropertiesDlg::updateEnabledStates();
    for (const char* name : {"label_20"})
        if (QWidget* w = findChild<QWidget*>(QLatin1String(name)))
            w->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{transparencySlider, labelMinHoriSlope, spinBoxMinHoriSlope,
                                                      labelDistribution, distributionCombo})
        w->hide();
}

std::wstring PointCloudShadingPropertiesDlg::validationError() const
{
    const int type = propertyCombo->currentData().toInt();
    bool okMin = false, okMax = false;
    bool below = false;
    if (type == kAnalysisClassification) {
        // Whole numbers only: "2.5" fails to parse and gives the same message as code 256.
        const int first = minValEdit->text().toInt(&okMin, 10), last = maxValEdit->text().toInt(&okMax, 10);
        if (!okMin || !okMax || first < 0 || last > 255)
            return tr("Classification codes lie between 0 and 255.").toStdWString();
        below = last < first;
    } else if (type == 0 || type == kAnalysisIntensity || type == kAnalysisElevationIntensity) {
        // Both texts are in the same display unit, so they are compared without conversion. Equal
        // bounds pass.
        const double low = minValEdit->text().toDouble(&okMin), high = maxValEdit->text().toDouble(&okMax);
        if (!okMin || !okMax)
            return tr("The range must be two numbers.").toStdWString();
        below = high < low;
    }
    // Analyses without a range, normal and single colour, parse nothing above and end here with
    // the empty string that accept() takes as valid.
    return below ? tr("The maximum value is less than the minimum value.").toStdWString() : std::wstring();
}

void PointCloudShadingPropertiesDlg::loadClassColors(const QString& minimum, const QString& maximum)
{
    if (config.analysisType != uint32_t(kAnalysisClassification))
        return;
    // Filled once, on first need, so colours stored later by storeClassColors survive a change of
    // range.
    if (m_classColors.empty())
        m_classColors = PointCloudShadingModel::GetUserDefinedClassificationColors();
    bool okMin = false, okMax = false;
    const int first = minimum.toInt(&okMin, 10), last = maximum.toInt(&okMax, 10);
    // Codes index the table: a range outside it takes no colours from it.
    if (!okMin || !okMax || first < 0 || last < first || size_t(last) >= m_classColors.size())
        return;
    // Codes 2 to 5 copy the four entries 2, 3, 4 and 5; the + 1 makes the last code inclusive.
    config.colors.assign(m_classColors.begin() + first, m_classColors.begin() + last + 1);
    selectItemByData(cbPaletteType, int(api::ThemingConfig::Progression_UserDefined));
    ColorConversion::Color4B2QColor(m_classColors[size_t(first)], startColor);
    ColorConversion::Color4B2QColor(m_classColors[size_t(last)], endColor);
    paintColorFields();
}

void PointCloudShadingPropertiesDlg::storeClassColors(int first)
{
    if (config.analysisType != uint32_t(kAnalysisClassification)
        || config.progressionType != api::ThemingConfig::Progression_UserDefined || first < 0 || m_classColors.empty())
        return;
    // The reverse of loadClassColors: colour i belongs to code first + i. Four colours from code
    // 254 on write 254 and 255, then stop at the table's end.
    for (size_t i = 0; i < config.colors.size() && size_t(first) + i < m_classColors.size(); ++i)
        m_classColors[size_t(first) + i] = config.colors[i];
}

} // namespace kvon
