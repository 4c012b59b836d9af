#include "RPSFingerprint.h"

#include "RPSChangeSet.h"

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
    out[Keys::RefGuid] = rpsUtf8(refGuid);
    out[Keys::IsDefaultRPS] = isDefaultRPS;
    Dom& list = out[Keys::Hashes].toArray();
    for (const auto& [key, value] : hashes) {
        Dom pair = Dom::Object();
        pair[Keys::Key] = rpsUtf8(key);
        pair[Keys::Value] = rpsUtf8(value);
        list.append(std::move(pair));
    }
    out[Keys::Length2D] = length2D;
    // The empty box's infinities have no JSON form: reading the missing key
    // gives the empty box back.
    if (!bbox2d.isEmpty()) {
        Dom& box = out[Keys::BBox2d].toArray();
        for (double v : {bbox2d.min.x, bbox2d.min.y, bbox2d.max.x, bbox2d.max.y})
            box.append(v);
    }
    Dom path = to_dom(clPathInDbCS);
    if (!path.isNull())
        out[Keys::ClPathInDbCS] = std::move(path);
    return out;
}

RPSFingerprint RPSFingerprint::fromDom(const Dom& value)
{
    RPSFingerprint f;
    if (!value.isObject())
        return f;
    f.refGuid = rpsWide(value[Keys::RefGuid]);
    f.isDefaultRPS = value[Keys::IsDefaultRPS].asBool(false);
    for (const Dom& pair : value[Keys::Hashes].array())
        f.hashes[rpsWide(pair[Keys::Key])] = rpsWide(pair[Keys::Value]);
    f.length2D = value[Keys::Length2D].asDouble(0.0);
    const Dom& box = value[Keys::BBox2d];
    if (box.isArray() && box.size() == 4 && box[0].isNumber() && box[1].isNumber() && box[2].isNumber()
        && box[3].isNumber())
        f.bbox2d = BBox2d(Vec2d(box[0].asDouble(), box[1].asDouble()), Vec2d(box[2].asDouble(), box[3].asDouble()));
    if (value.has(Keys::ClPathInDbCS))
        from_dom(value[Keys::ClPathInDbCS], f.clPathInDbCS);
    return f;
}

} // namespace kvon::ModelCore::RPS
