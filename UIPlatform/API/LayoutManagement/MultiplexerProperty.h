#pragma once

#include "SimpleViewModelProperty.h"

#include <memory>
#include <string>
#include <vector>

namespace kvon::Platform::Properties {
class PropertyCombinator;
}

namespace kvon {

// One property of a multi-selection: the merged value and editable state of
// the same property of every selected view model.
class MultiplexerProperty : public SimpleViewModelProperty {
public:
    explicit MultiplexerProperty(const std::string& name);
    ~MultiplexerProperty() override;

    MultiplexerProperty(const MultiplexerProperty&) = delete;
    MultiplexerProperty& operator=(const MultiplexerProperty&) = delete;

    void addInputs(const IViewModelProperty& input);
    void setOutputs();
    void reset();
    void setSkipped(bool skipped) { m_skipped = skipped; }
    bool skipped() const { return m_skipped; }

    // Equal inputs give their value, differing ones an array (the marker of
    // various values); nulls before the first value are passed over.
    static Dom CombineSameOrArray(const std::vector<Dom>& values);
    static Dom CombineAllTrue(const std::vector<Dom>& values);

private:
    bool m_skipped = false;
    std::unique_ptr<Platform::Properties::PropertyCombinator> m_valueCombinator;
    std::unique_ptr<Platform::Properties::PropertyCombinator> m_editableCombinator;
    // Stand-in editable states made for inputs that have none.
    std::vector<std::shared_ptr<Platform::Properties::Property>> m_inputsKeptAlive;
};

} // namespace kvon
