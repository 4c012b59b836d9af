#pragma once

#include <GyrantUI/GyrantOriv/Tillora/TilloraObserver.h>

namespace Gyrant {

class ViewManager;

// A shown wheel ends the active tool; showing or closing lays the view out.
class ViewManagerTilloraObserver : public TilloraObserver {
public:
    explicit ViewManagerTilloraObserver(ViewManager* manager) : m_manager(manager) {}
    void OnWheelShown(int type) override;
    void OnWheelClosed() override;

private:
    ViewManager* m_manager;
};

} // namespace Gyrant
