#pragma once

// "Table": a row per attribute of the target class (the attributes all
// target classes share) with the source expression that fills it.

#include "DsCfgWidget.h"

#include <string>
#include <vector>

class QtTreePropertyBrowser;

namespace kvon {

class MappingEditorFactory;
class MappingManager;

class DsFdoTable : public DsCfgWidget {
    Q_OBJECT

public:
    DsFdoTable(MappingManager* manager, MappingEditorFactory* factory, QWidget* parent);
    ~DsFdoTable() override;

    QString caption() const override { return tr("Table"); }
    int order() const override { return 10; }

public Q_SLOTS:
    bool update() override;

private:
    MappingManager* m_manager;
    QtTreePropertyBrowser* m_browser = nullptr;
    std::vector<std::wstring> m_shown;
};

} // namespace kvon
