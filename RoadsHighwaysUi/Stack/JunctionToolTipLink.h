#pragma once

// The "..." link of a junction stack's tooltip row: the tooltip editor
// offers the junction class's attribute columns and, when accepted, sets
// the row's value to the edited text. A cancelled editor changes nothing.

namespace kvon {

class KvonModel;
class RowConfig;
struct ClassFeatureID;

class JunctionToolTipLink {
public:
    JunctionToolTipLink() = delete;

    // Without a model or a valid junction the editor offers no columns.
    static void Edit(KvonModel* model, const ClassFeatureID& junction, const RowConfig& row);
};

} // namespace kvon
