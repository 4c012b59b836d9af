#include "TimelineModelQt.h"

#include "CameraPathAnimation.h"
#include "CaptionAnimation.h"
#include "CraneAnimation.h"
#include "DateTimeAnimation.h"
#include "DocumentAdapter.h"
#include "OrbitAnimation.h"
#include "PanAndZoomAnimation.h"
#include "RecordedWalkAnimation.h"
#include "StillAnimation.h"
#include "StoryboardSunSky.h"
#include "TimelineModel.h"
#include "TrackAnimation.h"
#include "ViewAdapter.h"
#include "ZoomAnimation.h"

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Log.h>

#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <set>

namespace kvon {

namespace {

QString timelineQPath(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), int(utf8.size()));
}

std::wstring timelineWPath(const std::string& utf8)
{
    return timelineQPath(utf8).toStdWString();
}

// A storyboard object read from a file; null when it is none. The object is
// taken, not copied: a storyboard may hold hundreds of thousands of items.
std::unique_ptr<Storyboard> timelineStoryboardFromDom(Dom&& object, const std::string& id,
                                                      const std::wstring& file)
{
    if (!object.isObject() || !TimelineModel::IsValidId(id))
        return nullptr;
    auto board = std::make_unique<StoryboardQt>();
    board->id = id;
    board->name = SideFile::TextValue(object, "name", std::string(), file);
    board->content = std::move(object);
    board->content["id"] = id;
    return board;
}

} // namespace

TimelineModelQt::TimelineModelQt(QObject* parent) : QObject(parent) {}

TimelineModelQt::~TimelineModelQt() = default;

std::string TimelineModelQt::DefaultJsonFilesFolder(const std::string& unverPath)
{
    std::string folder = unverPath;
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    return folder + "Stories/";
}

void TimelineModelQt::setJsonFilesFolder(const std::string& folder, bool create)
{
    m_folder = folder;
    if (!m_folder.empty() && m_folder.back() != '/')
        m_folder += '/';
    if (create && !m_folder.empty() && !SideFile::MakeFolder(timelineWPath(m_folder)))
        KVON_LOG(Log::Error, "Cannot create the storyboard folder " << m_folder);
}

const std::string& TimelineModelQt::jsonFilesFolder() const
{
    return m_folder;
}

void TimelineModelQt::startUp(ViewAdapter* view, DocumentAdapter* document)
{
    m_viewAdapter = view;
    m_documentAdapter = document;
}

ViewAdapter* TimelineModelQt::viewAdapter() const
{
    return m_viewAdapter;
}

DocumentAdapter* TimelineModelQt::documentAdapter() const
{
    return m_documentAdapter;
}

bool TimelineModelQt::load(const std::string& fileName)
{
    // A storyboard file that cannot be read is set aside by the reader and
    // left out: one damaged file never keeps the others from the model.
    std::vector<std::unique_ptr<Storyboard>> loaded;
    if (fileName.empty()) {
        if (m_folder.empty())
            return false;
        const std::wstring folder = timelineWPath(m_folder);
        for (const std::wstring& name : SideFile::ListFiles(folder, L"*.json")) {
            const std::string id = TimelineModel::ParseStoryboardFilename(QString::fromStdWString(name).toStdString());
            if (id.empty())
                continue; // not one of ours
            const std::wstring path = File::ConcatPaths(folder, name);
            Dom dom;
            std::string error;
            if (SideFile::ReadJson(path, SideFile::DataCap, dom, &error) != SideFile::Status::Ok)
                continue;
            if (std::unique_ptr<Storyboard> board = timelineStoryboardFromDom(std::move(dom), id, path))
                loaded.push_back(std::move(board));
            else
                SideFile::SetAside(path, "it holds no storyboard");
        }
    } else {
        // A folder: every JSON file in it, whatever its name (older versions
        // named them otherwise); ids come from the content.
        std::vector<std::wstring> files;
        const QFileInfo info(timelineQPath(fileName));
        if (info.isDir()) {
            const std::wstring folder = info.absoluteFilePath().toStdWString();
            for (const std::wstring& name : SideFile::ListFiles(folder, L"*.json"))
                files.push_back(File::ConcatPaths(folder, name));
        } else {
            files.push_back(info.filePath().toStdWString());
        }
        std::set<std::string> seen;
        for (const std::wstring& file : files) {
            Dom dom;
            std::string error;
            const SideFile::Status status = SideFile::ReadJson(file, SideFile::DataCap, dom, &error);
            if (status == SideFile::Status::Missing) {
                KVON_LOG(Log::Error, "Cannot read the storyboards " << QString::fromStdWString(file));
                return false;
            }
            if (status != SideFile::Status::Ok)
                continue;
            Dom list;
            if (dom.has("storyboards"))
                list = std::move(dom["storyboards"]);
            else
                list.append(std::move(dom));
            if (!list.isArray()) {
                SideFile::SetAside(file, "it holds no storyboard");
                continue;
            }
            for (Dom& object : list.array()) {
                std::string id = object["id"].asString();
                if (!TimelineModel::IsValidId(id) || seen.count(id))
                    id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
                auto board = timelineStoryboardFromDom(std::move(object), id, file);
                if (!board) {
                    KVON_LOG(Log::Warning, "A storyboard in " << QString::fromStdWString(file) << " was left out");
                    continue;
                }
                seen.insert(id);
                loaded.push_back(std::move(board));
            }
        }
    }
    for (const auto& board : m_storyboards)
        release(board.get());
    m_storyboards = std::move(loaded);
    for (const auto& board : m_storyboards)
        adopt(static_cast<StoryboardQt*>(board.get()));
    Q_EMIT storyboardsChanged();
    // The current storyboard is a new object now, or gone.
    if (!m_currentId.empty()) {
        if (!storyboard(m_currentId))
            m_currentId.clear();
        Q_EMIT currentStoryboardChanged(m_currentId);
    }
    return true;
}

bool TimelineModelQt::save()
{
    if (!saveJsonOnly(nullptr))
        return false;
    // Files of storyboards that are gone go too.
    const std::wstring folder = timelineWPath(m_folder);
    bool ok = true;
    for (const std::wstring& name : SideFile::ListFiles(folder, L"*.json")) {
        const std::string id = TimelineModel::ParseStoryboardFilename(QString::fromStdWString(name).toStdString());
        if (!id.empty() && !storyboard(id) && !SideFile::Remove(File::ConcatPaths(folder, name))) {
            KVON_LOG(Log::Warning, "Cannot remove the storyboard file " << QString::fromStdWString(name));
            ok = false;
        }
    }
    return ok;
}

bool TimelineModelQt::saveJsonOnly(const std::vector<std::string>* storyboardIds)
{
    if (m_folder.empty())
        return false;
    bool ok = true;
    for (const auto& board : m_storyboards) {
        if (storyboardIds &&
            std::find(storyboardIds->begin(), storyboardIds->end(), board->id) == storyboardIds->end())
            continue;
        // Written in place rather than from a copy: the content may be large.
        Dom& content = board->content;
        if (!content.isObject())
            content = Dom::Object();
        content["id"] = board->id;
        content["name"] = board->name;
        const std::wstring path = timelineWPath(m_folder + TimelineModel::StoryboardFilename(board->id));
        if (!SideFile::WriteJson(path, content)) {
            KVON_LOG(Log::Error, "Cannot write the storyboard " << board->id);
            ok = false;
        }
    }
    return ok;
}

const std::vector<std::unique_ptr<Storyboard>>& TimelineModelQt::storyboards() const
{
    return m_storyboards;
}

Storyboard* TimelineModelQt::storyboard(const std::string& id) const
{
    for (const auto& board : m_storyboards)
        if (board->id == id)
            return board.get();
    return nullptr;
}

Storyboard* TimelineModelQt::addStoryboard(const std::string& name)
{
    auto board = std::make_unique<StoryboardQt>();
    board->id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    board->name = name;
    board->content = Dom::Object();
    board->content["id"] = board->id;
    board->content["name"] = name;
    adopt(board.get());
    m_storyboards.push_back(std::move(board));
    Storyboard* added = m_storyboards.back().get();
    const TimelineID id = added->id;
    Q_EMIT storyboardsChanged();
    Q_EMIT storyboardAdded(id);
    return added;
}

bool TimelineModelQt::importStoryboard(const std::string& path)
{
    const std::wstring file = timelineQPath(path).toStdWString();
    Dom dom;
    std::string error;
    if (SideFile::ReadJson(file, SideFile::DataCap, dom, &error) != SideFile::Status::Ok) {
        KVON_LOG(Log::Warning, "Cannot import the storyboards of " << QString::fromStdWString(file) << ": "
                                                                   << QString::fromStdString(error));
        return false;
    }
    Dom list;
    if (dom.isObject() && dom.has("storyboards"))
        list = std::move(dom["storyboards"]);
    else
        list.append(std::move(dom));
    if (!list.isArray() || list.array().empty())
        return false;
    std::vector<std::unique_ptr<Storyboard>> imported;
    std::set<std::string> taken;
    for (Dom& object : list.array()) {
        std::string id = object.isObject() ? object["id"].asString() : std::string();
        if (!TimelineModel::IsValidId(id) || storyboard(id) || taken.count(id))
            id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
        // The user's file is outside input: read, never set aside or rewritten.
        std::unique_ptr<Storyboard> board = timelineStoryboardFromDom(std::move(object), id, file);
        if (!board) {
            KVON_LOG(Log::Warning, "No storyboard in " << QString::fromStdWString(file));
            return false;
        }
        taken.insert(id);
        imported.push_back(std::move(board));
    }
    for (std::unique_ptr<Storyboard>& board : imported) {
        adopt(static_cast<StoryboardQt*>(board.get()));
        const TimelineID id = board->id;
        m_storyboards.push_back(std::move(board));
        Q_EMIT storyboardsChanged();
        Q_EMIT storyboardAdded(id);
    }
    return true;
}

bool TimelineModelQt::exportStoryboard(const TimelineID& id, const std::string& path, std::string* error) const
{
    const Storyboard* board = storyboard(id);
    if (!board) {
        if (error)
            *error = "no such storyboard";
        return false;
    }
    Dom content = board->content.isObject() ? board->content : Dom::Object();
    content["id"] = board->id;
    content["name"] = board->name;
    // The user chose this file: a plain save, not the model folder's guarded one.
    QSaveFile file(timelineQPath(path));
    const std::string text = content.ToJson("\t", "\r\n");
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size())
        || !file.commit()) {
        if (error)
            *error = file.errorString().toStdString();
        KVON_LOG(Log::Warning, "Cannot export the storyboard " << QString::fromStdString(id) << " to "
                                                                 << timelineQPath(path) << ": " << file.errorString());
        return false;
    }
    return true;
}

bool TimelineModelQt::removeStoryboard(const std::string& id)
{
    const auto it = std::find_if(m_storyboards.begin(), m_storyboards.end(),
                                 [&](const std::unique_ptr<Storyboard>& b) { return b->id == id; });
    if (it == m_storyboards.end())
        return false;
    const TimelineID removed = id; // `id` may be the storyboard's own
    release(it->get());
    m_storyboards.erase(it);
    const bool wasCurrent = removed == m_currentId;
    if (wasCurrent)
        m_currentId.clear();
    Q_EMIT storyboardsChanged();
    Q_EMIT storyboardDeleted(removed);
    if (wasCurrent)
        Q_EMIT currentStoryboardChanged(m_currentId);
    return true;
}

StoryboardQt* TimelineModelQt::getStoryboardById(const TimelineID& id) const
{
    return dynamic_cast<StoryboardQt*>(storyboard(id));
}

StoryboardQt* TimelineModelQt::getStoryboardByName(const std::string& name) const
{
    for (const auto& board : m_storyboards)
        if (board->name == name)
            return dynamic_cast<StoryboardQt*>(board.get());
    return nullptr;
}

std::vector<std::string> TimelineModelQt::getStoryboardNames() const
{
    std::vector<std::string> names;
    names.reserve(m_storyboards.size());
    for (const auto& board : m_storyboards)
        names.push_back(board->name);
    return names;
}

StoryboardQt* TimelineModelQt::currentStoryboard() const
{
    return m_currentId.empty() ? nullptr : getStoryboardById(m_currentId);
}

bool TimelineModelQt::setCurrentStoryboard(const TimelineID& id)
{
    if (!id.empty() && !getStoryboardById(id))
        return false;
    if (id == m_currentId)
        return true;
    if (StoryboardQt* previous = currentStoryboard())
        previous->stopHere();
    m_currentId = id;
    Q_EMIT currentStoryboardChanged(m_currentId);
    return true;
}

void TimelineModelQt::setRenderingActive(const std::string& clientKey, bool active)
{
    if (active)
        m_renderingClients.insert(clientKey);
    else
        m_renderingClients.erase(clientKey);
}

bool TimelineModelQt::isPlaying() const
{
    for (const auto& board : m_storyboards)
        if (auto* playing = dynamic_cast<StoryboardQt*>(board.get()); playing && playing->isPlaying())
            return true;
    return false;
}

void TimelineModelQt::adopt(StoryboardQt* board)
{
    connect(board, &StoryboardQt::playingChanged, this, &TimelineModelQt::playChanged);
    // The view draws the played storyboard's next frame.
    connect(board, &StoryboardQt::playTimeChanged, this, [this, board] {
        if (m_viewAdapter && board->isPlaying() && board->id == m_currentId)
            m_viewAdapter->requestUpdate();
    });
}

void TimelineModelQt::release(Storyboard* board)
{
    // Stopped while the timeline still hears it: a player learns it stopped.
    if (auto* playing = dynamic_cast<StoryboardQt*>(board))
        playing->stopHere();
}

TimelineModelQt::UndoLock::UndoLock(TimelineModelQt* model) : m_model(model)
{
    if (m_model)
        ++m_model->m_undoLocks;
}

TimelineModelQt::UndoLock::~UndoLock()
{
    if (m_model)
        --m_model->m_undoLocks;
}

void TimelineModelQt::undoCheckpoint(const wchar_t* text, const TimelineID& storyboardId)
{
    if (isUndoLocked() || !m_documentAdapter)
        return;
    const std::vector<std::string> ids{storyboardId};
    m_documentAdapter->undoCheckpoint(text, storyboardId.empty() ? nullptr : &ids);
}

void TimelineModelQt::undoCheckpoint(const wchar_t* text, const std::vector<TimelineID>& storyboardIds)
{
    if (isUndoLocked() || !m_documentAdapter)
        return;
    m_documentAdapter->undoCheckpoint(text, &storyboardIds);
}

void TimelineModelQt::applyUndoRedo()
{
    load(std::string());
    if (m_viewAdapter)
        m_viewAdapter->requestUpdate();
}

void TimelineModelQt::reloadThumbnail(const std::string& storyboardId)
{
    Q_EMIT thumbnailChanged(QString::fromStdString(storyboardId));
}

namespace {

// `v` turned by `degrees` about the unit `axis` (right-handed).
Vec3d timelineTurned(const Vec3d& v, const Vec3d& axis, double degrees)
{
    const double a = degrees * M_PI / 180.0;
    return v * std::cos(a) + axis.cross(v) * std::sin(a) + axis * (axis.dot(v) * (1.0 - std::cos(a)));
}

// The starting view's own frame: where it looks, its right and its up.
struct TimelineAxes {
    Vec3d forward, right, up;
};

TimelineAxes timelineAxes(const TimelineViewInfo& view)
{
    TimelineAxes axes;
    axes.up = view.zAxis.length() > 1e-12 ? view.zAxis.normalized() : Vec3d(0.0, 0.0, 1.0);
    const Vec3d look = view.camera.target - view.camera.eye;
    axes.forward = look.length() > 1e-12 ? look.normalized() : view.yAxis.normalized();
    const Vec3d right = axes.forward.cross(axes.up);
    axes.right = right.length() > 1e-9 ? right.normalized() : view.xAxis.normalized();
    return axes;
}

// The orbit `s` (0 to 1) of the way through: the camera circles the point it
// looks at, about the view's up axis and then up or down over it.
TimelineCamera timelineOrbit(const OrbitAnimation& orbit, double s)
{
    const TimelineViewInfo view = orbit.getView();
    TimelineCamera camera = view.camera;
    const Vec3d up = view.zAxis.normalized();
    Vec3d offset = timelineTurned(camera.eye - camera.target, up, orbit.getLeftRightAngle() * s);
    const Vec3d side = offset.cross(up);
    if (side.length() > 1e-9)
        offset = timelineTurned(offset, side.normalized(), orbit.getUpDownAngle() * s);
    camera.eye = camera.target + offset;
    camera.up = up;
    return camera;
}

// The camera moved by `offset`; the point it looks at too, unless it keeps
// looking at it.
TimelineCamera timelineMoved(const TimelineCamera& start, const Vec3d& offset, bool keepTarget)
{
    TimelineCamera camera = start;
    camera.eye = start.eye + offset;
    if (!keepTarget)
        camera.target = start.target + offset;
    return camera;
}

// Where a recorded walk is `since` seconds in: between the two recorded
// cameras around that moment.
TimelineCamera timelineWalk(const RecordedWalkAnimation& walk, double since)
{
    const std::vector<TimelineCamera> cameras = walk.getRecordedCameras();
    const std::vector<double> times = walk.getElapsedTimes();
    const size_t n = std::min(cameras.size(), times.size());
    if (n == 0)
        return walk.getView().camera;
    size_t next = 0;
    while (next < n && times[next] <= since)
        ++next;
    if (next == 0)
        return cameras[0];
    if (next == n)
        return cameras[n - 1];
    const double span = times[next] - times[next - 1];
    const double f = span > 0.0 ? (since - times[next - 1]) / span : 1.0;
    const TimelineCamera& a = cameras[next - 1];
    const TimelineCamera& b = cameras[next];
    TimelineCamera camera;
    camera.eye = a.eye + (b.eye - a.eye) * f;
    camera.target = a.target + (b.target - a.target) * f;
    camera.up = a.up + (b.up - a.up) * f;
    return camera;
}

// The camera of one of the simple moves, `s` (0 to 1) of the way through.
bool timelineSimpleMove(const StoryboardItem& item, double s, TimelineCamera& camera)
{
    const TimelineViewInfo view = item.getView();
    const TimelineAxes axes = timelineAxes(view);
    const TimelineCamera& start = view.camera;
    if (auto* crane = dynamic_cast<const CraneAnimation*>(&item)) {
        const Vec3d offset = axes.up * ((crane->isUp() ? 1.0 : -1.0) * crane->getUpDownDistance() * s)
                             + axes.right * (crane->getLeftRightDistance() * s)
                             + axes.forward * (crane->getInOutDistance() * s);
        camera = timelineMoved(start, offset, crane->isLookAtCenter());
    } else if (auto* orbit = dynamic_cast<const OrbitAnimation*>(&item)) {
        camera = timelineOrbit(*orbit, s);
    } else if (auto* look = dynamic_cast<const LookAnimation*>(&item)) {
        // The head turns: to the right and up for positive angles.
        Vec3d direction = timelineTurned(start.target - start.eye, axes.up, -look->getLeftRightAngle() * s);
        const Vec3d side = direction.cross(axes.up);
        if (side.length() > 1e-9)
            direction = timelineTurned(direction, side.normalized(), look->getUpDownAngle() * s);
        camera = start;
        camera.target = start.eye + direction;
        camera.up = axes.up;
    } else if (auto* pan = dynamic_cast<const PanAndZoomAnimation*>(&item)) {
        camera = timelineMoved(start,
                               axes.right * (pan->getLeftRightDistance() * s) + axes.up * (pan->getUpDownDistance() * s)
                                   + axes.forward * (pan->getInOutDistance() * s),
                               false);
    } else if (auto* track = dynamic_cast<const TrackAnimation*>(&item)) {
        camera = timelineMoved(start, axes.right * ((track->isRight() ? 1.0 : -1.0) * track->getDistance() * s),
                               track->isLookAtCenter());
    } else if (auto* zoom = dynamic_cast<const ZoomAnimation*>(&item)) {
        // Zooming in stops short of the point looked at, never passes it.
        const double room = std::max(0.0, (start.target - start.eye).length() * 0.99);
        const double along = zoom->isOut() ? -zoom->getDistance() * s : std::min(zoom->getDistance() * s, room);
        camera = timelineMoved(start, axes.forward * along, true);
    } else if (dynamic_cast<const StillAnimation*>(&item)) {
        camera = start;
    } else {
        return false;
    }
    return true;
}

// How far a fade or dissolve into the next item is at `time`: it darkens
// over the last half of its duration before the item ends and clears over
// the first half after. A dissolve has no picture of the item before it to
// blend from here, so it passes through black as a fade does.
double timelineFadeOpacity(const StoryboardItem& item, double time)
{
    auto* canvas = dynamic_cast<const CanvasItem*>(&item);
    const double length = canvas ? canvas->getTransitionDuration() : 0.0;
    if (!canvas || canvas->getTransitionType() == 0 || !(length > 0.0))
        return 0.0;
    const double end = item.getStartTime() + item.getDuration();
    const double half = length / 2.0;
    const double away = std::abs(time - end);
    return away >= half ? 0.0 : 1.0 - away / half;
}

} // namespace

bool TimelineModelQt::itemCamera(StoryboardItem& item, double since, TimelineCamera& camera) const
{
    const double duration = item.getDuration();
    const double s = duration > 0.0 ? std::clamp(since / duration, 0.0, 1.0) : 1.0;
    if (auto* path = dynamic_cast<CameraPathAnimation*>(&item))
        return m_cameraPath && m_cameraPath(path->getPathKeys(), since, camera);
    if (auto* walk = dynamic_cast<const RecordedWalkAnimation*>(&item)) {
        camera = timelineWalk(*walk, since);
        return true;
    }
    return timelineSimpleMove(item, s, camera);
}

void TimelineModelQt::render(double, TimelineFrame& frame)
{
    StoryboardQt* board = currentStoryboard();
    if (!board || !board->isPlaying())
        return;
    const double time = board->playTime();
    // The move playing at that time (of overlapping ones, the later), else
    // the last one that ended before it; captions and date/time items play
    // beside the moves.
    StoryboardItem* playing = nullptr;
    StoryboardItem* ended = nullptr;
    const DateTimeAnimation* sun = nullptr;
    double sunStart = 0.0, opacity = 0.0;
    std::map<std::string, std::string> looks;
    for (StoryboardItem* item : board->getItems()) {
        const double start = item->getStartTime(), end = start + item->getDuration();
        if (auto* caption = dynamic_cast<CaptionAnimation*>(item)) {
            if (time < start || time > end)
                continue;
            TextContent text = caption->getContent();
            const double fade = caption->getFadeDuration();
            if (fade > 0.0)
                text.opacity = std::clamp(std::min(time - start, end - time) / fade, 0.0, 1.0);
            // Drawn anew only when its picture changes, not its opacity.
            const std::string look = text.text + '\n' + std::to_string(text.fontPixels) + ' '
                                     + std::to_string(text.color[0]) + ' ' + std::to_string(text.color[1]) + ' '
                                     + std::to_string(text.color[2]);
            const auto before = m_captionLooks.find(text.key);
            text.changed = before == m_captionLooks.end() || before->second != look;
            looks[text.key] = look;
            frame.texts.push_back(std::move(text));
            continue;
        }
        if (auto* dateTime = dynamic_cast<DateTimeAnimation*>(item)) {
            // The one started last that has started rules; it holds after its end.
            if (start <= time && (!sun || start >= sunStart)) {
                sun = dateTime;
                sunStart = start;
            }
            continue;
        }
        if (start <= time && time <= end)
            playing = item;
        else if (end < time && (!ended || end >= ended->getStartTime() + ended->getDuration()))
            ended = item;
        opacity = std::max(opacity, timelineFadeOpacity(*item, time));
    }
    m_captionLooks = std::move(looks);
    if (!frame.texts.empty())
        frame.textSwitch[0] = frame.textSwitch[1] = true;
    const StoryboardSunSky global = StoryboardSunSky::Of(*board);
    if (sun) {
        const double duration = sun->getDuration();
        const double since = time - sun->getStartTime();
        sun->dateTimeAt(duration > 0.0 ? since / duration : 1.0, frame.year, frame.dayOfYear, frame.hours);
        frame.sunSwitch[0] = frame.sunSwitch[1] = true;
    } else if (global.sunEnabled) {
        frame.year = global.year;
        frame.dayOfYear = global.dayOfYear;
        frame.hours = global.hours;
        frame.sunSwitch[0] = frame.sunSwitch[1] = true;
    }
    if (global.skyEnabled) {
        // In the order the view takes them: cloudiness, cloud angle, cloud speed.
        frame.sky[0] = global.cloudiness;
        frame.sky[1] = global.cloudAngle;
        frame.sky[2] = global.cloudSpeed;
        frame.skySwitch[0] = frame.skySwitch[1] = true;
    }
    if (opacity > 0.0) {
        frame.fadeSwitch[0] = frame.fadeSwitch[1] = true;
        std::fill(std::begin(frame.fadeColor), std::end(frame.fadeColor), 0.0f);
        frame.fadeOpacity = opacity;
    }
    TimelineCamera camera;
    if (playing) {
        if (!itemCamera(*playing, time - playing->getStartTime(), camera))
            return;
    } else {
        // Between items the camera stays where the last move left it, or
        // goes back to that move's start when it says so.
        auto* simple = dynamic_cast<SimpleAnimationItem*>(ended);
        if (!simple || simple->getTargetCameraPosition() != 1)
            return;
        camera = simple->getView().camera;
    }
    frame.cameraSwitch[0] = frame.cameraSwitch[1] = true;
    frame.camera = camera;
}

} // namespace kvon
