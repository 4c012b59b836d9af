#include "UILock.h"

#include <Oriv_Platform/Properties/Property.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

namespace kvon {
namespace uiplatform {
namespace service {
namespace {

struct UiLockActionRecord {
    UILock::StateChangedSignal stateChanged;
    std::atomic<int32_t> count{0};
};

struct UiLockRegistry {
    std::mutex mutex;
    // Records are owned one by one so they keep their address as the list grows.
    std::vector<std::unique_ptr<UiLockActionRecord>> slots;

    UiLockRegistry() { slots.resize(UILock::UndoRedo + 1); }
};

// Never destroyed: locks held by static objects may be released while the
// process exits.
UiLockRegistry& uiLockRegistry()
{
    static UiLockRegistry* registry = new UiLockRegistry;
    return *registry;
}

UiLockActionRecord& uiLockRecord(UILock::Action action)
{
    UiLockRegistry& registry = uiLockRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    if (action < 0 || static_cast<size_t>(action) >= registry.slots.size())
        throw std::out_of_range("UILock: unknown action " + std::to_string(static_cast<int>(action)));
    std::unique_ptr<UiLockActionRecord>& slot = registry.slots[static_cast<size_t>(action)];
    if (!slot)
        slot = std::make_unique<UiLockActionRecord>();
    return *slot;
}

// One override of one property for one action. The property's changing hook
// owns it; removing the hook (or destroying the property) destroys it.
struct PropertyOverrideHelper {
    kvon::Platform::Properties::Property* property = nullptr;
    UILock::Action action = UILock::SwitchToHome;
    kvon::Dom overrideValue;
    kvon::Dom savedValue;
    signals::connection stateConnection;

    ~PropertyOverrideHelper()
    {
        // No wait: the state handler holds its own reference while it runs,
        // and it may be the one dropping the last reference.
        stateConnection.disconnect(false);
    }
};

} // namespace

bool UILock::ActionExists(Action action)
{
    UiLockRegistry& registry = uiLockRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    return action >= 0 && static_cast<size_t>(action) < registry.slots.size();
}

UILock::Action UILock::CreateCustomAction()
{
    UiLockRegistry& registry = uiLockRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    const auto action = static_cast<Action>(registry.slots.size());
    registry.slots.emplace_back();
    return action;
}

bool UILock::IsActionLocked(Action action)
{
    return uiLockRecord(action).count.load() != 0;
}

UILock::StateChangedSignal& UILock::GetStateChangedSignal(Action action)
{
    return uiLockRecord(action).stateChanged;
}

void UILock::BeginOverrideProperty(Action action, kvon::Platform::Properties::Property& property,
                                   const kvon::Dom& value)
{
    using kvon::Platform::Properties::Property;

    UiLockActionRecord& record = uiLockRecord(action);
    auto entry = std::make_shared<PropertyOverrideHelper>();
    entry->property = &property;
    entry->action = action;
    entry->overrideValue = value;
    // Begun under a lock: the lock's own notification is over, so the value
    // to restore at unlock is the one the property has now.
    if (record.count.load() != 0)
        entry->savedValue = property.getValue();

    property.bindChanging(&record, [entry, &record](const Property*, const kvon::Dom& newValue, bool* cancel) {
        if (cancel && record.count.load() != 0 && !(newValue == entry->overrideValue)) {
            entry->savedValue = newValue;
            *cancel = true;
        }
    });

    std::weak_ptr<PropertyOverrideHelper> weak = entry;
    entry->stateConnection = record.stateChanged.connect([weak](bool locked) {
        std::shared_ptr<PropertyOverrideHelper> current = weak.lock();
        if (!current)
            return;
        if (locked) {
            current->savedValue = current->property->getValue();
            current->property->setValue(current->overrideValue);
        } else {
            current->property->setValue(current->savedValue);
        }
    });
}

void UILock::EndOverrideProperty(Action action, kvon::Platform::Properties::Property& property)
{
    property.unbind(&uiLockRecord(action));
}

UILock::UILock(Action action)
    : m_action(action)
{
}

UILock::UILock(UILock&& other) noexcept
    : m_action(other.m_action)
    , m_locking(other.m_locking)
{
    other.m_locking = false;
}

UILock::~UILock()
{
    unlock();
}

void UILock::lock()
{
    if (m_locking)
        return;
    UiLockActionRecord& record = uiLockRecord(m_action);
    const int32_t before = record.count.fetch_add(1);
    m_locking = true;
    if (before == 0)
        record.stateChanged.emit(true, true);
}

void UILock::unlock()
{
    if (!m_locking)
        return;
    UiLockActionRecord& record = uiLockRecord(m_action);
    const int32_t before = record.count.fetch_sub(1);
    m_locking = false;
    if (before == 1)
        record.stateChanged.emit(true, false);
}

bool UILock::try_lock()
{
    if (m_locking)
        return false;
    lock();
    return true;
}

CombinedUILock::CombinedUILock(Action first, Action second)
    : m_actions{first, second}
{
}

CombinedUILock::CombinedUILock(Action first, Action second, Action third)
    : m_actions{first, second, third}
{
}

CombinedUILock::CombinedUILock(Action first, Action second, Action third, Action fourth)
    : m_actions{first, second, third, fourth}
{
}

CombinedUILock::CombinedUILock(std::vector<Action> actions)
    : m_actions(std::move(actions))
{
}

CombinedUILock::CombinedUILock(CombinedUILock&& other) noexcept
    : m_actions(std::move(other.m_actions))
    , m_locking(other.m_locking)
{
    other.m_locking = false;
}

CombinedUILock::~CombinedUILock()
{
    unlock();
}

void CombinedUILock::lock()
{
    if (m_locking)
        return;
    // Look every action up first, so an unknown one changes no count.
    std::vector<UiLockActionRecord*> records;
    records.reserve(m_actions.size());
    for (Action action : m_actions)
        records.push_back(&uiLockRecord(action));

    std::vector<UiLockActionRecord*> becameLocked;
    for (UiLockActionRecord* record : records)
        if (record->count.fetch_add(1) == 0)
            becameLocked.push_back(record);
    m_locking = true;
    for (UiLockActionRecord* record : becameLocked)
        record->stateChanged.emit(true, true);
}

void CombinedUILock::unlock()
{
    if (!m_locking)
        return;
    std::vector<UiLockActionRecord*> records;
    records.reserve(m_actions.size());
    for (Action action : m_actions)
        records.push_back(&uiLockRecord(action));

    std::vector<UiLockActionRecord*> becameFree;
    for (UiLockActionRecord* record : records)
        if (record->count.fetch_sub(1) == 1)
            becameFree.push_back(record);
    m_locking = false;
    for (UiLockActionRecord* record : becameFree)
        record->stateChanged.emit(true, false);
}

bool CombinedUILock::try_lock()
{
    if (m_locking)
        return false;
    lock();
    return true;
}

} // namespace service
} // namespace uiplatform
} // namespace kvon
