#pragma once

// The per-class handler of an edit tool, and the registry of their creators.
// Other libraries (the roads plug-in) register a creator for the classes
// they edit; the registry is empty when the library loads, is never emptied
// and has no lock: the user-interface thread does all of it.

#include <Oriv_Data/ClassTypes.h>

#include <functional>
#include <map>
#include <memory>

namespace kvon {

class EditTool;

class EditToolHandler {
public:
    using Creator = std::function<std::shared_ptr<EditToolHandler>(EditTool*)>;

    explicit EditToolHandler(EditTool* tool) : m_tool(tool) {}
    virtual ~EditToolHandler() = default;
    EditToolHandler(const EditToolHandler&) = default;
    EditToolHandler& operator=(const EditToolHandler&) = default;

    EditTool* tool() const { return m_tool; }

    // The first registration for a class stays; a second one is refused with
    // an error log line.
    static bool RegisterCreator(ClassType classType, Creator creator);

    static std::map<ClassType, Creator> Creators;

private:
    EditTool* m_tool;
};

} // namespace kvon
