#pragma once

// "Script": the import script of feature-data sources. It is written from
// the mappings unless the user took it over ("Edit"); a custom script
// replaces the mappings until "Revert" drops it. The editor knows the
// source columns (SOURCE.<name>) and the target attributes
// (<class>.<name>).

#include "DsFdoWidget.h"

class JSEdit;
class QPushButton;

namespace kvon {

class MappingEditorFactory;

class DsFdoScript : public DsFdoWidget {
    Q_OBJECT

public:
    DsFdoScript(MappingManager* manager, MappingEditorFactory* factory, QWidget* parent);
    ~DsFdoScript() override;

    QString caption() const override { return tr("Script"); }
    int order() const override { return 11; }

public Q_SLOTS:
    void onEditClicked();
    void onRevertClicked();
    void onScriptEdited();

protected:
    bool acceptsConfig(api::FdoDataImportConfig*) override { return true; }
    void loadConfigs() override;
    // A focus-out writes the edited script into every configuration.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* m_edit = nullptr;
    QPushButton* m_revert = nullptr;
    JSEdit* m_script = nullptr;
    bool m_edited = false;
};

} // namespace kvon
