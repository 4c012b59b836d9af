#pragma once

// An ordered list of folders in which resource files named by data are
// looked up; the first folder that holds the name wins.

#include <string>
#include <vector>

namespace kvon {

class PathResolver {
public:
    void push(std::wstring folder);
    const std::vector<std::wstring>& folders() const { return m_folders; }

    // The path of `name` in the first folder that holds it; empty when none
    // does, and for a name that would leave its folder (absolute, "..").
    std::wstring resolve(const std::wstring& name) const;

private:
    std::vector<std::wstring> m_folders;
};

} // namespace kvon
