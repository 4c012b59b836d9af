#include "GeometryEditor.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonMainWindow.h>

namespace kvon {

namespace {

void geometryEditorSetViewExclusive(bool exclusive)
{
    KvonApplication* app = KvonApplication::Instance();
    if (KvonMainWindow* window = app ? app->MainWindow() : nullptr)
        window->SetViewExclusive(exclusive);
}

} // namespace

GeometryEditor::GeometryEditor(const GeometryBuffer* geometry, SelectionUtil::SpatialShape shape, bool extruded,
                               QWidget* parent)
    : GeometryEditorBase(geometry, shape, extruded, parent)
{
    if (KvonApplication* app = KvonApplication::Instance())
        connect(app, &KvonApplication::DocumentClosing, this, &GeometryEditor::onDocumentClosing);
}

GeometryEditor::~GeometryEditor() = default;

int GeometryEditor::exec()
{
    geometryEditorSetViewExclusive(true);
    struct EndExclusive {
        ~EndExclusive() { geometryEditorSetViewExclusive(false); }
    } endExclusive;
    return GeometryEditorBase::exec();
}

void GeometryEditor::onDocumentClosing(KvonDocument*)
{
    geometryEditorSetViewExclusive(false);
}

} // namespace kvon
