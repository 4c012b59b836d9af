#pragma once

namespace ProceduralSystem {

// A script engine a procedural session may be given. Ours evaluates
// arithmetic only and needs none: callers pass an empty one.
class IScriptEngine {
public:
    virtual ~IScriptEngine() = default;
};

} // namespace ProceduralSystem
