#pragma once

namespace kvon {

// Puts the water service into the DynamicServiceManager and takes it out.
class WaterCoreServicesRegister {
public:
    static void RegisterService();
    static void UnregisterService();
};

} // namespace kvon

// The library's entry for its loader: plain names, found with dlsym.
extern "C" {
__attribute__((visibility("default"))) void registerServices();
__attribute__((visibility("default"))) void unregisterServices();
}
