#pragma once

// "Cost": coverages may carry an environmental impact and cost for corridor
// optimisation; the two choices become mappings of three coverage
// attributes, which the import fills into every coverage.

#include "DsFdoWidget.h"

class QCheckBox;

namespace kvon {

class ExtendedComboBox;
class MappingEditorFactory;
class MultiBoolValue;
class MultiEnumValue;

class DsFdoCost : public DsFdoWidget {
    Q_OBJECT

public:
    DsFdoCost(MappingManager* manager, MappingEditorFactory* factory, QWidget* parent);
    ~DsFdoCost() override;

    QString caption() const override { return tr("Cost"); }
    int order() const override { return 12; }

    // Writes the cost attributes' mappings from the configuration's choices.
    static void applyCostMapping(api::FdoDataImportConfig& config);

public Q_SLOTS:
    virtual void onHasCostDataChanged();
    virtual void onAvoidanceTypeChanged();

protected:
    bool acceptsConfig(api::FdoDataImportConfig* config) override;
    void loadConfigs() override;

private:
    void applyAll();

    QCheckBox* m_hasCostData = nullptr;
    ExtendedComboBox* m_avoidance = nullptr;
    MultiBoolValue* m_costValue = nullptr;
    MultiEnumValue* m_avoidanceValue = nullptr;
};

} // namespace kvon
