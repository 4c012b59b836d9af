#pragma once

// The roads application's services (IRoadsAppServices) as this plug-in
// offers them: the classes and areas a road topology update touched, so the
// tools that moved, drew or deleted roads generate them again. Registered
// while a model session of the plug-in is loaded. Main thread.

namespace kvon {

class RoadsAppServicesRegister {
public:
    static void RegisterService();
    static void UnregisterService();
};

} // namespace kvon
