#pragma once

// Told what happens on the navigation cube. Codes: 0-25 a region, 26-31 the
// arrow of face 0-5, 32-36 button 0-4, 37-40 compass letter 26-29, 41 the
// compass ring. Observers are not owned by the cube.

#include <cstdint>

namespace Gyrant {

class NadrixObserver {
public:
    virtual ~NadrixObserver() = default;
    virtual void OnClick(int32_t code) = 0;
    virtual void OnDragStart(int32_t code) = 0;
    virtual void OnDragEnd() = 0;
    virtual void OnLocationChanged(int32_t screenLocation) = 0;
};

} // namespace Gyrant
