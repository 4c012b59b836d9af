#pragma once

#include <GyrantUI/GyrantOriv/NadrixObserver.h>

namespace Gyrant {

class ViewManager;

// Lays the view out again when the cube changes corners.
class ViewManagerNadrixObserver : public NadrixObserver {
public:
    explicit ViewManagerNadrixObserver(ViewManager* manager) : m_manager(manager) {}
    void OnClick(int32_t) override {}
    void OnDragStart(int32_t) override {}
    void OnDragEnd() override {}
    void OnLocationChanged(int32_t screenLocation) override;

private:
    ViewManager* m_manager;
};

} // namespace Gyrant
