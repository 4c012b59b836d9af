#pragma once

// The framework side of the conversation with the design-geometry core for
// one feature being drawn or edited: the property UI handlers of that
// feature, one per handler kind, visited in ascending kind order.
//
// Not here yet: the core manager, the property and message lists, the
// handler set made at initialisation and the input routing; only clearing
// the handlers' UI.

#include <QObject>

#include <map>
#include <memory>
#include <vector>

namespace kvon {
namespace DesignGeometry {

class FeaturePropertyUiHandlerBase;

class FeaturePropertyUiHandlerMgr : public QObject {
    Q_OBJECT

public:
    FeaturePropertyUiHandlerMgr();
    ~FeaturePropertyUiHandlerMgr() override;

    // With an empty list every handler's clearAll; otherwise the handlers of
    // the listed kinds, in list order (kinds without handler are skipped).
    void clearAll(std::vector<int> kinds);

protected:
    // Handler kind (eHandlerType) -> handler.
    std::map<int, std::shared_ptr<FeaturePropertyUiHandlerBase>> m_handlers;
};

} // namespace DesignGeometry
} // namespace kvon
