#pragma once

// The top card of a bridge's girder-line analysis: a navigation trail over
// the model's bridges, the settings section (job, start and cancel), and
// either the bridge's results or, for one selected girder, that girder's
// results. The card follows the active document: the bridge whose parts are
// selected is the bridge it analyses. Edits are let through, and the girder
// section appears, only while the edit tool is the view's current tool.
// It is the view of the bridge library's card controller, made for the
// selected bridge, which fills its state and trail and commits edits.
//
// Main thread only.

#include <Studio/AnalysisCard/AnalysisCard.h>

#include <BridgeStructure/analysis/BridgeAnalysisJobManager.h>
#include <BridgeStructure/object_cards/IBridgeAnalysisGirderLineCardView.h>
#include <BridgeStructure/object_cards/IBridgeObjectCardNavigationView.h>

#include <QPointer>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kvon::ModelCore {
class IBridgeModel;
}

namespace kvon {

class BridgeAnalysisGirderLineCardController;
class BridgeAnalysisGirderLineCardGirder;
class BridgeAnalysisGirderLineCardNavigationBar;
class BridgeAnalysisGirderLineCardResults;
class BridgeAnalysisGirderLineCardSummary;
class DrawToolBase;
class EditTool;
class KvonView;
class Tool;

namespace BridgeAnalysis {
class IBridgeGirderLineAnalysisResults;
}
namespace ModelCore {
class IBridgeModel;
}

class BridgeAnalysisGirderLineCard : public AnalysisCard,
                                     public IBridgeAnalysisGirderLineCardView,
                                     public IBridgeObjectCardNavigationView {
    Q_OBJECT

public:
    enum AnalysisType : int32_t { NoBridge = 0, ParametricGirder = 1, OtherKind = 2, IntegralPier = 3 };
    using Links = BridgeObjectCardLinks;

    explicit BridgeAnalysisGirderLineCard(AnalysisCardManager* manager);
    // What the card offers for the bridge: its analysis (a parametric
    // girder bridge), or why not.
    static AnalysisType AnalysisTypeOf(const ModelCore::IBridgeModel& bridge);
    ~BridgeAnalysisGirderLineCard() override;

    QString cardTitle() const override;
    QString sectionTitle() const override;
    QString flashInstanceOrClassName() const override;
    QString settingsKey() const override;
    // Nothing without the user settings; the user's folding is kept.
    void restoreGeometry() override;
    IFeatureOpCheck* editableCheck() const override;

    virtual bool analysisResutsAvailable() const { return m_resultsAvailable; }
    virtual int32_t analysisState() const { return m_analysisState; }
    virtual AnalysisType selectedBridgeType() const { return m_selectedBridgeType; }

    void setAnalysisResutsAvailable(bool available) override { m_resultsAvailable = available; }
    void setAnalysisState(BridgeAnalysisStateStatusType state) override { m_analysisState = state; }
    // The job manager's state of the bridge's run, as the summary follows it.
    void setAnalysisState(int32_t state) { m_analysisState = state; }
    IBridgeObjectCardNavigationView* navigationView() const override;
    IBridgeAnalysisGirderLineCardSummaryView* summaryView() const override;
    IBridgeAnalysisGirderLineCardResultsView* resultsView() const override;
    IBridgeAnalysisGirderLineCardGirderView* girderView() const override;
    IBridgeAnalysisGirderLineCardProjectView* projectView() const override;

    void setObjectLink(const std::wstring& text) override { m_objectLink = text; }
    void setParentLink(const std::wstring& text) override { m_parentLink = text; }
    void setParentLinks(const Links& links) override { m_parentLinks = links; }
    void setSiblingLinks(const Links& links) override { m_siblingLinks = links; }

    void initPanels();
    // The selected bridge's controller; null without one.
    std::shared_ptr<BridgeAnalysisGirderLineCardController> controller();
    EditTool* editTool() const;
    bool supportsEditMode() const;
    // Commits what the controllers wrote into the bridge and takes one undo
    // step; false without a bridge, outside the edit tool, or when the
    // bridge's row refused it.
    bool commitFeature();
    void addUndoCheckpoint(const QString& text);
    void updateEditStates(bool enable);
    void refreshGirderLineGadget();
    void ensureDimensionsGenerated();

    ClassFeatureID getSelectedBridge(AnalysisType* type) const;
    void getSelectedGirders(std::vector<ClassFeatureID>& girders) const;
    void getSelectedGirderGroups(std::vector<ClassFeatureID>& groups) const;
    const ClassFeatureID& currentGirderFeatureID() const { return m_currentGirder; }
    void setCurrentGirderFeatureID(const ClassFeatureID& girder) { m_currentGirder = girder; }

    // The selected bridge and its stored results; null without.
    std::shared_ptr<ModelCore::IBridgeModel> bridgeModel() const;
    std::shared_ptr<BridgeAnalysis::IBridgeGirderLineAnalysisResults> results() const { return m_results; }
    // Reads the bridge's stored results again through the controller (after
    // a run, `reload` first drops what was cached).
    void loadResults(bool reload);

    std::shared_ptr<BridgeAnalysisGirderLineCardSummary> summary() const { return m_summary; }
    std::shared_ptr<BridgeAnalysisGirderLineCardResults> resultsCard() const { return m_resultsCard; }
    std::shared_ptr<BridgeAnalysisGirderLineCardGirder> girderCard() const { return m_girderCard; }
    std::shared_ptr<BridgeAnalysisGirderLineCardNavigationBar> navigationBar() const { return m_navBar; }
    int64_t sessionHandler() const { return m_sessionHandler; }
    KvonView* view() const { return m_view.data(); }

public Q_SLOTS:
    void setCurrentTool(kvon::DrawToolBase* tool);

protected:
    void updateBindingStates() override;
    void initState();
    void initNavBar();
    void uninitialize();
    void teardownState();
    void checkAddBridgeResultsCard(bool add);
    void checkAddGirderResultsCard(bool add);

protected Q_SLOTS:
    void onActiveToolHasChanged(kvon::Tool* tool);
    void onActiveDocumentChanged(kvon::KvonView* view);
    void onEditGizmosUpdated();
    void onSelectionChanged();
    void onFeaturesChanged(int classId);
    void onFeatureChanged(int classId, int64_t featureId);

private:
    void showGirderLineGadget();
    void hideGirderLineGadget();
    void setGirderLineGadget(bool on);
    // Runs the state set-up once the current event has been handled.
    void refreshLater();
    // Sends the trail and the sections to the HUD again, then their values.
    void reInitSections();
    bool girderCondition() const;

    std::shared_ptr<BridgeAnalysisGirderLineCardSummary> m_summary;
    std::shared_ptr<BridgeAnalysisGirderLineCardResults> m_resultsCard;
    std::shared_ptr<BridgeAnalysisGirderLineCardGirder> m_girderCard;
    std::shared_ptr<BridgeAnalysisGirderLineCardNavigationBar> m_navBar;
    std::shared_ptr<BridgeAnalysis::IBridgeGirderLineAnalysisResults> m_results;
    std::shared_ptr<BridgeAnalysisGirderLineCardController> m_controller;
    // The bridge shown last: a selection that names none keeps it.
    ClassFeatureID m_lastBridge;
    bool m_initialised = false;
    bool m_refreshPending = false;
    bool m_resultsAvailable = false;
    AnalysisType m_selectedBridgeType = NoBridge;
    std::wstring m_objectLink;
    std::wstring m_parentLink;
    QPointer<KvonView> m_view;
    QPointer<EditTool> m_editTool;
    ClassFeatureID m_currentGirder;
    Links m_parentLinks;
    Links m_siblingLinks;
    int32_t m_analysisState = BridgeAnalysisStateNone;
    int64_t m_sessionHandler = 0;
    std::vector<QMetaObject::Connection> m_viewConnections;
    std::vector<QMetaObject::Connection> m_toolConnections;
};

} // namespace kvon
