#include "BuildingPadDrawTool.h"

#include <Framework/KvonView.h>
#include <Framework/Services/DrawToolSettings.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryGround.h>
#include <UIPlatform/API/UITooltipManager.h>

#include <Oriv_Data/BuildingPad.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/Markup.h>
#include <Oriv_Generator/MarkupFeaturizer.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Tessaly/TerrainAPI.h>
#include <Oriv_Tin/GradingSchema.h>

#include <QCoreApplication>

#include <algorithm>

namespace kvon {

namespace {

void buildingPadTell(const QString& why)
{
    KVON_LOG(Log::Warning, "No building pad made: " << why);
    const QString text = QCoreApplication::translate("kvon::BuildingPadDrawTool", "No building pad was made: %1").arg(why);
    uiplatform::service::UITooltipManager::ShowBottomTip(MessageBarType::eWarning, text.toStdWString(), 12000);
}

} // namespace

BuildingPadDrawTool::BuildingPadDrawTool(const std::shared_ptr<DrawToolSettings>& settings, QObject* parent)
    : DrawTool(settings, parent)
{
}

void BuildingPadDrawTool::CreateFeatures(const std::vector<SavedMarkup>& markups)
{
    m_graded = BBox2d();
    m_dropped.clear();
    DrawTool::CreateFeatures(markups);
}

void BuildingPadDrawTool::featurizeMarkup(const SavedMarkup& markup, const Dom& properties, std::vector<int64_t>& made)
{
    KvonView* documentView = View();
    Database* db = documentView ? documentView->Db() : nullptr;
    const DrawToolSettings* settings = Settings().get();
    if (!db || !settings)
        return;
    std::vector<int64_t> pads;
    DrawTool::featurizeMarkup(markup, properties, pads);
    const ClassID padClass = db->GetClassID(settings->className());
    for (const int64_t id : pads) {
        QString why;
        if (gradePad(*db, ClassFeatureID(padClass, id), why)) {
            made.push_back(id);
            continue;
        }
        // Nothing half-made stays: the pad, what of its grading was filed
        // and the outline it was made from go.
        TerrainAPI(db).removeOperations(TerrainAPI::OperationFilter(ObjectInfo(padClass, id), 0, {}, BBox2d(),
                                                                    TerrainOperationType_Any));
        CityObject(db, padClass).removeID(id);
        if (const ClassID markupClass = Markup::DbClassID(db); markupClass >= 0)
            CityObject(db, markupClass).removeID(markup.first);
        m_dropped.push_back(markup.first);
        buildingPadTell(why);
    }
}

bool BuildingPadDrawTool::gradePad(Database& db, const ClassFeatureID& pad, QString& why)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("kvon::BuildingPadDrawTool", text); };
    GradingSchema schema;
    const Dom& grading = Settings()->configuration()["Grading"];
    if (!grading.isObject() || !schema.fromJson(grading.ToJson()) || schema.levelCount() == 0) {
        why = tr("the tool's settings give no grading for it.");
        return false;
    }
    CityObject row(&db, pad.classID);
    GeometryBuffer drawn;
    if (!row.queryID(pad.featureID) || !row.getGeometryBuffer(drawn) || drawn.cntr_count() < 1
        || drawn.cntr_size(0) < 3) {
        why = tr("its outline cannot be read.");
        return false;
    }
    // The outer ring, without the closing point the polygon repeats.
    std::vector<Vec3d> corners;
    for (size_t i = 0; i < drawn.cntr_size(0); ++i)
        corners.push_back(drawn.GetPoint(drawn.cntr_start(0) + i));
    if (corners.size() > 3 && corners.front().x == corners.back().x && corners.front().y == corners.back().y)
        corners.pop_back();

    const PadGrading::Ground ground =
        DesignGeometryGround::SurveyedOfView([this]() -> const KvonView* { return View(); });
    double sum = 0.0;
    for (const Vec3d& corner : corners) {
        double z = 0.0;
        if (!ground(corner.x, corner.y, z)) {
            why = tr("there is no ground under its outline.");
            return false;
        }
        sum += z;
    }
    // Level at the mean of its corners: cut and fill roughly balance.
    const double elevation = sum / double(corners.size());
    GeometryBuffer outline(int(corners.size()) + 1, GeometryBuffer::Dim_XYZ, false);
    outline.SetGeometryType(GeometryBuffer::GT_Polygon);
    for (size_t i = 0; i < corners.size(); ++i)
        outline.AddPoint(i == 0, corners[i].x, corners[i].y, elevation);
    outline.Close();

    row.setGeometryBuffer(outline);
    row.set(BuildingPad::_Grading(), QString::fromStdString(schema.toJson()).toStdWString());
    if (!row.update()) {
        why = tr("it cannot be written to the model.");
        return false;
    }
    if (!TerrainAPI(&db).addPadGrading(pad, outline, schema, ground, &m_graded)) {
        why = tr("its grading cannot be laid on the ground round it.");
        return false;
    }
    return true;
}

QString BuildingPadDrawTool::createUndoText() const
{
    return QStringLiteral("Add Building Pad");
}

void BuildingPadDrawTool::extendChangedRegion(BBox2d& region) const
{
    if (m_graded.isValid())
        region.extend(m_graded);
}

void BuildingPadDrawTool::UpdateSelection(const std::vector<int64_t>& markupIDs)
{
    std::vector<int64_t> kept;
    for (const int64_t id : markupIDs)
        if (std::find(m_dropped.begin(), m_dropped.end(), id) == m_dropped.end())
            kept.push_back(id);
    if (!kept.empty())
        DrawTool::UpdateSelection(kept);
}

} // namespace kvon
