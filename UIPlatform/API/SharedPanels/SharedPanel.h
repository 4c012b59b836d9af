/*
 * Declares a panel that owns a list of row recipes and, between registration and unregistration, a
 * view made by the supplied factory. Row changes leave through the rowsSet signal, so the panel
 * needs no knowledge of how they are drawn. The display name and default position are properties,
 * so a view can bind to them.
 */
#pragma once

#include "IPanelView.h"

#include <Oriv_Platform/Properties/PropertyList.h>

#include <signals.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

class RowConfig;
class StackFeature;

// One panel of the stack that the stack clients fill in turn: it exists once
// under its tag, and whichever client holds the stack sets its rows.
class SharedPanel {
public:
    using Rows = std::vector<std::shared_ptr<const RowConfig>>;
    using ViewFactory = std::function<std::unique_ptr<IPanelView>(SharedPanel&, StackFeature&)>;

    struct RowsSetArguments {
        SharedPanel& panel;
        // Refers to a list that lives only while the signal is emitted; an observer that needs it
        // later must copy it.
        const Rows& previousRows;
    };

    SharedPanel(const std::string& tag, const std::string& displayName, ViewFactory viewFactory);
    ~SharedPanel();

    SharedPanel(const SharedPanel&) = delete;
    SharedPanel& operator=(const SharedPanel&) = delete;

    std::shared_ptr<Platform::Properties::Property> displayName() const;
    std::string getDisplayName() const;
    void setDisplayName(const std::string& name);
    std::shared_ptr<Platform::Properties::Property> tagDefaultPositionAfter() const;
    std::string getTagDefaultPositionAfter() const;
    void setTagDefaultPositionAfter(const std::string& tag);

    const std::string& tag() const;
    IPanelView* getPanelView() const;
    const Rows& getRows() const;
    bool hasData() const;

    void onRegistered(StackFeature& feature);
    void onUnregistered(StackFeature& feature);

    signals::signal<void(const RowsSetArguments&)> rowsSet;

protected:
    friend class StackFeature;
    void setRows(Rows rows);

private:
    class Data;
    // Must stay after rowsSet: members are destroyed in reverse order, so the view inside can
    // still disconnect from a living signal.
    std::unique_ptr<Data> m_data;
};

} // namespace kvon
