#include "PresentatonPropertyUIComponent.h"

#include "BoundPropertyData.h"

#include <Framework/Tools/NavToolBase.h>

#include <Oriv_DesignGeometryCore/PresentationProperty.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Visualization/ICanvas.h>
#include <UIPlatform/API/PropertyFormatStringUtils.h>

#include <QCoreApplication>

namespace kvon {

PresentatonPropertyUIComponent::PresentatonPropertyUIComponent(NavToolBase* tool, int x, int y, bool alignTopLeft_,
                                                               bool readOnly_)
    : alignTopLeft(alignTopLeft_)
    , readOnly(readOnly_)
    , screenPosition(double(x), double(y))
    , worldLocation(0.0, 0.0, 0.0)
{
    if (!tool)
        return;
    localEditCS = tool->localEditCS();
    canvas = tool->canvas();
    view = tool->View();
    if (canvas) {
        Vec3d hit;
        if (canvas->hitTest(Vec<2, int>(x, y), HitTestFilter(1), &hit, nullptr)) {
            worldLocation = hit;
            canvas->findElevationECEF(worldLocation);
        }
    }
}

PresentatonPropertyUIComponent::~PresentatonPropertyUIComponent()
{
    // Waits for a record's notification that is being delivered.
    signals::disconnect_all(connections, true);
    boundProperties.clear();
    deletedProperties.clear();
}

void PresentatonPropertyUIComponent::initialize(const PropertyList& properties)
{
    int index = 0;
    for (const auto& entry : properties) {
        PresentationProperty* property = entry.first;
        if (!property)
            continue;
        BoundPropertyUiOptions options = entry.second;
        options.readOnly = property->isReadOnly() || options.readOnly || readOnly;
        if (options.readOnly)
            options.lockable = false;
        std::shared_ptr<BoundPropertyData> record = createBoundPropertyData(index, property, options);
        if (!record)
            continue;
        connections += record->valueChangedSignal.connect([this](BoundPropertyData* r) { onPropValueChanged(r); });
        connections += record->deletedSignal.connect([this](BoundPropertyData* r) { onPropDeleted(r); });
        connections += record->lockChangedSignal.connect([this](BoundPropertyData* r) { onPropLockChanged(r); });
        connections += record->locationChangedSignal.connect(
            [this](const BoundPropertyData* r) { onPropLocationChanged(r); });
        connections += record->visibilityChangedSignal.connect(
            [this](BoundPropertyData* r) { onPropVisibilityChanged(r); });
        boundProperties[index] = record;
        ++index;
    }
}

void PresentatonPropertyUIComponent::initialize(PresentationProperty* property, const BoundPropertyUiOptions& options)
{
    initialize(PropertyList{{property, options}});
}

std::shared_ptr<BoundPropertyData> PresentatonPropertyUIComponent::createBoundPropertyData(
    int index, PresentationProperty* property, const BoundPropertyUiOptions& options)
{
    return std::make_shared<BoundPropertyData>(index, property, options);
}

bool PresentatonPropertyUIComponent::getVisibility() const
{
    for (const auto& entry : boundProperties)
        if (entry.second->visible)
            return true;
    return false;
}

bool PresentatonPropertyUIComponent::isBoundValueVisible(int index) const
{
    const auto it = boundProperties.find(index);
    return it != boundProperties.end() && it->second->visible;
}

bool PresentatonPropertyUIComponent::getBoundLocalCSLocation(int index, Vec2d& point) const
{
    const auto it = boundProperties.find(index);
    return it != boundProperties.end() && it->second->getLocation(point);
}

bool PresentatonPropertyUIComponent::getBoundLocalCSLocationPath(int index, std::vector<Vec2d>& path) const
{
    const auto it = boundProperties.find(index);
    return it != boundProperties.end() && it->second->getLocationPath(path);
}

Vec3d PresentatonPropertyUIComponent::localToWorld(const Vec2d& local) const
{
    Vec3d world = localEditCS->local2WorldPoint(Vec3d(local.x, local.y, 0.0));
    if (canvas)
        canvas->findElevationECEF(world);
    return world;
}

Vec2d PresentatonPropertyUIComponent::getScreenLocation() const
{
    Vec2d local;
    if (!localEditCS || !canvas || !getBoundLocalCSLocation(0, local))
        return screenPosition;
    const Vec3d pixel = canvas->world2Screen(localToWorld(local));
    return Vec2d(double(float(pixel.x)), double(float(pixel.y)));
}

Vec3d PresentatonPropertyUIComponent::getWorldLocation() const
{
    Vec2d local;
    if (!localEditCS || !getBoundLocalCSLocation(0, local))
        return worldLocation;
    return localToWorld(local);
}

bool PresentatonPropertyUIComponent::getWorldLocationPath(std::vector<Vec3d>& path) const
{
    path.clear();
    std::vector<Vec2d> local;
    if (!localEditCS || !getBoundLocalCSLocationPath(0, local))
        return false;
    for (const Vec2d& point : local)
        path.push_back(localToWorld(point));
    return true;
}

QString PresentatonPropertyUIComponent::getAppendedText() const
{
    QString text;
    for (const auto& entry : boundProperties) {
        const BoundPropertyData& record = *entry.second;
        // A property being deleted is still bound while its kind hears of it.
        if (!record.visible || record.deleted)
            continue;
        const QString name =
            QCoreApplication::translate("CDG", QString::fromStdWString(record.displayName).toUtf8().constData());
        const QString value =
            record.unitType == UT_Stationing
                ? PropertyFormatStringUtils::getConvertedAndFormattedStation(record.value, false, true)
                : PropertyFormatStringUtils::getConvertedAndFormattedValue(record.unitType, record.value, true, false);
        text += name;
        if (!name.isEmpty())
            text += QStringLiteral(": ");
        text += value + QLatin1Char(' ');
    }
    return text;
}

void PresentatonPropertyUIComponent::onPropValueChanged(BoundPropertyData* record)
{
    doOnPropValueChanged(record);
}

void PresentatonPropertyUIComponent::onPropLockChanged(BoundPropertyData* record)
{
    doOnPropLockChanged(record);
}

void PresentatonPropertyUIComponent::onPropLocationChanged(const BoundPropertyData* record)
{
    doOnPropLocationChanged(record);
}

void PresentatonPropertyUIComponent::onPropVisibilityChanged(BoundPropertyData* record)
{
    if (!record)
        return;
    doOnPropVisibilityChanged(record);
    visibilityChangedSignal.emit(true, this);
}

void PresentatonPropertyUIComponent::onPropDeleted(BoundPropertyData* record)
{
    if (record) {
        doOnPropDeleted(record);
        const auto it = boundProperties.find(record->index);
        if (it != boundProperties.end()) {
            deletedProperties[record->index] = it->second;
            boundProperties.erase(it);
        }
    }
    propDeletedSignal.emit(true, this);
}

} // namespace kvon
