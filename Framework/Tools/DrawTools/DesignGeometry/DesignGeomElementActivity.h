#pragma once

// A menu action that remembers the design-geometry element it was made
// for, so that its handler acts on that element and no other.

#include <Oriv_Data/DesignGeomElementID.h>

#include <QAction>

#include <utility>

namespace kvon {

class DesignGeomElementActivity : public QAction {
    Q_OBJECT
public:
    using Element = std::pair<DesignGeom::DesignGeomElementID, unsigned>;

    DesignGeomElementActivity(const QString& text, QObject* parent, const Element& element);
    ~DesignGeomElementActivity() override;

    const Element& element() const { return m_element; }

private:
    Element m_element;
};

} // namespace kvon
