#pragma once

// A colour of several records as "#rrggbb" text; the empty text is no
// colour (all four bytes 0). An edit writes the colour opaque.

#include "MultiValueLineEdit.h"

#include <vector>

namespace kvon {

struct Color;

class MultiColorValue : public MultiValueLineEdit {
    Q_OBJECT

public:
    MultiColorValue(ExtendedLineEdit* edit, QObject* parent);
    ~MultiColorValue() override;

    void set(Color* value);

public Q_SLOTS:
    void reset() override;
    void onEdited();

private:
    std::vector<Color*> m_values;
};

} // namespace kvon
