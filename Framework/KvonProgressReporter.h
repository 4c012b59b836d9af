#pragma once

// Shows the progress of work the document or the model runs on the main
// thread, without the framework showing anything itself: the window installs
// an implementation (a progress window over the process's kvon::Progress
// registry). Without one the work runs all the same.
//
// Main thread only.

#include <Framework/KvonInstalledService.h>

#include <QString>

#include <memory>

namespace kvon {

class KvonProgressReporter : public KvonInstalledService<KvonProgressReporter> {
public:
    KvonProgressReporter() = default;
    KvonProgressReporter(const KvonProgressReporter&) = delete;
    KvonProgressReporter& operator=(const KvonProgressReporter&) = delete;
    virtual ~KvonProgressReporter();

    // Shows the registry's progress under `title` until the matching end;
    // begins may nest.
    virtual void begin(const QString& title) = 0;
    virtual void end() = 0;

    // Progress through the installed reporter for the life of a scope.
    class Scope {
    public:
        explicit Scope(const QString& title);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::shared_ptr<KvonProgressReporter> m_reporter;
    };
};

} // namespace kvon
