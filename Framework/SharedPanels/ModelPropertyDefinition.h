#pragma once

// One database column of a fixed set of features, spread over one or more
// feature tables, as one panel property. A new single value entered in the
// panel is written into the column of every feature of the set, as one
// undo step, through the definition's UpdateModelPropertyOp.

#include <Framework/Policies/IPropertyEditPolicy.h>

#include <Oriv_Json/Dom.h>
#include <UIPlatform/API/LayoutManagement/IViewModelProperty.h>

#include <signals.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kvon {

class Database;
class UpdateModelPropertyOp;

class ModelPropertyDefinition : public IViewModelProperty {
public:
    // Per feature table: its name and the IDs of the features edited.
    using FeatureSets = std::vector<std::pair<std::wstring, std::vector<long long>>>;

    ModelPropertyDefinition(std::shared_ptr<Platform::Properties::Property> value, Database* database,
                            std::shared_ptr<const FeatureSets> featureIdsByTable, std::string columnName,
                            const Dom& initialValue, IPropertyEditPolicy::PropertyEditMode editMode);
    ~ModelPropertyDefinition() override;
    ModelPropertyDefinition(const ModelPropertyDefinition&) = delete;
    ModelPropertyDefinition& operator=(const ModelPropertyDefinition&) = delete;

    std::shared_ptr<Platform::Properties::Property> editable() const override { return m_editable; }

    const std::string& getColumnName() const { return m_columnName; }
    Database* getDatabase() const { return m_database; }
    IPropertyEditPolicy::PropertyEditMode getEditModePolicy() const { return m_editMode; }
    const Dom& initialValue() const { return m_initialValue; }
    const Dom& pendingValue() const { return m_pendingValue; }
    const std::shared_ptr<const FeatureSets>& featureSets() const { return m_featureIds; }
    UpdateModelPropertyOp& operation() const { return *m_operation; }

    // Writes the pending value into the column of every feature, all tables
    // in one transaction, then takes the undo step "Edit feature properties"
    // and tells the active document which features changed. False, with
    // nothing written and no undo step, when there is no active document of
    // this database, nothing to write, a value the column cannot hold, or a
    // table of which no row changed.
    bool updateDatabase();

    // Emitted with each new single value (never for the "various" array).
    signals::signal<void()> changed;

private:
    void onValueChanged(const Dom& value);

    Database* m_database;
    std::shared_ptr<const FeatureSets> m_featureIds;
    std::string m_columnName;
    Dom m_initialValue;
    Dom m_pendingValue;
    IPropertyEditPolicy::PropertyEditMode m_editMode;
    std::shared_ptr<Platform::Properties::Property> m_editable;
    std::shared_ptr<UpdateModelPropertyOp> m_operation;
};

} // namespace kvon
