#include "DsFdoWidget.h"

#include "MappingManager.h"

#include <Framework/KvonApplication.h>
#include <Oriv_CoreAPI/FdoDataImportConfig.h>
#include <Oriv_Data/Database.h>

namespace kvon {

DsFdoWidget::DsFdoWidget(MappingManager* manager, QWidget* parent)
    : DsCfgWidget(parent)
    , m_manager(manager)
{
    if (manager)
        connect(manager, &MappingManager::scriptChanged, this, &DsFdoWidget::update);
}

DsFdoWidget::~DsFdoWidget() = default;

int DsFdoWidget::classTypeOf(const api::FdoDataImportConfig& config)
{
    KvonApplication* app = KvonApplication::Instance();
    const Database* db = app ? app->GetActiveModelDb() : nullptr;
    return db ? db->GetClassType(config.targetClassName) : ClassType_Unknown;
}

bool DsFdoWidget::update()
{
    m_customScript = false;
    if (!configs())
        return false;
    FdoConfigList fdoConfigs;
    for (const std::shared_ptr<api::DataImportConfig>& config : *configs()) {
        auto fdo = std::dynamic_pointer_cast<api::FdoDataImportConfig>(config);
        if (!fdo || !acceptsConfig(fdo.get()))
            return false;
        m_customScript = m_customScript || !fdo->customScript.empty();
        fdoConfigs.push_back(std::move(fdo));
    }
    if (m_manager)
        m_manager->setConfigs(fdoConfigs);
    loadConfigs();
    return true;
}

} // namespace kvon
