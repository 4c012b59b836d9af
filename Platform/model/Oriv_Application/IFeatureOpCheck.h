#pragma once

#include <Oriv_Platform/Properties/Property.h>
#include <signals.h>

#include <atomic>
#include <memory>
#include <vector>


namespace kvon {

// The answer of a check. (Names avoid True/False, which X11 headers define.)
enum class CheckState : int {
    Undetermined = 0, // its context is gone, e.g. the document closed
    Failing = 1,
    Pending = 2,      // an evaluation runs
    Passing = 3,
};

class FeatureOpCheckSequence;

// A condition that enables commands and feature operations. A derived check
// listens to what changes its fact (usually RunLevel first) and sets its
// state; listeners of stateChanged follow it. A new check is Undetermined.
// Checks are used on the main thread; the state may be read from any thread.
class IFeatureOpCheck {
public:
    IFeatureOpCheck();
    virtual ~IFeatureOpCheck();
    IFeatureOpCheck(const IFeatureOpCheck&) = delete;
    IFeatureOpCheck& operator=(const IFeatureOpCheck&) = delete;

    CheckState state() const { return static_cast<CheckState>(m_state.load()); }
    bool isTrue() const { return state() == CheckState::Passing; }
    bool isFalse() const { return state() == CheckState::Failing; }
    bool isPending() const { return state() == CheckState::Pending; }

    // A read-only boolean property that is true exactly while the check
    // passes; commands bind their enablement to it. Main thread only.
    const std::shared_ptr<Platform::Properties::Property>& passed() const { return m_passed; }

    // Fired with the check when setState changed the state (or was told to notify).
    signals::signal<void(IFeatureOpCheck*)> stateChanged;

protected:
    // With `notifyAlways` listeners hear of it even when the state stays: for
    // a first evaluation or a reset, which they must not miss.
    void setState(CheckState state, bool notifyAlways);

private:
    friend class FeatureOpCheckSequence;
    std::atomic<int> m_state{static_cast<int>(CheckState::Undetermined)};
    std::shared_ptr<Platform::Properties::Property> m_passed;
    std::vector<FeatureOpCheckSequence*> m_sequences; // sequences that hold this check
};

} // namespace kvon
