#pragma once

// Base of the component-road tools' right-click menus: a parentless menu
// that knows the tool it was built for. The tool is guarded, since a
// one-shot tool may delete itself while its menu is still open.

#include <QMenu>
#include <QPointer>

namespace kvon {

class ComponentRoadContextMenuCommon : public QMenu {
    Q_OBJECT

public:
    explicit ComponentRoadContextMenuCommon(QObject* tool);
    ~ComponentRoadContextMenuCommon() override;

    QObject* tool() const { return m_tool; }

private:
    QPointer<QObject> m_tool;
};

} // namespace kvon
