/*
 * Draws a measured polygon as a closed white outline with an area label and a length label. The
 * labels are created hidden and appear once there are enough points: two for the length, three for
 * the area. Each update() clones the data, rebuilds the outline and moves the labels.
 * prepareForPersistence() is a one-way switch after which the area label carries all the
 * statistics, the length label is gone and update() no longer rewrites the text.
 */
#include <Framework/Tools/Measurement/PolygonGizmo.h>

#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/PlaygroundGenerator.h>
#include <Framework/Tools/DrawTools/PolylineGizmo.h>
#include <Framework/Tools/Measurement/MeasurementData.h>

#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Visualization/ICanvas.h>
#include <Styles/LinearFeatureStyle.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QString>

#include <vector>

namespace kvon {

namespace {

// The two labels share alignment mode 1 and differ in name and floatSetting: 0 for the area, 25
// for the length.
AnnoConfig polygonGizmoLabel(const char* name, float floatSetting)
{
    AnnoConfig config;
    config.name = name;
    config.alignmentMode = 1;
    config.floatSetting = floatSetting;
    return config;
}

} // namespace

PolygonGizmo::PolygonGizmo(KvonView* view, const LocalCS* localCS, std::shared_ptr<PlaygroundGenerator> generator)
    : Gizmo3D(view ? view->canvas() : nullptr, localCS, Vec3f(0.0f, 0.0f, 0.0f), true, 0),
      m_generator(std::move(generator))
{
    if (AnnoAPI* anno = annoAPI()) {
        m_areaLabel = anno->addAnno(polygonGizmoLabel("area label", 0.0f), Vec3d());
        m_lengthLabel = anno->addAnno(polygonGizmoLabel("length label", 25.0f), Vec3d(), Vec3d(), false);
        anno->hideAnno(m_areaLabel);
        anno->hideAnno(m_lengthLabel);
    }
}

PolygonGizmo::~PolygonGizmo()
{
    if (AnnoAPI* anno = annoAPI()) {
        anno->removeAnno(m_areaLabel);
        anno->removeAnno(m_lengthLabel);
    }
    m_data.reset();
    // The outline was given the generator as a raw pointer, so this gizmo lets go of the outline
    // before its own share of the generator.
    m_outline.reset();
    m_generator.reset();
}

AnnoAPI* PolygonGizmo::annoAPI() const
{
    return canvas() ? canvas()->getAnnoAPI() : nullptr;
}

void PolygonGizmo::update(const std::shared_ptr<const PolygonMeasurementData>& data)
{
    if (!data)
        return;
    m_data.reset(static_cast<PolygonMeasurementData*>(data->clone()));
    // Made on the first update with data and reused afterwards, so Show(), Hide() and
    // onGizmoUpdate() have to allow for a null outline.
    if (!m_outline)
        m_outline = std::make_shared<PolylineGizmo>(canvas(), localCS(), m_generator.get());
    GeometryBuffer ring(8, 1, false);
    // The flag is true for the first point alone, which starts the ring; the others continue it.
    // Close() then joins the last point to the first and is skipped when there are no points.
    for (unsigned i = 0; i < m_data->size(); ++i)
        ring.AddPoint(i == 0, m_data->pointAt(i));
    if (!m_data->empty())
        ring.Close();
    MarkupStyle style(L"", L"", L"", 1.0, 1.0, 1.0, 0.0, GeometryBuffer::CornerCurveType(0), Color::fromPacked(0), 0.5,
                      false, false, false, 0.0, 0.0, 0.0, false);
    style.color = Color::fromPacked(0xFFFFFFFF);
    m_outline->UpdateGeom(&ring, &style);
    // Keeps an update of a hidden gizmo from leaving its outline visible.
    if (!IsShown())
        m_outline->Hide();
    OnGeomChanged();
    // A persistent label keeps its statistics text here; a direct call to updateLabelsText()
    // rewrites it, for example after a change of units.
    if (!m_persistent)
        updateLabelsText();
    updateLabelsPosition();
}

void PolygonGizmo::updateLabelsPosition()
{
    AnnoAPI* anno = annoAPI();
    // One valid label is enough to go on: after prepareForPersistence() the length label has been
    // removed, but the area label still has to follow the polygon.
    if (!m_data || !anno || (!anno->isValid(m_areaLabel) && !anno->isValid(m_lengthLabel)))
        return;
    std::vector<Vec3d> world;
    Vec3d centre;
    for (unsigned i = 0; i < m_data->size(); ++i) {
        world.push_back(localCS() ? localCS()->local2WorldPoint(m_data->pointAt(i)) : m_data->pointAt(i));
        // The centre is the mean of the vertices, not the centroid of the area. Corners (0,0),
        // (4,0), (4,2), (0,2) give (2,1); a further vertex at (2,0) would pull it down to (2,0.8).
        centre += world.back();
    }
    if (!world.empty())
        centre /= double(world.size());
    const bool shown = IsShown();
    if (world.size() < 3) {
        anno->hideAnno(m_areaLabel);
    } else {
        anno->updatePosition(m_areaLabel, centre);
        anno->showOrHideAnno(m_areaLabel, shown);
    }
    if (world.size() < 2) {
        anno->hideAnno(m_lengthLabel);
    } else {
        anno->showOrHideAnno(m_lengthLabel, shown);
        anno->updatePosition(m_lengthLabel, world);
    }
}

void PolygonGizmo::updateLabelsText()
{
    AnnoAPI* anno = annoAPI();
    if (!m_data || !anno)
        return;
    if (m_persistent) {
        updatePersistentLabel();
        return;
    }
    std::wstring text;
    // Below these counts the old text stays in the label, which updateLabelsPosition() hides at
    // the same limits.
    if (m_data->size() > 2) {
        m_data->area2DStr(text);
        anno->updateContent(m_areaLabel, text);
    }
    if (m_data->size() > 1) {
        m_data->lengthStr(text);
        anno->updateContent(m_lengthLabel, text);
    }
}

std::wstring PolygonGizmo::StatisticsText(const PolygonMeasurementData& data, bool with3D)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("QObject", text); };
    const auto str = [](const std::wstring& value) { return QString::fromStdWString(value); };
    std::wstring length, area2D, area3D, cut, fill, net;
    data.lengthStr(length);
    data.area2DStr(area2D);
    QString text = tr("Total Length:\t") + str(length) + QLatin1Char('\n') + tr("2D Area:\t\t") + str(area2D);
    if (with3D) {
        data.area3DStr(area3D);
        AMeasurementData::AsVolumeString(data.cut(), cut);
        AMeasurementData::AsVolumeString(data.fill(), fill);
        AMeasurementData::AsVolumeString(data.net(), net);
        text += QLatin1Char('\n') + tr("3D Area:\t\t") + str(area3D) + QLatin1Char('\n') + tr("Volume Cut:\t") + str(cut)
                + QLatin1Char('\n') + tr("Volume Fill:\t") + str(fill) + QLatin1Char('\n') + tr("Volume Net:\t")
                + str(net);
    }
    // The tabs belong to the translation keys, so they can be replaced only after translating.
    // Each run becomes one space: "2D Area:", two tabs and a value end up as "2D Area: value".
    text.replace(QRegularExpression(QStringLiteral("(\t)+")), QStringLiteral(" "));
    return text.toStdWString();
}

void PolygonGizmo::updatePersistentLabel()
{
    AnnoAPI* anno = annoAPI();
    if (!m_data || !anno || !anno->isValid(m_areaLabel))
        return;
    anno->updateContent(m_areaLabel, StatisticsText(*m_data, m_show3DStatistics));
    anno->showOrHideAnno(m_areaLabel, IsShown());
}

void PolygonGizmo::prepareForPersistence()
{
    if (m_persistent)
        return;
    updatePersistentLabel();
    if (AnnoAPI* anno = annoAPI())
        anno->removeAnno(m_lengthLabel);
    // From now on updateLabelsText() writes the statistics, and a second call of this method
    // returns at once.
    m_persistent = true;
}

void PolygonGizmo::Show()
{
    Gizmo3D::Show();
    if (m_outline)
        m_outline->Show();
    AnnoAPI* anno = annoAPI();
    if (!m_data || !anno)
        return;
    // The same point counts as in updateLabelsPosition(), so showing a gizmo with too few points
    // does not bring out a label without a value.
    if (m_data->size() > 2)
        anno->showAnno(m_areaLabel);
    if (m_data->size() > 1)
        anno->showAnno(m_lengthLabel);
}

void PolygonGizmo::Hide()
{
    Gizmo3D::Hide();
    if (m_outline)
        m_outline->Hide();
    if (AnnoAPI* anno = annoAPI()) {
        anno->hideAnno(m_areaLabel);
        anno->hideAnno(m_lengthLabel);
    }
}

bool PolygonGizmo::onGizmoUpdate(float mouseX, float mouseY, double time)
{
    // The outline is held by this gizmo, so the call is passed on to it; its own result is not
    // used.
    if (m_outline)
        m_outline->onGizmoUpdate(mouseX, mouseY, time);
    return true;
}

} // namespace kvon
