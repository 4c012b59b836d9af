#include "UnitsConfigPrefsPage.h"

#include "TileButton.h"

#include <Framework/Common/DisplayUnitsSettingsKeys.h>
#include <Framework/KvonApplication.h>
#include <Oriv_Platform/Units/UnitsConfigPrefsPageViewModel.h>
#include <UIPlatform/API/PropertyFormatStringUtils.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Ui {
class UnitsConfigPrefsPageUI {
public:
    QComboBox* unitCultureComboBox = nullptr;
    QTabWidget* tabWidget = nullptr;
    QGroupBox* groupBox = nullptr;
    QComboBox* uomComboBox = nullptr;
    QComboBox* uomPrecisionComboBox = nullptr;

    static QString tr(const char* text) { return QCoreApplication::translate("UnitsConfigPrefsPageUI", text); }

    void setupUi(QWidget* page)
    {
        if (page->objectName().isEmpty())
            page->setObjectName(QStringLiteral("UnitsConfigPrefsPageUI"));
        auto* grid = new QGridLayout(page);
        grid->setSpacing(3);
        auto* label3 = new QLabel(tr("Default Units"), page);
        label3->setObjectName(QStringLiteral("label_3"));
        label3->setMinimumWidth(150);
        label3->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        unitCultureComboBox = new QComboBox(page);
        unitCultureComboBox->setObjectName(QStringLiteral("unitCultureComboBox"));
        unitCultureComboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        unitCultureComboBox->setMaximumWidth(1000);
        grid->addWidget(label3, 0, 0);
        grid->addWidget(unitCultureComboBox, 0, 1);
        tabWidget = new QTabWidget(page);
        tabWidget->setObjectName(QStringLiteral("tabWidget"));
        tabWidget->setMinimumSize(325, 336);
        tabWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        grid->addWidget(tabWidget, 1, 0);
        groupBox = new QGroupBox(tr("GroupBox"), page);
        groupBox->setObjectName(QStringLiteral("groupBox"));
        groupBox->setMinimumSize(135, 200);
        auto* inner = new QVBoxLayout(groupBox);
        auto* label = new QLabel(tr("Type"), groupBox);
        label->setObjectName(QStringLiteral("label"));
        uomComboBox = new QComboBox(groupBox);
        uomComboBox->setObjectName(QStringLiteral("uomComboBox"));
        uomComboBox->setMinimumWidth(110);
        uomComboBox->setMaximumWidth(500);
        auto* label2 = new QLabel(tr("Decimal Places"), groupBox);
        label2->setObjectName(QStringLiteral("label_2"));
        uomPrecisionComboBox = new QComboBox(groupBox);
        uomPrecisionComboBox->setObjectName(QStringLiteral("uomPrecisionComboBox"));
        uomPrecisionComboBox->setMinimumWidth(110);
        uomPrecisionComboBox->setMaximumWidth(500);
        inner->addWidget(label);
        inner->addWidget(uomComboBox);
        inner->addWidget(label2);
        inner->addWidget(uomPrecisionComboBox);
        inner->addStretch(1);
        grid->addWidget(groupBox, 1, 1, Qt::AlignTop);
        page->setWindowTitle(tr("Unit Configuration"));
    }
};
} // namespace Ui

using kvon::PropertyFormatStringUtils;
using kvon::UnitsConfigPrefsPageViewModel;

namespace {

QString unitsTr(const std::string& text)
{
    return QCoreApplication::translate("kvon::UnitConverter", text.c_str());
}

QFrame* unitsTileFrame(QWidget* parent, bool boxed)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("tileFrame"));
    frame->setFrameShape(boxed ? QFrame::Box : QFrame::NoFrame);
    if (boxed)
        frame->setStyleSheet(QStringLiteral("#tileFrame{ border: 1px solid black;}"));
    frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    frame->setMinimumSize(150, 70);
    frame->setMaximumSize(10000, 80);
    auto* layout = new QVBoxLayout(frame);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return frame;
}

} // namespace

UnitsConfigPrefsPage::UnitsConfigPrefsPage(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_shared<Ui::UnitsConfigPrefsPageUI>())
    , viewModel(std::make_shared<UnitsConfigPrefsPageViewModel>())
{
    ui->setupUi(this);
    std::vector<std::pair<std::string, bool>> cultures;
    viewModel->getUnitCultures(cultures);
    currentTab = 0;
    for (const auto& [name, active] : cultures) {
        const int data = name == kvon::DisplayUnits::Culture_Metric ? 0 : 1;
        ui->unitCultureComboBox->addItem(unitsTr(name), data);
        if (active)
            unitCulture = data;
    }
    ui->unitCultureComboBox->setCurrentIndex(ui->unitCultureComboBox->findData(unitCulture));
    rebuildTabs();
    connect(ui->unitCultureComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &UnitsConfigPrefsPage::unitCultureIndexChanged);
}

UnitsConfigPrefsPage::~UnitsConfigPrefsPage() = default;

std::string UnitsConfigPrefsPage::cultureName() const
{
    return unitCulture == 1 ? kvon::DisplayUnits::Culture_Imperial : kvon::DisplayUnits::Culture_Metric;
}

bool UnitsConfigPrefsPage::validate(QString&)
{
    return true;
}

bool UnitsConfigPrefsPage::apply()
{
    const QVariant data = ui->unitCultureComboBox->currentData();
    if (!data.isValid())
        return true;
    viewModel->saveSettings();
    if (kvon::KvonApplication* app = kvon::KvonApplication::Instance())
        app->SetUnitCulture(static_cast<kvon::UnitCulture>(data.toInt()));
    return true;
}

void UnitsConfigPrefsPage::load()
{
}

void UnitsConfigPrefsPage::restoreDefaults()
{
    unitCulture = 0;
    viewModel->restoreDefaults();
    selectCulture();
}

void UnitsConfigPrefsPage::selectCulture()
{
    const int index = ui->unitCultureComboBox->findData(unitCulture);
    if (index < 0)
        return;
    if (index == ui->unitCultureComboBox->currentIndex())
        unitCultureIndexChanged(index);
    else
        ui->unitCultureComboBox->setCurrentIndex(index);
}

void UnitsConfigPrefsPage::unitCultureIndexChanged(int index)
{
    unitCulture = ui->unitCultureComboBox->itemData(index).toInt();
    selectedTile = nullptr;
    viewModel->setUnitCultureActive(cultureName());
    rebuildTabs();
}

void UnitsConfigPrefsPage::connectUnitCombos(bool connected)
{
    if (connected) {
        connect(ui->uomComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &UnitsConfigPrefsPage::onUOMChanged);
        connect(ui->uomPrecisionComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &UnitsConfigPrefsPage::onUOMPrecisionChanged);
    } else {
        disconnect(ui->uomComboBox, nullptr, this, nullptr);
        disconnect(ui->uomPrecisionComboBox, nullptr, this, nullptr);
    }
}

void UnitsConfigPrefsPage::rebuildTabs()
{
    disconnect(ui->tabWidget, &QTabWidget::currentChanged, this, &UnitsConfigPrefsPage::onTabSwitched);
    connectUnitCombos(false);
    selectedTile = nullptr;
    firstTileOfTab.clear();
    while (ui->tabWidget->count() > 0) {
        QWidget* tab = ui->tabWidget->widget(0);
        ui->tabWidget->removeTab(0);
        delete tab;
    }
    currentTab = 0;
    ui->groupBox->setStyleSheet(QStringLiteral("QGroupBox {font-weight: bold; color: rgba(0, 0, 0, 1); }"));

    const std::string culture = cultureName();
    std::vector<std::string> domains;
    viewModel->getDomainsInUnitCulture(culture, domains);
    int tabIndex = 0;
    for (const std::string& domain : domains) {
        std::vector<UnitsConfigPrefsPageViewModel::UnitTypeInfo> types;
        viewModel->getUnitTypesInfoForDomainAndUnitCulture(domain, culture, types);
        if (types.empty())
            break;
        auto* scroll = new QScrollArea;
        auto* content = new QWidget;
        content->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        auto* grid = new QGridLayout(content);
        grid->setContentsMargins(5, 5, 5, 5);
        grid->setSpacing(5);
        grid->setColumnStretch(0, 0);
        grid->setColumnStretch(1, 0);
        int lastRow = 0;
        for (size_t i = 0; i < types.size(); ++i) {
            const int row = static_cast<int>(i / 2);
            const int column = static_cast<int>(i % 2);
            QFrame* frame = unitsTileFrame(content, true);
            auto* tile = new TileButton(tileText(types[i].name, types[i].suffix, types[i].precision), domain,
                                        types[i].name, frame);
            frame->layout()->addWidget(tile);
            connect(tile, &TileButton::clicked, this, &UnitsConfigPrefsPage::onTileClicked);
            grid->addWidget(frame, row, column, Qt::AlignLeft);
            if (i == 0)
                firstTileOfTab[tabIndex] = tile;
            lastRow = row;
        }
        // A tab always shows at least four rows.
        for (int row = lastRow + 1; lastRow <= 2 && row <= 3; ++row)
            for (int column = 0; column < 2; ++column)
                grid->addWidget(unitsTileFrame(content, false), row, column, Qt::AlignTop);
        scroll->setWidget(content);
        scroll->setWidgetResizable(true);
        ui->tabWidget->addTab(scroll, unitsTr(domain));
        ++tabIndex;
    }

    auto first = firstTileOfTab.find(0);
    if (first != firstTileOfTab.end()) {
        selectedTile = first->second;
        selectedTile->setHighlighted(true);
    }
    refreshUnitCombos();
    connect(ui->tabWidget, &QTabWidget::currentChanged, this, &UnitsConfigPrefsPage::onTabSwitched);
}

QString UnitsConfigPrefsPage::tileText(const std::string& unitType, const std::string& suffix, int decimals) const
{
    QString sample;
    if (unitType != kvon::DisplayUnits::UnitType_Stationing) {
        const QString translated = unitsTr(suffix);
        if (suffix == "1 : ")
            sample = translated + PropertyFormatStringUtils::getFormattedValue(1.23456789, QString(), false, decimals);
        else
            sample = PropertyFormatStringUtils::getFormattedValue(1.23456789, translated, false, decimals);
    } else {
        const kvon::Unit unit = unitCulture == 1 ? kvon::UOM_Foot : kvon::UOM_Meter;
        sample = PropertyFormatStringUtils::getFormattedStation(12345.2345678, unit, false, false, decimals)
                 + QString::fromStdString(suffix);
    }
    return QStringLiteral("<p align = left><font size= \"3\">&nbsp;&nbsp;")
           + unitsTr(UnitsConfigPrefsPageViewModel::getDisplayStringForUnitString(unitType))
           + QStringLiteral("</font><b><br></br><br></br><font size= \"5\" >&nbsp;&nbsp;") + sample
           + QStringLiteral("</font></b></p>");
}

void UnitsConfigPrefsPage::refreshUnitCombos()
{
    if (!selectedTile)
        return;
    std::vector<UnitsConfigPrefsPageViewModel::UomInfo> units;
    viewModel->getUOMForUnitType(cultureName(), selectedTile->domain, selectedTile->unitType, units);
    ui->groupBox->setTitle(unitsTr(selectedTile->unitType));
    connectUnitCombos(false);
    ui->uomComboBox->clear();
    int precision = 0;
    for (const auto& unit : units) {
        ui->uomComboBox->addItem(unitsTr(unit.unit), QString::fromStdString(unit.unit));
        if (unit.active) {
            ui->uomComboBox->setCurrentIndex(ui->uomComboBox->findData(QString::fromStdString(unit.unit)));
            selectedTile->suffix = unit.suffix;
            selectedTile->unit = unit.unit;
            precision = unit.precision;
        }
    }
    connectUnitCombos(true);
    fillPrecisionCombo(precision);
}

void UnitsConfigPrefsPage::fillPrecisionCombo(int decimals)
{
    if (ui->uomPrecisionComboBox->count() == 0) {
        const QSignalBlocker blocker(ui->uomPrecisionComboBox);
        for (int n = 0; n <= 8; ++n)
            ui->uomPrecisionComboBox->addItem(
                QStringLiteral("%1  (%2)").arg(n).arg(
                    PropertyFormatStringUtils::getFormattedValue(0.0, kvon::UT_Dimensionless, false, false, n)),
                n);
    }
    if (ui->uomPrecisionComboBox->currentIndex() == decimals)
        onUOMPrecisionChanged(decimals);
    else
        ui->uomPrecisionComboBox->setCurrentIndex(ui->uomPrecisionComboBox->findData(decimals));
}

void UnitsConfigPrefsPage::onTileClicked()
{
    auto* tile = qobject_cast<TileButton*>(sender());
    if (!tile || (tile == selectedTile && ui->uomPrecisionComboBox->count() > 0))
        return;
    if (selectedTile)
        selectedTile->setHighlighted(false);
    selectedTile = tile;
    selectedTile->setHighlighted(true);
    refreshUnitCombos();
}

void UnitsConfigPrefsPage::onTabSwitched(int index)
{
    if (index == currentTab)
        return;
    currentTab = index;
    auto first = firstTileOfTab.find(index);
    if (first != firstTileOfTab.end()) {
        if (selectedTile)
            selectedTile->setHighlighted(false);
        selectedTile = first->second;
        selectedTile->setHighlighted(true);
    }
    refreshUnitCombos();
}

void UnitsConfigPrefsPage::onUOMChanged(int index)
{
    if (!selectedTile)
        return;
    std::vector<UnitsConfigPrefsPageViewModel::UomInfo> units;
    viewModel->getUOMForUnitType(cultureName(), selectedTile->domain, selectedTile->unitType, units);
    if (units.empty())
        return;
    const auto& unit = index >= 0 && index < static_cast<int>(units.size()) ? units[size_t(index)] : units.front();
    selectedTile->suffix = unit.suffix;
    selectedTile->unit = unit.unit;
    viewModel->setUOMForUnitType(cultureName(), selectedTile->domain, selectedTile->unitType, unit.unit);
    fillPrecisionCombo(unit.precision);
}

void UnitsConfigPrefsPage::onUOMPrecisionChanged(int index)
{
    if (!selectedTile)
        return;
    selectedTile->setText(tileText(selectedTile->unitType, selectedTile->suffix, index));
    viewModel->setUOMPrecisionForUnitType(cultureName(), selectedTile->domain, selectedTile->unitType,
                                          selectedTile->unit, index);
}
