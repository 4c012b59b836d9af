#include "BridgeLocationPicker.h"

#include <Oriv_Platform/Files/SideFile.h>

#include <Framework/KvonPrompt.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/EditTool.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Flarex/TextGizmo.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Visualization/ICanvas.h>

#include <QCoreApplication>

namespace kvon {

namespace {

QString bridgeLocationText(const char* text)
{
    return QCoreApplication::translate("kvon::BridgeLocationPicker", text);
}

QByteArray bridgeLocationPoint(const Vec3d& p)
{
    return QByteArray::fromStdString(Dom(p.x).ToJson() + "," + Dom(p.y).ToJson() + "," + Dom(p.z).ToJson());
}

} // namespace

BridgeLocationPicker::BridgeLocationPicker(EditTool* tool)
    : Gizmo3D(tool ? tool->canvas() : nullptr, tool ? tool->localEditCS() : nullptr, Vec3f(0, 0, 0), true, 0),
      m_view(tool ? tool->View() : nullptr), m_tool(tool), m_localCS(tool ? tool->localEditCS() : nullptr)
{
}

BridgeLocationPicker::~BridgeLocationPicker()
{
    HideTooltip();
}

const QString& BridgeLocationPicker::FileName()
{
    static const QString name = QStringLiteral("CoordsForVirtualBridges.txt");
    return name;
}

bool BridgeLocationPicker::initializeGizmo()
{
    m_label = std::make_unique<TextGizmo>(canvas(), std::string(), 2, TextGizmo::HLeft, TextGizmo::VTop, true);
    m_label->SetPointSize(14.5);
    m_label->SetText(bridgeLocationText("Select a starting location").toStdString());
    return true;
}

bool BridgeLocationPicker::onGizmoUpdate(float, float, double)
{
    if (IsDone())
        return true;
    if (m_label && !m_labelShown) {
        if (m_view)
            m_view->AddCanvasGizmo(m_label.get());
        m_label->Show();
        m_labelShown = true;
    }
    return true;
}

bool BridgeLocationPicker::OnMousePosition(const MouseEvent& event)
{
    if (IsDone())
        return false;
    if (m_label) {
        ICanvas* target = canvas();
        const float half = target ? float(m_label->bounds(target->width(), target->height()).height()) / 2.0f : 0.0f;
        m_label->SetPosition(Vec3f(float(int(event.x + half)), float(int(event.y - half)), 0.0f));
    }
    return true;
}

bool BridgeLocationPicker::toModel(const Vec3d& world, Vec3d& model) const
{
    ICanvas* target = canvas();
    if (!target || !target->isGeocentric()) {
        model = world; // a scene drawn in the model's own coordinates
        return true;
    }
    const std::shared_ptr<SRSCoordSys> modelCS = m_localCS ? m_localCS->coordinateSystem() : nullptr;
    const std::shared_ptr<SRSCoordSys> earth = SRSCoordSys::Create(L"EPSG:4978");
    const std::shared_ptr<SRSTransform> transform =
        modelCS && earth ? SRSTransform::Create(earth.get(), modelCS.get()) : nullptr;
    model = world;
    return transform && transform->TransformPoints(&model.x, &model.y, &model.z, 1);
}

bool BridgeLocationPicker::OnMouseButtonDown(const MouseEvent& event)
{
    Vec3d world;
    if (!m_tool || !m_tool->HitTestTerrain(event.x, event.y, world))
        return false;
    Vec3d model;
    if (!toModel(world, model)) {
        KVON_LOG(Log::Warning, "A bridge location cannot be converted into the model's coordinates");
        return false;
    }
    if (m_clickCount == 0) {
        m_startPoint = model;
        if (m_label)
            m_label->SetText(bridgeLocationText("Select an ending location").toStdString());
    } else if (m_clickCount == 1) {
        m_endPoint = model;
        EndFeatureUpdate();
    } else {
        SetDone();
    }
    ++m_clickCount;
    return false; // the host sees the click too
}

bool BridgeLocationPicker::OnMouseButtonUp(const MouseEvent&)
{
    return false;
}

bool BridgeLocationPicker::EndFeatureUpdate()
{
    const Database* db = m_view ? m_view->Db() : nullptr;
    const QString folder = db ? QString::fromStdWString(db->FilesPath()) : QString();
    const QString path = folder.isEmpty() ? QString() : folder + FileName();
    // The contract's bytes: CR LF between the two points and nothing after.
    // The file stays inside the model's files folder, never through a link.
    const QByteArray content = bridgeLocationPoint(m_startPoint) + "\r\n" + bridgeLocationPoint(m_endPoint);
    std::string error;
    if (path.isEmpty()
        || !SideFile::Write(path.toStdWString(), content.toStdString(), &error, folder.toStdWString())) {
        const QString why = path.isEmpty() ? QStringLiteral("the model has no files folder") : QString::fromStdString(error);
        KVON_LOG(Log::Error, "Cannot write the bridge locations to " << path.toStdString() << ": " << why.toStdString());
        KvonPrompt::ask(KvonPrompt::Icon::Warning, KvonPrompt::Over::MainWindow, bridgeLocationText("Bridge Location"),
                        bridgeLocationText("The bridge locations could not be written to %1: %2").arg(path, why));
        return false;
    }
    SetDone();
    return true;
}

bool BridgeLocationPicker::KeyTest(int key)
{
    if (key != Qt::Key_Escape)
        return false;
    HideTooltip();
    SetDone();
    return true;
}

void BridgeLocationPicker::HideTooltip()
{
    m_labelShown = false;
    if (m_label && m_view)
        m_view->RemoveCanvasGizmo(m_label.get());
    m_label.reset();
}

} // namespace kvon
