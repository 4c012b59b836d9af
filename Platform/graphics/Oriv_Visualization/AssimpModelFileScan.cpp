#include "AssimpModelFileScan.h"

#include "ModelMesh.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

namespace kvon {

namespace {

using ScanVerdict = AssimpModelScanResult::Verdict;

AssimpModelScanResult modelScanFail(ScanVerdict verdict, const std::wstring& why)
{
    return {verdict, why};
}

std::wstring modelScanText(const std::string& utf8)
{
    return QString::fromStdString(utf8).toStdWString();
}

// Nodes by index, each with its children (a child named twice is
// instanced twice), and the nodes the scenes start from.
struct ModelNodeGraph {
    std::vector<std::vector<int>> children;
    std::vector<int> roots;
    bool rootsKnown = false; // else every node without a parent is a root

    int add()
    {
        children.emplace_back();
        return int(children.size()) - 1;
    }
};

// The nodes Assimp would build for the graph, each shared node once per
// path to it; refused when it loops, is deeper than the limit or builds
// more nodes than the limit. Iterative: the graph is the file's.
AssimpModelScanResult modelNodeGraphCheck(const ModelNodeGraph& graph, const ModelMeshLimits& limits)
{
    const size_t n = graph.children.size();
    const uint64_t cap = uint64_t(limits.maxNodes) + 1;
    std::vector<uint64_t> built(n, 0);
    std::vector<int> depth(n, 0);
    std::vector<uint8_t> state(n, 0); // 0 unseen, 1 on the path, 2 done
    std::vector<std::pair<int, size_t>> path;
    for (size_t start = 0; start < n; ++start) {
        if (state[start] != 0)
            continue;
        path.emplace_back(int(start), 0);
        state[start] = 1;
        while (!path.empty()) {
            auto& [node, next] = path.back();
            const std::vector<int>& kids = graph.children[size_t(node)];
            if (next < kids.size()) {
                const int child = kids[next++];
                if (state[size_t(child)] == 1)
                    return modelScanFail(ScanVerdict::Refused, L"its nodes contain themselves (a node is its own "
                                                               L"ancestor through its children or instances).");
                if (state[size_t(child)] == 0) {
                    state[size_t(child)] = 1;
                    path.emplace_back(child, 0);
                }
                continue;
            }
            uint64_t count = 1;
            int deepest = 0;
            for (int child : kids) {
                count = std::min(cap, count + built[size_t(child)]);
                deepest = std::max(deepest, depth[size_t(child)]);
            }
            built[size_t(node)] = count;
            depth[size_t(node)] = deepest + 1;
            state[size_t(node)] = 2;
            path.pop_back();
        }
    }
    std::vector<int> roots = graph.roots;
    if (!graph.rootsKnown) {
        std::vector<uint8_t> isChild(n, 0);
        for (const auto& kids : graph.children)
            for (int child : kids)
                isChild[size_t(child)] = 1;
        for (size_t k = 0; k < n; ++k)
            if (!isChild[k])
                roots.push_back(int(k));
    }
    uint64_t total = 0;
    int deepest = 0;
    for (int root : roots) {
        total = std::min(cap, total + built[size_t(root)]);
        deepest = std::max(deepest, depth[size_t(root)]);
    }
    if (deepest > limits.maxNodeDepth)
        return modelScanFail(ScanVerdict::Refused, L"its nodes nest " + std::to_wstring(deepest)
                                                       + L" levels deep, more than the "
                                                       + std::to_wstring(limits.maxNodeDepth) + L" a model may have.");
    if (total > limits.maxNodes)
        return modelScanFail(ScanVerdict::Refused, L"its shared nodes make more than "
                                                       + std::to_wstring(limits.maxNodes)
                                                       + L" node instances, more than a model may have.");
    return {};
}

// ---------------------------------------------------------------------------
// COLLADA

// 1: the element holds whole numbers (indices, counts), 2: real numbers; 0: neither.
int modelColladaNumbers(const QStringRef& name)
{
    static const char* const whole[] = {"p", "vcount", "v", "h"};
    static const char* const real[] = {"matrix", "translate", "rotate", "scale", "lookat", "skew"};
    for (const char* n : whole)
        if (name == QLatin1String(n))
            return 1;
    for (const char* n : real)
        if (name == QLatin1String(n))
            return 2;
    return 0;
}

// Whether [b, e) is a number as Assimp's parsers take it: whole (an
// optional sign and digits) or real (also a point, an exponent, nan, inf).
bool modelColladaNumber(const QChar* b, const QChar* e, bool real)
{
    if (b != e && (*b == QLatin1Char('-') || *b == QLatin1Char('+')))
        ++b;
    const auto digits = [&] {
        const QChar* from = b;
        while (b != e && b->unicode() >= '0' && b->unicode() <= '9')
            ++b;
        return b - from;
    };
    if (!real)
        return digits() > 0 && b == e;
    const QString rest = QString::fromRawData(b, int(e - b)).toLower();
    if (rest == QLatin1String("nan") || rest == QLatin1String("inf") || rest == QLatin1String("infinity"))
        return true;
    auto count = digits();
    if (b != e && *b == QLatin1Char('.')) {
        ++b;
        count += digits();
    }
    if (count == 0)
        return false;
    if (b != e && (*b == QLatin1Char('e') || *b == QLatin1Char('E'))) {
        ++b;
        if (b != e && (*b == QLatin1Char('-') || *b == QLatin1Char('+')))
            ++b;
        if (digits() == 0)
            return false;
    }
    return b == e;
}

// The first word of `text` that is no number; empty when every word is one.
QString modelColladaJunk(const QString& text, bool real)
{
    const QChar* at = text.constData();
    const QChar* const end = at + text.size();
    while (at != end) {
        while (at != end && at->isSpace())
            ++at;
        const QChar* word = at;
        while (at != end && !at->isSpace())
            ++at;
        if (word != at && !modelColladaNumber(word, at, real))
            return QString(word, int(std::min<ptrdiff_t>(at - word, 16)));
    }
    return {};
}

AssimpModelScanResult modelScanCollada(const std::string& bytes, const ModelMeshLimits& limits)
{
    QXmlStreamReader xml(QByteArray::fromRawData(bytes.data(), int(bytes.size())));
    ModelNodeGraph graph;
    graph.rootsKnown = true;
    std::multimap<QString, int> nodeById;
    std::vector<std::pair<int, QString>> instances; // (node, id it instances)
    std::vector<int> openNodes;
    std::map<QString, uint64_t> arrayValues; // the values Assimp reads of each array
    struct Accessor {
        QString source;
        uint64_t count, stride, offset, params;
    };
    std::vector<Accessor> accessors;
    int depth = 0, visualScenes = 0;
    const auto number = [](const QStringRef& text, uint64_t fallback) {
        bool ok = false;
        const qulonglong v = text.toULongLong(&ok);
        return ok ? uint64_t(v) : fallback;
    };
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
            if (xml.name() == QLatin1String("node") && !openNodes.empty())
                openNodes.pop_back();
            else if (xml.name() == QLatin1String("visual_scene"))
                --visualScenes;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (++depth > 2 * limits.maxNodeDepth + 16)
            return modelScanFail(ScanVerdict::Refused, L"its XML nests deeper than "
                                                           + std::to_wstring(2 * limits.maxNodeDepth + 16)
                                                           + L" levels.");
        const QStringRef name = xml.name();
        const QXmlStreamAttributes attributes = xml.attributes();
        if (name == QLatin1String("visual_scene")) {
            ++visualScenes;
        } else if (name == QLatin1String("node")) {
            const int node = graph.add();
            // Assimp finds an instanced node by its id or its name: each
            // node so named counts.
            for (const char* key : {"id", "name", "sid"}) {
                const QString name = attributes.value(QLatin1String(key)).toString();
                if (!name.isEmpty())
                    nodeById.emplace(name, node);
            }
            if (!openNodes.empty())
                graph.children[size_t(openNodes.back())].push_back(node);
            else if (visualScenes > 0)
                graph.roots.push_back(node);
            openNodes.push_back(node);
        } else if (name == QLatin1String("instance_node") && !openNodes.empty()) {
            QString url = attributes.value(QLatin1String("url")).toString();
            if (url.startsWith(QLatin1Char('#')))
                url.remove(0, 1);
            instances.emplace_back(openNodes.back(), url);
        } else if (name.endsWith(QLatin1String("_array"))) {
            const QString id = attributes.value(QLatin1String("id")).toString();
            const QStringRef countText = attributes.value(QLatin1String("count"));
            // Without a count Assimp reads no values: accessors then reach past them.
            const uint64_t count = number(countText, 0);
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            --depth;
            // Each value takes a character and a separator: a count beyond
            // that is a claim, reserved for before it is read.
            if (count > uint64_t(text.size()) / 2 + 1)
                return modelScanFail(ScanVerdict::Refused, L"its array '" + id.toStdWString() + L"' claims "
                                                               + std::to_wstring(count) + L" values in "
                                                               + std::to_wstring(text.size()) + L" characters.");
            if (!id.isEmpty())
                arrayValues[id] = count;
            if (name == QLatin1String("float_array") || name == QLatin1String("int_array")) {
                const QString junk = modelColladaJunk(text, name == QLatin1String("float_array"));
                if (!junk.isEmpty())
                    return modelScanFail(ScanVerdict::Refused, L"its array '" + id.toStdWString() + L"' holds '"
                                                                   + junk.toStdWString() + L"', no number.");
            }
        } else if (modelColladaNumbers(name) != 0) {
            // Assimp's number parsers stop without moving on at a character
            // they do not take, and wait there for good.
            const bool real = modelColladaNumbers(name) == 2;
            const QString element = name.toString();
            const QString junk = modelColladaJunk(xml.readElementText(QXmlStreamReader::IncludeChildElements), real);
            --depth;
            if (!junk.isEmpty())
                return modelScanFail(ScanVerdict::Refused, L"its <" + element.toStdWString() + L"> holds '"
                                                               + junk.toStdWString() + L"', no number.");
        } else if (name == QLatin1String("accessor")) {
            QString source = attributes.value(QLatin1String("source")).toString();
            if (source.startsWith(QLatin1Char('#')))
                source.remove(0, 1);
            accessors.push_back({source, number(attributes.value(QLatin1String("count")), 0),
                                 number(attributes.value(QLatin1String("stride")), 1),
                                 number(attributes.value(QLatin1String("offset")), 0), 0});
        } else if (name == QLatin1String("param") && !accessors.empty()) {
            ++accessors.back().params;
        }
    }
    if (xml.hasError())
        return modelScanFail(ScanVerdict::Unreadable, L"it is not well-formed XML (line "
                                                          + std::to_wstring(xml.lineNumber()) + L": "
                                                          + xml.errorString().toStdWString() + L").");
    for (const auto& [node, id] : instances) {
        std::vector<int>& children = graph.children[size_t(node)];
        const auto [first, last] = nodeById.equal_range(id);
        std::set<int> targets;
        for (auto it = first; it != last; ++it)
            if (targets.insert(it->second).second)
                children.push_back(it->second);
    }
    for (const Accessor& accessor : accessors) {
        const auto array = arrayValues.find(accessor.source);
        if (array == arrayValues.end() || accessor.count == 0)
            continue;
        // Assimp reads each element's values from offset + index * stride on.
        const uint64_t width = std::max<uint64_t>({accessor.params, accessor.stride, 1});
        const uint64_t reach = accessor.offset + (accessor.count - 1) * accessor.stride + width;
        if (accessor.count > array->second || reach > array->second)
            return modelScanFail(ScanVerdict::Refused, L"its accessor of '" + accessor.source.toStdWString()
                                                           + L"' reads past the " + std::to_wstring(array->second)
                                                           + L" values the array holds.");
    }
    return modelNodeGraphCheck(graph, limits);
}

// ---------------------------------------------------------------------------
// glTF (JSON, and the JSON chunk of a binary file)

// Reads the node graph of a glTF 2 file (nodes by index) or a glTF 1 file
// (nodes by name) without building the document.
class ModelGltfSax : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit ModelGltfSax(int maxDepth) : m_maxDepth(maxDepth) { }

    ModelNodeGraph graph;
    std::string error;

    bool null() override { return true; }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t v) override { return v >= 0 ? reference(std::to_string(v)) : value(); }
    bool number_unsigned(number_unsigned_t v) override { return reference(std::to_string(v)); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t& v) override { return reference(v); }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override { return open(true); }
    bool key(string_t& k) override
    {
        m_frames.back().key = k;
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override
    {
        error = "at byte " + std::to_string(position) + ": " + e.what();
        return false;
    }

    // Children and scene roots named by the file, resolved once all nodes are
    // known. A name given twice (a key repeated) names every node so named:
    // which one Assimp's JSON reader takes is its own affair.
    void resolve()
    {
        for (const auto& [node, name] : m_children) {
            const auto [first, last] = m_nodeByName.equal_range(name);
            for (auto it = first; it != last; ++it)
                graph.children[size_t(node)].push_back(it->second);
        }
        for (const std::string& name : m_roots) {
            const auto [first, last] = m_nodeByName.equal_range(name);
            for (auto it = first; it != last; ++it)
                graph.roots.push_back(it->second);
        }
        graph.rootsKnown = !m_roots.empty();
    }

private:
    struct Frame {
        bool object;
        std::string key; // the member being read, in an object
        size_t index = 0; // the element being read, in an array
        int node = -1; // the node this object is
        bool nodeList = false, children = false, sceneList = false, sceneNodes = false;
    };

    // The name the entry being read has in its container.
    std::string entryName() const
    {
        const Frame& f = m_frames.back();
        return f.object ? f.key : std::to_string(f.index);
    }

    bool open(bool object)
    {
        if (int(m_frames.size()) >= m_maxDepth) {
            error = "it nests deeper than " + std::to_string(m_maxDepth) + " levels";
            return false;
        }
        Frame frame{object, {}};
        if (!m_frames.empty()) {
            const Frame& parent = m_frames.back();
            const size_t level = m_frames.size();
            if (level == 1 && parent.key == "nodes")
                frame.nodeList = true;
            else if (level == 1 && parent.key == "scenes")
                frame.sceneList = true;
            else if (parent.nodeList && object) {
                frame.node = graph.add();
                m_nodeByName.emplace(entryName(), frame.node);
            } else if (parent.node >= 0 && parent.key == "children" && !object)
                frame.children = true;
            else if (level == 3 && m_frames[1].sceneList && parent.key == "nodes" && !object)
                frame.sceneNodes = true;
        }
        m_frames.push_back(frame);
        return true;
    }

    bool close()
    {
        m_frames.pop_back();
        return value();
    }

    // A value read: the next element of an array.
    bool value()
    {
        if (!m_frames.empty() && !m_frames.back().object)
            ++m_frames.back().index;
        return true;
    }

    bool reference(const std::string& name)
    {
        if (!m_frames.empty()) {
            const Frame& f = m_frames.back();
            if (f.children)
                m_children.emplace_back(m_frames[m_frames.size() - 2].node, name);
            else if (f.sceneNodes)
                m_roots.push_back(name);
        }
        return value();
    }

    int m_maxDepth;
    std::vector<Frame> m_frames;
    std::multimap<std::string, int> m_nodeByName;
    std::vector<std::pair<int, std::string>> m_children;
    std::vector<std::string> m_roots;
};

AssimpModelScanResult modelScanGltfJson(const char* begin, const char* end, const ModelMeshLimits& limits)
{
    ModelGltfSax sax(std::max(8, limits.maxNodeDepth / 2));
    bool parsed = false;
    try {
        parsed = nlohmann::json::sax_parse(begin, end, &sax);
    } catch (const std::exception& e) {
        sax.error = e.what();
    }
    if (!parsed)
        return modelScanFail(ScanVerdict::Unreadable, L"its JSON cannot be read (" + modelScanText(sax.error) + L").");
    sax.resolve();
    return modelNodeGraphCheck(sax.graph, limits);
}

uint32_t modelScanLe32(const std::string& bytes, size_t at)
{
    uint32_t v = 0;
    for (int k = 3; k >= 0; --k)
        v = (v << 8) | uint8_t(bytes[at + size_t(k)]);
    return v;
}

AssimpModelScanResult modelScanGlb(const std::string& bytes, const ModelMeshLimits& limits)
{
    const auto damaged = modelScanFail(ScanVerdict::Unreadable, L"its binary glTF header is damaged.");
    if (bytes.size() < 20)
        return damaged;
    const uint32_t version = modelScanLe32(bytes, 4);
    // Version 1: the JSON follows a 20-byte header; version 2: the first chunk.
    const uint64_t length = modelScanLe32(bytes, 12);
    const size_t start = 20;
    if (version == 2 && std::memcmp(bytes.data() + 16, "JSON", 4) != 0)
        return damaged;
    if (version != 1 && version != 2)
        return damaged;
    if (start + length > bytes.size())
        return modelScanFail(ScanVerdict::Refused, L"its binary glTF header claims " + std::to_wstring(length)
                                                       + L" bytes of JSON, more than the file holds.");
    return modelScanGltfJson(bytes.data() + start, bytes.data() + start + length, limits);
}

// ---------------------------------------------------------------------------
// PLY

uint64_t modelPlyTypeSize(const std::string& type)
{
    static const std::map<std::string, uint64_t> sizes
        = {{"char", 1},  {"uchar", 1},   {"int8", 1},   {"uint8", 1},  {"short", 2}, {"ushort", 2},
           {"int16", 2}, {"uint16", 2},  {"int", 4},    {"uint", 4},   {"int32", 4}, {"uint32", 4},
           {"float", 4}, {"float32", 4}, {"double", 8}, {"float64", 8}};
    const auto found = sizes.find(type);
    return found == sizes.end() ? 0 : found->second;
}

// The header, line by line as PLY has it (Assimp's reader loops for good on
// some it does not understand), and the least bytes each record of its
// elements takes (a list with no items) against what follows the header.
AssimpModelScanResult modelScanPly(const std::string& bytes)
{
    struct Element {
        std::string name;
        uint64_t count = 0, least = 0;
    };
    std::vector<Element> elements;
    bool binary = false, formatSeen = false;
    size_t at = 0, body = std::string::npos;
    for (int number = 1; body == std::string::npos; ++number) {
        const size_t end = bytes.find('\n', at);
        if (end == std::string::npos || number > 10000)
            return modelScanFail(ScanVerdict::Unreadable, L"its PLY header has no end.");
        std::string line = bytes.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        const auto bad = [&] {
            return modelScanFail(ScanVerdict::Unreadable,
                                 L"its PLY header line " + std::to_wstring(number) + L" is not understood.");
        };
        const auto isCount = [](const std::string& text) {
            return !text.empty() && text.size() <= 19 && text.find_first_not_of("0123456789") == std::string::npos;
        };
        if (number == 1) {
            if (line != "ply")
                return bad();
        } else if (w.empty()) {
            return bad();
        } else if (w[0] == "comment" || w[0] == "obj_info") {
        } else if (w[0] == "format") {
            if (w.size() != 3 || formatSeen
                || (w[1] != "ascii" && w[1] != "binary_little_endian" && w[1] != "binary_big_endian"))
                return bad();
            formatSeen = true;
            binary = w[1] != "ascii";
        } else if (w[0] == "element") {
            if (w.size() != 3 || !isCount(w[2]))
                return bad();
            elements.push_back({w[1], std::stoull(w[2]), 0});
        } else if (w[0] == "property") {
            const bool list = w.size() == 5 && w[1] == "list";
            if (elements.empty() || (w.size() != 3 && !list) || modelPlyTypeSize(w[list ? 2 : 1]) == 0
                || (list && modelPlyTypeSize(w[3]) == 0))
                return bad();
            // A list's count alone; a text value takes a digit and a separator.
            elements.back().least += binary ? modelPlyTypeSize(w[list ? 2 : 1]) : 2;
        } else if (w.size() == 1 && w[0] == "end_header" && line == "end_header") {
            body = at;
        } else {
            return bad();
        }
    }
    if (!formatSeen)
        return modelScanFail(ScanVerdict::Unreadable, L"its PLY header names no format.");
    const uint64_t room = bytes.size() - body;
    uint64_t needed = 0;
    for (const Element& element : elements) {
        const uint64_t least = std::max<uint64_t>(element.least, 1);
        if (element.count > room / least || needed + element.count * least > room)
            return modelScanFail(ScanVerdict::Refused, L"its header claims " + std::to_wstring(element.count) + L" "
                                                           + modelScanText(element.name) + L" records, more than its "
                                                           + std::to_wstring(bytes.size()) + L" bytes can hold.");
        needed += element.count * least;
    }
    return {};
}

// ---------------------------------------------------------------------------
// FBX: its models (nodes) and the connections that make one model another's
// child; Assimp builds a node for every path to a model.

struct ModelFbxGraph {
    std::map<std::string, int> modelByKey; // a model's id (a name in old files)
    std::vector<std::pair<std::string, std::string>> links; // (child, parent)
    std::string error;
};

AssimpModelScanResult modelFbxCheck(const ModelFbxGraph& fbx, const ModelMeshLimits& limits)
{
    ModelNodeGraph graph;
    graph.rootsKnown = true;
    graph.children.resize(fbx.modelByKey.size());
    for (const auto& [child, parent] : fbx.links) {
        const auto c = fbx.modelByKey.find(child);
        if (c == fbx.modelByKey.end())
            continue;
        const auto p = fbx.modelByKey.find(parent);
        if (p != fbx.modelByKey.end())
            graph.children[size_t(p->second)].push_back(c->second);
        else if (parent == "0" || parent.empty() || parent == "Model::Scene")
            graph.roots.push_back(c->second);
    }
    return modelNodeGraphCheck(graph, limits);
}

// The text form: keys ("Name:"), values (numbers, "strings", *counts) and
// braces; ';' starts a comment.
ModelFbxGraph modelFbxText(const std::string& bytes)
{
    ModelFbxGraph fbx;
    std::vector<std::string> scopes; // the keys whose braces are open
    std::string key; // the key whose values are being read
    std::vector<std::string> values;
    const auto finish = [&] {
        if (scopes.size() == 1 && scopes[0] == "Objects" && key == "Model" && !values.empty())
            fbx.modelByKey.emplace(values[0], int(fbx.modelByKey.size()));
        else if (scopes.size() == 1 && scopes[0] == "Connections" && (key == "C" || key == "Connect")
                 && values.size() >= 3)
            fbx.links.emplace_back(values[1], values[2]);
        values.clear();
    };
    size_t at = 0;
    const size_t n = bytes.size();
    while (at < n) {
        const char c = bytes[at];
        if (c == ';') {
            at = bytes.find('\n', at);
            at = at == std::string::npos ? n : at;
        } else if (c == '{') {
            finish();
            scopes.push_back(key);
            key.clear();
            ++at;
        } else if (c == '}') {
            finish();
            if (!scopes.empty())
                scopes.pop_back();
            key.clear();
            ++at;
        } else if (c == '"') {
            const size_t end = bytes.find('"', at + 1);
            values.push_back(bytes.substr(at + 1, (end == std::string::npos ? n : end) - at - 1));
            at = end == std::string::npos ? n : end + 1;
        } else if (std::isspace(static_cast<unsigned char>(c)) || c == ',') {
            ++at;
        } else {
            size_t end = at;
            while (end < n && !std::isspace(static_cast<unsigned char>(bytes[end])) && bytes[end] != ','
                   && bytes[end] != '{' && bytes[end] != '}' && bytes[end] != '"' && bytes[end] != ';')
                ++end;
            std::string word = bytes.substr(at, end - at);
            at = end;
            if (!word.empty() && word.back() == ':') {
                finish();
                word.pop_back();
                key = word;
            } else {
                values.push_back(word);
            }
        }
    }
    finish();
    return fbx;
}

// The binary form: nested records (end offset, property count and length,
// name, properties, child records); only Objects' and Connections' own
// records are read.
ModelFbxGraph modelFbxBinary(const std::string& bytes)
{
    ModelFbxGraph fbx;
    const uint64_t size = bytes.size();
    const uint32_t version = modelScanLe32(bytes, 23);
    const bool wide = version >= 7500;
    const uint64_t headerBytes = wide ? 25 : 13;
    const auto le = [&](uint64_t at, int width) {
        uint64_t v = 0;
        for (int k = width - 1; k >= 0; --k)
            v = (v << 8) | uint8_t(bytes[size_t(at) + size_t(k)]);
        return v;
    };
    struct Record {
        uint64_t end = 0, properties = 0, propertiesEnd = 0;
        std::string name;
    };
    // The record at `at`, false at a null record or one that does not fit.
    const auto record = [&](uint64_t at, uint64_t limit, Record& r) {
        if (at + headerBytes > limit)
            return false;
        const int width = wide ? 8 : 4;
        r.end = le(at, width);
        r.properties = le(at + uint64_t(width), width);
        const uint64_t length = le(at + 2 * uint64_t(width), width);
        const uint64_t nameLength = uint8_t(bytes[size_t(at + headerBytes - 1)]);
        if (r.end == 0)
            return false;
        const uint64_t nameAt = at + headerBytes;
        if (r.end <= at || r.end > limit || nameAt + nameLength > r.end || length > r.end - nameAt - nameLength) {
            fbx.error = "a record at byte " + std::to_string(at) + " does not fit";
            return false;
        }
        r.name = bytes.substr(size_t(nameAt), size_t(nameLength));
        r.propertiesEnd = nameAt + nameLength + length;
        return true;
    };
    // The record's first properties as text (ids as numbers, strings as they are).
    const auto properties = [&](const Record& r, uint64_t at, size_t wanted) {
        std::vector<std::string> out;
        for (uint64_t k = 0; k < r.properties && out.size() < wanted && at < r.propertiesEnd; ++k) {
            const char type = bytes[size_t(at++)];
            const auto fixed = [&](uint64_t width) {
                if (at + width > r.propertiesEnd)
                    return false;
                out.push_back(std::to_string(int64_t(le(at, int(width)))));
                at += width;
                return true;
            };
            bool ok = true;
            if (type == 'L')
                ok = fixed(8);
            else if (type == 'I')
                ok = fixed(4);
            else if (type == 'Y')
                ok = fixed(2);
            else if (type == 'C')
                ok = fixed(1);
            else if (type == 'F' || type == 'D') {
                out.emplace_back();
                at += type == 'F' ? 4 : 8;
            } else if (type == 'S' || type == 'R') {
                ok = at + 4 <= r.propertiesEnd && at + 4 + le(at, 4) <= r.propertiesEnd;
                if (ok) {
                    out.push_back(bytes.substr(size_t(at + 4), size_t(le(at, 4))));
                    at += 4 + le(at, 4);
                }
            } else if (type == 'f' || type == 'd' || type == 'l' || type == 'i' || type == 'b') {
                ok = at + 12 <= r.propertiesEnd;
                if (ok) {
                    out.emplace_back();
                    at += 12 + le(at + 8, 4);
                }
            } else {
                ok = false;
            }
            if (!ok) {
                fbx.error = "a property of " + r.name + " does not fit";
                break;
            }
        }
        // Old files name a model "Model::name\0\1Model": the name is the key.
        for (std::string& p : out)
            if (p.find('\0') != std::string::npos)
                p = p.substr(0, p.find('\0'));
        return out;
    };
    for (uint64_t at = 27; at < size;) {
        Record top;
        if (!record(at, size, top))
            break;
        if (top.name == "Objects" || top.name == "Connections") {
            for (uint64_t child = top.propertiesEnd; child < top.end;) {
                Record r;
                if (!record(child, top.end, r))
                    break;
                if (top.name == "Objects" && r.name == "Model") {
                    const std::vector<std::string> p = properties(r, child + headerBytes + r.name.size(), 1);
                    if (!p.empty())
                        fbx.modelByKey.emplace(p[0], int(fbx.modelByKey.size()));
                } else if (r.name == "C") {
                    const std::vector<std::string> p = properties(r, child + headerBytes + r.name.size(), 3);
                    if (p.size() >= 3)
                        fbx.links.emplace_back(p[1], p[2]);
                }
                child = r.end;
            }
        }
        if (!fbx.error.empty())
            break;
        at = top.end;
    }
    return fbx;
}

AssimpModelScanResult modelScanFbx(const std::string& bytes, const ModelMeshLimits& limits)
{
    const bool binary = bytes.size() >= 27 && bytes.compare(0, 18, "Kaydara FBX Binary") == 0;
    const ModelFbxGraph fbx = binary ? modelFbxBinary(bytes) : modelFbxText(bytes);
    if (!fbx.error.empty())
        return modelScanFail(ScanVerdict::Unreadable,
                             L"its FBX structure is damaged (" + modelScanText(fbx.error) + L").");
    return modelFbxCheck(fbx, limits);
}

bool modelScanStartsWith(const std::string& bytes, const char* text)
{
    return bytes.compare(0, std::strlen(text), text) == 0;
}

} // namespace

AssimpModelScanResult AssimpModelFileScan(const std::string& bytes, const std::wstring& suffix,
                                          const ModelMeshLimits& limits)
{
    const QString ext = QString::fromStdWString(suffix).toLower();
    // By content first: Assimp takes a file by its signature when its
    // extension names no reader.
    if (modelScanStartsWith(bytes, "glTF"))
        return modelScanGlb(bytes, limits);
    if (ext == QLatin1String("ply")
        || QByteArray::fromRawData(bytes.data(), int(std::min<size_t>(bytes.size(), 3))).toLower() == "ply")
        return modelScanPly(bytes);
    const size_t text = bytes.find_first_not_of(" \t\r\n\xef\xbb\xbf");
    if (text != std::string::npos && bytes[text] == '{')
        return modelScanGltfJson(bytes.data() + text, bytes.data() + bytes.size(), limits);
    // Its XML is inside a zip archive, out of the scan's reach.
    if (ext == QLatin1String("zae"))
        return modelScanFail(ScanVerdict::Refused,
                             L"zipped COLLADA files are not read: unzip it and read its .dae file.");
    if (ext == QLatin1String("dae") || ext == QLatin1String("xml")
        || bytes.substr(0, 4096).find("<COLLADA") != std::string::npos)
        return modelScanCollada(bytes, limits);
    if (ext == QLatin1String("gltf"))
        return modelScanFail(ScanVerdict::Unreadable, L"it is not a glTF file.");
    // Assimp's FBX reader takes any file that says "fbx" near its start.
    if (ext == QLatin1String("fbx")
        || QByteArray::fromRawData(bytes.data(), int(std::min<size_t>(bytes.size(), 256))).toLower().contains("fbx"))
        return modelScanFbx(bytes, limits);
    return {};
}

} // namespace kvon
