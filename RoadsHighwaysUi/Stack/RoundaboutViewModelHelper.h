#pragma once

// The view model of the roundabout stack's current level (the whole
// roundabout, its roundel or one arm) as the panels bind it: its properties
// paired with their editability (edits only while the edit tool is the
// active tool), the stack header and navigation, and every accepted edit
// made one undo step "Change Junction Property: <name>".

#include "JunctionNavigation.h"

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>
#include <UIPlatform/API/LayoutManagement/SimpleViewModelHelper.h>
#include <signals.h>

#include <QPointer>

#include <memory>
#include <string>

namespace kvon {

class KvonDocument;

namespace ViewModels::Intersection {
class ViewModelBase;
}

class RoundaboutViewModelHelper : public SimpleViewModelHelper {
public:
    enum Level : int { Roundabout = 0, Roundel = 1, Arm = 2 };

    explicit RoundaboutViewModelHelper(KvonDocument& document);
    ~RoundaboutViewModelHelper() override;
    RoundaboutViewModelHelper(const RoundaboutViewModelHelper&) = delete;
    RoundaboutViewModelHelper& operator=(const RoundaboutViewModelHelper&) = delete;

    void select(const ClassFeatureID& junction, int level, int armIndex);
    void clear();
    void refreshViewModel();
    int level() const { return m_level; }
    ViewModels::Intersection::ViewModelBase* viewModel() const { return m_viewModel.get(); }
    ClassFeatureID junctionId() const;

    std::shared_ptr<IViewModelProperty> getProperty(const std::string& name, const std::string& rowKey) override;
    bool hasData() const override;
    PropertyPtr stackTitle() override { return m_assetType; }
    std::shared_ptr<IViewModelProperty> assetName() override;
    const char* assetID() const override { return "ROUNDABOUTS"; }
    PropertyPtr navigationItems() override;
    PropertyPtr navigationSelection() override;

private:
    void onJunctionPropertyChanged(const BBox2d& changed, const std::string& name);

    QPointer<KvonDocument> m_document;
    int m_level = Roundabout;
    std::shared_ptr<ViewModels::Intersection::ViewModelBase> m_viewModel;
    PropertyPtr m_editable;
    PropertyPtr m_readonly;
    PropertyPtr m_assetType;
    PropertyPtr m_assetName;
    PropertyPtr m_navItems;
    PropertyPtr m_navSelectedItem;
    JunctionNavigation m_navigation;
    signals::connections m_connections;
};

} // namespace kvon
