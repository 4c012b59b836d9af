#include "BarrierDrawTool.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_MarrowUI/MarrowUIWrapper.h>
#include <Styles/StyleType.h>

namespace kvon {

namespace {

const wchar_t kBarrierSpacing[] = L"Spacing";
constexpr int kBarrierModelStyleType = 9; // 3-D model

} // namespace

BarrierDrawTool::BarrierDrawTool(const std::shared_ptr<DrawToolSettings>& settings, QObject* parent)
    : DrawTool(settings, parent)
{
}

void BarrierDrawTool::postFeaturizeMarkup(const ClassFeatureID& feature, const BBox2d&, std::set<ClassType>&) const
{
    KvonView* documentView = View();
    KvonDocument* doc = documentView ? documentView->Document() : nullptr;
    Database* db = documentView ? documentView->Db() : nullptr;
    if (!doc || !db)
        return;
    CityObject barrier(db, feature.classID);
    if (!barrier.queryID(feature.featureID))
        return;
    const QString style = QString::fromStdWString(barrier.get(CityFeature::_ManualStyle()).AsString());
    if (!doc->GetStylesWrapper().isValidStyle(style, StyleType(kBarrierModelStyleType)))
        return;
    barrier.set(kBarrierSpacing, fdo::Value(ModelSpacing));
    barrier.update();
}

} // namespace kvon
