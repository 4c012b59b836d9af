#pragma once

// What the road-component panels look at: the view model of the
// sub-selected component of a component road, the asset identifier that
// chooses the component's panel layout, the centreline-attachment choices,
// and the commit of a change in the stack as one undo step "Edit road
// component" (through the component edit tool when it is the current tool).

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <UIPlatform/API/LayoutManagement/SimpleViewModelHelper.h>
#include <signals.h>

#include <QObject>

#include <memory>
#include <string>

namespace kvon {

class KvonDocument;
class RoadComponentPropertiesViewModel;

namespace ModelCore {
class IRoadModel;
}

class RoadComponentViewModelHelper : public SimpleViewModelHelper {
public:
    explicit RoadComponentViewModelHelper(KvonDocument* document);
    ~RoadComponentViewModelHelper() override;
    RoadComponentViewModelHelper(const RoadComponentViewModelHelper&) = delete;
    RoadComponentViewModelHelper& operator=(const RoadComponentViewModelHelper&) = delete;

    std::shared_ptr<IViewModelProperty> getProperty(const std::string& name, const std::string& panelTag) override;
    bool hasData() const override { return bool(m_viewModel); }
    PropertyPtr stackTitle() override;
    PropertyPtr assetDisplayName() override;
    const char* assetID() const override { return m_assetID.c_str(); }

    const std::shared_ptr<RoadComponentPropertiesViewModel>& viewModel() const { return m_viewModel; }
    void setComponent(const ClassFeatureID& road);
    void clear();
    void refreshAssetID();
    Dom centerlineAttachmentItems() const;
    static std::string centerlineSideText(int side);

    void onViewModelChanged(const std::shared_ptr<ModelCore::IRoadModel>& road, const std::string& name,
                            const Dom& value, bool commit);
    bool commitEdit(const std::shared_ptr<ModelCore::IRoadModel>& road, const std::wstring& undoText, bool commit);
    void onDesignRoadModified(const ClassFeatureID& road);

private:
    KvonDocument* m_document;
    std::shared_ptr<RoadComponentPropertiesViewModel> m_viewModel;
    PropertyPtr m_editable;
    PropertyPtr m_stackTitle;
    PropertyPtr m_assetDisplayName;
    std::string m_assetID;
    signals::connections m_connections;
    signals::connections m_viewModelConnections;
    // Receiver of the document's undo and redo notifications.
    std::unique_ptr<QObject> m_context;
};

} // namespace kvon
