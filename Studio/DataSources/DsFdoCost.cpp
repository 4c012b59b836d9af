#include "DsFdoCost.h"

#include "MappingManager.h"

#include <Framework/MultiValueEditors/MultiBoolValue.h>
#include <Framework/MultiValueEditors/MultiEnumValue.h>
#include <Oriv_CoreAPI/FdoDataImportConfig.h>
#include <Oriv_Data/Coverage.h>
#include <Oriv_UiComponents/ExtendedComboBox.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QVBoxLayout>

namespace kvon {

DsFdoCost::DsFdoCost(MappingManager* manager, MappingEditorFactory*, QWidget* parent)
    : DsFdoWidget(manager, parent)
{
    setObjectName(QStringLiteral("DsFdoCost"));
    resize(584, 482);
    const auto formText = [](const char* text) { return QCoreApplication::translate("DsFdoCost", text); };
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout_2"));
    m_hasCostData =
        new QCheckBox(formText("Include environmental impact and associated cost for corridor optimization"), this);
    m_hasCostData->setObjectName(QStringLiteral("cbHasCostData"));
    layout->addWidget(m_hasCostData);
    auto* group = new QGroupBox(formText("Avoidance Type"), this);
    group->setObjectName(QStringLiteral("groupBoxAvoidance"));
    group->setFlat(true);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_avoidance = new ExtendedComboBox(group);
    m_avoidance->setObjectName(QStringLiteral("comboAvoidance"));
    m_avoidance->setEditable(true);
    m_avoidance->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_avoidance->setMinimumWidth(160);
    groupLayout->addWidget(m_avoidance);
    layout->addWidget(group);
    layout->addItem(new QSpacerItem(20, 146, QSizePolicy::Minimum, QSizePolicy::Expanding));

    m_costValue = new MultiBoolValue(m_hasCostData, this);
    const QMap<int, QPair<QString, QIcon>> types = {
        {0, {tr("Normal"), QIcon(QStringLiteral(":/Icons/Common/normal_area.png"))}},
        {1, {tr("Avoid"), QIcon(QStringLiteral(":/Icons/Common/avoidance_area.png"))}}};
    m_avoidanceValue = new MultiEnumValue(types, m_avoidance, QSize(64, 64), this);
    connect(m_costValue, &MultiValueBase::modified, this, &DsFdoCost::onHasCostDataChanged);
    connect(m_avoidanceValue, &MultiValueBase::modified, this, &DsFdoCost::onAvoidanceTypeChanged);
}

DsFdoCost::~DsFdoCost() = default;

bool DsFdoCost::acceptsConfig(api::FdoDataImportConfig* config)
{
    return config && classTypeOf(*config) == ClassType_Coverage;
}

void DsFdoCost::loadConfigs()
{
    m_costValue->reset();
    m_avoidanceValue->reset();
    bool allCost = true;
    for (const auto& config : mappingManager()->configs()) {
        m_costValue->set(&config->hasCostData);
        m_avoidanceValue->set(&config->avoidanceType);
        allCost = allCost && config->hasCostData;
    }
    m_avoidance->setEnabled(allCost);
}

void DsFdoCost::applyCostMapping(api::FdoDataImportConfig& config)
{
    std::map<std::wstring, api::FdoDataImportConfig::SrcExpr>& mappings = config.attributeMappings;
    const auto write = [&mappings](const std::wstring& attribute, const wchar_t* expression) {
        if (expression)
            mappings[attribute] = api::FdoDataImportConfig::SrcExpr(expression, UOM_None);
        else
            mappings.erase(attribute);
    };
    const wchar_t* method = nullptr;
    const wchar_t* soft = nullptr;
    if (config.hasCostData) {
        switch (config.avoidanceType) {
        case 0: method = L"0"; break;
        case 1:
            method = L"2";
            soft = L"Infinity";
            break;
        case 2: method = L"2"; break;
        default: return; // a type this page does not know keeps its mappings
        }
    }
    write(Coverage::_CostMethod(), method);
    write(Coverage::_SoftCost(), soft);
    write(Coverage::_HardCost(), nullptr);
}

void DsFdoCost::applyAll()
{
    for (const auto& config : mappingManager()->configs())
        applyCostMapping(*config);
}

void DsFdoCost::onHasCostDataChanged()
{
    applyAll();
    bool allCost = true;
    for (const auto& config : mappingManager()->configs())
        allCost = allCost && config->hasCostData;
    m_avoidance->setEnabled(allCost);
    Q_EMIT mappingManager()->scriptChanged();
    Q_EMIT modified();
}

void DsFdoCost::onAvoidanceTypeChanged()
{
    applyAll();
    Q_EMIT mappingManager()->scriptChanged();
    Q_EMIT modified();
}

} // namespace kvon
