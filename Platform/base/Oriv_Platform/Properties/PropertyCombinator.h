#pragma once

// Keeps an output property at a value combined from input properties (for
// example the common value of a multi-selection), and can hand a change of
// the output back to the inputs.

#include <Oriv_Platform/Properties/Property.h>

#include <functional>
#include <memory>
#include <vector>

namespace kvon::Platform::Properties {

class PropertyCombinator {
public:
    // Gets the current values of the inputs, in the order they were added.
    using CombineFunction = std::function<Dom(const std::vector<Dom>& values)>;

    enum BackPropagation : int {
        KeepInputs = 0, // a change of the output stays there
        SetInputs = 1   // a change of the output is set on every input
    };

    // `immediate`: the output takes the combined value as soon as it is set
    // and whenever an input is added.
    PropertyCombinator(CombineFunction combine, bool immediate, int backPropagation);
    ~PropertyCombinator();

    PropertyCombinator(const PropertyCombinator&) = delete;
    PropertyCombinator& operator=(const PropertyCombinator&) = delete;

    // Properties are held weakly; one that is gone no longer counts.
    void addInputProperty(const std::shared_ptr<Property>& input);
    void setOutputProperty(const std::shared_ptr<Property>& output);

    // When true, every change of an input recomputes the output.
    bool followInputs = false;
    // BackPropagation; read at each change of the output.
    int backPropagationMode;

private:
    struct BusyScope {
        explicit BusyScope(bool& flag) : flag(flag) { flag = true; }
        ~BusyScope() { flag = false; }
        bool& flag;
    };

    void update();
    void outputChanged(const Dom& value);

    CombineFunction m_combine;
    bool m_immediate;
    std::vector<std::weak_ptr<Property>> m_inputs;
    std::weak_ptr<Property> m_output;
    bool m_busy = false; // our own writes are not answered
};

} // namespace kvon::Platform::Properties
