#include "OracleConnectionWidget.h"

#include <Oriv_CoreAPI/FdoServerDataProvider.h>

namespace kvon {

OracleConnectionWidget::OracleConnectionWidget(api::CoreModel* model,
                                               std::shared_ptr<api::FdoServerDataProvider> provider, QWidget* parent)
    : ServerConnectionWidget(QStringLiteral("OracleConnectionWidget"), model, std::move(provider), parent)
{
}

} // namespace kvon
