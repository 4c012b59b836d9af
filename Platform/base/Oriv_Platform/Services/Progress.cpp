/*
 * Keeps a process-wide tree of progress entries and derives percentages and time estimates from
 * their counters. Construction links an entry under the innermost live entry of its thread or
 * among the roots, and destruction unlinks it and hands its children upwards. Updates, queries and
 * tree changes share one registry mutex, so a window holding it through LockProgressInfo sees a
 * tree that stands still. Cancelling just sets a flag, which the work learns from the result of
 * its next update.
 */
#include "Progress.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace kvon {
namespace {

struct ProgressRegistry {
    // Recursive, because an observer that holds it through LockProgressInfo calls description(),
    // percent() and others, which lock it again on the same thread.
    std::recursive_mutex mutex;
    std::vector<Progress*> roots;
    // Live entries by the thread that made them, innermost last: where a
    // nested entry finds its parent.
    std::map<std::thread::id, std::vector<Progress*>> scopes;
};

ProgressRegistry& progressRegistry()
{
    static ProgressRegistry registry;
    return registry;
}

void eraseProgressPointer(std::vector<Progress*>& list, const Progress* entry)
{
    list.erase(std::remove(list.begin(), list.end(), entry), list.end());
}

} // namespace

Progress::Progress(const std::wstring& description, int64_t total, bool cancelable, bool nested)
    : m_thread(std::this_thread::get_id())
    , m_description(description)
    , m_total(total)
    , m_cancelable(cancelable)
    , m_rateStart(Clock::now())
{
    ProgressRegistry& r = progressRegistry();
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    // Creates the list for the thread's first entry; the destructor removes it once it is empty,
    // so finished threads leave nothing behind.
    std::vector<Progress*>& scope = r.scopes[m_thread];
    if (nested && !scope.empty()) {
        m_parent = scope.back();
        m_parent->m_children.push_back(this);
        // Copied once, not looked up later: a parent cancelled afterwards with `children` false
        // leaves this entry running.
        m_canceled = m_parent->m_canceled;
    } else {
        r.roots.push_back(this);
    }
    // Entries made with `nested` false are pushed too, so later nested entries on this thread
    // attach to them.
    scope.push_back(this);
}

Progress::~Progress()
{
    ProgressRegistry& r = progressRegistry();
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    // The list this entry sits in, which is also where its children go.
    std::vector<Progress*>& siblings = m_parent ? m_parent->m_children : r.roots;
    eraseProgressPointer(siblings, this);
    // Children that outlive their parent (entries not used as scopes) move up.
    for (Progress* child : m_children) {
        child->m_parent = m_parent;
        siblings.push_back(child);
    }
    // Looked up by the creating thread, since the destructor may run on another one. The entry is
    // erased by value because it need not be the innermost.
    auto scope = r.scopes.find(m_thread);
    if (scope != r.scopes.end()) {
        eraseProgressPointer(scope->second, this);
        if (scope->second.empty())
            r.scopes.erase(scope);
    }
}

void Progress::updateDescription(const std::wstring& description)
{
    std::lock_guard<std::recursive_mutex> lock(progressRegistry().mutex);
    m_description = description;
}

void Progress::updateTotalValue(int64_t total)
{
    std::lock_guard<std::recursive_mutex> lock(progressRegistry().mutex);
    m_total = total;
    m_rateStart = Clock::now();
    // Work done before the new total is left out of the rate.
    m_rateStartValue = m_value;
}

bool Progress::updateValue(int64_t value)
{
    std::lock_guard<std::recursive_mutex> lock(progressRegistry().mutex);
    // A smaller value that is still at or above the rate's start keeps the old measurement.
    if (value < m_rateStartValue) {
        // The work started over: measure the rate from here.
        m_rateStart = Clock::now();
        m_rateStartValue = value;
    }
    m_value = value;
    return !m_canceled;
}

bool Progress::incValue(uint64_t increment)
{
    std::lock_guard<std::recursive_mutex> lock(progressRegistry().mutex);
    m_value += static_cast<int64_t>(increment);
    return !m_canceled;
}

void Progress::cancel(bool children)
{
    std::lock_guard<std::recursive_mutex> lock(progressRegistry().mutex);
    cancelLocked(children);
}

// The caller holds the registry mutex, which also keeps the child pointers valid during the
// recursion.
void Progress::cancelLocked(bool children)
{
    m_canceled = true;
    if (children)
        for (Progress* child : m_children)
            child->cancelLocked(true);
}

std::wstring Progress::description() const
{
    std::lock_guard<std::recursive_mutex> lock(progressRegistry().mutex);
    return m_description;
}

bool Progress::isCancelable() const
{
    std::lock_guard<std::recursive_mutex> lock(progressRegistry().mutex);
    return m_cancelable;
}

bool Progress::isCanceled() const
{
    std::lock_guard<std::recursive_mutex> lock(progressRegistry().mutex);
    return m_canceled;
}

bool Progress::isIndeterminate() const
{
    std::lock_guard<std::recursive_mutex> lock(progressRegistry().mutex);
    return m_total <= 0;
}

bool Progress::isFinished() const
{
    std::lock_guard<std::recursive_mutex> lock(progressRegistry().mutex);
    return m_total > 0 && m_value >= m_total;
}

double Progress::percent() const
{
    std::lock_guard<std::recursive_mutex> lock(progressRegistry().mutex);
    if (m_total <= 0)
        return 0.0;
    // Multiplied as double, so no integer division drops the fraction. A value of 250 out of 200
    // gives 125 and is clamped to 100; a negative value gives 0.
    return std::clamp(100.0 * static_cast<double>(m_value) / static_cast<double>(m_total), 0.0, 100.0);
}

double Progress::timeRemaining() const
{
    std::lock_guard<std::recursive_mutex> lock(progressRegistry().mutex);
    // The last test keeps the rate below above zero, so the division is defined.
    if (m_total <= 0 || m_value >= m_total || m_value <= m_rateStartValue)
        return 0.0;
    const double elapsed = std::chrono::duration<double>(Clock::now() - m_rateStart).count();
    if (elapsed <= 0.0)
        return 0.0;
    // With total 100, a rate start at 20 and a value of 70 after 10 seconds, the rate is 5 per
    // second and the remaining 30 take 6 seconds.
    const double rate = static_cast<double>(m_value - m_rateStartValue) / elapsed;
    return static_cast<double>(m_total - m_value) / rate;
}

std::wstring Progress::timeRemainingString() const
{
    const double remaining = timeRemaining();
    if (remaining <= 0.0)
        return std::wstring();
    // Rounded up before the unit is chosen, so 0.3 shows as "1 s" and 59.2 as "1 min 00 s", not
    // "60 s".
    const long long seconds = static_cast<long long>(std::ceil(remaining));
    auto twoDigits = [](long long n) { return (n < 10 ? L"0" : L"") + std::to_wstring(n); };
    if (seconds < 60)
        return std::to_wstring(seconds) + L" s";
    if (seconds < 3600)
        return std::to_wstring(seconds / 60) + L" min " + twoDigits(seconds % 60) + L" s";
    // Leftover seconds are dropped: 3725 becomes "1 h 02 min".
    return std::to_wstring(seconds / 3600) + L" h " + twoDigits(seconds / 60 % 60) + L" min";
}

const std::vector<Progress*>& Progress::children() const
{
    return m_children;
}

// Hands out the live list by reference, so it can change as soon as the registry is unlocked.
const std::vector<Progress*>& Progress::GetRootElements()
{
    return progressRegistry().roots;
}

void Progress::LockProgressInfo()
{
    progressRegistry().mutex.lock();
}

void Progress::UnlockProgressInfo()
{
    progressRegistry().mutex.unlock();
}

} // namespace kvon
