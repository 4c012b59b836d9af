#pragma once

// The convert tool's right-click menu: "Convert", "All Styles", "Cancel".

#include "ComponentRoadContextMenuCommon.h"

namespace kvon {

class ConvertToComponentRoadTool;

class ConvertToComponentRoadToolContextMenu : public ComponentRoadContextMenuCommon {
    Q_OBJECT

public:
    explicit ConvertToComponentRoadToolContextMenu(QObject* tool);

    ConvertToComponentRoadTool* ownerTool() const;
};

} // namespace kvon
