#pragma once

// Draw-tool creators by feature class. Other libraries (the application
// shell, the roads plug-in) register a creator for the classes they draw;
// the registry is empty when the library loads. Main thread only: the
// registry has no lock.

#include <Oriv_Data/ClassTypes.h>

#include <functional>
#include <map>
#include <memory>

namespace kvon {

class DrawToolBase;
class DrawToolSettings;

class DrawToolFactory {
public:
    using Creator = std::function<DrawToolBase*(const std::shared_ptr<DrawToolSettings>&)>;

    // The first registration for a class stays: a second one is dropped and
    // answers false.
    static bool RegisterDrawToolCreator(ClassType classType, Creator creator);
    static void UnRegisterDrawToolCreator(ClassType classType);
    static bool IsDrawToolCreatorRegistered(ClassType classType);
    // The registered creator's tool; the generic DrawTool (no parent, the
    // same settings) when no creator is registered or it makes none. The
    // caller owns the tool.
    static DrawToolBase* CreateDrawTool(ClassType classType, const std::shared_ptr<DrawToolSettings>& settings);

    DrawToolFactory() = delete;

private:
    static std::map<ClassType, Creator> DrawToolCreators;
};

} // namespace kvon
