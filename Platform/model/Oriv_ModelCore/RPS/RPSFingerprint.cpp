#include "RPSFingerprint.h"

#include <Oriv_ModelCore/GeometryBufferDom.h>

#include <Oriv_Json/Dom.h>

#include <QString>

namespace kvon::ModelCore::RPS {

namespace {

std::string rpsUtf8(const std::wstring& text)
{
    return QString::fromStdWString(text).toStdString();
}

std::wstring rpsWide(const Dom& value)
{
    return QString::fromStdString(value.asString()).toStdWString();
}

} // namespace

Dom RPSFingerprint::toDom() const
{
    Dom out = Dom::Object();
    out["RefGuid"] = rpsUtf8(refGuid);
    out["IsDefaultRPS"] = isDefaultRPS;
    Dom& list = out["Hashes"].toArray();
    for (const auto& [key, value] : hashes) {
        Dom pair = Dom::Object();
        pair["Key"] = rpsUtf8(key);
        pair["Value"] = rpsUtf8(value);
        list.append(std::move(pair));
    }
    out["Length2D"] = length2D;
    // The empty box's infinities have no JSON form: reading the missing key
    // gives the empty box back.
    if (!bbox2d.isEmpty()) {
        Dom& box = out["BBox2d"].toArray();
        for (double v : {bbox2d.min.x, bbox2d.min.y, bbox2d.max.x, bbox2d.max.y})
            box.append(v);
    }
    Dom path = to_dom(clPathInDbCS);
    if (!path.isNull())
        out["ClPathInDbCS"] = std::move(path);
    return out;
}

RPSFingerprint RPSFingerprint::fromDom(const Dom& value)
{
    RPSFingerprint f;
    if (!value.isObject())
        return f;
    f.refGuid = rpsWide(value["RefGuid"]);
    f.isDefaultRPS = value["IsDefaultRPS"].asBool(false);
    for (const Dom& pair : value["Hashes"].array())
        f.hashes[rpsWide(pair["Key"])] = rpsWide(pair["Value"]);
    f.length2D = value["Length2D"].asDouble(0.0);
    const Dom& box = value["BBox2d"];
    if (box.isArray() && box.size() == 4 && box[0].isNumber() && box[1].isNumber() && box[2].isNumber()
        && box[3].isNumber())
        f.bbox2d = BBox2d(Vec2d(box[0].asDouble(), box[1].asDouble()), Vec2d(box[2].asDouble(), box[3].asDouble()));
    if (value.has("ClPathInDbCS"))
        from_dom(value["ClPathInDbCS"], f.clPathInDbCS);
    return f;
}

} // namespace kvon::ModelCore::RPS
