#pragma once

namespace kvon {

// Base of every service kept by DynamicServiceManager. Services are declared
// as interfaces deriving from it and found by the interface's type.
class IDynamicServiceObject {
public:
    virtual ~IDynamicServiceObject() = default;
};

} // namespace kvon
