#include "DsCfgWidget.h"

namespace kvon {

DsCfgWidget::DsCfgWidget(QWidget* parent)
    : QWidget(parent)
{
}

DsCfgWidget::~DsCfgWidget() = default;

bool DsCfgWidget::setConfigs(const DsConfigList* configs)
{
    m_configs = configs;
    if (!configs || configs->empty())
        return false;
    return update();
}

} // namespace kvon
