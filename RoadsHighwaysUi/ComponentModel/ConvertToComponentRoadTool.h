#pragma once

// Converts the selected roads to component roads by hand: Return (or the
// convert slot) runs the street-to-assembly conversion on them and closes
// it into the undo step "Convert to component road".

#include "ComponentRoadSubSelectionTool.h"

namespace kvon {

class ConvertToComponentRoadTool : public ComponentRoadSubSelectionTool {
    Q_OBJECT

public:
    explicit ConvertToComponentRoadTool(QObject* parent);

    std::wstring toolName() const override { return L"Convert to component road tool"; }
    bool onEnterKey() override;

public Q_SLOTS:
    // True when at least one road was converted.
    virtual bool onConvert();
};

} // namespace kvon
