#pragma once

// What a main window installs so that the document and the model can report
// to the user without knowing the UI: the progress window, the busy cursor,
// the current tool's capabilities and the views' animation pause, and what
// it observes of every new document (the screenshot defaults start afresh;
// an undo that changed feature classes brings the properties explorer up to
// date). Every main window makes one as its child; the one made last is
// installed, and it uninstalls what is still its own when it goes.
//
// Main thread only.

#include <Framework/Signals/signals.h>

#include <QObject>

#include <memory>

namespace kvon {

class KvonAnimationPause;
class KvonBusyIndicator;
class KvonDocument;
class KvonMainWindow;
class KvonProgressReporter;
class KvonToolCapabilities;

class KvonWindowServices : public QObject {
    Q_OBJECT

public:
    explicit KvonWindowServices(KvonMainWindow* window);
    ~KvonWindowServices() override;

private:
    void observeDocument(KvonDocument* document);

    KvonMainWindow* m_window;
    std::shared_ptr<KvonProgressReporter> m_progress;
    std::shared_ptr<KvonBusyIndicator> m_busy;
    std::shared_ptr<KvonToolCapabilities> m_tools;
    std::shared_ptr<KvonAnimationPause> m_animation;
    signals::connections m_connections;
};

} // namespace kvon
