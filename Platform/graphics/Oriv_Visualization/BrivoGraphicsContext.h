#pragma once

#include <Oriv_Visualization/VisOptions.h>

namespace kvon {

// The graphics context behind a 3-D view's canvas. The view draws with the
// options it holds; whoever changes them copies the record, edits the copy
// and hands it back whole.
class BrivoGraphicsContext {
public:
    BrivoGraphicsContext() = default;
    virtual ~BrivoGraphicsContext() = default;

    BrivoGraphicsContext(const BrivoGraphicsContext&) = delete;
    BrivoGraphicsContext& operator=(const BrivoGraphicsContext&) = delete;

    virtual const VisOptions& getVisOptions() const;
    virtual void setVisOptions(const VisOptions& options);

private:
    VisOptions m_visOptions;
};

} // namespace kvon
