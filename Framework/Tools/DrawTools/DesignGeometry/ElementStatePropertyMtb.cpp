/*
 * Builds a mini toolbar from a list of presentation properties and keeps it in step with them. The
 * constructor creates the empty toolbar, initialize fills it with a caption and a field per
 * property and places it, and the doOnProp methods then pass on single changes of value, lock,
 * place or visibility. The toolbar can vanish at any time, since the main window may close it, so
 * it is tested before each use.
 */
#include "ElementStatePropertyMtb.h"

#include "BoundPropertyDataMtb.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/KvonView.h>

#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>

#include <QCoreApplication>
#include <QLabel>

#include <cmath>

namespace kvon {

namespace {

// Gives null for a null record, a record of another type or one without a field, so callers need a
// single test before they use the field.
BoundPropertyDataMtb* withEdit(BoundPropertyData* record)
{
    auto* mtb = dynamic_cast<BoundPropertyDataMtb*>(record);
    return mtb && mtb->edit ? mtb : nullptr;
}

} // namespace

ElementStatePropertyMtb::ElementStatePropertyMtb(NavToolBase* tool, int x, int y, bool autoFocus_, bool alignTopLeft_,
                                                 bool readOnly_, const std::vector<Qt::Key>* keys)
    : QObject(nullptr)
    , PresentatonPropertyUIComponent(tool, x, y, alignTopLeft_, readOnly_)
    , autoFocus(autoFocus_)
{
    // Without a tool no toolbar is made; the methods below then find the pointer null and do
    // nothing.
    if (!tool)
        return;
    if (keys)
        ignoreKeys = *keys;
    KvonApplication* app = KvonApplication::Instance();
    m_miniToolBar = new MiniToolBar(app ? app->MainWindow() : nullptr, view,
                                    QStringLiteral("Default"));
}

ElementStatePropertyMtb::~ElementStatePropertyMtb()
{
    // Its captions and fields go with it.
    delete m_miniToolBar.data();
}

std::shared_ptr<BoundPropertyData> ElementStatePropertyMtb::createBoundPropertyData(
    int index, PresentationProperty* property, const BoundPropertyUiOptions& options)
{
    return std::make_shared<BoundPropertyDataMtb>(index, property, options);
}

void ElementStatePropertyMtb::initialize(const PropertyList& properties)
{
    // The base call comes first because the loop below reads the bound properties.
    PresentatonPropertyUIComponent::initialize(properties);
    if (!m_miniToolBar)
        return;
    int focusIndex = -1;
    for (const auto& entry : boundProperties) {
        BoundPropertyDataMtb* record = withEdit(entry.second.get());
        if (!record)
            continue;
        // Remembers the first field that can be typed into. Below it only decides whether the
        // toolbar takes the keyboard at all, so a toolbar of read-only fields leaves the focus
        // where it is.
        if (focusIndex < 0 && !record->options.readOnly)
            focusIndex = record->index;
        MiniToolBarEdit* edit = record->edit;
        const QString message = QCoreApplication::translate("CDG", "Invalid input value specified");
        // The limits depend on the field's unit. Angles stay above zero and below a full turn,
        // 6.28318 being just under two pi; other values run up to 10000.
        if (edit->getUnit() == UOM_Degree)
            edit->setRange(0.00001, 359.99999, message, true, true);
        else if (edit->getUnit() == UOM_Radian)
            edit->setRange(0.00001, 6.28318, message, true, true);
        else
            edit->setRange(0.00001, 10000, message, true, true);
        if (!ignoreKeys.empty())
            edit->setIgnoreKeys(std::vector<int>(ignoreKeys.begin(), ignoreKeys.end()));
        QString caption =
            QCoreApplication::translate("CDG", QString::fromStdWString(record->displayName).toUtf8().constData());
        // A property without a display name gets an empty caption, not a lone colon.
        if (!caption.isEmpty())
            caption += QLatin1Char(':');
        edit->setValue(record->value);
        edit->setReadOnly(record->options.readOnly);
        record->labelAction = m_miniToolBar->addLabel(caption);
        m_miniToolBar->addEdit(edit);
        record->editAction = edit;
        record->labelAction->setVisible(record->visible);
        edit->setVisible(record->visible);
    }
    KvonApplication* app = KvonApplication::Instance();
    m_miniToolBar->init(app ? app->UserSettings() : nullptr);
    // Placed only after the fields are in, since centring uses the toolbar's size hint, which
    // depends on its content.
    setMtbLocation(getScreenLocation());
    if (!getVisibility())
        m_miniToolBar->hide();
    else
        m_miniToolBar->show();
    if (autoFocus && !readOnly && focusIndex >= 0)
        m_miniToolBar->focus(true);
}

void ElementStatePropertyMtb::setFocus()
{
    if (m_miniToolBar)
        m_miniToolBar->focus(true);
}

void ElementStatePropertyMtb::setMtbLocation(const Vec2d& point)
{
    if (!m_miniToolBar)
        return;
    const int x = int(point.x);
    const int y = int(point.y);
    // The clearance is -1 until placeBeside is called, which selects the centring further down.
    // Once set, the anchor's pixel replaces the given one; without an anchor the given point is
    // used.
    if (besideClearance >= 0) {
        Vec2d at = point;
        if (besideAnchor && !besideAnchor(at))
            at = Vec2d(-1.0, -1.0);
        m_miniToolBar->setScreenPosBeside(QPoint(int(std::lround(at.x)), int(std::lround(at.y))), besideClearance);
        return;
    }
    int dx = 0, dy = 0;
    if (!alignTopLeft) {
        const int halfWidth = m_miniToolBar->sizeHint().width() / 2;
        const int halfHeight = m_miniToolBar->sizeHint().height() / 2;
        // Each axis is centred only if half the size fits before the edge. A 200 by 40 toolbar at
        // pixel (60, 300) keeps x = 60, as 100 is not below 60, but moves up by 20 to y = 280.
        dx = halfWidth < x ? halfWidth : 0;
        dy = halfHeight < y ? halfHeight : 0;
    }
    m_miniToolBar->setScreenPos(x - dx, y - dy, false);
}

void ElementStatePropertyMtb::doOnPropValueChanged(BoundPropertyData* data)
{
    BoundPropertyDataMtb* record = withEdit(data);
    if (!record || !m_miniToolBar)
        return;
    record->edit->setValue(record->value);
    // A changed value pulls the keyboard back to the toolbar, but only with autofocus on and a
    // field that can be edited.
    if (autoFocus && !record->edit->isReadOnly())
        m_miniToolBar->focus(true);
}

void ElementStatePropertyMtb::doOnPropDeleted(BoundPropertyData* data)
{
    BoundPropertyDataMtb* record = withEdit(data);
    if (!record || !m_miniToolBar)
        return;
    // The toolbar owns them: taking them out of it deletes them.
    delete record->labelAction.data();
    delete record->editAction.data();
}

void ElementStatePropertyMtb::doOnPropLockChanged(BoundPropertyData* data)
{
    BoundPropertyDataMtb* record = withEdit(data);
    if (record && m_miniToolBar)
        record->edit->setLocked(record->locked);
}

void ElementStatePropertyMtb::doOnPropLocationChanged(const BoundPropertyData* record)
{
    // Only the first property places the toolbar.
    if (record && record->index == 0 && m_miniToolBar)
        setMtbLocation(getScreenLocation());
}

void ElementStatePropertyMtb::doOnPropVisibilityChanged(BoundPropertyData* data)
{
    BoundPropertyDataMtb* record = withEdit(data);
    if (!record || !m_miniToolBar)
        return;
    // Caption and field are set on the record by initialize, so either may still be null here.
    if (record->labelAction)
        record->labelAction->setVisible(record->visible);
    if (record->editAction)
        record->editAction->setVisible(record->visible);
    // The toolbar as a whole follows the component's visibility, not that of this one property.
    m_miniToolBar->setVisible(getVisibility());
}

} // namespace kvon
