#pragma once

// A region of a watershed's split: its own area when it has no children,
// else the sum of its children's. Copies share their children.

#include <memory>
#include <vector>

namespace kvon {

class WatershedRegion;

class DrainageRegion {
public:
    DrainageRegion() = default;
    DrainageRegion(const DrainageRegion&) = default;
    DrainageRegion& operator=(const DrainageRegion&) = default;
    virtual ~DrainageRegion() = default;

    virtual double area() const;
    virtual void setArea(double area) { m_area = area; }

    std::vector<std::shared_ptr<DrainageRegion>> children() const { return m_children; }
    bool hasChildren() const { return !m_children.empty(); }

protected:
    friend class WatershedRegion;
    void addChild(std::shared_ptr<DrainageRegion> child) { m_children.push_back(std::move(child)); }
    void clearChildren() { m_children.clear(); }
    const std::vector<std::shared_ptr<DrainageRegion>>& childList() const { return m_children; }

private:
    double m_area = 0.0;
    std::shared_ptr<void> m_reference;
    std::vector<std::shared_ptr<DrainageRegion>> m_children;
};

} // namespace kvon
