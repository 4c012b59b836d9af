#pragma once

// An editor function whose condition the user draws in the 3-D view: the
// editor hides, a spatial selection tool draws a circle, polygon or
// rectangle, and the drawn contour comes back as a geometry condition.

#include <Oriv_ExpressionEditor/AFunctionCallback.h>

#include <memory>

namespace kvon {

class SpatialSelectionManipulator;

class SpatialCallback : public AFunctionCallback {
    Q_OBJECT

public:
    enum Relation { Inside = 0, Disjoint, Intersects, Overlaps, Within };

    SpatialCallback(const QString& name, int relation, int shape);
    ~SpatialCallback() override;

    bool execute() override;
    QString getResult() override;

    // The tool of the last interaction (null before the first).
    SpatialSelectionManipulator* tool() const;
    // The condition for a contour (x, y pairs) under a relation.
    static QString Condition(int relation, const std::vector<std::pair<double, double>>& points);

private Q_SLOTS:
    void onSpatialToolFinished();
    void onSpatialToolCanceled();

private:
    void finish(bool succeeded);
    void endTool();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace kvon
