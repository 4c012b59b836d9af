#pragma once

#include <Oriv_Json/Dom.h>

#include <Oriv_Platform/Properties/Property.h>
#include <signals.h>

#include <memory>


namespace kvon {

class FeatureOpCheckSequence;

// What a run of a feature operation came to. Operations may return other
// values of their own (one returns -1); callers compare with Success.
enum class FeatureOpResult : int {
    Refused = -2, // its checks did not pass; nothing ran
    Failure = 0,
    Success = 1,
};

// An operation the user runs on the model (add a bookmark, rename a model ...).
// It runs only while every check of its sequence passes. A derived
// constructor adds its checks (checks()->addCheck).
class IFeatureOp {
public:
    IFeatureOp();
    virtual ~IFeatureOp();
    IFeatureOp(const IFeatureOp&) = delete;
    IFeatureOp& operator=(const IFeatureOp&) = delete;

    // Names the operation ("AddProposal").
    virtual const char* ID() const = 0;

    // Keeps `input` as the argument executeImpl reads (input()); when the
    // checks pass runs onExecuteBegin, executeImpl and onExecuteEnd, else
    // returns Refused. An exception from executeImpl is logged and gives
    // Failure. Every run ends with `finished`.
    FeatureOpResult execute(const Dom& input = Dom());

    // Setting a value on this event property runs execute with that value.
    const std::shared_ptr<Platform::Properties::Property>& trigger() const { return m_trigger; }

    // Every emission of `signal` runs execute(); `editable` follows whether
    // the checks pass, so a panel can show whether the operation may run.
    // The connection ends with the operation.
    void connect(signals::signal<void()>& signal, Platform::Properties::Property* editable);

    FeatureOpResult lastResult() const { return m_lastResult; }
    const Dom& input() const { return m_input; }
    FeatureOpCheckSequence* checks() const { return m_checks.get(); }

    // Fired after every run with the operation and its result.
    signals::signal<void(IFeatureOp*, FeatureOpResult)> finished;

protected:
    virtual FeatureOpResult executeImpl() = 0;
    virtual void onExecuteBegin();
    virtual void onExecuteEnd();

private:
    std::unique_ptr<FeatureOpCheckSequence> m_checks;
    std::shared_ptr<Platform::Properties::Property> m_trigger;
    signals::connections m_connections;
    Dom m_input;
    FeatureOpResult m_lastResult = FeatureOpResult::Failure;
};

} // namespace kvon
