#pragma once

namespace kvon {

class StackPanel;

// The view of a shared panel: the stack panel that shows it.
class IPanelView {
public:
    virtual ~IPanelView() = default;
    virtual StackPanel& panel() = 0;
    virtual const StackPanel& panel() const = 0;

protected:
    IPanelView() = default;
    IPanelView(const IPanelView&) = default;
    IPanelView& operator=(const IPanelView&) = default;
};

} // namespace kvon
