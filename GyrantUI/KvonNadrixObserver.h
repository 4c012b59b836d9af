#pragma once

// The application's observer of the navigation cube. The view manager's
// own observer does the work; the application only listens.

#include <GyrantUI/GyrantOriv/NadrixObserver.h>

namespace Gyrant {
class Nadrix;
}

namespace kvon {

class KvonGyrantManager;

class KvonNadrixObserver : public Gyrant::NadrixObserver {
public:
    KvonNadrixObserver(Gyrant::Nadrix* nadrix, KvonGyrantManager* manager) : m_nadrix(nadrix), m_manager(manager) {}
    void OnClick(int32_t) override {}
    void OnDragStart(int32_t) override {}
    void OnDragEnd() override {}
    void OnLocationChanged(int32_t) override {}

    Gyrant::Nadrix* nadrix() const { return m_nadrix; }
    KvonGyrantManager* manager() const { return m_manager; }

private:
    Gyrant::Nadrix* m_nadrix;
    KvonGyrantManager* m_manager;
};

} // namespace kvon
