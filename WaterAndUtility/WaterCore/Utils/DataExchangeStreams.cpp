// The stream network files of the watershed work: a stream Shapefile (one
// line per link, its first vertex the downstream end; "LINKNO",
// "DSLINKNO", "USLINKNO1/2", "DSNODEID", "Order", "Magnitude", "Length",
// "DOUT_START", "DOUT_END"), its connectivity tree (per line: link, the
// point numbers of its upstream and downstream ends) and the coordinates
// of those points (line n is point n; token 3 its elevation).

#include "DataExchangeUtils.h"

#include "DataExchangeFiles.h"

#include <Oriv_FeatureStore/DatabaseFdo.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

namespace kvon {

namespace {

struct StreamLink {
    std::vector<Vec3d> vertices;
    std::optional<int64_t> linkNo, downstream, upstream1, upstream2, nodeId, order, magnitude;
    std::optional<double> length, distanceStart, distanceEnd;
};

std::optional<int64_t> streamInt(const fdo::Row& row, const wchar_t* column)
{
    const fdo::Value& value = row.Get(column);
    return value.IsNull() ? std::nullopt : std::optional<int64_t>(value.AsInt64());
}

std::optional<double> streamReal(const fdo::Row& row, const wchar_t* column)
{
    const fdo::Value& value = row.Get(column);
    return value.IsNull() ? std::nullopt : std::optional<double>(value.AsReal());
}

// The links of a stream file with a line geometry; false when it cannot be read.
bool readStreamLinks(const std::wstring& path, std::vector<StreamLink>& links)
{
    if (!File::IsFile(path))
        return false;
    return exchange::ReadShapes(path, [&links](const fdo::Row& row, const GeometryBuffer& geometry) {
        StreamLink link;
        for (size_t i = 0; i < geometry.point_count(); ++i)
            link.vertices.push_back(geometry.GetPoint(i));
        link.linkNo = streamInt(row, L"LINKNO");
        link.downstream = streamInt(row, L"DSLINKNO");
        link.upstream1 = streamInt(row, L"USLINKNO1");
        link.upstream2 = streamInt(row, L"USLINKNO2");
        link.nodeId = streamInt(row, L"DSNODEID");
        link.order = streamInt(row, L"Order");
        link.magnitude = streamInt(row, L"Magnitude");
        link.length = streamReal(row, L"Length");
        link.distanceStart = streamReal(row, L"DOUT_START");
        link.distanceEnd = streamReal(row, L"DOUT_END");
        links.push_back(std::move(link));
        return true;
    }, true); // the network's attributes count also where a link has no line
}

double planLength(const Vec3d& a, const Vec3d& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// Where a point lies along the link, measured from its upstream end (its
// last vertex); segment k runs from vertex k to vertex k − 1. -1 when off it.
void locateOnStreamLink(const std::vector<Vec3d>& v, const Vec3d& p, double& distance, int& segment)
{
    distance = 0.0;
    segment = -1;
    double walked = 0.0;
    for (int k = int(v.size()) - 1; k >= 1; --k) {
        const Vec3d& a = v[size_t(k)];
        const Vec3d& b = v[size_t(k - 1)];
        const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (cross * cross <= 1e-12 && p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x)
            && p.y >= std::min(a.y, b.y) && p.y <= std::max(a.y, b.y)) {
            distance = walked + planLength(a, p);
            segment = k;
            return;
        }
        walked += planLength(a, b);
    }
}

bool pointAtStreamDistance(const std::vector<Vec3d>& v, double d, Vec3d& point, int& segment)
{
    double sum = 0.0;
    for (int k = int(v.size()) - 1; k >= 1; --k) {
        const Vec3d& a = v[size_t(k)];
        const Vec3d& b = v[size_t(k - 1)];
        const double length = planLength(a, b);
        if (length * length <= 1e-12)
            continue;
        sum += length;
        if (d <= sum) {
            const double f = (length - (sum - d)) / length;
            point = Vec3d(a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f);
            segment = k;
            return true;
        }
    }
    return false;
}

void appendUnlessRepeated(std::vector<Vec3d>& line, const Vec3d& p)
{
    const double dx = p.x - line.back().x, dy = p.y - line.back().y;
    if (dx * dx + dy * dy > 1e-12)
        line.push_back(p);
}

// A token of a whitespace-split line: the key's line (token `keyIndex`
// equal to `key`) or the line numbered `lineNumber` from 0.
QStringList streamTokens(const QString& line)
{
    return line.trimmed().split(QRegularExpression(QStringLiteral("[\t ]+")), Qt::SkipEmptyParts);
}

bool findColumnByKey(const std::wstring& file, int keyIndex, const QString& key, int valueIndex, QString& value)
{
    QFile text(QString::fromStdWString(file));
    if (!text.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&text);
    while (!in.atEnd()) {
        const QStringList tokens = streamTokens(in.readLine());
        if (keyIndex < 0 || valueIndex < 0 || keyIndex >= tokens.size() || valueIndex >= tokens.size())
            return false;
        if (tokens[keyIndex] == key) {
            value = tokens[valueIndex];
            return true;
        }
    }
    return false;
}

bool findColumnByLine(const std::wstring& file, long long lineNumber, int index, QString& value)
{
    QFile text(QString::fromStdWString(file));
    if (lineNumber < 0 || !text.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&text);
    for (long long n = 0; !in.atEnd(); ++n) {
        const QString line = in.readLine();
        if (n != lineNumber)
            continue;
        const QStringList tokens = streamTokens(line);
        if (index < 0 || index >= tokens.size())
            return false;
        value = tokens[index];
        return true;
    }
    return false;
}

// The elevation of a link's end: the tree file's point number (token
// `pointToken` of the link's line), then token 3 of that coordinates line.
bool streamEndElevation(const std::wstring& treeFile, const std::wstring& coordFile, int64_t link, int pointToken,
                        double& elevation, const char* which)
{
    QString point;
    bool ok = false;
    if (!findColumnByKey(treeFile, 0, QString::number(link), pointToken, point)) {
        KVON_LOG(Log::Error, "Failed to query in stream connectivity tree file for channel " << which << " elevation");
        return false;
    }
    const long long number = point.toLongLong(&ok);
    QString token;
    if (ok)
        ok = findColumnByLine(coordFile, number, 3, token);
    double read = 0.0;
    if (ok)
        read = token.toDouble(&ok);
    if (ok && !std::isfinite(read)) {
        KVON_LOG(Log::Error, "Failed to query in stream coordinates file for channel "
                                 << which << " elevation: point " << number << " of "
                                 << QString::fromStdWString(File::BaseName(coordFile)) << " has the elevation \""
                                 << token << "\", not a finite number");
        return false;
    }
    if (!ok)
        KVON_LOG(Log::Error, "Failed to query in stream coordinates file for channel " << which << " elevation");
    else
        elevation = read;
    return ok;
}

} // namespace

namespace {

std::wstring streamLinkName(const StreamLink& link)
{
    return link.linkNo ? std::to_wstring(*link.linkNo) : std::wstring(L"without a LINKNO");
}

// A link's length as the walk down the network counts it. None, 0 or less
// would never carry the walk to its end: refused, saying which link.
bool streamWalkLength(const StreamLink& link, double& length)
{
    if (link.length && std::isfinite(*link.length) && *link.length > 0.0) {
        length = *link.length;
        return true;
    }
    if (link.length)
        KVON_LOG(Log::Error, "Failed to extend the stream: network link " << streamLinkName(link) << " has a length of "
                                 << *link.length << " m; every link must be longer than 0");
    else
        KVON_LOG(Log::Error, "Failed to extend the stream: network link " << streamLinkName(link) << " has no length");
    return false;
}

} // namespace

bool DataExchangeUtils::ExtendStreamCrossOutlet(const std::wstring& streamFile, const std::wstring& networkFile,
                                                double length)
{
    if (streamFile.empty() || networkFile.empty() || !(length > 0.0) || !std::isfinite(length))
        return false;
    // The length is walked in metres along both files' lines, which must lie
    // in one system.
    std::shared_ptr<SRSCoordSys> streamSystem, networkSystem;
    std::wstring refused = exchange::ShapefileMetricRefusal(streamFile, &streamSystem);
    if (refused.empty())
        refused = exchange::ShapefileMetricRefusal(networkFile, &networkSystem);
    if (refused.empty() && streamSystem && networkSystem && !streamSystem->IsEquivalent(*networkSystem))
        refused = L"The stream and its network are in different coordinate systems (" + streamSystem->GetName()
                  + L", " + networkSystem->GetName() + L").";
    if (!refused.empty()) {
        KVON_LOG(Log::Error, QString::fromStdWString(refused));
        return false;
    }
    std::vector<StreamLink> streams;
    if (!readStreamLinks(streamFile, streams)) {
        KVON_LOG(Log::Error, "Failed to read the stream SHP file");
        return false;
    }
    const auto outlet = std::find_if(streams.begin(), streams.end(), [](const StreamLink& link) {
        return link.distanceEnd && *link.distanceEnd == 0.0;
    });
    if (outlet == streams.end() || outlet->vertices.empty()) {
        KVON_LOG(Log::Error, "Stream link not found");
        return false;
    }
    const Vec3d p = outlet->vertices.front();
    std::vector<StreamLink> network;
    if (!readStreamLinks(networkFile, network)) {
        KVON_LOG(Log::Error, "Failed to read the stream SHP file");
        return false;
    }
    // The network's link under the outlet: its box meets 0.5 around it.
    const BBox2d near(Vec2d(p.x - 0.5, p.y - 0.5), Vec2d(p.x + 0.5, p.y + 0.5));
    const auto under = std::find_if(network.begin(), network.end(), [&near](const StreamLink& link) {
        BBox2d reach;
        for (const Vec3d& v : link.vertices)
            reach.extend(Vec2d(v.x, v.y));
        return !reach.isEmpty() && reach.min.x <= near.max.x && reach.max.x >= near.min.x
               && reach.min.y <= near.max.y && reach.max.y >= near.min.y;
    });
    if (under == network.end()) {
        KVON_LOG(Log::Error, "Stream link not found");
        return false;
    }
    const StreamLink* last = &*under;
    double underLength = 0.0;
    if (!streamWalkLength(*under, underLength))
        return false;
    std::vector<Vec3d> line{p};
    double h = 0.0;
    int k = -1;
    locateOnStreamLink(under->vertices, p, h, k);
    const double g = length; // the stream files are in metres
    double l = underLength - h;
    if (g <= l + 1e-6) {
        Vec3d t;
        int m = 0;
        if (pointAtStreamDistance(under->vertices, g + h, t, m)) {
            for (int i = k - 1; i >= m && i >= 0; --i)
                line.push_back(under->vertices[size_t(i)]);
            appendUnlessRepeated(line, t);
        }
    } else {
        for (int i = k - 1; i >= 0; --i)
            line.push_back(under->vertices[size_t(i)]);
        // Each link once: a network that flows back into itself is refused,
        // not walked round until the length is reached.
        std::unordered_map<int64_t, size_t> byNumber;
        for (size_t i = 0; i < network.size(); ++i)
            if (network[i].linkNo)
                byNumber.emplace(*network[i].linkNo, i);
        std::vector<bool> walked(network.size(), false);
        walked[size_t(under - network.begin())] = true;
        int64_t next = under->downstream.value_or(-1);
        while (next != -1 && l < g + 1e-6) {
            const auto found = byNumber.find(next);
            if (found == byNumber.end() || network[found->second].vertices.empty()) {
                KVON_LOG(Log::Error, "Stream link not found");
                return false;
            }
            const StreamLink* link = &network[found->second];
            if (walked[found->second]) {
                KVON_LOG(Log::Error, "Failed to extend the stream: network link "
                                         << next << " is reached again downstream of link " << streamLinkName(*last)
                                         << "; the network's links form a cycle");
                return false;
            }
            walked[found->second] = true;
            double linkLength = 0.0;
            if (!streamWalkLength(*link, linkLength))
                return false;
            last = link;
            const int lastIndex = int(link->vertices.size()) - 1;
            if (g <= l + linkLength + 1e-6) {
                Vec3d t;
                int m = 0;
                if (pointAtStreamDistance(link->vertices, g - l, t, m)) {
                    for (int i = lastIndex; i >= m; --i)
                        line.push_back(link->vertices[size_t(i)]);
                    appendUnlessRepeated(line, t);
                }
                break;
            }
            for (int i = lastIndex; i >= 0; --i)
                line.push_back(link->vertices[size_t(i)]);
            l += linkLength;
            next = link->downstream.value_or(-1);
        }
    }
    if (line.size() < 2)
        return false;
    std::vector<Vec2d> plan;
    for (auto it = line.rbegin(); it != line.rend(); ++it)
        plan.emplace_back(it->x, it->y);
    exchange::ShapeRow row;
    row.geometry = exchange::LineBlob(plan);
    // The stream file's own fields only; a file without them takes the line alone.
    fdo::DatabaseFdo file;
    if (file.Connect(streamFile, nullptr, nullptr, false, true) && file.Count() > 0) {
        const auto def = file.GetTableDef(0);
        if (def->IndexOf(L"Order") >= 0)
            row.values.emplace_back(L"Order", last->order ? fdo::Value(static_cast<long long>(*last->order)) : fdo::Value::Null());
        if (def->IndexOf(L"Magnitude") >= 0)
            row.values.emplace_back(L"Magnitude",
                                    last->magnitude ? fdo::Value(static_cast<long long>(*last->magnitude)) : fdo::Value::Null());
    }
    file.Disconnect();
    return exchange::AppendToShapefile(streamFile, {row});
}

bool DataExchangeUtils::QueryStreamProperties(const std::wstring& streamFile, const std::wstring& treeFile,
                                              const std::wstring& coordFile, double& length, double& high,
                                              double& low)
{
    std::vector<StreamLink> links;
    if (!readStreamLinks(streamFile, links)) {
        KVON_LOG(Log::Error, "Failed to read the stream SHP file");
        return false;
    }
    // A distance that is no number would be taken as the channel's length.
    for (const StreamLink& link : links)
        if (link.distanceStart && !std::isfinite(*link.distanceStart)) {
            KVON_LOG(Log::Error, "Failed to get valid Main Channel Length: link "
                                     << streamLinkName(link) << " has the DOUT_START " << *link.distanceStart
                                     << ", not a finite number");
            return false;
        }
    bool anySource = false;
    std::optional<int64_t> longest;
    for (const StreamLink& link : links) {
        if (link.upstream1.value_or(0) != -1 || link.upstream2.value_or(0) != -1)
            continue;
        anySource = true;
        if (link.distanceStart.value_or(0.0) > length) {
            length = *link.distanceStart;
            longest = link.linkNo;
        }
    }
    if (!anySource) {
        KVON_LOG(Log::Error, "Failed to find most up stream link.");
        return false;
    }
    if (!(length > 0.0)) {
        KVON_LOG(Log::Error, "Failed to get valid Main Channel Length ( <= 0.0 ).");
        return false;
    }
    // A length given larger than every source's names no link: its source's
    // elevation cannot be looked up.
    if (!longest || !streamEndElevation(treeFile, coordFile, *longest, 1, high, "high"))
        return false;
    const auto outlet = std::find_if(links.begin(), links.end(),
                                     [](const StreamLink& link) { return link.nodeId && *link.nodeId == 0; });
    if (outlet == links.end() || !outlet->linkNo) {
        KVON_LOG(Log::Error, "Failed to find most down stream link.");
        return false;
    }
    return streamEndElevation(treeFile, coordFile, *outlet->linkNo, 2, low, "low");
}

bool DataExchangeUtils::IsZeroLengthStreamShapefile(const std::wstring& path)
{
    if (!File::IsFile(path)) {
        KVON_LOG(Log::Error, "The input shape file doesn't exist.");
        return false;
    }
    fdo::DatabaseFdo file;
    if (!file.Connect(path, nullptr, nullptr, false, true) || file.Count() == 0) {
        KVON_LOG(Log::Error, "Failed to read the SHP file");
        return false;
    }
    if (file.RowCount(0) != 1 || !file.BeginRead(0))
        return false;
    fdo::Row row;
    const bool read = file.ReadNext(row);
    file.EndRead();
    // The real length: a link of 0.9 m is a stream, not an empty one.
    return read && !row.Get(L"Length").IsNull() && row.Get(L"Length").AsReal() <= 0.0;
}

bool DataExchangeUtils::CalculateIntersectedPoints(const std::vector<Vec2d>& polyline, const std::wstring& path,
                                                   std::vector<Vec2d>& points)
{
    if (polyline.size() < 2 || !File::IsFile(path)) {
        KVON_LOG(Log::Error, "invalid input in CalculateIntersectedPoints");
        return false;
    }
    points.clear();
    BBox2d box;
    for (const Vec2d& p : polyline)
        box.extend(p);
    return exchange::ReadShapes(path, [&](const fdo::Row&, const GeometryBuffer& stream) {
        if (stream.geom_type() != GeometryBuffer::GT_LineString || stream.point_count() < 2)
            return true;
        const BBox2d reach = stream.GetBBox2d();
        if (reach.max.x < box.min.x || reach.min.x > box.max.x || reach.max.y < box.min.y || reach.min.y > box.max.y)
            return true;
        for (size_t i = 0; i + 1 < stream.point_count(); ++i) {
            const Vec3d p = stream.GetPoint(i), p2 = stream.GetPoint(i + 1);
            const double ux = p2.x - p.x, uy = p2.y - p.y;
            for (size_t j = 0; j + 1 < polyline.size(); ++j) {
                const double vx = polyline[j + 1].x - polyline[j].x, vy = polyline[j + 1].y - polyline[j].y;
                const double wx = polyline[j].x - p.x, wy = polyline[j].y - p.y;
                const double c = ux * vy - uy * vx;
                if (c == 0.0)
                    continue; // parallel, collinear overlaps included
                const double t = (wx * vy - wy * vx) / c;
                const double s = (wx * uy - wy * ux) / c;
                if (t >= 0.0 && t <= 1.0 && s >= 0.0 && s <= 1.0)
                    points.emplace_back(p.x + t * ux, p.y + t * uy);
            }
        }
        return true;
    });
}

} // namespace kvon
