#include "ProfileViewContextMenu.h"

#include <Framework/FeaturePropertySystem/SelectionInfo.h>

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/ProfileViewFeaturePropertyProvider.h>

namespace kvon {

using DesignGeometry::ProfileViewFeaturePropertyProvider;

ProfileViewContextMenu::ProfileViewContextMenu(std::weak_ptr<ProfileViewFeaturePropertyProvider> provider)
    : DesignGeometryContextMenuHandlerUi(nullptr, nullptr)
    , m_provider(std::move(provider))
{
}

ProfileViewContextMenu::~ProfileViewContextMenu() = default;

void ProfileViewContextMenu::prepareMenus(const Dom& selection)
{
    clearEntries();
    const SelectionInfo info = SelectionInfo::fromDom(selection);
    if (info.elemIds.empty())
        return;
    std::size_t index = 0;
    if (info.typeString == "grip" && ProfileViewFeaturePropertyProvider::pviIndex(info.elemIds.front(), index))
        addPVIMenus(index);
    else if (info.typeString == "element" && info.elemIds.front() == "Profile")
        addProfileMenus(info.mouseLocLCS.x);
}

void ProfileViewContextMenu::addPVIMenus(std::size_t index)
{
    const auto provider = m_provider.lock();
    const auto constraints = provider ? provider->constraints() : nullptr;
    if (!constraints || index >= constraints->vertical().getPVICount())
        return;
    const DesignGeom::VProfile& profile = constraints->vertical();
    // The ends carry neither a curve nor a removal.
    const bool inner = index > 0 && index + 1 < profile.getPVICount();
    const std::weak_ptr<ProfileViewFeaturePropertyProvider> weak = m_provider;
    addMenu("RemovePVI", "Remove PVI", [weak, index](const Dom&) {
        const auto p = weak.lock();
        return p && p->removePVI(index);
    }, "delete_16.png", inner);
    if (profile.pvi(index).curveLength > 0.0)
        addMenu("RemoveVerticalCurve", "Remove Vertical Curve", [weak, index](const Dom&) {
            const auto p = weak.lock();
            return p && p->removeVerticalCurve(index);
        });
    else
        addMenu("AddVerticalCurve", "Add Vertical Curve", [weak, index](const Dom&) {
            const auto p = weak.lock();
            return p && p->addVerticalCurve(index);
        }, std::string(), inner);
}

void ProfileViewContextMenu::addProfileMenus(double station)
{
    const auto provider = m_provider.lock();
    const auto constraints = provider ? provider->constraints() : nullptr;
    if (!constraints || constraints->vertical().isEmpty())
        return;
    const DesignGeom::ProfileGeomData element = constraints->vertical().getGeomDataAtStation(station);
    const std::weak_ptr<ProfileViewFeaturePropertyProvider> weak = m_provider;
    if (element.kind == DesignGeom::VElementKind::Curve && element.pvi >= 0) {
        const std::size_t index = static_cast<std::size_t>(element.pvi);
        addMenu("RemoveVerticalCurve", "Remove Vertical Curve", [weak, index](const Dom&) {
            const auto p = weak.lock();
            return p && p->removeVerticalCurve(index);
        }, "delete_16.png");
    } else if (element.kind != DesignGeom::VElementKind::None) {
        addMenu("AddPVI", "Add PVI", [weak, station](const Dom&) {
            const auto p = weak.lock();
            return p && p->insertPVI(station);
        });
    }
}

} // namespace kvon
