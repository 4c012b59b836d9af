#include "NewThemeDlg.h"

#include "AThemingModel.h"
#include "ColorTablePreview.h"
#include "UserColorTableDlg.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/ProgressDialogEx.h>
#include <Framework/Utils/ColorConversion.h>
#include <Framework/Utils/WatchFunc.h>
#include <Framework/Widgets/LineEditWithHideableUnit.h>

#include <Oriv_CoreAPI/ATheme.h>
#include <Oriv_CoreAPI/ThemingFactory.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/ColorUtil.h>

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QSpacerItem>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace kvon {

namespace {

std::wstring newThemeColorText(const QColor& c)
{
    return QStringLiteral("%1, %2, %3, %4").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha()).toStdWString();
}

QColor newThemeQColor(const Color& c)
{
    QColor out;
    ColorConversion::Color4B2QColor(c, out);
    return out;
}

Color newThemeColor(const QColor& c)
{
    Color out;
    ColorConversion::QColor2Color4B(c, out);
    return out;
}

QToolButton* newThemeDotsButton(QWidget* parent, const char* name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(QStringLiteral("..."));
    button->setMaximumSize(32, 32);
    return button;
}

QLineEdit* newThemeColorEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setEnabled(false);
    edit->setReadOnly(true);
    edit->setCursor(Qt::ArrowCursor);
    edit->setAutoFillBackground(false);
    return edit;
}

} // namespace

NewThemeDlg::NewThemeDlg(KvonDocument* document, AThemingModel* model, QWidget* parent, Qt::WindowFlags flags)
    : StylizedDialog(parent, flags, L"BaseStyle.qss"), m_model(model), m_document(document)
{
    setObjectName(QStringLiteral("NewThemeDlg"));
    setWindowTitle(tr("Theme Properties"));
    setWindowModality(Qt::WindowModal);
    resize(308, 465);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));

    groupBoxParameters = new QGroupBox(tr("Theme Parameters"), this);
    groupBoxParameters->setObjectName(QStringLiteral("groupBoxParameters"));
    auto* grid = new QGridLayout(groupBoxParameters);
    grid->setObjectName(QStringLiteral("gridLayout"));
    auto addRow = [](QGridLayout* g, int row, QLabel* label, QWidget* field, QLayout* fieldLayout = nullptr) {
        g->addWidget(label, row, 0);
        if (field)
            g->addWidget(field, row, 2);
        else
            g->addLayout(fieldLayout, row, 2);
    };
    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    themeNameEdit = new QLineEdit(tr("New Theme"), this);
    themeNameEdit->setObjectName(QStringLiteral("themeNameEdit"));
    addRow(grid, 0, label("label_10", tr("Name:")), themeNameEdit);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
    featureClassLabel = label("featureClassLabel", tr("Feature Class:"));
    featureClassCombo = new QComboBox(this);
    featureClassCombo->setObjectName(QStringLiteral("featureClassCombo"));
    addRow(grid, 1, featureClassLabel, featureClassCombo);
    propertyLabel = label("propertyLabel", tr("Property:"));
    propertyCombo = new QComboBox(this);
    propertyCombo->setObjectName(QStringLiteral("propertyCombo"));
    addRow(grid, 2, propertyLabel, propertyCombo);
    auto rangeEdit = [this](const char* name) {
        auto* edit = new LineEditWithHideableUnit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setReadOnly(true);
        edit->setUnitVisible(false);
        return edit;
    };
    labelMinValue = label("labelMinValue", tr("Minimum Value:"));
    minValEdit = rangeEdit("minValEdit");
    addRow(grid, 3, labelMinValue, minValEdit);
    labelMaxValue = label("labelMaxValue", tr("Maximum Value:"));
    maxValEdit = rangeEdit("maxValEdit");
    addRow(grid, 4, labelMaxValue, maxValEdit);
    labelDistribution = label("labelDistribution", tr("Distribution:"));
    distributionCombo = new QComboBox(this);
    distributionCombo->setObjectName(QStringLiteral("distributionCombo"));
    distributionCombo->addItems({tr("Individual"), tr("Quantile"), tr("Equal"), tr("Logarithm"),
                                 tr("Standard Deviation"), tr("Jenks (Natural Breaks)")});
    addRow(grid, 5, labelDistribution, distributionCombo);
    labelNumberOfRules = label("labelNumberOfRules", tr("Number of Rules:"));
    auto* rulesRow = new QHBoxLayout;
    rulesRow->setObjectName(QStringLiteral("hLayout"));
    numRulesSpinBox = new QSpinBox(this);
    numRulesSpinBox->setObjectName(QStringLiteral("numRulesSpinBox"));
    numRulesSpinBox->setRange(0, 999999999);
    numRulesSpinBox->setValue(8);
    labelWarning = new QLabel(this);
    labelWarning->setObjectName(QStringLiteral("labelWarning"));
    labelWarning->setFixedSize(16, 16);
    labelWarning->setPixmap(QPixmap(QStringLiteral(":/Icons/Common/information_16x16.png")));
    labelWarning->setToolTip(tr("The selected color palette has a fixed number of colors and the number of rules "
                                "can't be changed."));
    rulesRow->addWidget(numRulesSpinBox);
    rulesRow->addWidget(labelWarning);
    addRow(grid, 6, labelNumberOfRules, nullptr, rulesRow);
    const QString slopeTip = tr("Defines the minimum slope for which the terrain surface is not considered to be "
                                "flat. This setting is only available when visualizing the terrain aspect.");
    labelMinHoriSlope = label("labelMinHoriSlope", tr("Minimum Horizontal Slope:"));
    labelMinHoriSlope->setToolTip(QStringLiteral("<span style=\"font-size:8pt;\">%1</span>").arg(slopeTip));
    spinBoxMinHoriSlope = new QSpinBox(this);
    spinBoxMinHoriSlope->setObjectName(QStringLiteral("spinBoxMinHoriSlope"));
    spinBoxMinHoriSlope->setRange(0, 90);
    spinBoxMinHoriSlope->setValue(5);
    spinBoxMinHoriSlope->setSuffix(QStringLiteral(" \u00b0"));
    spinBoxMinHoriSlope->setToolTip(slopeTip);
    addRow(grid, 7, labelMinHoriSlope, spinBoxMinHoriSlope);
    grid->setColumnStretch(1, 10);
    grid->setColumnStretch(2, 100);
    outer->addWidget(groupBoxParameters);

    groupBoxColor = new QGroupBox(tr("Color Range"), this);
    groupBoxColor->setObjectName(QStringLiteral("groupBoxColor"));
    auto* colorGrid = new QGridLayout(groupBoxColor);
    colorGrid->setObjectName(QStringLiteral("gridLayout_color"));
    transparencySlider = new QSlider(Qt::Horizontal, this);
    transparencySlider->setObjectName(QStringLiteral("transparencySlider"));
    transparencySlider->setRange(0, 100);
    transparencySlider->setTickPosition(QSlider::TicksAbove);
    transparencySlider->setTickInterval(10);
    addRow(colorGrid, 0, label("label_20", tr("Transparency:")), transparencySlider);
    auto colorRow = [&](int row, const char* labelName, const QString& text, const char* layoutName,
                        QLineEdit*& edit, const char* editName, QToolButton*& button, const char* buttonName) {
        auto* layout = new QHBoxLayout;
        layout->setObjectName(QLatin1String(layoutName));
        edit = newThemeColorEdit(this, editName);
        button = newThemeDotsButton(this, buttonName);
        layout->addWidget(edit);
        layout->addWidget(button);
        addRow(colorGrid, row, label(labelName, text), nullptr, layout);
    };
    colorRow(1, "labelStartColor", tr("Color From:"), "horizontalLayout_4", startColorEdit, "startColorEdit",
             startColorBtn, "startColorBtn");
    colorGrid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 1);
    colorRow(2, "labelEndColor", tr("Color To:"), "horizontalLayout_5", endColorEdit, "endColorEdit", endColorBtn,
             "endColorBtn");
    auto* paletteRow = new QHBoxLayout;
    paletteRow->setObjectName(QStringLiteral("horizontalLayout"));
    cbPaletteType = new QComboBox(this);
    cbPaletteType->setObjectName(QStringLiteral("cbPaletteType"));
    bttConfigureUserColors = newThemeDotsButton(this, "bttConfigureUserColors");
    bttConfigureUserColors->setEnabled(false);
    paletteRow->addWidget(cbPaletteType);
    paletteRow->addWidget(bttConfigureUserColors);
    addRow(colorGrid, 3, label("labelPaletteType", tr("Palette  Type:")), nullptr, paletteRow);
    preview = new ColorTablePreview(this);
    preview->setObjectName(QStringLiteral("colorPreview"));
    preview->setMinimumHeight(20);
    addRow(colorGrid, 4, label("label_24", tr("Preview:")), preview);
    colorGrid->setColumnStretch(1, 10);
    colorGrid->setColumnStretch(2, 100);
    outer->addWidget(groupBoxColor);
    outer->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    outer->addWidget(buttonBox);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &NewThemeDlg::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    setTabOrder(themeNameEdit, featureClassCombo);
    setTabOrder(featureClassCombo, propertyCombo);
    setTabOrder(propertyCombo, minValEdit);
    setTabOrder(minValEdit, maxValEdit);
    setTabOrder(maxValEdit, distributionCombo);
    setTabOrder(distributionCombo, numRulesSpinBox);
    setTabOrder(numRulesSpinBox, transparencySlider);
    setTabOrder(transparencySlider, startColorBtn);
    setTabOrder(startColorBtn, endColorBtn);
    setTabOrder(endColorBtn, cbPaletteType);
    setTabOrder(cbPaletteType, bttConfigureUserColors);
    setTabOrder(bttConfigureUserColors, buttonBox);

    std::wstring name = themeNameEdit->text().toStdWString();
    if (m_model && !m_model->ensureUniqueName(name))
        themeNameEdit->setText(QString::fromStdWString(name));
    setEditColor(startColorEdit, startColor);
    setEditColor(endColorEdit, endColor);
    labelMinHoriSlope->hide();
    spinBoxMinHoriSlope->hide();
    labelWarning->hide();
    cbPaletteType->clear();
    cbPaletteType->addItem(tr("HSV CCW"), int(api::ThemingConfig::Progression_HsvCounterClockwise));
    cbPaletteType->addItem(tr("HSV CW"), int(api::ThemingConfig::Progression_HsvClockwise));
    cbPaletteType->addItem(tr("RGB"), int(api::ThemingConfig::Progression_Rgb));
    cbPaletteType->addItem(tr("User Defined"), int(api::ThemingConfig::Progression_UserDefined));
    // The settings follow the palette shown first.
    config.progressionType = cbPaletteType->itemData(0).toUInt();
    config.paletteName = cbPaletteType->itemText(0).toStdWString();

    connect(minValEdit, &QLineEdit::textChanged, this, [this] { onMinMaxValuesChanged(); });
    connect(maxValEdit, &QLineEdit::textChanged, this, [this] { onMinMaxValuesChanged(); });
    connect(featureClassCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int i) { onFeatureClassChanged(i); });
    connect(propertyCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int i) { onPropertyChanged(i); });
    connect(distributionCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int i) { onDistributionChanged(i); });
    connect(cbPaletteType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int i) { onColorTableTypeChanged(i); });
    connect(startColorBtn, &QToolButton::clicked, this, [this] { onSetStartColor(); });
    connect(endColorBtn, &QToolButton::clicked, this, [this] { onSetEndColor(); });
    connect(bttConfigureUserColors, &QToolButton::clicked, this, &NewThemeDlg::onSetUserColor);
    connect(numRulesSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &NewThemeDlg::onNumRulesChanged);
    connect(transparencySlider, &QSlider::valueChanged, this, &NewThemeDlg::onTransparencyChanged);
    connect(themeNameEdit, &QLineEdit::textChanged, this, &NewThemeDlg::updateUIStates);
}

NewThemeDlg::~NewThemeDlg() = default;

bool NewThemeDlg::dialogsAllowed() const
{
    const KvonApplication* app = KvonApplication::Instance();
    return app && app->IsUseDialogsEnabled();
}

QString NewThemeDlg::distributionName(int code)
{
    switch (code) {
    case 0:
        return tr("Individual Values");
    case 1:
        return tr("Quantile");
    case 2:
        return tr("Equal");
    case 3:
        return tr("Logarithm");
    case 4:
        return tr("Standard Deviation");
    case 5:
        return tr("Jenks (Natural Breaks)");
    default:
        return QString();
    }
}

bool NewThemeDlg::selectItemByData(QComboBox* combo, const QVariant& value)
{
    const bool byIndex = value.canConvert<QModelIndex>() && value.value<QModelIndex>().isValid();
    for (int i = 0; i < combo->count(); ++i) {
        const QVariant data = combo->itemData(i);
        if (data == value
            || (byIndex && data.canConvert<QModelIndex>() && data.value<QModelIndex>() == value.value<QModelIndex>())) {
            combo->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

void NewThemeDlg::setEditColor(QLineEdit* edit, const QColor& color)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, color);
    edit->setPalette(palette);
}

bool NewThemeDlg::setConfig(const api::ThemingConfig& cfg)
{
    config = cfg;
    storeClassColors(int(cfg.minValue));
    loadedName = cfg.name;
    themeNameEdit->setText(QString::fromStdWString(cfg.name));
    if (!selectItemByData(distributionCombo, int(cfg.distribution))) {
        KVON_LOG(Log::Error, L"error during init from distribution type: "
                                 << distributionName(int(cfg.distribution)).toStdWString());
        return false;
    }
    if (!selectItemByData(cbPaletteType, int(cfg.progressionType))) {
        KVON_LOG(Log::Error, L"error during init from progression type: " << cfg.progressionType);
        return false;
    }
    if (int64_t(cfg.numBuckets) < numRulesSpinBox->minimum() || int64_t(cfg.numBuckets) > numRulesSpinBox->maximum()) {
        KVON_LOG(Log::Error, L"error during init from number of buckets: " << cfg.numBuckets);
        return false;
    }
    numRulesSpinBox->setValue(int(cfg.numBuckets));
    if (cfg.transparency > transparencySlider->maximum()) {
        KVON_LOG(Log::Error, L"error during init from transparency: " << cfg.transparency);
        return false;
    }
    transparencySlider->setValue(cfg.transparency);
    // The handlers above may have recomputed the colours: the stored ones count.
    config.colors = cfg.colors;
    if (cfg.colors.empty())
        return true;
    startColor = newThemeQColor(cfg.colors.front());
    if (!startColor.isValid()) {
        KVON_LOG(Log::Error, L"error during init from start color: " << newThemeColorText(startColor));
        return false;
    }
    endColor = newThemeQColor(cfg.colors.back());
    if (!endColor.isValid()) {
        KVON_LOG(Log::Error, L"error during init from end color: " << newThemeColorText(endColor));
        return false;
    }
    paintColorFields();
    updatePreview();
    return true;
}

void NewThemeDlg::getConfig(api::ThemingConfig& out) const
{
    out = config;
    out.name = themeNameEdit->text().toStdWString();
    out.numBuckets = uint32_t(std::max(0, numRulesSpinBox->value()));
    out.transparency = uint16_t(transparencySlider->value());
    out.distribution = distributionCombo->currentData().toUInt();
    if (m_model)
        out.themingType = uint32_t(m_model->themingType());
}

std::shared_ptr<api::ATheme> NewThemeDlg::createTheme() const
{
    if (result() != QDialog::Accepted || !m_document || !m_document->Model())
        return nullptr;
    api::ThemingConfig cfg;
    getConfig(cfg);
    return api::ThemingFactory::Instance().Create(m_document->Model()->Db(), cfg);
}

void NewThemeDlg::accept()
{
    const QString typed = themeNameEdit->text();
    if (typed.isEmpty()) {
        if (dialogsAllowed())
            QMessageBox::warning(this, tr("Create New Theme"), tr("You must specify a non-empty theme name."),
                                 QMessageBox::Ok);
        return;
    }
    if (!loadedName.empty() && loadedName == typed.toStdWString()) {
        QDialog::accept();
        return;
    }
    std::wstring name = typed.toStdWString();
    if (!m_model || m_model->ensureUniqueName(name)) {
        QDialog::accept();
        return;
    }
    const QString proposed = QString::fromStdWString(name);
    if (dialogsAllowed()
        && QMessageBox::information(this, tr("Rename Theme"),
                                    tr("Rename \"%1\" to \"%2\"?\n\nA theme with that name already exists.")
                                        .arg(typed, proposed),
                                    QMessageBox::Ok | QMessageBox::Cancel)
               != QMessageBox::Ok)
        return;
    themeNameEdit->setText(proposed);
    QDialog::accept();
}

void NewThemeDlg::onColorTableTypeChanged(int index)
{
    if (index < 0)
        return;
    if (index == UserDefinedPaletteIndex && config.numBuckets > MaxUserDefinedRules) {
        if (dialogsAllowed())
            QMessageBox::warning(this, tr("Create New Theme"),
                                 tr("This color table type is invalid.\nUser-defined colors are supported for up to "
                                    "%1 rules only.")
                                     .arg(MaxUserDefinedRules));
        int previous = cbPaletteType->findData(int(config.progressionType));
        if (previous < 0 || previous == UserDefinedPaletteIndex)
            previous = 0;
        cbPaletteType->setCurrentIndex(previous);
        return;
    }
    config.progressionType = cbPaletteType->itemData(index).toUInt();
    config.paletteName = cbPaletteType->itemText(index).toStdWString();
    updatePreview();
    const bool userDefined = config.progressionType == api::ThemingConfig::Progression_UserDefined;
    bttConfigureUserColors->setEnabled(userDefined && config.numBuckets != 0);
    startColorBtn->setEnabled(!userDefined && config.numBuckets != 0);
    endColorBtn->setEnabled(!userDefined && config.numBuckets >= 2);
}

void NewThemeDlg::paintColorFields()
{
    const QColor window = palette().color(QPalette::Window);
    if (!hasData || config.numBuckets == 0) {
        setEditColor(startColorEdit, window);
        setEditColor(endColorEdit, window);
        return;
    }
    setEditColor(startColorEdit, startColor);
    setEditColor(endColorEdit, config.numBuckets == 1 ? window : endColor);
}

void NewThemeDlg::onNumRulesChanged(int number)
{
    if (config.progressionType == api::ThemingConfig::Progression_UserDefined && number > int(MaxUserDefinedRules)) {
        const QSignalBlocker block(numRulesSpinBox);
        numRulesSpinBox->setValue(int(config.numBuckets));
        if (dialogsAllowed())
            QMessageBox::warning(this, tr("Create New Theme"),
                                 tr("There are too many rules.\nUser-defined colors are supported for up to %1 rules "
                                    "only.")
                                     .arg(MaxUserDefinedRules));
        return;
    }
    config.numBuckets = uint32_t(std::max(0, number));
    paintColorFields();
    if (hasData) {
        groupBoxColor->setEnabled(number > 0);
        endColorBtn->setEnabled(number >= 2 && cbPaletteType->currentIndex() != UserDefinedPaletteIndex);
    }
    updatePreview();
}

void NewThemeDlg::pickColor(QColor& target, const QColor& given, const QString& title)
{
    QColor chosen = given;
    if (!chosen.isValid())
        chosen = QColorDialog::getColor(target, this, title,
                                        QColorDialog::ShowAlphaChannel | QColorDialog::DontUseNativeDialog);
    if (chosen.isValid())
        target = chosen;
    paintColorFields();
    updatePreview();
}

void NewThemeDlg::onSetStartColor(const QColor& color)
{
    pickColor(startColor, color, tr("Select start color"));
    // One rule has one colour: the end field shows it too.
    if (hasData && config.numBuckets == 1)
        setEditColor(endColorEdit, startColor);
}

void NewThemeDlg::onSetEndColor(const QColor& color)
{
    pickColor(endColor, color, tr("Select end color"));
}

void NewThemeDlg::onTransparencyChanged(int value)
{
    config.transparency = uint16_t(value);
    updatePreview();
}

void NewThemeDlg::updatePreview()
{
    if (!hasData) {
        preview->setColors({}, 0);
        return;
    }
    updateColors();
    preview->setColors(config.colors, config.transparency);
}

void NewThemeDlg::updateColors()
{
    if (config.progressionType == api::ThemingConfig::Progression_UserDefined) {
        if (!config.colors.empty() && config.colors.size() != config.numBuckets)
            config.colors.resize(config.numBuckets, config.colors.back());
        loadClassColors(minValEdit->text(), maxValEdit->text());
        return;
    }
    if (config.numBuckets == 0) {
        const Color window = newThemeColor(palette().color(QPalette::Window));
        config.colors = {window};
        return;
    }
    config.colors = ColorUtil::CreateProgressionPalette(newThemeColor(startColor), newThemeColor(endColor),
                                                        int(config.numBuckets), int(config.progressionType));
}

void NewThemeDlg::onSetUserColor()
{
    QApplication::processEvents();
    std::shared_ptr<api::ATheme> theme;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ProgressDialogEx progress(tr("Pre-calculating theme..."));
        api::ThemingConfig cfg;
        getConfig(cfg);
        KvonApplication* app = KvonApplication::Instance();
        const Database* db = m_document && m_document->Model() ? m_document->Model()->Db()
                             : app                              ? app->GetActiveModelDb()
                                                                : nullptr;
        theme = api::ThemingFactory::Instance().Create(db, cfg);
        if (!theme) {
            KVON_LOG(Log::Warning, L"Invalid Theme: " << cfg.name);
            QApplication::restoreOverrideCursor();
            return;
        }
        theme->setEnabled(false);
        // The user waits for the buckets; nothing else may change meanwhile.
        WatchFunc::exec([theme] { theme->refresh(); }, tr("Pre-calculating theme..."), WatchFunc::ExcludeUserInput,
                        false);
        QApplication::restoreOverrideCursor();
    }
    UserColorTableDlg table(theme, this);
    if (table.exec() != QDialog::Accepted)
        return;
    api::ThemingConfig computed;
    theme->getConfig(computed);
    std::vector<Color> colors;
    for (uint32_t i = 0; i < theme->getNumValidBuckets(); ++i)
        colors.push_back(theme->getColorAtIndex(i));
    if (!colors.empty()) {
        config.colors = colors;
        startColor = newThemeQColor(colors.front());
        endColor = newThemeQColor(colors.back());
        paintColorFields();
    }
    bool isInt = false;
    const int first = minValEdit->text().toInt(&isInt, 10);
    if (isInt)
        storeClassColors(first);
    updatePreview();
}

void NewThemeDlg::setUnitType(int unitType)
{
    KvonApplication* app = KvonApplication::Instance();
    const bool show = app && unitType > int(UT_Dimensionless);
    for (LineEditWithHideableUnit* edit : {minValEdit, maxValEdit}) {
        edit->setUnitVisible(show);
        if (show)
            edit->initUnit(UnitType(unitType), app->GetUnit(UnitType(unitType)));
    }
}

void NewThemeDlg::updateUIStates()
{
    if (QPushButton* ok = buttonBox->button(QDialogButtonBox::Ok))
        // Without data there is nothing to theme, whatever the name.
        ok->setEnabled(hasData && !themeNameEdit->text().trimmed().isEmpty());
}

} // namespace kvon
