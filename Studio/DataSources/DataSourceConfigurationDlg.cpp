#include "DataSourceConfigurationDlg.h"

#include "Ds3dModel.h"
#include "DsCommonWidget.h"
#include "DsCont2GridConvWidget.h"
#include "DsFdoCost.h"
#include "DsFdoGeneral.h"
#include "DsFdoScript.h"
#include "DsFdoSource.h"
#include "DsFdoTable.h"
#include "DsGeoLocWidget.h"
#include "DsRaster.h"
#include "DsToolTipWidget.h"
#include "MappingManager.h"

#include <Framework/PropertyBrowser/QtProperty.h>
#include <Oriv_CoreAPI/FdoDataImportConfig.h>
#include <Oriv_Data/Building.h>
#include <Oriv_Data/CityFeature.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kvon {

std::vector<std::function<DsCfgWidget*(DataSourceConfigurationDlg*)>> DataSourceConfigurationDlg::DsCfgCreators;

DataSourceConfigurationDlg::DataSourceConfigurationDlg(QWidget* parent)
    : StylizedDialog(parent, Qt::WindowFlags(), L"BaseStyle.qss")
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DataSourceConfigurationDlg"));
    resize(647, 811);
    setWindowTitle(tr("Data Source Configuration"));

    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout_2"));
    auto* top = new QHBoxLayout;
    top->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_common = new DsCommonWidget(this);
    m_common->setObjectName(QStringLiteral("commonWidget"));
    top->addWidget(m_common);
    top->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(top);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("dsConfigureTabs"));
    m_tabs->setAutoFillBackground(true);
    layout->addWidget(m_tabs);
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->addItem(new QSpacerItem(22, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    const auto button = [this, buttons](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        b->setAutoDefault(true);
        buttons->addWidget(b);
        return b;
    };
    m_okRefresh = button("btnOkRefresh", tr("Close && Refresh"));
    m_okRefresh->setEnabled(false);
    QPushButton* ok = button("okButton", tr("OK"));
    ok->setDefault(true);
    QPushButton* cancel = button("cancelButton", tr("Cancel"));
    layout->addLayout(buttons);
    setTabOrder(m_tabs, ok);

    connect(ok, &QPushButton::clicked, this, [this] {
        if (expressionsValid())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_okRefresh, &QPushButton::clicked, this, &DataSourceConfigurationDlg::onApply);
    connect(m_common, &DsCommonWidget::typeModified, this, &DataSourceConfigurationDlg::onTypeModified);
    registerCfgWidget(m_common);
    auto* geoLocation = new DsGeoLocWidget(this);
    registerCfgWidget(geoLocation);
    connect(geoLocation, &DsGeoLocWidget::interactivePlacing, this, &DataSourceConfigurationDlg::onPlacing);

    auto* mappings = new MappingManager(this);
    auto* editors = new MappingEditorFactory(this);
    mappings->setSuggestions(mappings->attributeProperty(Building::_BaseColor()), {L"randomFacadeColor()"});
    mappings->setSuggestions(mappings->attributeProperty(Building::_RoofMaterial()), {L"randomRoofColor()"});
    mappings->setSuggestions(mappings->attributeProperty(CityFeature::_RuleStyle()), {L"randomFacadeStyle()"});
    registerCfgWidget(new DsFdoGeneral(mappings, editors, this));
    registerCfgWidget(new DsFdoSource(mappings, editors, this));
    registerCfgWidget(new DsFdoTable(mappings, editors, this));
    registerCfgWidget(new DsFdoScript(mappings, editors, this));
    registerCfgWidget(new DsFdoCost(mappings, editors, this));
    registerCfgWidget(new Ds3dModel(this));
    registerCfgWidget(new DsRaster(this));
    registerCfgWidget(new DsToolTipWidget(this));
    registerCfgWidget(new DsCont2GridConvWidget(this));

    for (const auto& creator : DsCfgCreators)
        if (DsCfgWidget* page = creator ? creator(this) : nullptr)
            registerCfgWidget(page);
}

DataSourceConfigurationDlg::~DataSourceConfigurationDlg() = default;

void DataSourceConfigurationDlg::registerCfgWidget(DsCfgWidget* page)
{
    if (!page)
        return;
    connect(page, &DsCfgWidget::modified, this, &DataSourceConfigurationDlg::onModified);
    m_pages.push_back(page);
}

std::vector<DsCfgWidget*> DataSourceConfigurationDlg::sortedByOrder(const std::vector<DsCfgWidget*>& pages) const
{
    std::vector<DsCfgWidget*> sorted = pages;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const DsCfgWidget* a, const DsCfgWidget* b) { return a->order() < b->order(); });
    return sorted;
}

void DataSourceConfigurationDlg::setImportConfigs(const DsConfigList* configs)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_configs = configs;
    setEnabled(configs && !configs->empty());
    m_tabs->clear();
    std::vector<DsCfgWidget*> taken;
    for (DsCfgWidget* page : m_pages) {
        if (page->setConfigs(configs))
            taken.push_back(page);
        else
            page->hide();
    }
    for (DsCfgWidget* page : sortedByOrder(taken))
        if (page != m_common)
            m_tabs->addTab(page, page->caption());
    onModified();
    QApplication::restoreOverrideCursor();
}

void DataSourceConfigurationDlg::onApply()
{
    if (expressionsValid())
        done(2);
}

bool DataSourceConfigurationDlg::expressionsValid()
{
    if (!m_configs)
        return true;
    for (const std::shared_ptr<api::DataImportConfig>& config : *m_configs) {
        const auto features = std::dynamic_pointer_cast<api::FdoDataImportConfig>(config);
        std::wstring error;
        if (features && !features->checkExpressions(error)) {
            // The dialog stays open on the edits, so that the user can mend them.
            QMessageBox::warning(this, windowTitle(),
                                 QStringLiteral("%1\n%2").arg(QString::fromStdWString(config->name),
                                                              QString::fromStdWString(error)));
            return false;
        }
    }
    return true;
}

void DataSourceConfigurationDlg::onPlacing()
{
    done(4);
}

void DataSourceConfigurationDlg::onModified()
{
    bool complete = m_common->isComplete();
    for (DsCfgWidget* page : m_pages) {
        const int tab = m_tabs->indexOf(page);
        if (tab < 0)
            continue;
        m_tabs->setTabIcon(tab, page->isComplete() ? QIcon() : QIcon(QStringLiteral(":/Icons/Import/missing.png")));
        complete = complete && page->isComplete();
    }
    m_okRefresh->setEnabled(complete);
}

void DataSourceConfigurationDlg::onTypeModified()
{
    std::vector<DsCfgWidget*> taken;
    for (DsCfgWidget* page : m_pages) {
        if (page == m_common)
            continue;
        if (page->update()) {
            taken.push_back(page);
            continue;
        }
        const int tab = m_tabs->indexOf(page);
        if (tab >= 0)
            m_tabs->removeTab(tab);
        page->hide();
    }
    for (DsCfgWidget* page : sortedByOrder(taken)) {
        if (m_tabs->indexOf(page) >= 0)
            continue;
        int at = m_tabs->count();
        for (int i = 0; i < m_tabs->count(); ++i)
            if (static_cast<DsCfgWidget*>(m_tabs->widget(i))->order() > page->order()) {
                at = i;
                break;
            }
        m_tabs->insertTab(at, page, page->caption());
    }
}

} // namespace kvon
