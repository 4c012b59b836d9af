#pragma once

// The application's 3-D view: the framework's view with the default
// navigation tool, the initial camera when a document is set, and editing
// switched on and off through the tool stack.
//
// Main thread only.

#include <Framework/KvonView.h>

#include <memory>
#include <vector>

namespace kvon {
class Tool;
}

class StudioView : public kvon::KvonView {
    Q_OBJECT

public:
    explicit StudioView(QWidget* parent = nullptr);
    ~StudioView() override;

    // Binds the document; then, unless a script is running (which keeps its
    // camera), moves to the model's initial view.
    void SetDocument(kvon::KvonDocument* doc) override;

    // Back to the default tool, with editing on when the default tool is
    // active and the default interaction mode is 1.
    void activateDefaultTool() override;

    // Switches editing on or off; false when it already was in that state
    // or could not be switched (no edit tool can be started yet: on is logged
    // and refused).
    bool enableEditing(bool on);

    // 1: editing follows the default tool; 0: editing is off.
    int defaultInteractionMode() const { return m_defaultInteractionMode; }

protected:
    // Creates the default navigation tool and pushes it as the tool
    // manager's default tool.
    void PostInitialize() override;

private:
    int m_defaultInteractionMode = 1;
    // Every tool the view made, the default navigation tool first; the tool
    // manager only references them.
    std::vector<std::shared_ptr<kvon::Tool>> m_tools;
};
