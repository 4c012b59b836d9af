#include "BridgeExtendedServices.h"

#include "BridgePartVolumes.h"

#include <BridgeStructure/analysis/BridgeGirderLineAnalysisManager.h>
#include <BridgeStructure/extension_database/ExtensionDatabaseManager.h>
#include <BridgeStructure/view_models/SliceGeometry.h>

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_ModelCore/BridgeSlices.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/BridgeGirderSection.h>
#include <Oriv_ModelCore/BridgeLayout.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IBridgeServices.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_ModelCore/IStructureVolumes.h>
#include <Oriv_ModelCore/ITunnelModel.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QSettings>
#include <QThreadPool>
#include <QString>

#include <algorithm>
#include <cmath>
#include <functional>

namespace kvon {

namespace {

std::wstring extendedProposal()
{
    const auto core = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    return core ? core->activeProposal() : std::wstring();
}

// The parts that keep volumes or dimensions, in the bridge's order.
std::vector<std::shared_ptr<ModelCore::IBridgeModelComponent>> extendedParts(const ModelCore::IBridgeModel& bridge)
{
    std::vector<std::shared_ptr<ModelCore::IBridgeModelComponent>> parts;
    if (const auto deck = bridge.deck())
        parts.push_back(deck);
    for (const auto& girder : bridge.girders())
        parts.push_back(girder);
    for (const auto& list : {bridge.piers(), bridge.pierFoundations(), bridge.abutments()})
        parts.insert(parts.end(), list.begin(), list.end());
    return parts;
}

// The extension database of the model, open for writing; false (logged)
// when it cannot be.
bool extendedOpen(ExtensionDatabaseManager& manager, int64_t modelContext, bool readOnly)
{
    const Database* db = ModelCore::CacheManager::DatabaseFromContext(modelContext);
    if (db && manager.open(db, readOnly, false))
        return true;
    KVON_LOG(Log::Warning, "The bridge extension database could not be opened");
    return false;
}

bool extendedSameValue(const Dom& a, const Dom& b)
{
    if (a.isNumber() && b.isNumber()) {
        const double x = a.asDouble(0.0), y = b.asDouble(0.0);
        return std::abs(x - y) <= 1e-9 * std::max({1.0, std::abs(x), std::abs(y)});
    }
    return a.ToJson() == b.ToJson();
}

double extendedLineLength(const std::vector<Vec3d>& line)
{
    double length = 0.0;
    for (size_t i = 1; i < line.size(); ++i) {
        const Vec3d d = line[i] - line[i - 1];
        length += std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    }
    return length;
}

// Sets a part's length and writes it back when it changed; false when the
// part refused.
bool extendedWriteLength(ModelCore::IFeature& part, double length,
                         const std::function<bool(const std::wstring&, double)>& set)
{
    if (!std::isfinite(length) || length <= 0.0 || !set(L"Length", length))
        return false;
    ModelCore::IFeatureUpdate* update = part.getFeatureUpdate();
    return update && update->commit();
}

const char* const kAnalysisDefaultsKey = "BridgeAnalysisDefaults/record";

// The user's settings of the program; a process that names no program
// (a tool, a test) keeps them under the program's own name.
std::unique_ptr<QSettings> extendedUserSettings()
{
    const QString organisation = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       organisation.isEmpty() ? QStringLiteral("terrovan") : organisation,
                                       application.isEmpty() ? QStringLiteral("terrovan") : application);
}

} // namespace

std::shared_ptr<ModelCore::IBridgeModel> BridgeExtendedServices::bridgeOf(int64_t modelContext,
                                                                           const ClassFeatureID& id)
{
    return id.isValid() ? ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IBridgeModel>(modelContext, id)
                        : nullptr;
}

void BridgeExtendedServices::updateBridgeExtensionData(const ModelCore::FeatureIdentifier& /*road*/,
                                                       int64_t modelContext, const std::vector<ClassFeatureID>& bridges)
{
    for (const ClassFeatureID& id : bridges)
        if (bridgeOf(modelContext, id))
            regenerateVolumes(modelContext, id);
}

bool BridgeExtendedServices::regenerateVolumes(int64_t modelContext, const ClassFeatureID& id)
{
    const auto bridge = bridgeOf(modelContext, id);
    if (!bridge)
        return false;
    const std::wstring record = bridge->recordGuid();
    // Records are keyed by the definition they were computed from.
    if (record.empty()) {
        KVON_LOG(Log::Warning, L"The bridge " << bridge->guid() << L" has no record GUID; no volumes are kept");
        return false;
    }
    ExtensionDatabaseManager manager;
    if (!extendedOpen(manager, modelContext, false))
        return false;
    const std::wstring proposal = extendedProposal();
    bool ok = manager.beginUpdateVolumes(ModelCore::FeatureType_Bridge, bridge->guid(), proposal, record);
    // The bridge's own row keeps the sums: the whole, above the bearings
    // (deck, girders) and below them (piers, footings, abutments).
    ModelCore::StructureVolumes whole, superstructure, substructure;
    const auto add = [](ModelCore::StructureVolumes& sum, const ModelCore::StructureVolumes& v) {
        sum.setPrecastConcrete(sum.precastConcrete() + v.precastConcrete());
        sum.setCastInPlaceConcrete(sum.castInPlaceConcrete() + v.castInPlaceConcrete());
        sum.setStructuralSteel(sum.structuralSteel() + v.structuralSteel());
        sum.setReinforcement(sum.reinforcement() + v.reinforcement());
    };
    for (const auto& part : extendedParts(*bridge)) {
        ModelCore::StructureVolumes volumes;
        if (!ok || !BridgePartVolumes::partVolumes(*part, volumes))
            continue;
        ok = manager.updateVolumes(part->guid(), ModelCore::StructureFeatureType(part->classType()), bridge->guid(),
                                   proposal, record, &volumes);
        const ClassType type = part->classType();
        add(type == ClassType_Deck || type == ClassType_Girder ? superstructure : substructure, volumes);
        add(whole, volumes);
    }
    ok = ok && manager.updateVolumes(bridge->guid(), ModelCore::FeatureType_Bridge, bridge->guid(), proposal, record, &whole)
         && manager.updateVolumes(ModelCore::FeatureType_Bridge, bridge->guid(), proposal, record, &whole,
                                  &superstructure, &substructure);
    // Older records of the bridge stay: an undo goes back to them.
    ok = manager.endUpdateVolumes() && ok;
    if (!ok)
        KVON_LOG(Log::Warning, L"The volumes of the bridge " << bridge->guid() << L" could not be stored");
    return ok;
}

bool BridgeExtendedServices::dimensionsUpdatePending(int64_t modelContext,
                                                     const ModelCore::FeatureIdentifier& identifier) const
{
    const auto bridge = bridgeOf(modelContext, identifier.classFeatureID);
    if (!bridge || bridge->recordGuid().empty())
        return false;
    ExtensionDatabaseManager manager;
    // A model whose extension database is not made yet has no dimensions:
    // they are due, and the update makes the database.
    const Database* db = ModelCore::CacheManager::DatabaseFromContext(modelContext);
    if (!db)
        return false;
    if (!manager.open(db, true, false))
        return true;
    return !manager.hasDimensions(ModelCore::FeatureType_Bridge, bridge->guid(), extendedProposal(),
                                  bridge->recordGuid());
}

// What a generation reads of a bridge, on the main thread: the parts'
// dimension columns and each slice's values and place.
struct BridgeExtendedServices::DimensionsSource {
    struct Part {
        std::wstring guid;
        ModelCore::FeatureType type = ModelCore::FeatureType_None;
        std::vector<std::pair<std::wstring, double>> columns;
    };
    struct Slice {
        std::wstring guid;
        ModelCore::BridgeSlice slice;
        double partLength = 0.0;
    };
    int64_t modelContext = 0;
    ClassFeatureID bridgeId;
    std::wstring bridgeGuid, proposal, record;
    std::vector<Part> parts;
    std::vector<Slice> slices;
};

// The rows the extension database takes, made from a source anywhere.
struct BridgeExtendedServices::DimensionsRecords {
    struct Row {
        std::wstring guid;
        ModelCore::FeatureType type = ModelCore::FeatureType_None;
        ExtensionDatabaseManager::Dimensions dims;
        double offset = 0.0;
    };
    int64_t modelContext = 0;
    ClassFeatureID bridgeId;
    std::wstring bridgeGuid, proposal, record;
    std::vector<Row> rows;
};

bool BridgeExtendedServices::collectDimensions(int64_t modelContext, const ClassFeatureID& id,
                                               DimensionsSource& source)
{
    const auto bridge = bridgeOf(modelContext, id);
    if (!bridge || bridge->recordGuid().empty())
        return false;
    source.modelContext = modelContext;
    source.bridgeId = bridge->id();
    source.bridgeGuid = bridge->guid();
    source.proposal = extendedProposal();
    source.record = bridge->recordGuid();
    static const wchar_t* const columns[] = {L"Length", L"Width", L"Thickness", L"Depth", L"Height", L"Diameter",
                                             L"CapWidth"};
    for (const auto& part : extendedParts(*bridge)) {
        // Girders keep their sizes in the catalogue, not in the dimension tables.
        if (part->classType() == ClassType_Girder)
            continue;
        DimensionsSource::Part read{part->guid(), ModelCore::StructureFeatureType(part->classType()), {}};
        for (const wchar_t* column : columns)
            read.columns.emplace_back(column, part->dimension(column, NAN));
        source.parts.push_back(std::move(read));
    }
    std::vector<std::shared_ptr<ModelCore::IBridgeModelComponent>> sliced;
    if (const auto deck = bridge->deck())
        sliced.push_back(deck);
    for (const auto& girder : bridge->girders())
        sliced.push_back(girder);
    for (const auto& part : sliced) {
        const double length = BridgeViewModels::slicedPartLength(*part);
        for (const ModelCore::BridgeSlice& slice : ModelCore::ReadBridgeSlices(part->definition()))
            if (!slice.guid.empty())
                source.slices.push_back({Utf8ToW(slice.guid), slice, length});
    }
    return true;
}

BridgeExtendedServices::DimensionsRecords BridgeExtendedServices::makeDimensions(const DimensionsSource& source)
{
    DimensionsRecords out{source.modelContext, source.bridgeId, source.bridgeGuid, source.proposal, source.record, {}};
    for (const DimensionsSource::Part& part : source.parts) {
        DimensionsRecords::Row row{part.guid, part.type, {}, 0.0};
        for (const auto& [column, value] : part.columns)
            if (std::isfinite(value))
                row.dims[column] = value;
        if (!row.dims.empty())
            out.rows.push_back(std::move(row));
    }
    // Each slice: the values it keeps and where it stands, metres from its
    // part's start.
    for (const DimensionsSource::Slice& slice : source.slices) {
        DimensionsRecords::Row row{slice.guid, ModelCore::FeatureType_SliceDefinition, {},
                                   BridgeViewModels::sliceDistanceFromStart(slice.slice, slice.partLength)};
        for (const auto& [name, value] : slice.slice.parametricValues)
            row.dims[Utf8ToW(name)] = value;
        out.rows.push_back(std::move(row));
    }
    return out;
}

bool BridgeExtendedServices::storeDimensions(const DimensionsRecords& records)
{
    ExtensionDatabaseManager manager;
    if (!extendedOpen(manager, records.modelContext, false))
        return false;
    bool ok = manager.beginUpdateDimensions(ModelCore::FeatureType_Bridge, records.bridgeGuid, records.proposal,
                                            records.record);
    for (const DimensionsRecords::Row& row : records.rows)
        ok = ok && manager.updateDimensions(row.guid, row.type, records.bridgeGuid, records.proposal, records.record,
                                            row.dims, std::wstring(), row.offset);
    return manager.endUpdateDimensions() && ok;
}

bool BridgeExtendedServices::updateDimensions(int64_t modelContext, const ModelCore::FeatureIdentifier& identifier)
{
    DimensionsSource source;
    return collectDimensions(modelContext, identifier.classFeatureID, source) && storeDimensions(makeDimensions(source));
}

bool BridgeExtendedServices::canGenerateDimensions(int64_t modelContext,
                                                   const ModelCore::FeatureIdentifier& identifier) const
{
    const auto bridge = bridgeOf(modelContext, identifier.classFeatureID);
    return bridge && !bridge->recordGuid().empty() && !ModelCore::CacheManager::IsTessalyMode(modelContext)
           && ModelCore::CacheManager::DatabaseFromContext(modelContext);
}

bool BridgeExtendedServices::generateDimensionsInBackground(int64_t modelContext,
                                                            const ModelCore::FeatureIdentifier& identifier,
                                                            const void* /*options*/)
{
    if (!canGenerateDimensions(modelContext, identifier))
        return false;
    auto source = std::make_shared<DimensionsSource>();
    if (!collectDimensions(modelContext, identifier.classFeatureID, *source))
        return false;
    const auto key = std::make_tuple(modelContext, source->bridgeId.classID, source->bridgeId.featureID, source->record);
    // One generation per record at a time: the panel asks at each refresh.
    if (!m_generating.insert(key).second)
        return true;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || m_self.expired()) {
        // No event loop to come back to: the generation is made here.
        m_generating.erase(key);
        finishGeneration(makeDimensions(*source));
        return true;
    }
    const std::weak_ptr<BridgeExtendedServices> self = m_self;
    const QPointer<QCoreApplication> loop(app);
    QThreadPool::globalInstance()->start([source, self, loop, key] {
        auto records = std::make_shared<DimensionsRecords>(makeDimensions(*source));
        // Back on the main thread, which alone writes the model's files; an
        // application gone meanwhile takes nothing.
        if (!loop)
            return;
        QMetaObject::invokeMethod(
            loop.data(),
            [records, self, key] {
                if (const auto live = self.lock()) {
                    live->m_generating.erase(key);
                    live->finishGeneration(*records);
                }
            },
            Qt::QueuedConnection);
    });
    return true;
}

void BridgeExtendedServices::finishGeneration(const DimensionsRecords& records)
{

    // The bridge changed (or went) meanwhile: these values are of a record
    // it no longer keeps; its panel asks for the new one.
    const auto bridge = bridgeOf(records.modelContext, records.bridgeId);
    if (!bridge || bridge->recordGuid() != records.record || !ModelCore::CacheManager::DatabaseFromContext(records.modelContext))
        return;
    const ModelCore::FeatureIdentifier identifier(bridge->id(), bridge->guid(), records.modelContext, std::wstring());
    // Stored meanwhile (an analysis stores them at once): nothing to write.
    if (dimensionsUpdatePending(records.modelContext, identifier) && !storeDimensions(records)) {
        KVON_LOG(Log::Warning, L"The dimensions of the bridge " << bridge->guid() << L" could not be stored");
        return;
    }
    notifyDimensionsAvailable(records.bridgeId);
}

bool BridgeExtendedServices::updateGeometry(int64_t modelContext, const ModelCore::FeatureIdentifier& identifier)
{
    const auto bridge = bridgeOf(modelContext, identifier.classFeatureID);
    if (!bridge)
        return false;
    bridge->updateKeepingLayout();
    return bridge->regenerate();
}

bool BridgeExtendedServices::partParameters(int64_t modelContext, const ClassFeatureID& id,
                                            std::map<std::wstring, Dom>& parameters) const
{
    const auto girder = id.isValid()
                            ? ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IBridgeGirder>(modelContext, id)
                            : nullptr;
    if (!girder)
        return false;
    parameters = girder->parametricValues();
    if (parameters.empty())
        return false;
    // The values its catalogue size gives it, in the keys the girder keeps;
    // the rest (a steel plate girder's plates) are the bridge's own.
    const auto sizes = DynamicServiceManager::getService<ModelCore::IBridgeServices>();
    const std::wstring size = girder->partSizeId();
    ModelCore::BridgeLayout layout;
    layout.girdersConcrete = girder->girderTypeNumber() == 0;
    if (!sizes || size.empty() || !sizes->sizeLayout(layout, size) || layout.girderSize != size)
        return true;
    const Dom sized = ModelCore::BridgeGirderSectionValues(layout);
    for (const char* key : ModelCore::BridgeGirderSizedKeys(layout))
        parameters[Utf8ToW(key)] = sized[key];
    return true;
}

bool BridgeExtendedServices::compareParameters(const std::map<std::wstring, Dom>& stored,
                                               const std::map<std::wstring, Dom>& current,
                                               std::map<std::wstring, Dom>& differences) const
{
    differences.clear();
    if (stored.empty() || current.empty())
        return false;
    for (const auto& [key, value] : current) {
        const auto it = stored.find(key);
        if (it == stored.end() || !extendedSameValue(it->second, value))
            differences[key] = value;
    }
    for (const auto& [key, value] : stored)
        if (!current.count(key))
            differences[key] = Dom();
    return true;
}

bool BridgeExtendedServices::generateComponentLengths(int64_t modelContext, const ClassFeatureID& id)
{
    if (!id.isValid())
        return false;
    auto* cache = ModelCore::CacheManager::Instance();
    bool ok = true;
    if (const auto bridge = cache->getFeatureAs<ModelCore::IBridgeModel>(modelContext, id)) {
        std::vector<std::shared_ptr<ModelCore::IBridgeModelComponent>> lines;
        if (const auto deck = bridge->deck())
            lines.push_back(deck);
        for (const auto& group : bridge->girderGroups())
            lines.push_back(group);
        for (const auto& girder : bridge->girders())
            lines.push_back(girder);
        for (const auto& part : lines) {
            const double length = extendedLineLength(part->points());
            // Unchanged lengths are not written again.
            if (std::abs(part->dimension(L"Length", NAN) - length) <= 1e-9)
                continue;
            if (!extendedWriteLength(*part, length,
                                     [&](const std::wstring& name, double v) { return part->setParameter(name, v); })) {
                KVON_LOG(Log::Warning, L"The length of the bridge part " << part->guid() << L" could not be stored");
                ok = false;
            }
        }
        return ok;
    }
    const auto tunnel = cache->getFeatureAs<ModelCore::ITunnelModel>(modelContext, id);
    if (!tunnel)
        return false;
    for (const auto& segment : tunnel->segments()) {
        const double length = segment->endStation() - segment->startStation();
        const auto had = segment->parameters();
        if (const auto it = had.find(L"Length"); it != had.end() && std::abs(it->second - length) <= 1e-9)
            continue;
        if (!extendedWriteLength(*segment, length,
                                 [&](const std::wstring& name, double v) { return segment->setParameter(name, v); })) {
            KVON_LOG(Log::Warning, L"The length of the tunnel segment " << segment->guid() << L" could not be stored");
            ok = false;
        }
    }
    return ok;
}

std::shared_ptr<BridgeAnalysis::IBridgeGirderLineAnalysisManager> BridgeExtendedServices::girderLineAnalysisManager()
{
    if (!m_girderLineResults)
        m_girderLineResults = std::make_shared<BridgeAnalysis::BridgeGirderLineAnalysisManager>();
    return m_girderLineResults;
}

ModelCore::BridgeAnalysisUserDefaults BridgeExtendedServices::analysisUserDefaults() const
{
    const QString text = extendedUserSettings()->value(QLatin1String(kAnalysisDefaultsKey)).toString();
    bool ok = false;
    const Dom record = text.isEmpty() ? Dom::Object() : Dom::FromJson(text.toStdString(), &ok);
    return ModelCore::BridgeAnalysisUserDefaults::fromDom(record);
}

bool BridgeExtendedServices::setAnalysisUserDefaults(const ModelCore::BridgeAnalysisUserDefaults& defaults)
{
    const std::unique_ptr<QSettings> settings = extendedUserSettings();
    settings->setValue(QLatin1String(kAnalysisDefaultsKey), QString::fromStdString(defaults.toDom().ToJson()));
    settings->sync();
    if (settings->status() != QSettings::NoError) {
        KVON_LOG(Log::Warning, "The bridge analysis defaults could not be stored");
        return false;
    }
    return true;
}

} // namespace kvon
