/*
 * Builds the raster page and keeps its editors tied to the configurations being edited. The
 * constructor creates the widgets once and wraps most of them in value editors; update() then
 * hands each editor the addresses of the matching fields, one per configuration, and decides what
 * is visible and enabled. Edits are announced through modified(), but the raster type passes
 * through onTypeModified() first, because it changes which band boxes apply. The channel levels
 * and the colour picker write to the configurations themselves.
 */
#include "DsRaster.h"

#include "BingConnectionWidget.h"

#include <Framework/MultiValueEditors/MultiBoolValue.h>
#include <Framework/MultiValueEditors/MultiColorValue.h>
#include <Framework/MultiValueEditors/MultiEnumValue.h>
#include <Framework/MultiValueEditors/MultiFloatValue.h>
#include <Framework/Utils/ColorConversion.h>
#include <Oriv_CoreAPI/RasterDataImportConfig.h>
#include <Oriv_UiComponents/ExtendedComboBox.h>
#include <Oriv_UiComponents/ExtendedLineEdit.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace kvon {

namespace {

// Expects text that is already translated: a free function has no tr() context of its own, so the
// callers translate within DsRaster.
QLabel* rasterLabel(const QString& text, QWidget* parent, const char* name)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// Hands back the same pointer with its own type, so an object can be created, named and stored in
// one expression. It serves widgets and layouts alike, since both are QObjects.
template <class T>
T* rasterNamed(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

ExtendedComboBox* rasterCombo(QWidget* parent, const char* name)
{
    auto* box = rasterNamed(new ExtendedComboBox(parent), name);
    box->setEditable(true);
    return box;
}

} // namespace

// No configuration is read yet: visibility, enabled states and the band lists are left to
// update().
DsRaster::DsRaster(QWidget* parent)
    : DsCfgWidget(parent)
{
    setObjectName(QStringLiteral("DsRaster"));
    setWindowTitle(QStringLiteral("Form"));
    resize(514, 757);
    auto* top = rasterNamed(new QVBoxLayout(this), "verticalLayout_5");
    auto* groups = rasterNamed(new QVBoxLayout, "verticalLayout_4");
    top->addLayout(groups);
    // Takes up the spare height, so the blocks stay at the top when update() hides some of them.
    top->addStretch();
    m_boxClip = rasterNamed(new QCheckBox(tr("Clip to Model Extent"), this), "boxClip");
    groups->addWidget(m_boxClip);

    // The terrain settings share one container, so update() can hide them and their labels in one
    // call.
    m_wgtTerrain = rasterNamed(new QWidget(this), "wgtTerrain");
    auto* terrain = rasterNamed(new QVBoxLayout(m_wgtTerrain), "verticalLayout");
    terrain->addWidget(rasterLabel(tr("No-Data Value"), m_wgtTerrain, "label_3"));
    m_edtNoData = rasterNamed(new ExtendedLineEdit(m_wgtTerrain), "edtNoData");
    terrain->addWidget(m_edtNoData);
    terrain->addWidget(rasterLabel(tr("Fill No-Data Regions"), m_wgtTerrain, "label"));
    m_edtFillNoData = rasterNamed(new ExtendedLineEdit(m_wgtTerrain), "edtFillNoData");
    terrain->addWidget(m_edtFillNoData);
    terrain->addWidget(rasterLabel(tr("Height Band"), m_wgtTerrain, "label_12"));
    m_boxHeight = rasterCombo(m_wgtTerrain, "boxHeight");
    terrain->addWidget(m_boxHeight);
    groups->addWidget(m_wgtTerrain);

    m_wgtTexture = rasterNamed(new QWidget(this), "wgtTexture");
    auto* texture = rasterNamed(new QVBoxLayout(m_wgtTexture), "verticalLayout_2");
    auto* form = rasterNamed(new QFormLayout, "formLayout_2");
    m_boxClass = rasterCombo(m_wgtTexture, "boxClass");
    form->addRow(rasterLabel(tr("Classification"), m_wgtTexture, "label_4"), m_boxClass);
    auto* maskRow = rasterNamed(new QHBoxLayout, "horizontalLayout_4");
    m_edtColorMask = rasterNamed(new ExtendedLineEdit(m_wgtTexture), "edtColorMask");
    m_btnPickColor = rasterNamed(new QPushButton(QStringLiteral("..."), m_wgtTexture), "btnPickColor");
    m_btnPickColor->setMinimumSize(25, 23);
    m_btnPickColor->setMaximumWidth(25);
    maskRow->addWidget(m_edtColorMask);
    maskRow->addWidget(m_btnPickColor);
    form->addRow(rasterLabel(tr("Color Mask"), m_wgtTexture, "label_5"), maskRow);
    m_edtGamma = rasterNamed(new ExtendedLineEdit(m_wgtTexture), "edtGammaCorrection");
    form->addRow(rasterLabel(tr("Gamma correction"), m_wgtTexture, "label_13"), m_edtGamma);
    auto* levels = rasterNamed(new QGroupBox(tr("Adjust channel level"), m_wgtTexture), "groupBox_2");
    auto* levelGrid = rasterNamed(new QGridLayout(levels), "gridLayout");
    // QT_TR_NOOP only marks the texts for translation; the tr() in the loop looks them up at run
    // time. The row number is also the index into channelLevels, so row 2, blue, edits
    // channelLevels[2].
    const struct {
        const char* text;
        const char* label;
        const char* spin;
    } levelRows[4] = {{QT_TR_NOOP("Red"), "label_2", "spinBoxRedLevel"},
                      {QT_TR_NOOP("Green"), "label_14", "spinBoxGreenLevel"},
                      {QT_TR_NOOP("Blue"), "label_15", "spinBoxBlueLevel"},
                      {QT_TR_NOOP("Alpha"), "label_16", "spinBoxAlphaLevel"}};
    for (int i = 0; i < 4; ++i) {
        levelGrid->addWidget(rasterLabel(tr(levelRows[i].text), levels, levelRows[i].label), i, 0);
        m_levels[i] = rasterNamed(new QSpinBox(levels), levelRows[i].spin);
        m_levels[i]->setRange(-100, 100);
        m_levels[i]->setSuffix(QStringLiteral(" %"));
        m_levels[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_levels[i]->setButtonSymbols(QAbstractSpinBox::PlusMinus);
        m_levels[i]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        levelGrid->addWidget(m_levels[i], i, 1);
    }
    form->addRow(levels);
    texture->addLayout(form);
    auto* mapping = rasterNamed(new QGroupBox(tr("Band Mapping"), m_wgtTexture), "groupBox");
    auto* mappingRow = rasterNamed(new QHBoxLayout(mapping), "horizontalLayout_3");
    auto* mappingForm = rasterNamed(new QFormLayout, "formLayout");
    mappingRow->addLayout(mappingForm);
    m_boxType = rasterCombo(mapping, "boxType");
    mappingForm->addRow(rasterLabel(tr("Type"), mapping, "label_6"), m_boxType);
    // The row order has to match m_bands and the fields update() assigns to it: row 0 is gray, 1
    // to 3 are the colours, 4 is alpha. Moving a row alone would put a band under the wrong label.
    const struct {
        const char* text;
        const char* label;
        const char* box;
    } bandRows[5] = {{QT_TR_NOOP("Gray"), "label_7", "boxGray"},
                     {QT_TR_NOOP("Red"), "label_8", "boxRed"},
                     {QT_TR_NOOP("Green"), "label_9", "boxGreen"},
                     {QT_TR_NOOP("Blue"), "label_10", "boxBlue"},
                     {QT_TR_NOOP("Alpha"), "label_11", "boxAlpha"}};
    for (int i = 0; i < 5; ++i) {
        m_bandBoxes[i] = rasterCombo(mapping, bandRows[i].box);
        mappingForm->addRow(rasterLabel(tr(bandRows[i].text), mapping, bandRows[i].label), m_bandBoxes[i]);
    }
    texture->addWidget(mapping);
    // This box sits inside the texture container, so it can appear only while that container is
    // shown too.
    m_groupBoxBing = rasterNamed(new QGroupBox(tr("Bing Maps"), m_wgtTexture), "groupBoxBing");
    auto* bing = rasterNamed(new QGridLayout(m_groupBoxBing), "gridLayout_2");
    m_boxTileLevel = rasterCombo(m_groupBoxBing, "boxTileLevel");
    bing->addWidget(rasterLabel(tr("Tile Level"), m_groupBoxBing, "label_17"), 0, 0);
    bing->addWidget(m_boxTileLevel, 0, 1);
    texture->addWidget(m_groupBoxBing);
    groups->addWidget(m_wgtTexture);

    m_clip = new MultiBoolValue(m_boxClip, this);
    m_noData = new MultiFloatValue(m_edtNoData, this, true);
    m_fillNoData = new MultiFloatValue(m_edtFillNoData, this, true);
    m_gamma = new MultiFloatValue(m_edtGamma, this, false);
    m_gamma->setRange(0.01f, 10.0f, 2);
    const QMap<int, QString> classes{{0, tr("Undefined")},       {1, tr("Aerial")},        {2, tr("Satellite")},
                                     {3, tr("Topographic Map")}, {4, tr("Smooth Colors")}, {5, tr("Discrete Colors")}};
    m_class = new MultiEnumValue(classes, m_boxClass, this);
    // The keys are the values stored in colorChannels, and update() tests them as plain numbers,
    // so the two must change together.
    const QMap<int, QString> types{
        {0, tr("Undefined")}, {1, tr("Gray")}, {2, tr("Gray + Alpha")}, {3, tr("RGB")}, {4, tr("RGB + Alpha")}};
    m_type = new MultiEnumValue(types, m_boxType, this);
    // These editors start without items, because the band names depend on the configurations;
    // update() supplies the list.
    for (int i = 0; i < 5; ++i)
        m_bands[i] = new MultiEnumValue(m_bandBoxes[i], this);
    m_height = new MultiEnumValue(m_boxHeight, this);
    m_colorMask = new MultiColorValue(m_edtColorMask, this);
    QMap<int, QString> tileLevels;
    BingConnectionWidget::fillTileLevels(tileLevels);
    m_tileLevel = new MultiEnumValue(tileLevels, m_boxTileLevel, this);

    // The list type is spelled out because the editors are of different classes, and a plain
    // braced list would give the compiler no common type to deduce.
    for (MultiValueBase* editor : std::initializer_list<MultiValueBase*>{m_clip, m_noData, m_fillNoData, m_gamma, m_class})
        connect(editor, &MultiValueBase::modified, this, &DsCfgWidget::modified);
    connect(m_type, &MultiValueBase::modified, this, &DsRaster::onTypeModified);
    for (MultiEnumValue* editor : m_bands)
        connect(editor, &MultiValueBase::modified, this, &DsCfgWidget::modified);
    connect(m_height, &MultiValueBase::modified, this, &DsCfgWidget::modified);
    connect(m_colorMask, &MultiValueBase::modified, this, &DsCfgWidget::modified);
    connect(m_btnPickColor, &QPushButton::clicked, this, &DsRaster::onPickColor);
    // A spin box also reports values set by code, not just those the user enters, which matters
    // when update() loads the levels.
    for (QSpinBox* spin : m_levels)
        connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), this, &DsRaster::onColorChannelModified);
    connect(m_tileLevel, &MultiValueBase::modified, this, &DsCfgWidget::modified);
}

DsRaster::~DsRaster() = default;

// Returns false when there are no configurations or one of them is not a raster. It works in two
// passes: the first checks the whole list and gathers the band names, the second fills the
// editors, so no field is attached before every configuration has passed the check.
bool DsRaster::update()
{
    // The band and height editors are reset further down, since their reset needs the finished
    // list of band names.
    for (MultiValueBase* editor :
         std::initializer_list<MultiValueBase*>{m_clip, m_noData, m_fillNoData, m_gamma, m_class, m_type, m_colorMask})
        editor->reset();
    if (!configs())
        return false;
    std::vector<api::RasterDataImportConfig*> rasters;
    QMap<int, QString> bandItems;
    for (const auto& config : *configs()) {
        auto* raster = dynamic_cast<api::RasterDataImportConfig*>(config.get());
        if (!raster)
            return false;
        rasters.push_back(raster);
        for (size_t i = 0; i < raster->bandNames.size(); ++i) {
            const QString name = QString::fromStdWString(raster->bandNames[i]);
            // Items are keyed by zero-based position and reach as far as the raster with the most
            // bands. A name stays while the rasters agree on it: if band 0 is "Red" in one and
            // "Gray" in another, the item becomes "band #1". An entry that is still empty takes
            // the next raster's name.
            QString& known = bandItems[int(i)];
            if (known.isEmpty())
                known = name;
            else if (known != name)
                known = tr("band #%1").arg(int(i) + 1);
        }
    }
    for (MultiEnumValue* editor : m_bands)
        editor->reset(bandItems);
    m_height->reset(bandItems);
    m_tileLevel->reset();

    // Each flag starts true and a single configuration that does not fit turns it off for good, so
    // at the end it means that all fit. An empty list leaves them all true.
    bool allTerrain = true, allTexture = true, allService = true, allBing = true;
    bool gray = true, colour = true, alpha = true;
    for (api::RasterDataImportConfig* raster : rasters) {
        const auto type = raster->getType();
        allTerrain = allTerrain && type == api::RasterDataImportConfig::RasterType_Terrain;
        // Services count as images here, so a mix of textures and services still shows the image
        // settings.
        allTexture = allTexture
                     && (type == api::RasterDataImportConfig::RasterType_Texture
                         || type == api::RasterDataImportConfig::RasterType_Service);
        allService = allService && type == api::RasterDataImportConfig::RasterType_Service;
        allBing = allBing && raster->isBingDataSource();
        m_clip->set(&raster->clipToModelExtent);
        m_noData->set(&raster->noDataValue);
        m_fillNoData->set(&raster->fillNoDataValue);
        m_gamma->set(&raster->gammaCorrection);
        m_class->set(&raster->classification);
        m_type->set(&raster->colorChannels);
        m_colorMask->set(&raster->colorMask);
        const int t = raster->colorChannels;
        // Types 2 and 4 together switch gray and colour off but keep alpha, which both have. Types
        // 1 and 3 together disable all five band boxes, and so does type 0 alone.
        gray = gray && (t == 1 || t == 2);
        colour = colour && (t == 3 || t == 4);
        alpha = alpha && (t == 2 || t == 4);
        m_bands[0]->set(&raster->grayBand);
        m_bands[1]->set(&raster->redBand);
        m_bands[2]->set(&raster->greenBand);
        m_bands[3]->set(&raster->blueBand);
        m_bands[4]->set(&raster->alphaBand);
        m_height->set(&raster->heightBand);
        // No multiple-values state: the last configuration's levels show.
        for (int i = 0; i < 4; ++i) {
            // Without the blocker, setValue() would run onColorChannelModified(), which writes all
            // four spin boxes to every raster: loading one raster's levels would overwrite those
            // of the others and report a change nobody made.
            const QSignalBlocker blocker(m_levels[i]);
            // Fractions are cut towards zero, so 37.8 shows as 37 and -12.7 as -12. The spin box
            // then keeps the result within its range: 150 shows as 100.
            m_levels[i]->setValue(int(std::trunc(raster->channelLevels[i])));
        }
        m_tileLevel->set(&raster->tileLevel);
    }
    m_wgtTerrain->setVisible(allTerrain);
    m_wgtTexture->setVisible(allTexture);
    m_groupBoxBing->setVisible(allBing);
    // One raster that is not a service is enough to keep the clipping option visible.
    m_boxClip->setVisible(!allService);
    m_bandBoxes[0]->setEnabled(gray);
    for (int i = 1; i <= 3; ++i)
        m_bandBoxes[i]->setEnabled(colour);
    m_bandBoxes[4]->setEnabled(alpha);
    return true;
}

// Relies on the new type already being in the records, since update() reads colorChannels back to
// choose the boxes. Going from RGB (3) to Gray + Alpha (2) enables gray and alpha and disables the
// three colours. The signal comes last, so its receivers find the page up to date.
void DsRaster::onTypeModified()
{
    update();
    Q_EMIT modified();
}

// Serves all four spin boxes and therefore copies all four values, not just the changed one.
// Afterwards every raster has the same levels, stored as the whole percentages on display.
void DsRaster::onColorChannelModified()
{
    if (!configs())
        return;
    for (const auto& config : *configs())
        if (auto* raster = dynamic_cast<api::RasterDataImportConfig*>(config.get()))
            for (int i = 0; i < 4; ++i)
                raster->channelLevels[i] = float(m_levels[i]->value());
    Q_EMIT modified();
}

void DsRaster::onPickColor()
{
    QColor start(Qt::black);
    auto* first = configs() && !configs()->empty()
                      ? dynamic_cast<api::RasterDataImportConfig*>(configs()->front().get())
                      : nullptr;
    const QString shown = m_edtColorMask->text();
    // The first raster's mask is a fitting start only when the field shows one single colour. If
    // the field is empty or shows the multiple-values text, the dialog opens with black.
    if (first && !shown.isEmpty() && shown != MultiValueBase::MultipleValuesString())
        ColorConversion::Color4B2QColor(first->colorMask, start);
    const QColor chosen = QColorDialog::getColor(start, this, tr("Pick Color"));
    // Cancelling the dialog yields an invalid colour; leaving here keeps the masks as they were
    // and sends no signal.
    if (!chosen.isValid())
        return;
    Color mask;
    ColorConversion::QColor2Color4B(chosen, mask);
    MultiValueBase::SetValue(m_edtColorMask, mask, true);
    for (const auto& config : *configs())
        if (auto* raster = dynamic_cast<api::RasterDataImportConfig*>(config.get()))
            raster->colorMask = mask;
    Q_EMIT modified();
}

} // namespace kvon
