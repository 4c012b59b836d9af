#include "SpatialCallback.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/SpatialSelectionManipulator.h>
#include <Framework/Tools/ToolManager.h>

#include <Oriv_ExpressionEditor/ExpressionEditor.h>

#include <QApplication>
#include <QPointer>

namespace kvon {

namespace {

const char* const kRelations[] = {"INSIDE", "DISJOINT", "INTERSECTS", "OVERLAPS", "WITHIN"};

KvonMainWindow* spatialMainWindow()
{
    KvonApplication* app = KvonApplication::Instance();
    return app ? app->MainWindow() : nullptr;
}

} // namespace

struct SpatialCallback::Private {
    QPointer<QWidget> editorWindow;
    SpatialSelectionManipulator* tool = nullptr;
    int shape = 1;
    int relation = 0;
};

SpatialCallback::SpatialCallback(const QString& name, int relation, int shape)
    : AFunctionCallback(name)
    , d(std::make_unique<Private>())
{
    d->relation = relation;
    d->shape = shape;
}

SpatialCallback::~SpatialCallback()
{
    endTool();
    delete d->tool;
}

SpatialSelectionManipulator* SpatialCallback::tool() const
{
    return d->tool;
}

bool SpatialCallback::execute()
{
    d->editorWindow = QApplication::activeWindow();
    if (auto* editor = qobject_cast<ExpressionEditor*>(d->editorWindow.data()))
        editor->temporaryHide();
    else if (d->editorWindow)
        d->editorWindow->hide();

    KvonMainWindow* window = spatialMainWindow();
    if (window)
        window->SetViewExclusive(true);

    d->tool = new SpatialSelectionManipulator(this);
    d->tool->SetAllowSelectionSetChange(false);
    d->tool->SetShape(d->shape);
    connect(d->tool, SIGNAL(actionFinished(Tool*)), this, SLOT(onSpatialToolFinished()));
    connect(d->tool, SIGNAL(actionCanceled(Tool*)), this, SLOT(onSpatialToolCanceled()));

    KvonView* view = window ? window->ActiveDocumentView() : nullptr;
    ToolManager* tools = view ? view->GetToolManager() : nullptr;
    if (!tools) {
        // Nothing to draw in: give the editor back at once, as a cancel.
        onSpatialToolCanceled();
        return true;
    }
    tools->ActivateTool(d->tool);
    QApplication::setActiveWindow(view);
    view->setFocus();
    return true;
}

void SpatialCallback::onSpatialToolFinished()
{
    finish(true);
}

void SpatialCallback::onSpatialToolCanceled()
{
    finish(false);
}

void SpatialCallback::finish(bool succeeded)
{
    if (d->editorWindow)
        d->editorWindow->show();
    if (KvonMainWindow* window = spatialMainWindow())
        window->SetViewExclusive(false);
    endTool();
    if (succeeded)
        emitSucceeded();
    else
        emitCanceled();
}

void SpatialCallback::endTool()
{
    KvonMainWindow* window = spatialMainWindow();
    KvonView* view = window ? window->ActiveDocumentView() : nullptr;
    ToolManager* tools = view ? view->GetToolManager() : nullptr;
    if (tools && d->tool && tools->CurrentTool() == d->tool)
        tools->PopTool();
}

QString SpatialCallback::getResult()
{
    std::vector<Vec3d> contour;
    if (d->tool)
        d->tool->GetContour(contour);
    std::vector<std::pair<double, double>> points;
    for (const Vec3d& p : contour)
        points.emplace_back(p.x, p.y);
    return Condition(d->relation, points);
}

QString SpatialCallback::Condition(int relation, const std::vector<std::pair<double, double>>& points)
{
    if (points.empty() || relation < 0 || relation > Within)
        return QString();
    QString geometry = QStringLiteral("GeomFromText('POLYGON ((");
    for (size_t i = 0; i < points.size(); ++i)
        geometry += QStringLiteral("%1 %2%3 ")
                        .arg(QString::number(points[i].first, 'g', 13), QString::number(points[i].second, 'g', 13),
                             i + 1 < points.size() ? QStringLiteral(",") : QString());
    geometry += QStringLiteral("))')");
    return QStringLiteral("%1 %2 %3 ").arg(QStringLiteral("GEOMETRY"), QLatin1String(kRelations[relation]), geometry);
}

} // namespace kvon
