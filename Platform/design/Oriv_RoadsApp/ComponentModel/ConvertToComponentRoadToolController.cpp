#include "ConvertToComponentRoadToolController.h"

#include <set>

#include "ComponentRoadStore.h"
#include "ConvertToComponentRoadPanelViewModel.h"
#include "IApp.h"
#include "IDoc.h"
#include "IView.h"

#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Log.h>

#include <cmath>
#include <set>

namespace kvon::ComponentModel {

namespace {

const wchar_t* const kConvertPreview = L"ConvertPreview";

} // namespace

std::shared_ptr<ConvertModel> ConvertToComponentRoadToolController::createConvertModel()
{
    const int64_t road = m_doc ? m_doc->activeRoadDefinition() : -1;
    std::vector<IDoc::StreetStyleZone> zones;
    if (road < 0 || !m_doc->streetStyleZones(zones) || zones.empty()) {
        fail(L"Select a road drawn with street styles to convert.");
        return nullptr;
    }
    auto model = std::make_shared<ConvertModel>(road, std::move(zones));
    IApp* app = m_app;
    model->text = [app](const std::wstring& key) { return app ? app->messageText(key, {}) : std::wstring(); };
    model->redraw = [this] { drawPreview(); };
    m_convert = model;
    return model;
}

bool ConvertToComponentRoadToolController::selectStyleAtLocation(const HitInfo* hit)
{
    const std::shared_ptr<ConvertModel> model = m_convert.lock();
    double station = 0.0, offset = 0.0;
    const IDoc::StreetStyleZone* zone = model && hit && locate(*hit, station, offset) ? model->zoneAt(station) : nullptr;
    return zone && model->selectStyle(zone->streetStyle);
}

bool ConvertToComponentRoadToolController::selectAllStyles()
{
    const std::shared_ptr<ConvertModel> model = m_convert.lock();
    return model && model->selectStyle(ConvertModel::AllStyles);
}

bool ConvertToComponentRoadToolController::showOverrideCustomMappingDialog() const
{
    const std::shared_ptr<ConvertModel> model = m_convert.lock();
    return model && model->selectedStyle() == ConvertModel::AllStyles && model->hasMatches();
}

void ConvertToComponentRoadToolController::selectedAssemblyStyleChanged(const std::wstring& assembly)
{
    setDrawStyle(assembly);
    if (const std::shared_ptr<ConvertModel> model = m_convert.lock())
        model->setAssembly(assembly);
}

bool ConvertToComponentRoadToolController::convertToComponentRoad()
{
    const std::shared_ptr<ConvertModel> model = m_convert.lock();
    Database* db = m_doc ? m_doc->database() : nullptr;
    if (!model || !db || !m_app) {
        fail(L"Select a road drawn with street styles to convert.");
        return false;
    }
    Dom stored;
    if (!DesignGeometryFeaturizerBase::ReadStoredGeometry(db, model->road(), stored)) {
        fail(L"The road has no design geometry.");
        return false;
    }
    if (stored.has(ComponentRoadModel::STORED_MEMBER)) {
        fail(L"The road is a component road already.");
        return false;
    }
    // Every stretch needs an assembly that reads, before anything is written.
    ComponentRoadModel converted;
    const std::vector<IDoc::StreetStyleZone>& zones = model->zones();
    for (size_t i = 0; i < zones.size(); ++i) {
        const std::wstring assembly = model->assemblyFor(zones[i].streetStyle);
        if (assembly.empty()) {
            fail(L"Choose an assembly for the street style \"" + zones[i].streetStyle + L"\".");
            return false;
        }
        Dom references = Dom::Array();
        if (!m_app->assemblyReferences(assembly, references)) {
            fail(L"The assembly \"" + assembly + L"\" cannot be read.");
            return false;
        }
        std::wstring why;
        const bool placed = i == 0 ? converted.initialize(references, zones.front().start, zones.back().end, &why)
                                   : converted.replaceAssembly(zones[i].start, zones[i].end, references, &why);
        if (!placed) {
            fail(why);
            return false;
        }
    }
    std::wstring why;
    m_doc->startRoadModelUpdate();
    ComponentRoadStore::Areas junctions;
    if (!ComponentRoadStore::save(db, model->road(), converted, &why, &junctions)) {
        fail(why);
        return false;
    }
    // The road is drawn again, by its components, with its junctions.
    std::set<short> classes;
    m_doc->commitRoadModelUpdatesWith(junctions, classes);
    const std::wstring undoText =
        m_app->messageText(ConvertToComponentRoadPanelViewModel::CONVERTTOCOMPONENTROADTOOL_UNDOSTR_KEY, {});
    if (!m_doc->undoCheckpoint(undoText.empty() ? L"Convert to component road" : undoText, 0)) {
        // The road goes back to having no components of its own.
        ComponentRoadStore::remove(db, model->road(), nullptr);
        fail(L"The change could not be recorded.");
        return false;
    }
    initializeFromActiveRoadModel();
    return true;
}

bool ConvertToComponentRoadToolController::initializeFromActiveRoadModel()
{
    const Database* db = m_doc ? m_doc->database() : nullptr;
    const int64_t road = m_doc ? m_doc->activeRoadDefinition() : -1;
    ComponentRoadModel kept;
    if (db && road >= 0 && !ComponentRoadStore::loadKept(db, road, kept))
        return false;
    return RoadSubSelectionController::initializeFromActiveRoadModel();
}

void ConvertToComponentRoadToolController::onExitTool()
{
    if (m_view)
        m_view->removePreviewShape(kConvertPreview);
    RoadSubSelectionController::onExitTool();
}

void ConvertToComponentRoadToolController::drawPreview()
{
    const std::shared_ptr<ConvertModel> model = m_convert.lock();
    if (!m_view || !model)
        return;
    if (!model->preview()) {
        m_view->removePreviewShape(kConvertPreview);
        return;
    }
    std::vector<Vec3f> triangles;
    const double step = 5.0;
    for (const IDoc::StreetStyleZone& zone : model->zones()) {
        if (model->selectedStyle() != ConvertModel::AllStyles && zone.streetStyle != model->selectedStyle())
            continue;
        // As wide as the stretch will be: its matched assembly, else its
        // street style; a band of 8 where neither gives a section.
        double left = -4.0, right = 4.0;
        const std::wstring assembly = model->assemblyFor(zone.streetStyle);
        const bool known = m_app
                           && ((!assembly.empty() && m_app->sectionExtent(assembly, left, right))
                               || m_app->sectionExtent(zone.streetStyle, left, right));
        if (!known || !(right > left)) {
            left = -4.0;
            right = 4.0;
        }
        for (double s = zone.start; s < zone.end; s += step) {
            const double e = std::min(zone.end, s + step);
            Vec3d a, b, c, d;
            if (!m_view->roadPointAt(s, left, a) || !m_view->roadPointAt(s, right, b)
                || !m_view->roadPointAt(e, left, c) || !m_view->roadPointAt(e, right, d))
                continue;
            for (const Vec3d& p : {a, b, c, b, d, c})
                triangles.emplace_back(float(p.x), float(p.y), float(p.z));
        }
    }
    m_view->beginPreviewUpdate();
    m_view->initializeGizmos();
    m_view->setPreviewTriangles(kConvertPreview, triangles, Color(51, 153, 255, 128), 0.05);
    m_view->endPreviewUpdate();
}

} // namespace kvon::ComponentModel
