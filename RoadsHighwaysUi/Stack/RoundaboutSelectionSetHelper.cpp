/*
 * Turns two sources, the document's own selection and the published selection context, into one
 * junction and level kept in the view-model helper. Both handlers store their result there through
 * select or clear, and showPanels reads the level back to pick the collection at that index.
 * buildPanels both fills the collections and connects the signals, so a second run must follow the
 * disconnecting and clearing that rebuildPanels does.
 */
#include "RoundaboutSelectionSetHelper.h"

#include "RoundaboutStylePickerCallbacks.h"
#include "RoundaboutViewModelHelper.h"

#include <Framework/AssetCard/AssetSelectionContextService.h>
#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutTemplatesCollection.h>
#include <UIPlatform/API/impl/Stack/StackClient.h>
#include <UIPlatform/API/impl/Stack/StackFeature.h>

#include <QCoreApplication>

namespace kvon {

RoundaboutSelectionSetHelper::RoundaboutSelectionSetHelper(KvonDocument& document, int stackPriority)
    : SimpleSelectionSetHelper(document, false)
{
    // Without the feature the client stays null, and the collections below receive it as null;
    // showPanels and the destructor test it before use.
    if (const auto feature = StackFeature::Get())
        m_stackClient = feature->registerStackClient(stackPriority);
    m_viewModelHelper = std::make_unique<RoundaboutViewModelHelper>(document);
    for (auto& collection : m_collections)
        collection = std::make_shared<PanelLayoutTemplatesCollection>(m_stackClient);
    m_pickerCallbacks = std::make_shared<RoundaboutStylePickerCallbacks>();
    connect(AssetSelectionContextService::Instance(), &AssetSelectionContextService::selectionContextChanged, this,
            &RoundaboutSelectionSetHelper::onSelectionContextChanged);
    buildPanels();
}

// The lambdas in m_connections capture this, so they are disconnected before the members they use
// go. The stack is released while its client is still registered, and this object's hold on the
// client ends last, after the collections made with it.
RoundaboutSelectionSetHelper::~RoundaboutSelectionSetHelper()
{
    signals::disconnect_all(m_connections, false);
    if (m_stackClient) {
        m_stackClient->releaseStack();
        if (const auto feature = StackFeature::Get())
            feature->unregisterStackClient(m_stackClient);
    }
    m_pickerCallbacks.reset();
    m_shown.reset();
    for (auto& collection : m_collections)
        collection.reset();
    m_viewModelHelper.reset();
    m_stackClient.reset();
}

std::string RoundaboutSelectionSetHelper::Tr(const char* text)
{
    return QCoreApplication::translate("kvon::RoundaboutSelectionSetHelper", text).toUtf8().toStdString();
}

void RoundaboutSelectionSetHelper::buildPanels()
{
    buildTypeSection();
    buildRoundaboutGeometrySection();
    buildLifespanSection();
    buildUserDataSection();
    buildDescriptionSection();
    buildRoundelGeometrySection();
    buildRoundelLanesSection();
    buildRoundelSlopeSection();
    buildArmGeometrySection();

    m_connections += unitsChanged.connect([this] { rebuildPanels(); });
    if (auto* context = AppLayer::InteractionContext::GetInteractionContext())
        m_connections += context->ActiveToolHasChanged.connect([this](Tool*) { onSelectionChanged(); });
    // Every selection and every feature change the document reports shows
    // the current level again, read anew.
    m_connections += modelChanged.connect([this](bool) { showPanels(true); });
}

void RoundaboutSelectionSetHelper::rebuildPanels()
{
    // Runs inside the units notification: it must not wait for it.
    signals::disconnect_all(m_connections, false);
    m_viewModelHelper->releaseConnections();
    // The collections are emptied, not replaced, so m_shown still compares equal to the current
    // one and showPanels does not release the stack.
    for (const auto& collection : m_collections)
        collection->clearPanels();
    buildPanels();
    showPanels(false);
}

void RoundaboutSelectionSetHelper::onSelectionChanged()
{
    // The id stays -1, -1 when there is no document, which leads to clear() below.
    ClassFeatureID id(-1, -1);
    KvonDocument* doc = document();
    if (doc)
        doc->GetSingleSelectedFeature(id);
    const Database* db = doc && doc->Model() ? doc->Model()->Db() : nullptr;
    // Only the class type is tested here, so an intersection of whatever kind is selected at the
    // whole-roundabout level.
    if (db && id.classID != -1 && id.featureID != -1 && db->GetClassType(id.classID) == ClassType_Intersection)
        m_viewModelHelper->select(id, RoundaboutViewModelHelper::Roundabout, 0);
    else
        m_viewModelHelper->clear();
    ISelectionSetHelper::onSelectionChanged();
}

void RoundaboutSelectionSetHelper::onSelectionContextChanged(QString path, QMap<QString, QVariant> params, QString,
                                                             QMap<QString, QVariant>)
{
    const QString armIndex = QStringLiteral("arm_index");
    if (!path.startsWith(QLatin1String("/intersection")) || !params.contains(QStringLiteral("cid"))
        || !params.contains(QStringLiteral("fid"))) {
        m_viewModelHelper->clear();
        showPanels(false);
        return;
    }
    const ClassFeatureID id = AssetSelectionContextService::ClassFeatureIDFromParams(params);
    using H = RoundaboutViewModelHelper;
    // With arm_index 2 on a roundel path the handler returns and leaves selection and panels as
    // they were; with -1 it selects the roundel. A roundel or arm path lacking arm_index falls
    // through to the whole roundabout.
    if (path.startsWith(QLatin1String("/intersection/roundabout/roundel")) && params.contains(armIndex)) {
        // The roundel's context names an arm only while an arm is being handled there.
        if (params.value(armIndex).toInt() != -1)
            return;
        m_viewModelHelper->select(id, H::Roundel, -1);
    } else if (path.startsWith(QLatin1String("/intersection/roundabout/arm")) && params.contains(armIndex)) {
        m_viewModelHelper->select(id, H::Arm, params.value(armIndex).toInt());
    } else {
        m_viewModelHelper->select(id, H::Roundabout, 0);
    }
    showPanels(false);
}

void RoundaboutSelectionSetHelper::showPanels(bool refresh)
{
    // The level indexes the three collections, so 0 to 2 are valid; for -1 or 3 nothing is shown
    // and m_shown keeps its value.
    const int level = m_viewModelHelper->level();
    if (level < 0 || level >= int(m_collections.size()))
        return;
    const std::shared_ptr<PanelLayoutTemplatesCollection>& collection = m_collections[level];
    // Another level: the stack lets go of the rows shown before, which it
    // would otherwise keep beside the new ones.
    if (m_shown && m_shown != collection && m_stackClient)
        m_stackClient->releaseStack();
    m_shown = collection;
    // The values are read again before the panels are shown from the same helper. Callers that
    // have just selected or rebuilt pass false.
    if (refresh)
        m_viewModelHelper->refreshViewModel();
    collection->showPanelsAsync(*m_viewModelHelper, {});
}

} // namespace kvon
