#pragma once

// The grading of a building pad, kept as JSON text in the pad's row: the
// pad's edge graded out in levels (a level's faces all start where the one
// below ends), each level a list of faces, each face a grading component.
//
// Stored form: {"levels": [{"faces": [<grading component body>, ...]}, ...]}.
// A face's material is its component's cut and fill material (or its one
// material, for the kinds that have one).

#include <Oriv_Json/Dom.h>

#include <memory>
#include <string>
#include <vector>

namespace kvon {

class GradingComponent;

class GradingSchema {
public:
    // Reads a stored form; false, leaving the schema empty, for anything else.
    bool fromJson(const std::string& json);
    // Tab-indented, with CR LF line ends, as pad rows keep it.
    std::string toJson() const;

    size_t levelCount() const { return m_levels.size(); }
    size_t faceCount(size_t level) const { return level < m_levels.size() ? m_levels[level].size() : 0; }
    std::shared_ptr<GradingComponent> face(size_t level, size_t index) const;
    // False when the schema has no such face.
    bool setMaterial(size_t level, size_t index, const std::wstring& material);
    std::wstring material(size_t level, size_t index) const;

private:
    std::vector<std::vector<std::shared_ptr<GradingComponent>>> m_levels;
};

} // namespace kvon
