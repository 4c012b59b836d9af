#pragma once

// The progress registry. A Progress is a scope: it is an entry of the
// registry from construction to destruction, and progress windows list the
// entries. An entry made with `nested` while another one lives on the same
// thread becomes a child of the innermost such entry; otherwise it is a root.
//
// Work updates its entry from any thread. Observers walk the tree only
// between LockProgressInfo and UnlockProgressInfo (one registry-wide,
// recursive lock); the entry pointers they see are valid while they hold it.

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace kvon {

class Progress {
public:
    // A total of 0 or less makes the entry indeterminate. `cancelable` tells
    // observers that the work checks for cancelling.
    explicit Progress(const std::wstring& description = std::wstring(), int64_t total = 0,
                      bool cancelable = true, bool nested = true);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void updateDescription(const std::wstring& description);
    // Sets the total; the remaining-time estimate starts again from here.
    void updateTotalValue(int64_t total);
    // Both answer false once the entry was cancelled.
    bool updateValue(int64_t value);
    bool incValue(uint64_t increment = 1);

    // Marks the entry cancelled; with `children`, also every entry below it.
    // Entries nested later under a cancelled entry start cancelled.
    void cancel(bool children = true);

    std::wstring description() const;
    bool isCancelable() const;
    bool isCanceled() const;
    bool isIndeterminate() const;
    // A determinate entry whose value reached its total.
    bool isFinished() const;
    // 0 to 100; 0 while indeterminate.
    double percent() const;
    // Seconds left at the rate since the total was set; 0 when there is no
    // estimate (indeterminate, finished, or no progress yet).
    double timeRemaining() const;
    // The estimate as text ("42 s", "3 min 05 s", "2 h 10 min"); empty without one.
    std::wstring timeRemainingString() const;

    // Only while the registry is locked.
    const std::vector<Progress*>& children() const;
    static const std::vector<Progress*>& GetRootElements();
    static void LockProgressInfo();
    static void UnlockProgressInfo();

private:
    using Clock = std::chrono::steady_clock;

    void cancelLocked(bool children);

    Progress* m_parent = nullptr;
    std::vector<Progress*> m_children;
    std::thread::id m_thread;
    std::wstring m_description;
    int64_t m_total = 0;
    int64_t m_value = 0;
    bool m_cancelable = true;
    bool m_canceled = false;
    // Where the rate of the estimate is measured from.
    Clock::time_point m_rateStart;
    int64_t m_rateStartValue = 0;
};

} // namespace kvon
