#pragma once

// The base of the feature-data pages: they take only feature-data
// configurations, share the dialog's mapping manager and reload together
// whenever a mapping or a script of the configurations changes.

#include "DsCfgWidget.h"

namespace kvon {

namespace api {
class FdoDataImportConfig;
} // namespace api

class MappingManager;

class DsFdoWidget : public DsCfgWidget {
    Q_OBJECT

public:
    DsFdoWidget(MappingManager* manager, QWidget* parent);
    ~DsFdoWidget() override;

    // Some configuration holds a hand-edited import script.
    bool hasCustomScript() const { return m_customScript; }

public Q_SLOTS:
    bool update() override;

protected:
    virtual bool acceptsConfig(api::FdoDataImportConfig* config) = 0;
    virtual void loadConfigs() = 0;

    MappingManager* mappingManager() const { return m_manager; }
    // The class type of a target class in the active model; -1 unknown.
    static int classTypeOf(const api::FdoDataImportConfig& config);

private:
    MappingManager* m_manager;
    bool m_customScript = false;
};

} // namespace kvon
