#pragma once

// Station values every `increment` metres along an alignment, each placed
// at its station: the ticks of a road's stationing. Main thread.

#include <Oriv_DesignGeometryCore/PresentationProperty.h>

#include <memory>
#include <vector>

namespace kvon {

class IDesignGeometryDef;

class IncrementProperties {
public:
    // More ticks than this are not offered: such a label row is unreadable.
    static constexpr std::size_t MaxIncrements = 10000;

    IncrementProperties(double increment, const IDesignGeometryDef* definition);

    // The ticks of the alignment as it is now: moved ones keep their
    // property, surplus ones are deleted (their UIs hear of it).
    void update(const IDesignGeometryDef* geometry);

    const std::vector<std::shared_ptr<PresentationProperty>>& getPresentationProperties() const { return m_properties; }
    double increment() const { return m_increment; }

private:
    double m_increment;
    std::vector<std::shared_ptr<PresentationProperty>> m_properties;
};

} // namespace kvon
