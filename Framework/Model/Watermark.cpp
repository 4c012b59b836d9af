#include "Watermark.h"

#include <Oriv_Image/IImage.h>
#include <Oriv_Image/ImageIO.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/SideFile.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvon {

namespace {

bool watermarkReadPair(const Dom& dom, Vec2f& out)
{
    if (!dom.isArray() || dom.size() != 2 || !dom[0].isNumber() || !dom[1].isNumber())
        return false;
    const double x = dom[0].asDouble();
    const double y = dom[1].asDouble();
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e6 || std::fabs(y) > 1e6)
        return false;
    out = Vec2f(float(x), float(y));
    return true;
}

Dom watermarkPair(const Vec2f& value)
{
    Dom pair = Dom::Array();
    pair.append(double(value.x));
    pair.append(double(value.y));
    return pair;
}


} // namespace

Watermark::Watermark(const std::wstring& folder) : m_folder(folder) {}

Watermark::~Watermark() = default;

bool Watermark::IsValidName(const std::wstring& name)
{
    if (name.empty() || name == L"." || name == L".." || !File::IsPathInsideFolder(name))
        return false;
    // One file of the folder: no sub-folders, no characters a file name
    // cannot hold.
    return std::none_of(name.begin(), name.end(),
                        [](wchar_t c) { return c == L'/' || c == L'\\' || c == L'\0' || c == L':'; });
}

bool Watermark::setName(const std::wstring& name)
{
    if (!IsValidName(name))
        return false;
    m_name = name;
    return true;
}

bool Watermark::setSourceUri(const std::wstring& path)
{
    if (m_name.empty() || !File::IsFile(path))
        return false;
    std::shared_ptr<const IImage> picture = ImageIO::Load(path);
    if (!picture)
        return false;
    if (!ImageIO::SaveSideFile(getImgResourcePath(), *picture))
        return false;
    image = std::move(picture);
    m_sourceUri = path;
    return true;
}

std::wstring Watermark::getImgResourcePath() const
{
    return m_folder + m_name + L".png";
}

std::wstring Watermark::getJsonResourcePath() const
{
    return m_folder + m_name + L".json";
}

bool Watermark::toDom(Dom& dom) const
{
    if (m_name.empty())
        return false;
    dom = Dom::Object();
    dom["Name"] = QString::fromStdWString(m_name).toStdString();
    dom["SourceUri"] = QString::fromStdWString(m_sourceUri).toStdString();
    dom["Anchor"] = int(anchor);
    dom["SizeMode"] = int(sizeMode);
    dom["Position"] = watermarkPair(position);
    dom["Size"] = watermarkPair(size);
    dom["Opacity"] = opacity;
    dom["Visible"] = visible;
    return true;
}

bool Watermark::fromDom(const Dom& dom)
{
    if (!dom.isObject() || !dom["Name"].isString())
        return false;
    const std::wstring name = QString::fromStdString(dom["Name"].asString()).toStdWString();
    if (!IsValidName(name))
        return false;
    Vec2f newPosition = position;
    Vec2f newSize = size;
    if (dom.has("Position") && !watermarkReadPair(dom["Position"], newPosition))
        return false;
    if (dom.has("Size") && !watermarkReadPair(dom["Size"], newSize))
        return false;
    const int64_t newAnchor = dom["Anchor"].asInt(anchor);
    const int64_t newSizeMode = dom["SizeMode"].asInt(sizeMode);
    if (newAnchor < std::numeric_limits<int32_t>::min() || newAnchor > std::numeric_limits<int32_t>::max() ||
        newSizeMode < std::numeric_limits<int32_t>::min() || newSizeMode > std::numeric_limits<int32_t>::max())
        return false;
    const double newOpacity = dom["Opacity"].asDouble(opacity);

    m_name = name;
    m_sourceUri = QString::fromStdString(dom["SourceUri"].asString()).toStdWString();
    anchor = Anchor(newAnchor);
    sizeMode = int32_t(newSizeMode);
    position = newPosition;
    size = newSize;
    opacity = std::isfinite(newOpacity) ? std::max(0.0, std::min(1.0, newOpacity)) : 1.0;
    visible = dom["Visible"].asBool(true);
    loadImage();
    return true;
}

void Watermark::loadImage()
{
    // Only the folder's own copy: the source may be gone or elsewhere.
    image = ImageIO::LoadSideFile(getImgResourcePath(), SideFile::DataCap);
}

bool Watermark::copyPictureFrom(const std::wstring& oldName)
{
    if (!IsValidName(oldName) || oldName == m_name)
        return true;
    const QString folder = QString::fromStdWString(m_folder);
    const QString from = folder + QString::fromStdWString(oldName) + QStringLiteral(".png");
    const QString to = QString::fromStdWString(getImgResourcePath());
    std::string bytes;
    const SideFile::Status status = SideFile::Read(from.toStdWString(), SideFile::DataCap, bytes);
    if (status == SideFile::Status::Missing)
        return true; // nothing stored yet
    return status == SideFile::Status::Ok && SideFile::Write(to.toStdWString(), bytes);
}

bool Watermark::GetWatermarks(const std::wstring& folder, std::vector<std::unique_ptr<Watermark>>& watermarks)
{
    bool allRead = true;
    for (const std::wstring& file : SideFile::ListFiles(folder, L"*.json")) {
        Dom dom;
        auto watermark = std::make_unique<Watermark>(folder);
        const std::wstring name = QFileInfo(QString::fromStdWString(file)).completeBaseName().toStdWString();
        if (!IsValidName(name)) {
            allRead = false;
            continue;
        }
        // An unreadable file is set aside: the model opens without it.
        const std::wstring path = File::ConcatPaths(folder, file);
        if (SideFile::ReadJson(path, SideFile::SettingsCap, dom) != SideFile::Status::Ok) {
            allRead = false;
            continue;
        }
        if (!watermark->fromDom(dom)) {
            SideFile::SetAside(path, "it holds no watermark");
            allRead = false;
            continue;
        }
        // The file is the truth: its name is the one its picture is stored under.
        if (watermark->getName() != name) {
            watermark->setName(name);
            watermark->loadImage();
        }
        watermarks.push_back(std::move(watermark));
    }
    return allRead;
}

} // namespace kvon
