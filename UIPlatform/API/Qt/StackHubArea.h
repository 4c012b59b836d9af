#pragma once

// The bottom of the stack column: a filler that takes the spare height and
// the hub bar, over which StackImpl builds the hub's container.

class QWidget;

namespace kvon {

class StackHubArea {
public:
    // Builds the filler and the hub bar in `parent`, adding both to its
    // layout; owned through Qt parentage.
    void build(QWidget* parent);

    QWidget* hub() const { return m_analysisHub; }

private:
    QWidget* m_analysisHub = nullptr;
};

} // namespace kvon
