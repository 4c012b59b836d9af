#pragma once

// "Table": a row per attribute of the target class (the attributes all
// target classes share) with the source expression that fills it, under
// a group row per schema category, in the order of the schema priorities.

#include "DsFdoWidget.h"

#include <string>
#include <vector>

class QtGroupPropertyManager;
class QtTreePropertyBrowser;

namespace kvon {

class MappingEditorFactory;
class MappingManager;

class DsFdoTable : public DsFdoWidget {
    Q_OBJECT

public:
    DsFdoTable(MappingManager* manager, MappingEditorFactory* factory, QWidget* parent);
    ~DsFdoTable() override;

    QString caption() const override { return tr("Table"); }
    int order() const override { return 10; }

protected:
    bool acceptsConfig(api::FdoDataImportConfig*) override { return true; }
    void loadConfigs() override;

private:
    QtTreePropertyBrowser* m_browser = nullptr;
    QtGroupPropertyManager* m_groups = nullptr;
    std::vector<std::wstring> m_shown;
};

} // namespace kvon
