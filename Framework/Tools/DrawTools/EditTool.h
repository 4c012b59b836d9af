#pragma once

// The tool that is current while features are selected for editing. Its
// gizmos, commits and menus grow with feature editing; other parts only test
// whether the current tool is an EditTool, and suspend its gizmo updates
// around bulk changes with UpdateGizmosDisabler.
//
// Main thread only.

#include <Framework/Tools/NavToolBase.h>

namespace kvon {

class KvonDocument;

class EditTool : public NavToolBase {
    Q_OBJECT

public:
    // Suspends gizmo updates of the document's tools for its lifetime: the
    // document's SignalDisableUpdateGizmos now, SignalUpdateGizmos when it
    // ends. A null document does nothing.
    class UpdateGizmosDisabler {
    public:
        explicit UpdateGizmosDisabler(KvonDocument* document);
        ~UpdateGizmosDisabler();
        UpdateGizmosDisabler(const UpdateGizmosDisabler&) = delete;
        UpdateGizmosDisabler& operator=(const UpdateGizmosDisabler&) = delete;

    private:
        KvonDocument* m_document;
    };

    explicit EditTool(QObject* parent = nullptr);
    ~EditTool() override;
};

} // namespace kvon
