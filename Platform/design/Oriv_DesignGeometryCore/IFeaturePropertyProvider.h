#pragma once

// What the core publishes of one feature while it is drawn or edited: named
// properties, each with the name of its binding property (the category the
// framework suppresses by), the handler kind that shows it and its value.
// The provider announces changes through propertiesChanged; the property
// manager (FeaturePropertyMgr) turns them into the shared property list.

#include <Oriv_DesignGeometryCore/FeaturePropertyBindingHandlerBase.h>
#include <Oriv_Json/Dom.h>

#include <signals.h>

#include <memory>
#include <string>
#include <vector>

namespace kvon::DesignGeom {
class HAlignment;
}

namespace kvon::DesignGeometry {

// What the handlers note of one feature's session (a Dom they append to).
struct Journal {
    Dom dom;
};

struct FeatureProperty {
    std::string name;
    std::string bindingName;
    eHandlerType kind = HT_None;
    Dom value;
};

class IFeaturePropertyProvider {
public:
    virtual ~IFeaturePropertyProvider();

    // The feature's properties now, in the order to announce new ones.
    virtual std::vector<FeatureProperty> getFeatureProperties() const = 0;
    // Takes back the last step; false when there is none.
    virtual bool undo() = 0;
    // The horizontal alignment being drawn or edited; null for features of
    // other kinds.
    virtual std::shared_ptr<const DesignGeom::HAlignment> getAlignment() const;
    // The element selection the framework sent ("SelectionChanged"); true
    // when what this provider publishes follows it and so changed.
    virtual bool onSelectionChanged(const Dom& elements);
    // The drawing level (container) the property's UI is placed on; empty
    // (the default) for none.
    virtual std::string propertyLevel(const FeatureProperty& property) const;
    // Handlers the property gets after the one of its kind (an in-place
    // editor's grip drags and typed values); none by default.
    virtual std::vector<std::shared_ptr<Platform::Properties::IPropertyBindingHandler>>
    editBindingHandlers(const FeatureProperty& property) const;

    void setJournal(std::shared_ptr<Journal> journal) { m_journal = std::move(journal); }
    std::shared_ptr<Journal> getJournal() const { return m_journal; }

    signals::signal<void()> propertiesChanged;
    // An in-place edit of a stored feature changed its horizontal alignment,
    // took that change back, or ended (it is to be stored now).
    signals::signal<void()> alignmentModified;
    signals::signal<void()> alignmentReverted;
    signals::signal<void()> editEnded;

private:
    std::shared_ptr<Journal> m_journal;
};

} // namespace kvon::DesignGeometry
