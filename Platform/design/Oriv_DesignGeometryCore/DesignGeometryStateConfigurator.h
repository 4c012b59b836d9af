#pragma once

// How a draw tool's controller is set up: the layout actions it offers, in
// the order given, which of them it starts with, the element transition rule
// and whether arcs must sweep less than 180 degrees. A controller without a
// configurator offers every action it has and starts with the first.
//
// Action numbers the controller does not have are kept here but not offered.
// The kernel makes every transition between elements tangent and never an
// arc of 180 degrees or more, so the transition rule and the arc check are
// kept for the tools that read them and refuse nothing by themselves.

#include <utility>
#include <vector>

namespace kvon {

enum class DesignGeometryLayoutAction : int;

namespace DesignGeometry {

class IDesignGeometryStateConfigurator {
public:
    virtual ~IDesignGeometryStateConfigurator();

    // The actions in the order added, with their flag: true starts drawing
    // with that action (the first flagged one when several are).
    virtual const std::vector<std::pair<DesignGeometryLayoutAction, bool>>& actions() const = 0;
    virtual int elementTransitionRule() const = 0;
    virtual bool checkArcLessThan180() const = 0;
};

class DesignGeometryStateConfigurator : public IDesignGeometryStateConfigurator {
public:
    DesignGeometryStateConfigurator();
    ~DesignGeometryStateConfigurator() override;

    void setElementTransitionRule(int rule) { m_rule = rule; }
    // An action added again keeps its place and takes the new flag.
    void addAction(DesignGeometryLayoutAction action, bool startWith);
    void setCheckArcLessThan180(bool check) { m_checkArc = check; }

    const std::vector<std::pair<DesignGeometryLayoutAction, bool>>& actions() const override { return m_actions; }
    int elementTransitionRule() const override { return m_rule; }
    bool checkArcLessThan180() const override { return m_checkArc; }

private:
    std::vector<std::pair<DesignGeometryLayoutAction, bool>> m_actions;
    int m_rule = 0;
    bool m_checkArc = false;
};

} // namespace DesignGeometry
} // namespace kvon
