#pragma once

// The view model of the part of an intersection the stack shows (the whole
// junction, a turning zone, a widening zone, a lane group), as the panels
// bind it: its properties paired with their editability (edits only while
// the edit tool is the active tool), the stack header and navigation, and
// every accepted edit made one undo step "Change Junction Property: <name>".

#include "../JunctionNavigation.h"

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>
#include <UIPlatform/API/LayoutManagement/SimpleViewModelHelper.h>
#include <signals.h>

#include <QPointer>

#include <map>
#include <memory>
#include <string>

namespace kvon {

class KvonDocument;

namespace ViewModels::Intersection {
class ViewModelBase;
}

namespace Stack::Intersection {

class IntersectionViewModelHelper : public SimpleViewModelHelper {
public:
    enum Kind { None = 0, IntersectionKind = 1, TurningZoneKind = 2, WideningZoneKind = 3, LaneGroupKind = 4 };

    explicit IntersectionViewModelHelper(KvonDocument* document);
    ~IntersectionViewModelHelper() override;
    IntersectionViewModelHelper(const IntersectionViewModelHelper&) = delete;
    IntersectionViewModelHelper& operator=(const IntersectionViewModelHelper&) = delete;

    // True while the active view's current tool is the edit tool.
    static bool isEditToolActive();

    void setContext(const ClassFeatureID& junction, int kind, int regionIndex, bool isIncoming, int wideningSide);
    void clear();
    void refresh();
    ClassFeatureID junctionId() const;
    int kind() const { return m_kind; }
    ViewModels::Intersection::ViewModelBase* currentViewModel() const;

    std::shared_ptr<IViewModelProperty> getProperty(const std::string& name, const std::string& rowKey) override;
    bool hasData() const override;
    PropertyPtr stackTitle() override { return m_assetType; }
    std::shared_ptr<IViewModelProperty> assetName() override;
    const char* assetID() const override { return "INTERSECTION"; }
    PropertyPtr navigationItems() override;
    PropertyPtr navigationSelection() override;

private:
    void rebuildNavigation();
    void onNavigationSelected(const Dom& value);
    void onViewModelPropertyChanged(const BBox2d& changed, const std::string& name);
    void onViewModelChangeRefused(const std::string& name);
    void recordEditUsage(const std::string& name, bool success);

    QPointer<KvonDocument> m_document;
    int m_kind = None;
    PropertyPtr m_assetType;
    PropertyPtr m_assetName;
    PropertyPtr m_navItems;
    PropertyPtr m_navSelectedItem;
    JunctionNavigation m_navigation;
    PropertyPtr m_editable;
    PropertyPtr m_readonly;
    std::unique_ptr<ViewModels::Intersection::ViewModelBase> m_viewModels[4];
    signals::connections m_connections;
};

} // namespace Stack::Intersection
} // namespace kvon
