#pragma once

// What a drawing session of the draw-tool controller did, for the usage
// record written when the tool finishes: successful clicks and line
// extensions, layout changes, the kind of the first element added at
// either end, and how often each element value was typed.

#include <map>
#include <string>

namespace kvon::DesignGeometry {

class DrawToolControllerWendleData {
public:
    int getCreationActionCount() const { return m_creationActions; }
    int getActionChangeCount() const { return m_actionChanges; }
    // "Line", "Curve" or "ThreePointCurve": the first element added at the
    // start (prepend) or at the end; empty when none was.
    std::string getFirstNewCurveType(bool prepend) const { return prepend ? m_firstPrepended : m_firstAppended; }
    // Typed element values by name ("Radius", "Length").
    const std::map<std::wstring, int>& getPropertyUsageData() const { return m_propertyUsage; }

    void noteCreation(bool prepend, const std::string& kind)
    {
        ++m_creationActions;
        std::string& first = prepend ? m_firstPrepended : m_firstAppended;
        if (first.empty())
            first = kind;
    }
    void noteActionChange() { ++m_actionChanges; }
    void notePropertyUse(const std::wstring& name) { ++m_propertyUsage[name]; }

private:
    int m_creationActions = 0;
    int m_actionChanges = 0;
    std::string m_firstAppended;
    std::string m_firstPrepended;
    std::map<std::wstring, int> m_propertyUsage;
};

} // namespace kvon::DesignGeometry
