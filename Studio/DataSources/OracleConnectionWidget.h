#pragma once

// The server page for Oracle: the server page under its fixed name.

#include "ServerConnectionWidget.h"

namespace kvon {

class OracleConnectionWidget : public ServerConnectionWidget {
    Q_OBJECT

public:
    OracleConnectionWidget(api::CoreModel* model, std::shared_ptr<api::FdoServerDataProvider> provider,
                           QWidget* parent);
};

} // namespace kvon
