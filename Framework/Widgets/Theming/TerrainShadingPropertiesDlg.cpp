/*
 * Edits a terrain shading theme on top of the general theme dialog and previews it live in the
 * view. Choosing an analysis resets colours, rule count, range and validators to that analysis's
 * defaults; later edits to the range or colours rebuild a temporary shading and hand it to the
 * model for drawing. Elevations are held in metres and converted only where the range fields are
 * read or written. Closing the dialog, by whichever way, gives the view back to the model's own
 * shown theme.
 */
#include "TerrainShadingPropertiesDlg.h"

#include "AThemingModel.h"
#include "ColorTablePreview.h"
#include "ShadingElevationRange.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/PropertyStack/StrictDoubleValidator.h>
#include <Framework/Widgets/LineEditWithHideableUnit.h>

#include <Oriv_CoreAPI/PointCloudShading.h>
#include <Oriv_CoreAPI/TerrainShading.h>
#include <Oriv_CoreAPI/ThemingColorPalette.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Units/UnitConverter.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include <cstdlib>
#include <limits>
#include <set>

namespace kvon {

namespace {

using TerrainAnalysis = api::TerrainShading::AnalysisType;

// Elevations are stored in metres and shown in the display unit of lengths.
Unit terrainDlgDisplayUnit()
{
    // Metres when there is no application object, which makes the conversions below leave values
    // as they are.
    KvonApplication* app = KvonApplication::Instance();
    return app ? app->GetUnit(UT_Length) : UOM_Meter;
}

} // namespace

TerrainShadingPropertiesDlg::TerrainShadingPropertiesDlg(KvonDocument* document, AThemingModel* model,
                                                         QWidget* parent, Qt::WindowFlags flags)
    : NewThemeDlg(document, model, parent, flags)
{
    // The general dialog's widgets are reused: the property combo now picks the analysis, and the
    // range fields become editable.
    featureClassLabel->hide();
    featureClassCombo->hide();
    propertyLabel->setText(tr("Analysis Type"));
    minValEdit->setReadOnly(false);
    maxValEdit->setReadOnly(false);
    labelMinHoriSlope->show();
    spinBoxMinHoriSlope->show();
    // Palettes come before the analysis types, because selecting an analysis runs
    // updatePaletteItems, which works on m_palettes.
    loadPalettes();
    fillAnalysisTypes();
    fillDistributions(int(config.analysisType));
    numRulesSpinBox->setValue(int(config.numBuckets));
}

TerrainShadingPropertiesDlg::~TerrainShadingPropertiesDlg()
{
    // Never run (a configuration it could not show): the preview goes too.
    if (!m_closed)
        if (AThemingModel* model = themingModel())
            model->updateVisualization(nullptr);
}

// The codes are those stored in a theme's configuration and used as the combo's item data. A code
// without a case, such as 3, gives an empty name.
QString TerrainShadingPropertiesDlg::analysisTypeName(int code)
{
    switch (code) {
    case 0:
        return tr("Elevation");
    case 1:
        return tr("Aspect");
    case 2:
        return tr("Slope");
    case 4:
        return tr("Single Color");
    case 5:
        return tr("Normal");
    case 6:
        return tr("Classification");
    case 7:
        return tr("Intensity");
    case 8:
        return tr("Elevation + Intensity");
    default:
        return QString();
    }
}

bool TerrainShadingPropertiesDlg::isElevation() const
{
    // Reads config and not the combo, so config.analysisType has to be up to date before a range
    // is converted. onPropertyChanged therefore stores the type first.
    return config.analysisType == TerrainAnalysis::Analysis_Elevation || config.analysisType == kAnalysisElevationIntensity;
}

double TerrainShadingPropertiesDlg::rangeValue(const QString& text) const
{
    // Text that is no number reads as 0. With feet as the display unit, "328.084" becomes 100
    // metres.
    const double shown = text.toDouble();
    return isElevation() ? UnitConverter::UnitToUnit(terrainDlgDisplayUnit(), UOM_Meter, shown) : shown;
}

QString TerrainShadingPropertiesDlg::rangeText(double value) const
{
    // The inverse of rangeValue, rounded to six significant digits: 1234.5678 is shown as 1234.57,
    // and that is what is read back later.
    return QString::number(isElevation() ? UnitConverter::UnitToUnit(UOM_Meter, terrainDlgDisplayUnit(), value) : value,
                           'g', 6);
}

void TerrainShadingPropertiesDlg::loadPalettes()
{
    KvonApplication* app = KvonApplication::Instance();
    if (!app)
        return;
    const std::wstring folder = (app->GetResourceDataPath() + QStringLiteral("styles/palettes/")).toStdWString();
    if (!File::IsDir(folder))
        return;
    // A set sorts the paths, so the palettes appear in the same order whatever order the folder is
    // listed in.
    std::set<std::wstring> paths;
    File::ProcessEntries(
        [&paths](const std::wstring& path) {
            paths.insert(path);
            return true;
        },
        folder, L"*.pf", 19);
    for (const std::wstring& path : paths) {
        Palette palette;
        if (!api::LoadThemingColorPalette(path, palette.name, palette.colors))
            continue;
        palette.displayName = QCoreApplication::translate("kvon::Theming", QString::fromStdWString(palette.name).toUtf8());
        // The count before adding is the index the new entry will get. Palettes are recognised by
        // this index because all of them carry the same item data, Progression_UserDefined.
        const int key = cbPaletteType->count();
        m_palettes[key] = palette;
        const QSignalBlocker block(cbPaletteType);
        cbPaletteType->addItem(palette.displayName, int(api::ThemingConfig::Progression_UserDefined));
    }
}

void TerrainShadingPropertiesDlg::fillAnalysisTypes()
{
    {
        const QSignalBlocker block(propertyCombo);
        propertyCombo->clear();
        for (int code : {0, 1, 2})
            propertyCombo->addItem(analysisTypeName(code), code);
        // Clearing the automatic selection under the blocker makes the call below a change of
        // index, so the combo signals it and the first analysis gets set up.
        propertyCombo->setCurrentIndex(-1);
    }
    propertyCombo->setCurrentIndex(0);
}

void TerrainShadingPropertiesDlg::fillDistributions(int analysisType)
{
    const QSignalBlocker block(distributionCombo);
    distributionCombo->clear();
    // Each analysis has exactly one distribution, code 0 for classification and 2 for the rest.
    // With signals blocked no slot stores it, so config is written here.
    const int code = analysisType == kAnalysisClassification ? 0 : 2;
    distributionCombo->addItem(distributionName(code), code);
    config.distribution = uint32_t(code);
}

// Must run before setRules, which is clamped to the limits in force. Going from single colour (1
// to 1) to elevation, a rule count of 6 would otherwise end as 1.
void TerrainShadingPropertiesDlg::updateRulesLimits(int analysisType)
{
    const QSignalBlocker block(numRulesSpinBox);
    switch (analysisType) {
    case kAnalysisSingleColor:
        numRulesSpinBox->setRange(1, 1);
        break;
    case kAnalysisNormal:
        // Normal shading has no buckets, so 0 is its only count.
        numRulesSpinBox->setRange(0, 0);
        break;
    case kAnalysisClassification:
        numRulesSpinBox->setRange(1, int(api::PointCloudShading::getLidarPointClassifications().size()));
        break;
    case kAnalysisIntensity:
        numRulesSpinBox->setRange(1, 256);
        break;
    default:
        numRulesSpinBox->setRange(1, std::numeric_limits<int>::max());
        break;
    }
}

void TerrainShadingPropertiesDlg::setRules(int rules)
{
    {
        // The slot is called by hand, so it runs once even if the number did not change, which the
        // spin box would not signal. It gets the value read back, after clamping.
        const QSignalBlocker block(numRulesSpinBox);
        numRulesSpinBox->setValue(rules);
    }
    onNumRulesChanged(numRulesSpinBox->value());
}

void TerrainShadingPropertiesDlg::defaultRange(int analysisType, QString& minimum, QString& maximum)
{
    minimum = QStringLiteral("0");
    maximum = QStringLiteral("0");
    switch (analysisType) {
    case TerrainAnalysis::Analysis_Aspect:
        maximum = QStringLiteral("360");
        break;
    case TerrainAnalysis::Analysis_Slope:
        maximum = QStringLiteral("90");
        break;
    case TerrainAnalysis::Analysis_Elevation: {
        // Kept as they are when the model has no terrain heights, since TerrainElevationRange then
        // leaves them untouched. The result is in metres.
        double low = 0.0, high = 1000.0; // no terrain data: a wide default
        KvonModel* model = document() ? document()->Model() : nullptr;
        TerrainElevationRange(model ? model->Db() : nullptr, low, high);
        minimum = QString::number(low, 'g', 6);
        maximum = QString::number(high, 'g', 6);
        break;
    }
    default:
        break;
    }
}

// The order matters: the type goes into config first, the rule limits come before the rule count,
// and the preview waits until colours and range are both in place.
void TerrainShadingPropertiesDlg::onPropertyChanged(int index)
{
    // An index of -1 means the combo has no selection, so there is no analysis to set up.
    if (index < 0)
        return;
    const int type = propertyCombo->itemData(index).toInt();
    config.analysisType = uint32_t(type);
    fillDistributions(type);
    updateRulesLimits(type);
    const bool elevation = isElevation();
    if (type == kAnalysisSingleColor) {
        // A single colour needs one rule only, and the start colour is the one it uses.
        selectItemByData(cbPaletteType, int(api::ThemingConfig::Progression_Rgb));
        setRules(1);
    } else if (elevation) {
        selectItemByData(cbPaletteType, int(api::ThemingConfig::Progression_HsvCounterClockwise));
        // Red for the lowest and blue for the highest, running through the hues between them in
        // six rules.
        startColor = QColor(255, 0, 0);
        endColor = QColor(0, 0, 255);
        paintColorFields();
        setRules(6);
    } else if (type == kAnalysisNormal) {
        setRules(0);
    } else if (type == kAnalysisClassification) {
        // Each class code takes its colour from the class table.
        cbPaletteType->setCurrentIndex(UserDefinedPaletteIndex);
        // Asks for one rule per code; the spin box lowers this to the limit set in
        // updateRulesLimits if that is smaller.
        setRules(256);
    } else if (type == kAnalysisIntensity) {
        startColor = QColor(0, 0, 0);
        endColor = QColor(255, 255, 255);
        paintColorFields();
        setRules(10);
    }
    QString minimum, maximum;
    defaultRange(type, minimum, maximum);
    // Elevation takes any number, as heights have no fixed bounds and are typed in the display
    // unit. The other analyses limit input to their default range, for example 0 to 360 with two
    // decimals for aspect. Each validator has its field as parent and is deleted with it.
    for (QLineEdit* edit : {static_cast<QLineEdit*>(minValEdit), static_cast<QLineEdit*>(maxValEdit)}) {
        if (elevation)
            edit->setValidator(nullptr);
        else if (type == kAnalysisClassification)
            edit->setValidator(new QIntValidator(0, 255, edit)); // codes index the class colours
        else
            edit->setValidator(new StrictDoubleValidator(minimum.toDouble(), maximum.toDouble(), 2, edit));
    }
    // Converted only now, because the default range comes in metres and the fields show the
    // display unit.
    if (elevation) {
        minimum = rangeText(minimum.toDouble());
        maximum = rangeText(maximum.toDouble());
    }
    setUnitType(elevation ? int(UT_Length) : int(UT_Dimensionless));
    {
        // Without the blockers, the first setText could trigger a preview that pairs the new
        // minimum with the old maximum.
        const QSignalBlocker blockMin(minValEdit);
        const QSignalBlocker blockMax(maxValEdit);
        minValEdit->setText(minimum);
        maxValEdit->setText(maximum);
    }
    updateEnabledStates();
    previewShading();
    updatePaletteItems();
}

void TerrainShadingPropertiesDlg::updatePaletteItems()
{
    const int type = propertyCombo->currentData().toInt();
    // The entries up to and including "User Defined" are the fixed ones; those after it are
    // palettes from files.
    const int baseEntries = UserDefinedPaletteIndex + 1;
    if (type == kAnalysisClassification && cbPaletteType->count() > baseEntries) {
        {
            const QSignalBlocker block(cbPaletteType);
            // Classification colours belong to codes, so file palettes are not offered. They are
            // removed from the end, which leaves the fixed indexes alone.
            while (cbPaletteType->count() > baseEntries)
                cbPaletteType->removeItem(cbPaletteType->count() - 1);
        }
        // Found by text, since the item data does not tell it from a palette. The text is
        // translated in NewThemeDlg's context, where the entry comes from.
        const int userDefined = cbPaletteType->findText(NewThemeDlg::tr("User Defined"), Qt::MatchExactly);
        cbPaletteType->setCurrentIndex(userDefined >= 0 ? userDefined : 0);
    } else if (type != kAnalysisClassification && cbPaletteType->count() == baseEntries) {
        // Keys are the entries' indexes, so the palettes go back in key order.
        const QSignalBlocker block(cbPaletteType);
        for (const auto& entry : m_palettes)
            cbPaletteType->addItem(entry.second.displayName, int(api::ThemingConfig::Progression_UserDefined));
    }
    if (type == kAnalysisIntensity) {
        // Intensity goes back to RGB, so its black-to-white colours blend as greys.
        const int rgb = cbPaletteType->findText(NewThemeDlg::tr("RGB"), Qt::MatchExactly);
        cbPaletteType->setCurrentIndex(rgb >= 0 ? rgb : 0);
    }
}

void TerrainShadingPropertiesDlg::updateEnabledStates()
{
    const int type = int(config.analysisType);
    const bool aspect = type == TerrainAnalysis::Analysis_Aspect;
    const bool noRange = type == kAnalysisSingleColor || type == kAnalysisNormal;
    labelMinHoriSlope->setEnabled(aspect);
    spinBoxMinHoriSlope->setEnabled(aspect);
    labelDistribution->setEnabled(false);
    distributionCombo->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{labelMinValue, minValEdit, labelMaxValue, maxValEdit,
                                                      cbPaletteType})
        w->setEnabled(!noRange);
    groupBoxColor->setEnabled(type != kAnalysisNormal);
    // With fewer than two rules there is no second colour to choose.
    const bool several = numRulesSpinBox->value() >= 2;
    endColorEdit->setEnabled(several);
    endColorBtn->setEnabled(several && config.progressionType != api::ThemingConfig::Progression_UserDefined);
    // Last, because a selected palette locks controls that were just enabled above. Passing false
    // keeps this refresh from being handled as a new choice by the user.
    applyPalette(-1, false);
}

// A negative index stands for the current entry. For a file palette the colours, their number and
// both end colours are taken over and locked; for any other entry the controls are released again.
void TerrainShadingPropertiesDlg::applyPalette(int index, bool notify)
{
    if (index < 0)
        index = cbPaletteType->currentIndex();
    const auto it = m_palettes.find(index);
    if (it == m_palettes.end()) {
        labelWarning->hide();
        const int type = int(config.analysisType);
        // For these three analyses the count is not free: one, none, or one per class code in the
        // range.
        numRulesSpinBox->setEnabled(type != kAnalysisSingleColor && type != kAnalysisNormal
                                    && type != kAnalysisClassification);
        bttConfigureUserColors->setEnabled(config.progressionType == api::ThemingConfig::Progression_UserDefined
                                           && config.numBuckets > 0);
        // Only a real change of selection goes on to the base; updateEnabledStates calls with
        // false.
        if (notify)
            NewThemeDlg::onColorTableTypeChanged(index);
        return;
    }
    const Palette& palette = it->second;
    // The configuration gets a copy, so the palette in m_palettes stays as loaded and can be
    // selected again.
    config.colors = palette.colors;
    config.paletteName = palette.name;
    config.progressionType = api::ThemingConfig::Progression_UserDefined;
    startColor = QColor(palette.colors.front().r, palette.colors.front().g, palette.colors.front().b,
                        palette.colors.front().a);
    endColor = QColor(palette.colors.back().r, palette.colors.back().g, palette.colors.back().b,
                      palette.colors.back().a);
    // One rule per colour: a palette of 12 colours sets 12 rules, as far as the analysis's limit
    // allows.
    setRules(int(palette.colors.size()));
    labelWarning->show();
    for (QWidget* w : std::initializer_list<QWidget*>{numRulesSpinBox, bttConfigureUserColors, startColorBtn,
                                                      endColorBtn})
        w->setEnabled(false);
}

void TerrainShadingPropertiesDlg::onColorTableTypeChanged(int index)
{
    applyPalette(index, true);
}

void TerrainShadingPropertiesDlg::onMinMaxValuesChanged()
{
    // One rule per class code from the first to the last.
    bool okMin = false, okMax = false;
    const int first = minValEdit->text().toInt(&okMin, 10), last = maxValEdit->text().toInt(&okMax, 10);
    // Codes 2 to 5 give |5 - 2| + 1 = 4 rules. The absolute value keeps the count positive while
    // the two fields are in the wrong order; validation refuses that order on accept. A field that
    // is no whole number leaves the count alone.
    if (config.analysisType == uint32_t(kAnalysisClassification) && okMin && okMax)
        setRules(std::abs(last - first) + 1);
    previewShading();
}

void TerrainShadingPropertiesDlg::updateColors()
{
    NewThemeDlg::updateColors();
    // After the base, so the preview is built from the updated colours.
    previewShading();
}

void TerrainShadingPropertiesDlg::previewShading()
{
    AThemingModel* model = themingModel();
    // Slots can run before the analysis combo is filled, and again after done(); a preview then
    // would be built from nothing or would replace the theme the model shows.
    if (!model || m_closed || !propertyCombo || propertyCombo->count() == 0)
        return;
    api::ThemingConfig cfg;
    getConfig(cfg);
    // updateVisualization ignores a disabled theme handed to it, so the preview is enabled
    // whatever the edited theme says.
    cfg.enabled = true;
    api::TerrainShading shading(nullptr);
    shading.configure(cfg);
    // While the input is invalid, as halfway through typing a range, the last good preview stays
    // in the view.
    if (!shading.validateCurrentConfig().empty())
        return;
    shading.refresh();
    // The shading lives on the stack, so the model may use the pointer only during this call.
    model->updateVisualization(&shading);
}

void TerrainShadingPropertiesDlg::getConfig(api::ThemingConfig& out) const
{
    // The base fills in the common settings first; the values below then replace its range with
    // one in metres and add what only shadings have.
    NewThemeDlg::getConfig(out);
    out.analysisType = propertyCombo->currentData().toUInt();
    out.minValue = rangeValue(minValEdit->text());
    out.maxValue = rangeValue(maxValEdit->text());
    out.minHorizontalSlope = spinBoxMinHoriSlope->value();
}

bool TerrainShadingPropertiesDlg::setConfig(const api::ThemingConfig& cfg)
{
    fillDistributions(int(cfg.analysisType));
    // Selecting the type can run onPropertyChanged, which fills in default colours, rules and
    // range. The stored values must therefore be applied after it. A type the combo does not
    // offer, such as classification in the terrain dialog, makes the whole call fail.
    if (!selectItemByData(propertyCombo, int(cfg.analysisType))) {
        KVON_LOG(Log::Error, L"error during initialization of analysis type: "
                                 << analysisTypeName(int(cfg.analysisType)).toStdWString());
        return false;
    }
    if (!NewThemeDlg::setConfig(cfg))
        return false;
    {
        // Stored elevations are written in the display unit. The signals are blocked so that no
        // range slot reacts between the two fields.
        const QSignalBlocker blockMin(minValEdit);
        const QSignalBlocker blockMax(maxValEdit);
        minValEdit->setText(rangeText(cfg.minValue));
        maxValEdit->setText(rangeText(cfg.maxValue));
    }
    spinBoxMinHoriSlope->setValue(int(cfg.minHorizontalSlope));
    updateEnabledStates();
    // The palette is looked up by name, as its index depends on the files present. If the name is
    // gone, the selection stays as it is and the stored colours are kept.
    if (!cfg.paletteName.empty())
        for (const auto& [key, palette] : m_palettes)
            if (palette.name == cfg.paletteName)
                cbPaletteType->setCurrentIndex(key);
    previewShading();
    return true;
}

// Tests the current input on a temporary shading and returns its complaint, empty when there is
// none. The point-cloud dialog replaces this with its own checks, and accept() calls whichever
// applies.
std::wstring TerrainShadingPropertiesDlg::validationError() const
{
    api::ThemingConfig cfg;
    getConfig(cfg);
    api::TerrainShading shading(nullptr);
    shading.configure(cfg);
    return shading.validateCurrentConfig();
}

void TerrainShadingPropertiesDlg::accept()
{
    // A range the shading cannot use (the lowest above the highest, say) is
    // said here, not found later as a theme that shows nothing.
    const std::wstring why = validationError();
    if (!why.empty()) {
        // Where dialogs are not allowed the reason goes to the log. Either way the return keeps
        // the dialog open with the input intact.
        if (dialogsAllowed())
            QMessageBox::warning(this, tr("Warning"), QString::fromStdWString(why));
        else
            KVON_LOG(Log::Warning, L"Terrain theme not accepted: " << why);
        return;
    }
    NewThemeDlg::accept();
}

// QDialog sends both accepting and rejecting through here. Setting m_closed first stops later
// slots from previewing again and tells the destructor that the view has already been restored.
void TerrainShadingPropertiesDlg::done(int result)
{
    // Accepted or not, the view shows what the model shows again; an
    // accepted theme is shown by the model as it takes it.
    m_closed = true;
    if (AThemingModel* model = themingModel())
        model->updateVisualization(nullptr);
    NewThemeDlg::done(result);
}

} // namespace kvon
