#include "BridgeAnalysisConfigurationManager.h"

#include <BridgeStructure/analysis/AnalysisFileName.h>
#include <BridgeStructure/analysis/AnalysisInputHash.h>
#include <BridgeStructure/analysis/Tolerance.h>

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IBridgeServices.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_Platform/Services/FeatureToggles.h>

#include <QFileInfo>
#include <QString>

#include <algorithm>

namespace kvon::BridgeAnalysis {

namespace {

constexpr double kMaterialSquareBound = 0.0001;
constexpr double kOffsetSquareBound = 0.0001;

// What the organisation shows when the analysis settings name none.
const wchar_t* organizationFallbackName() { return L"Not specified"; }
const wchar_t* organizationFallbackAddress() { return L"Not specified"; }

bool isEurocodeFamily(DesignCodeType code)
{
    return code >= DesignCodeType::EU && code <= DesignCodeType::EU_UK;
}

std::shared_ptr<Input::Material> makeMaterial(const std::wstring& id, MaterialType type, double strength)
{
    auto material = std::make_shared<Input::Material>();
    material->setReferenceID(id);
    material->setMaterialType(type);
    material->setStrength(strength);
    return material;
}

// The first concrete, not for steel composite decks, of about that strength.
const Input::Material* findConcrete(const std::vector<std::shared_ptr<Input::Material>>& materials, double strength)
{
    for (const auto& material : materials) {
        if (material && material->materialType() == MaterialType::CONCRETE && !material->forSteelCompositeDeck()
            && Tolerance::agrees(material->strength(), strength, kMaterialSquareBound))
            return material.get();
    }
    return nullptr;
}

std::wstring girderLineSpanName(const AnalysisGirderGroupSource& group, const AnalysisGirderSource& girder)
{
    return group.displayName + L" > " + girder.displayName;
}

std::shared_ptr<Input::Task> makeTask(TaskType type, OutputType output, const std::wstring& id,
                                      const std::wstring& bridgeReference)
{
    auto task = std::make_shared<Input::Task>();
    task->setTaskType(type);
    task->setOutputType(output);
    task->setReferenceID(id);
    auto& parameters = task->taskParameters();
    parameters->setTaskType(type);
    parameters->setBridgeType(BridgeType::GIRDER_LINE);
    parameters->setDesignInParallel(false);
    parameters->setBridgeReferenceID(bridgeReference);
    return task;
}

} // namespace

BridgeAnalysisConfigurationManager::BridgeAnalysisConfigurationManager(
    int64_t modelContext, const ClassFeatureID& bridgeId, const std::set<ClassFeatureID>& selectedGirders)
    : bridgeId(bridgeId)
    , selectedGirders(selectedGirders)
    , modelContext(modelContext)
    , tessalyMode(ModelCore::CacheManager::IsTessalyMode(modelContext))
{
}

void BridgeAnalysisConfigurationManager::setCatalogManager(
    const std::shared_ptr<ParametricPartCatalog::CatalogManager>& manager)
{
    m_catalogManager = manager;
}

std::shared_ptr<ParametricPartCatalog::CatalogManager> BridgeAnalysisConfigurationManager::catalogManager() const
{
    return m_catalogManager;
}

const wchar_t* BridgeAnalysisConfigurationManager::generationFailedText()
{
    return L"Unable to generate a Bridge Analysis configuration. Please check the message log and then validate "
           L"your bridge definition.";
}

bool BridgeAnalysisConfigurationManager::generateInputAnalysisConfiguration(
    std::shared_ptr<Input::Configuration>& out)
{
    lastErrors.clear();
    if (!m_catalogManager)
        return false;
    const std::shared_ptr<ModelCore::IFeature> feature =
        ModelCore::CacheManager::Instance()->getFeature(modelContext, bridgeId);
    if (!feature)
        return false;
    // A caller may name any feature: only a bridge is read as one.
    if (!std::dynamic_pointer_cast<ModelCore::IBridgeModel>(feature)) {
        KVON_LOG(Log::Error, "Feature " << bridgeId.classID << ":" << bridgeId.featureID
                                        << " is no bridge; no analysis configuration is made for it");
        lastErrors.push_back(generationFailedText());
        return false;
    }
    BridgeAnalysisSource bridge;
    if (!readBridge(bridge))
        return false;
    return generate(bridge, out);
}

bool BridgeAnalysisConfigurationManager::generateInputAnalysisConfiguration(
    const BridgeAnalysisSource& bridge, std::shared_ptr<Input::Configuration>& out)
{
    lastErrors.clear();
    if (!m_catalogManager)
        return false;
    return generate(bridge, out);
}

bool BridgeAnalysisConfigurationManager::readBridge(BridgeAnalysisSource& bridge) const
{
    // The bridge model does not hand out its girder groups, deck or analysis
    // settings yet: without girder groups there is nothing to analyse.
    KVON_LOG(Log::Error, "Bridge " << bridgeId.classID << ":" << bridgeId.featureID
                                   << " gives no girder groups to analyse");
    (void)bridge;
    return false;
}

bool BridgeAnalysisConfigurationManager::generate(const BridgeAnalysisSource& bridge,
                                                  std::shared_ptr<Input::Configuration>& out)
{
    nextSectionNumber = 1;
    slabMaterialByGirder.clear();
    slabForSteelMaterialByGirder.clear();
    precastFinalMaterialByGirder.clear();
    precastTransferMaterialByGirder.clear();
    tendonMaterialByGirder.clear();
    concreteMaterialRoles.clear();
    selectedGirderIds.clear();

    if (bridge.girderGroups.empty()) {
        KVON_LOG(Log::Error, "Bridge " << bridge.featureId << " has no girder group");
        return false;
    }
    if (bridge.girderGroups.front().girderType != ModelCore::BridgeModel::GirderParametric) {
        KVON_LOG(Log::Error, "Bridge " << bridge.featureId
                                       << " starts with steel plate girders, which the analysis does not take");
        return false;
    }
    for (const auto& group : bridge.girderGroups) {
        for (const auto& girder : group.girders) {
            if (selectedGirders.count(girder.id))
                selectedGirderIds.insert(girder.uniqueId);
        }
    }

    auto configuration = std::make_shared<Input::Configuration>();
    if (!generateConfiguration(bridge, configuration.get())) {
        // The held configuration stays as it was, its hash included.
        lastErrors.push_back(generationFailedText());
        return false;
    }
    configuration->setHash(analysisInputHash(*configuration));
    out = configuration;
    return true;
}

bool BridgeAnalysisConfigurationManager::generateConfiguration(const BridgeAnalysisSource& bridge,
                                                               Input::Configuration* configuration)
{
    return generateConfigurationSettings(bridge, configuration) && generateBridge(bridge, configuration)
           && generateCreateBridgeTask(bridge, configuration) && generateDesignGirdersTasks(bridge, configuration);
}

bool BridgeAnalysisConfigurationManager::generateConfigurationSettings(const BridgeAnalysisSource& bridge,
                                                                       Input::Configuration* configuration)
{
    const auto modelServices = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    const auto bridgeServices = DynamicServiceManager::getService<ModelCore::IBridgeServices>();
    const AnalysisSettingsSource& settings = bridge.settings;

    configuration->setMetricUnits(!modelServices || modelServices->unitCulture() == UC_Metric);
    configuration->setReverseBendingPlot(settings.reverseBendingPlot);
    // The analysis shows the initials as the user.
    configuration->setUserName(settings.userInitials);
    configuration->setProjectName(settings.projectName);
    configuration->setReportPageType(ReportPageType::A4);
    if (FeatureToggles::isEnabled<FeatureToggles::Bridges>(0)) {
        configuration->setCreateInputOnly(true);
        configuration->forceControlTypes().insert(ForceControlType::SKIP_TENDON_DESIGN);
    }

    auto& organization = configuration->organization();
    organization->setName(settings.companyName);
    if (organization->name().empty())
        organization->setName(organizationFallbackName());
    organization->setAddress(settings.companyAddress);
    if (organization->address().empty())
        organization->setAddress(organizationFallbackAddress());
    const QFileInfo logo(QString::fromStdWString(settings.companyLogoPath));
    if (!settings.companyLogoPath.empty() && logo.exists())
        organization->setLogoFilename(logo.fileName().toStdWString());

    auto& creator = configuration->creator();
    if (modelServices) {
        creator->setName(modelServices->productDisplayName());
        creator->setBuild(modelServices->applicationVersion());
        creator->setModel(modelServices->modelName());
    }
    if (bridgeServices)
        creator->setService(bridgeServices->girderLineAnalysisName());
    return true;
}

bool BridgeAnalysisConfigurationManager::generateBridge(const BridgeAnalysisSource& bridge,
                                                        Input::Configuration* configuration)
{
    if (!bridge.deck) {
        KVON_LOG(Log::Error, "Bridge " << bridge.featureId << " has no deck");
        return false;
    }
    const AnalysisSettingsSource& settings = bridge.settings;

    std::wstring name = bridge.name;
    if (!name.empty() && isPrintableAscii(name))
        makeFileNameSafe(name);
    else
        name = L"Bridge " + std::to_wstring(bridge.featureId);
    std::wstring jobName = settings.jobName;
    if (jobName.empty())
        jobName = bridge.name;
    if (jobName.empty())
        jobName = name;

    auto record = std::make_shared<Input::Bridge>();
    record->setName(name);
    record->setJobName(jobName);
    record->setJobReference(settings.jobNumber);
    record->setDesignCode(bridge.designCode);
    record->setReferenceID(bridge.uniqueId);
    record->setShortReferenceID(std::to_wstring(bridge.featureId));
    configuration->bridges().push_back(record);

    auto& superStructure = record->superStructure();
    superStructure->setDeckThickness(bridge.deck->thickness);
    superStructure->setSuperimposedDeadload(bridge.deck->superimposedDeadload);
    superStructure->setOverWater(false);
    superStructure->setHarpTendons(settings.harpingAllowed && settings.harpTendons);
    superStructure->setGirderContinuity(bridge.hasPier ? bridge.firstPierContinuity
                                                       : GirderContinuityType::SIMPLY_SUPPORTED);

    if (!generateMaterials(bridge, record.get()))
        return false;
    // Spans, girder records, sections and the roadway come with the bridge
    // model's girder interfaces; until then no girder record takes up a
    // material and the purge leaves the list as such a bridge needs it.
    purgeMaterials(record);
    return true;
}

bool BridgeAnalysisConfigurationManager::generateMaterials(const BridgeAnalysisSource& bridge, Input::Bridge* record)
{
    auto& materials = record->superStructure()->materials();
    const bool eurocode = isEurocodeFamily(record->designCode());

    std::wstring deckId;
    std::wstring deckSteelId;
    if (bridge.deck && bridge.deck->concreteStrength > 0) {
        deckId = L"DeckMaterial__1";
        deckSteelId = L"DeckMaterial__2";
        auto slab = makeMaterial(deckId, MaterialType::CONCRETE, bridge.deck->concreteStrength);
        materials.push_back(slab);
        concreteMaterialRoles[deckId] = ConcreteMaterialType::SLAB;
        auto slabForSteel = makeMaterial(deckSteelId, MaterialType::CONCRETE, bridge.deck->concreteStrength);
        slabForSteel->setForSteelCompositeDeck(true);
        materials.push_back(slabForSteel);
        concreteMaterialRoles[deckSteelId] = ConcreteMaterialType::SLAB_STEEL_COMPOSITE;
    }

    int finalNumber = 1;
    int transferNumber = 1;
    int tendonNumber = 1;
    // A concrete of about this strength, or a new one of the kind.
    auto concrete = [&](double strength, const wchar_t* prefix, int& number) {
        if (const Input::Material* found = findConcrete(materials, strength))
            return found->referenceID();
        const std::wstring id = prefix + std::to_wstring(number++);
        materials.push_back(makeMaterial(id, MaterialType::CONCRETE, strength));
        return id;
    };

    for (const auto& group : bridge.girderGroups) {
        if (group.girderType != ModelCore::BridgeModel::GirderParametric)
            continue;
        for (const auto& girder : group.girders) {
            const std::wstring& key = girder.uniqueId;
            if (!deckId.empty()) {
                slabMaterialByGirder[key] = deckId;
                slabForSteelMaterialByGirder[key] = deckSteelId;
            }
            if (!girder.materials)
                continue;
            const AnalysisGirderMaterialData& data = *girder.materials;
            if (data.concreteStrength > 0) {
                const std::wstring id = concrete(data.concreteStrength, L"PrecastFinalMaterial__", finalNumber);
                precastFinalMaterialByGirder[key] = id;
                concreteMaterialRoles[id] = ConcreteMaterialType::PRECAST_FINAL;
            }
            if (data.concreteStrengthAtTransfer > 0) {
                const std::wstring id =
                    concrete(data.concreteStrengthAtTransfer, L"PrecastTransferMaterial__", transferNumber);
                precastTransferMaterialByGirder[key] = id;
                concreteMaterialRoles[id] = ConcreteMaterialType::PRECAST_TRANSFER;
            }
            if (data.tendonStrength > 0) {
                const double prestress = data.initialPrestressPercent * 0.01;
                auto same = [&](const std::shared_ptr<Input::Material>& m) {
                    if (!m || m->materialType() != MaterialType::PRESTRESS
                        || !Tolerance::agrees(m->strength(), data.tendonStrength, kMaterialSquareBound))
                        return false;
                    if (eurocode)
                        return Tolerance::agrees(m->proofStrength(), data.tendonProofStrength, kMaterialSquareBound)
                               && Tolerance::agrees(m->initialPrestressK7(), data.initialPrestressK7,
                                                    kMaterialSquareBound)
                               && Tolerance::agrees(m->initialPrestressK8(), data.initialPrestressK8,
                                                    kMaterialSquareBound);
                    return Tolerance::agrees(m->initialPrestress(), prestress, kMaterialSquareBound);
                };
                std::wstring id;
                const auto found = std::find_if(materials.begin(), materials.end(), same);
                if (found != materials.end()) {
                    id = (*found)->referenceID();
                } else {
                    id = L"TendonMaterial__" + std::to_wstring(tendonNumber++);
                    auto tendon = makeMaterial(id, MaterialType::PRESTRESS, data.tendonStrength);
                    if (eurocode) {
                        tendon->setProofStrength(data.tendonProofStrength);
                        tendon->setInitialPrestressK7(data.initialPrestressK7);
                        tendon->setInitialPrestressK8(data.initialPrestressK8);
                    } else {
                        tendon->setInitialPrestress(prestress);
                    }
                    materials.push_back(tendon);
                }
                tendonMaterialByGirder[key] = id;
            }
        }
    }
    return true;
}

void BridgeAnalysisConfigurationManager::purgeMaterials(std::shared_ptr<Input::Bridge>& record)
{
    auto& superStructure = record->superStructure();
    size_t transfer = 0, final = 0, tendon = 0, slab = 0, slabForSteel = 0;
    for (const auto& girder : superStructure->girders()) {
        if (!girder)
            continue;
        const auto& m = girder->materials();
        transfer += !m->precastTransferMaterialReferenceID().empty();
        final += !m->precastFinalMaterialReferenceID().empty();
        tendon += !m->tendonMaterialReferenceID().empty();
        slab += !m->slabMaterialReferenceID().empty();
        slabForSteel += !m->slabForSteelMaterialReferenceID().empty();
    }
    auto& materials = superStructure->materials();
    if (transfer == 0)
        removeMaterialOfType(materials, ConcreteMaterialType::PRECAST_TRANSFER);
    if (final == 0)
        removeMaterialOfType(materials, ConcreteMaterialType::PRECAST_FINAL);
    if (tendon == 0)
        removeMaterialOfType(materials, MaterialType::PRESTRESS);
    if (slab == 0)
        removeMaterialOfType(materials, ConcreteMaterialType::SLAB);
    if (slabForSteel == 0)
        removeMaterialOfType(materials, ConcreteMaterialType::SLAB_STEEL_COMPOSITE);
}

void BridgeAnalysisConfigurationManager::removeMaterialOfType(
    std::vector<std::shared_ptr<Input::Material>>& materials, ConcreteMaterialType role)
{
    materials.erase(std::remove_if(materials.begin(), materials.end(),
                                   [&](const std::shared_ptr<Input::Material>& m) {
                                       if (!m)
                                           return false;
                                       const auto found = concreteMaterialRoles.find(m->referenceID());
                                       return found != concreteMaterialRoles.end() && found->second == role;
                                   }),
                    materials.end());
}

void BridgeAnalysisConfigurationManager::removeMaterialOfType(
    std::vector<std::shared_ptr<Input::Material>>& materials, MaterialType type)
{
    materials.erase(std::remove_if(materials.begin(), materials.end(),
                                   [&](const std::shared_ptr<Input::Material>& m) {
                                       return m && m->materialType() == type;
                                   }),
                    materials.end());
}

bool BridgeAnalysisConfigurationManager::generateCreateBridgeTask(const BridgeAnalysisSource& bridge,
                                                                  Input::Configuration* configuration)
{
    auto task = makeTask(TaskType::CREATE_BRIDGE, OutputType::FILE, L"CreateBridgeTask__1", bridge.uniqueId);
    auto& parameters = task->taskParameters();

    std::set<ClassFeatureID> placed;
    uint32_t lineNumber = 0;
    const auto& groups = bridge.girderGroups;
    for (size_t i = 0; i < groups.size(); ++i) {
        for (const auto& first : groups[i].girders) {
            if (placed.count(first.id))
                continue;
            placed.insert(first.id);
            auto line = std::make_shared<Input::GirderLine>();
            line->setReferenceID(++lineNumber);
            auto link = [&](size_t groupIndex, const AnalysisGirderSource& girder) {
                auto span = std::make_shared<Input::GirderLineSpan>();
                span->setIndex(static_cast<int32_t>(groupIndex + 1));
                span->setGirderInstanceID(girder.uniqueId);
                span->setGirderInstanceName(girderLineSpanName(groups[groupIndex], girder));
                line->girderLineSpans().push_back(span);
            };
            link(i, first);
            // Each next girder is matched with the last one placed, so a
            // line may drift a little at every span.
            double position = first.meanOffset();
            for (size_t j = i + 1; j < groups.size(); ++j) {
                const auto& girders = groups[j].girders;
                const auto next = std::find_if(girders.begin(), girders.end(), [&](const AnalysisGirderSource& g) {
                    return !placed.count(g.id) && Tolerance::agrees(g.meanOffset(), position, kOffsetSquareBound);
                });
                if (next == girders.end())
                    break;
                placed.insert(next->id);
                link(j, *next);
                position = next->meanOffset();
            }
            // An unselected line keeps its number: the task's numbers may have gaps.
            if (selectedGirderIds.empty() || isGirderLineSelected(*line))
                parameters->girderLines().push_back(line);
        }
    }
    configuration->tasks().push_back(task);
    return true;
}

bool BridgeAnalysisConfigurationManager::generateDesignGirdersTasks(const BridgeAnalysisSource& bridge,
                                                                    Input::Configuration* configuration)
{
    const double permissibleFactor = bridge.settings.permissibleFactor;
    size_t girderCount = 0;
    for (const auto& group : bridge.girderGroups)
        girderCount += group.girders.size();

    auto designTask = [&](const std::wstring& id) {
        auto task = makeTask(TaskType::DESIGN_GIRDER, OutputType::PERFORMANCE_SUMMARY, id, bridge.uniqueId);
        task->taskParameters()->setUserPermissibleFactor(permissibleFactor);
        return task;
    };

    if (selectedGirders.empty() || selectedGirders.size() == girderCount) {
        configuration->tasks().push_back(designTask(L"DesignGirderTask__1"));
        return true;
    }
    auto& tasks = configuration->tasks();
    if (tasks.empty() || !tasks.front() || tasks.front()->taskType() != TaskType::CREATE_BRIDGE)
        return true;

    // Copied: the design tasks are appended to the list the first task is in.
    const std::vector<std::shared_ptr<Input::GirderLine>> lines = tasks.front()->taskParameters()->girderLines();
    uint32_t number = 0;
    for (const auto& line : lines) {
        if (!line)
            continue;
        for (const auto& span : line->girderLineSpans()) {
            if (!span || !isGirderLineSpanSelected(*line, *span))
                continue;
            auto task = designTask(L"DesignGirderTask__" + std::to_wstring(++number));
            task->taskParameters()->girderLineRefs().push_back(line->referenceID());
            task->taskParameters()->spanRefs().push_back(static_cast<uint32_t>(span->index()));
            tasks.push_back(task);
        }
    }
    return true;
}

bool BridgeAnalysisConfigurationManager::isGirderLineSelected(const Input::GirderLine& line) const
{
    const auto& spans = line.girderLineSpans();
    return std::any_of(spans.begin(), spans.end(), [this](const std::shared_ptr<Input::GirderLineSpan>& span) {
        return span && selectedGirderIds.count(span->girderInstanceID());
    });
}

bool BridgeAnalysisConfigurationManager::isGirderLineSpanSelected(const Input::GirderLine& line,
                                                                  const Input::GirderLineSpan& span) const
{
    return !line.girderLineSpans().empty() && selectedGirderIds.count(span.girderInstanceID());
}

} // namespace kvon::BridgeAnalysis
