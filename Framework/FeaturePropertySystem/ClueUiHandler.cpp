/*
 * Shows icon annotations along the points of a property and keeps them in step with it. readClue
 * fills a ClueRecord from the binding, createClueAnnotation turns that into an annotation, and
 * m_clues keeps its id and path under the property name. Later changes read a fresh record and
 * update, hide or create by that id. annoApi() can be null, so the methods that draw test it
 * first. Icons pass through clueIconPath, which checks the name, into a cache shared by all
 * handlers of the process.
 */
#include "ClueUiHandler.h"

#include <Framework/KvonApplication.h>

#include <Oriv_DesignGeometryCore/DesignGeometryClueBindingHandler.h>
#include <Oriv_DesignGeometryCore/PointList.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/PropertyList.h>
#include <Oriv_Visualization/AnnoAPI.h>

#include <QDir>
#include <QImage>
#include <QString>

#include <algorithm>
#include <mutex>

namespace kvon {
namespace DesignGeometry {

ClueUiHandler::ClueUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style)
    : FeaturePropertyUiHandlerBase(tool, std::move(journal), std::move(style))
{
}

ClueUiHandler::~ClueUiHandler()
{
    ClueUiHandler::clearAll();
}

int ClueUiHandler::clueAnnotation(const std::string& name) const
{
    const auto it = m_clues.find(name);
    return it == m_clues.end() ? AnnoAPI::InvalidID : it->second.annotation;
}

std::vector<Vec3d> ClueUiHandler::cluePath(const std::string& name) const
{
    const auto it = m_clues.find(name);
    return it == m_clues.end() ? std::vector<Vec3d>() : it->second.points;
}

bool ClueUiHandler::isAcceptableIconName(const std::wstring& iconName)
{
    // Plain substring tests, so a name such as "a..b" is refused as well. An empty name passes,
    // which is why clueIconPath handles that case before calling this.
    return iconName.find(L'/') == std::wstring::npos && iconName.find(L'\\') == std::wstring::npos
           && iconName.find(L"..") == std::wstring::npos;
}

QString ClueUiHandler::clueIconPath(const QString& dataFolder, const std::wstring& iconName)
{
    // No name simply means no icon, so this returns without the warning given for a refused one.
    if (iconName.empty())
        return QString();
    if (!isAcceptableIconName(iconName)) {
        // Model data names the icon: it must not reach outside the icon folder.
        KVON_LOG(Log::Warning, "Clue icon name refused: " + QString::fromStdWString(iconName).toStdString());
        return QString();
    }
    // On Windows, "C:\Data" with the icon "bend" becomes "C:/Data/Visual_Assets/Icons/bend.png".
    // An empty folder gets no slash, so the path stays relative instead of starting at the root.
    QString folder = QDir::fromNativeSeparators(dataFolder);
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QStringLiteral("Visual_Assets/Icons/") + QString::fromStdWString(iconName) + QStringLiteral(".png");
}

std::shared_ptr<QImage> ClueUiHandler::cachedClueIcon(const std::wstring& iconName)
{
    static std::map<std::wstring, std::shared_ptr<QImage>> cache;
    static std::mutex lock;
    KvonApplication* app = KvonApplication::Instance();
    const QString path = clueIconPath(app ? app->GetResourceDataPath() : QString(), iconName);
    if (path.isEmpty())
        return nullptr;
    // Held over lookup, loading and storing, so two threads asking for the same icon cannot both
    // load it.
    std::lock_guard<std::mutex> guard(lock);
    const auto found = cache.find(iconName);
    if (found != cache.end())
        return found->second;
    std::shared_ptr<QImage> image;
    QImage loaded(path);
    if (!loaded.isNull())
        image = std::make_shared<QImage>(std::move(loaded));
    // A failed load is stored as null too, so a missing file is tried once per process and not at
    // each redraw.
    cache[iconName] = image;
    // Callers share this one image; changing its pixels would change it for all of them.
    return image;
}

std::vector<Vec3d> ClueUiHandler::cluePoints(const Property& bindingProperty) const
{
    std::vector<Vec3d> points = PointListFromDom(bindingProperty.getValue()["_annoPts"]);
    // Points A, B, C become C, B, A when the owner asks for it. The order matters later, since
    // synchronize compares clues by their first point. Without an owner or the flag the order
    // stays as given.
    if (const auto* owner = bindingProperty.getOwner())
        if (owner->getPropertyValue("_bReversePtsForAnno").asBool(false))
            std::reverse(points.begin(), points.end());
    return points;
}

bool ClueUiHandler::readClue(const Property& bindingProperty, const Property& property, ClueRecord& record) const
{
    AnnoStyleRecord style;
    readAnnoStyle(bindingProperty, style);
    record.annoInfo = style.annoInfo;
    const auto handlers = bindingProperty.getBindingHandlers(&property);
    // Searched from the back, so the last clue handler in the list wins. When there is none the
    // result is false and only annoInfo has been filled.
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
        const auto clue = std::dynamic_pointer_cast<DesignGeometryClueBindingHandler>(*it);
        if (!clue)
            continue;
        record.iconName = Utf8ToW(clue->getClueIconName(bindingProperty));
        record.points = cluePoints(bindingProperty);
        return true;
    }
    return false;
}

int ClueUiHandler::createClueAnnotation(const ClueRecord& record)
{
    AnnoAPI* api = annoApi();
    if (!api)
        return AnnoAPI::InvalidID;
    const std::vector<Vec3d> world = local2World(record.points, false);
    AnnoConfig config;
    config.name = QString::fromStdWString(record.iconName).toStdString();
    config.style = static_cast<int>(record.annoInfo["_style"].asInt(0));
    config.alignmentMode = static_cast<int>(record.annoInfo["_alignmentMode"].asInt(0));
    config.image = cachedClueIcon(record.iconName);
    const AnnoID id = api->addAnno(config, world, false);
    // An annotation without an icon or points is still created and then hidden, so its id exists
    // and a later change can fill it in.
    if (record.points.empty() || record.iconName.empty())
        api->hideAnno(id);
    return id;
}

void ClueUiHandler::updateClue(int id, const ClueRecord& record)
{
    AnnoAPI* api = annoApi();
    if (!api)
        return;
    // If the new icon does not load, the annotation keeps the image it had.
    if (!record.iconName.empty())
        if (const std::shared_ptr<QImage> icon = cachedClueIcon(record.iconName))
            api->updateContent(id, icon);
    api->showOrHideAnno(id, !record.iconName.empty() || !record.points.empty());
    const std::vector<Vec3d> world = local2World(record.points, false);
    // Without points the annotation keeps its last position.
    if (!world.empty())
        api->updatePosition(id, world);
}

void ClueUiHandler::createUi(const Property* bindingProperty, const std::shared_ptr<Property>& property)
{
    if (!bindingProperty || !property || !annoApi() || m_clues.count(property->getName()))
        return;
    ClueRecord record;
    if (!readClue(*bindingProperty, *property, record))
        return;
    // The points are stored in local coordinates, as read; only the copy sent to the annotation
    // API goes through local2World.
    m_clues[property->getName()] = Clue{record.points, createClueAnnotation(record)};
    followChanges(property);
    FeaturePropertyUiHandlerBase::createUi(bindingProperty, property);
}

void ClueUiHandler::onPropertyChanged(const Property* property, const Dom& value)
{
    AnnoAPI* api = annoApi();
    if (!property || !api)
        return;
    const auto it = m_clues.find(property->getName());
    if (it == m_clues.end())
        return;
    for (Property* binding : property->getBindingProperties()) {
        ClueRecord record;
        if (!binding || !readClue(*binding, *property, record))
            continue;
        // An existing annotation is updated, or hidden but kept when the icon name is blank, so
        // its id can be shown again. One that was never made is created as soon as there is an
        // icon.
        if (it->second.annotation != AnnoAPI::InvalidID) {
            if (!record.iconName.empty())
                updateClue(it->second.annotation, record);
            else
                api->hideAnno(it->second.annotation);
        } else if (!record.iconName.empty()) {
            it->second.annotation = createClueAnnotation(record);
        }
    }
    FeaturePropertyUiHandlerBase::onPropertyChanged(property, value);
}

void ClueUiHandler::synchronize(const std::shared_ptr<PropertyList>& properties)
{
    AnnoAPI* api = annoApi();
    if (!api)
        return;
    std::vector<Vec2d> kept;
    // Iterates over a copy because the loop erases from m_clues.
    const auto clues = m_clues;
    for (const auto& entry : clues) {
        const std::vector<Vec3d>& path = entry.second.points;
        const Vec2d start = path.size() >= 2 ? Vec2d(path.front().x, path.front().y) : Vec2d(0, 0);
        // The limit is a squared length, so starts within 0.0001 of each other in x and y count as
        // one: (5, 5) and (5.00005, 5) give 2.5e-9, a duplicate. Height is ignored, and the clue
        // whose name sorts first is the one kept.
        const bool duplicate = std::any_of(kept.begin(), kept.end(), [&start](const Vec2d& other) {
            return (other - start).lengthSquared() <= 1e-8;
        });
        if (properties && properties->getProperty(entry.first) && !duplicate) {
            kept.push_back(start);
            continue;
        }
        AnnoID id = entry.second.annotation;
        api->removeAnno(id);
        m_clues.erase(entry.first);
        stopFollowing(entry.first);
    }
}

void ClueUiHandler::clearAll()
{
    stopFollowingAll();
    AnnoAPI* api = annoApi();
    if (!api)
        return;
    for (auto& entry : m_clues)
        api->removeAnno(entry.second.annotation);
    m_clues.clear();
}

void ClueUiHandler::removeUi(const std::vector<std::string>& names)
{
    AnnoAPI* api = annoApi();
    for (const std::string& name : names) {
        // Following stops for every name given, even one without a clue or when there is no
        // annotation API.
        stopFollowing(name);
        const auto it = m_clues.find(name);
        if (!api || it == m_clues.end())
            continue;
        api->removeAnno(it->second.annotation);
        m_clues.erase(it);
    }
}

// Hiding or showing everything leaves clues as they are; in this class their visibility follows
// only the icon name and the points.
void ClueUiHandler::hideAll() {}

void ClueUiHandler::showAll() {}

} // namespace DesignGeometry
} // namespace kvon
