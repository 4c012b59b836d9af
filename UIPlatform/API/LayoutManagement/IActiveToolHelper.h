#pragma once

#include <signals.h>

namespace kvon {

// Base of the framework's active-tool helpers; subclasses call these from
// their overrides.
class IActiveToolHelper {
public:
    virtual ~IActiveToolHelper() = default;

    signals::signal<void()> activeToolChanged;
    signals::signal<void()> unitsChanged;

protected:
    virtual void onActiveToolChanged() { activeToolChanged.emit(true); }
    virtual void onUnitsChanged() { unitsChanged.emit(true); }
};

} // namespace kvon
