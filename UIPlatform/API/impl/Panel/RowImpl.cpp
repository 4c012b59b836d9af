/*
 * Owns a row's widget, puts the widgets of added controls into its horizontal layout and turns the
 * row's marker into style properties. Methods fetch the widget anew through getRowQWidget() and
 * skip their work on it when that gives null.
 */
#include <UIPlatform/API/impl/Panel/RowImpl.h>

#include <UIPlatform/API/Qt/RowQWidget.h>
#include <UIPlatform/API/Widget.h>

#include <QHBoxLayout>
#include <QVariant>

namespace kvon {

namespace {
const char* const kRowMarkerProperties[] = {"hasEdits", "hasPending", "hasWarnings", "hasErrors"};
} // namespace

RowImpl::RowImpl(uiplatform::panel::Row* row, const std::wstring& styleSheetFileName,
                 const std::wstring& configStyleSheetFileName)
    : ContainerWidgetImpl(std::wstring(), std::wstring())
    , m_widget(new RowQWidget(row))
{
    setStyleSheetFileName(styleSheetFileName.empty() ? std::wstring(L"panel/Row.qss") : styleSheetFileName,
                          configStyleSheetFileName);
}

RowImpl::~RowImpl()
{
    RowQWidget* widget = getRowQWidget();
    // The pointer has to be fetched before this reset, because getRowQWidget() reads it from the
    // holder.
    m_widget.reset();
    if (widget)
        widget->forgetRow();
    delete widget;
}

RowQWidget* RowImpl::getRowQWidget() const
{
    return static_cast<RowQWidget*>(m_widget.obj());
}

QWidget* RowImpl::getQWidget() const
{
    return getRowQWidget();
}

QLayout* RowImpl::getLayout() const
{
    RowQWidget* widget = getRowQWidget();
    return widget ? widget->getChildrenHorizontalLayout() : nullptr;
}

void RowImpl::setEnabled(bool enabled)
{
    if (QWidget* widget = getQWidget())
        widget->setEnabled(enabled);
}

void RowImpl::onChildAdded(const WidgetPtr& child)
{
    QLayout* layout = getLayout();
    if (child && layout) {
        if (QWidget* item = child->getQWidget())
            static_cast<QHBoxLayout*>(layout)->addWidget(item, 0);
    }
    ContainerWidgetImpl::onChildAdded(child);
}

void RowImpl::updateUI()
{
    alignRowControls(getLayout());
}

void RowImpl::alignRowControls(QLayout* layout)
{
    if (!layout)
        return;
    const int count = layout->count();
    for (int i = 0; i < count; ++i) {
        // A default alignment is empty and lets the control fill its cell. Assigning it also
        // clears an earlier pass: when a third control joins two, the second goes from right to
        // none.
        Qt::Alignment alignment;
        if (count > 1 && i == 0)
            alignment = Qt::AlignLeft;
        else if (count > 1 && i == count - 1)
            alignment = Qt::AlignRight;
        layout->itemAt(i)->setAlignment(alignment);
    }
    layout->invalidate();
}

void RowImpl::onMarkerChanged(int marker)
{
    RowQWidget* row = getRowQWidget();
    if (!row)
        return;
    for (QObject* child : row->children()) {
        if (!child->isWidgetType())
            continue;
        // Marker 3 sets "hasWarnings" to true and the other three to false; a value outside 1 to 4
        // clears all four.
        for (int i = 0; i < 4; ++i)
            child->setProperty(kRowMarkerProperties[i], marker == i + 1);
    }
    // Qt does not re-evaluate style sheet selectors when a dynamic property changes, so this has
    // to follow the loop.
    polish();
    if (marker == 1)
        row->startSolvedTimer();
}

} // namespace kvon
