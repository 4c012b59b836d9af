#pragma once

// Holds the views' animation while the model changes under them (a
// generation, an update with progress), without the model knowing the views:
// the window installs an implementation over the views' shared pause count.
// Pauses nest. Without one installed nothing pauses.
//
// Main thread only.

#include <Framework/KvonInstalledService.h>

#include <memory>

namespace kvon {

class KvonAnimationPause : public KvonInstalledService<KvonAnimationPause> {
public:
    KvonAnimationPause() = default;
    KvonAnimationPause(const KvonAnimationPause&) = delete;
    KvonAnimationPause& operator=(const KvonAnimationPause&) = delete;
    virtual ~KvonAnimationPause();

    virtual void pause() = 0;
    virtual void resume() = 0;

    // A pause through the installed service for the life of a scope, also
    // when the work in it throws.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::shared_ptr<KvonAnimationPause> m_pause;
    };
};

} // namespace kvon
