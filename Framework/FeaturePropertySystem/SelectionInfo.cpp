#include "SelectionInfo.h"

#include <cmath>

namespace kvon {

Dom SelectionInfo::toDom() const
{
    Dom dom = Dom::Object();
    dom["_typeString"] = typeString;
    dom["_gripTypeString"] = gripTypeString;
    Dom ids = Dom::Array();
    for (const std::string& id : elemIds)
        ids.append(id);
    dom["_elemIds"] = ids;
    dom["_cfid"] = cfid.toDom();
    dom["_assetcfid"] = assetCfid.toDom();
    Dom loc = Dom::Array();
    // An unknown coordinate goes as null: a NaN inside a value would never
    // compare equal to itself, so a property holding it would not notify.
    for (int i = 0; i < 3; ++i)
        loc.append(std::isnan(mouseLocLCS[i]) ? Dom() : Dom(mouseLocLCS[i]));
    dom["_mouseLocLCS"] = loc;
    dom["_className"] = className;
    dom["_bPlanView"] = planView;
    dom["_bUseAssetLevel"] = useAssetLevel;
    return dom;
}

SelectionInfo SelectionInfo::fromDom(const Dom& dom)
{
    SelectionInfo info;
    info.typeString = dom["_typeString"].asString();
    info.gripTypeString = dom["_gripTypeString"].asString();
    const Dom& ids = dom["_elemIds"];
    for (size_t i = 0; ids.isArray() && i < ids.size(); ++i)
        info.elemIds.push_back(ids[i].asString());
    info.cfid = dom.has("_cfid") ? ClassFeatureID::fromDom(dom["_cfid"]) : ClassFeatureID();
    info.assetCfid = dom.has("_assetcfid") ? ClassFeatureID::fromDom(dom["_assetcfid"]) : ClassFeatureID();
    const Dom& loc = dom["_mouseLocLCS"];
    if (loc.isArray() && loc.size() == 3) {
        for (int i = 0; i < 3; ++i)
            if (loc[i].isNumber())
                info.mouseLocLCS[i] = loc[i].asDouble();
    } else {
        info.mouseLocLCS = Vec3d(0, 0, 0);
    }
    info.className = dom["_className"].asString();
    info.planView = dom["_bPlanView"].asBool(false);
    info.useAssetLevel = dom["_bUseAssetLevel"].asBool(false);
    return info;
}

} // namespace kvon
