#pragma once

// The scroll area around a section's rows. It asks for exactly the height of
// the rows that show (none while the section is collapsed), up to its
// maximum height, so a section grows with its rows until it has to scroll.

#include <QScrollArea>

namespace kvon {
class SectionImpl;
}

class SectionQScrollArea : public QScrollArea {
    Q_OBJECT

public:
    explicit SectionQScrollArea(QWidget* parent = nullptr);

    void setSection(kvon::SectionImpl* section);

    // The summed height hints of the section's visible rows; 0 while collapsed.
    int contentHeight() const;
    // Whether the rows want more than the maximum height (never while collapsed).
    bool exceedsMaximumHeight() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    kvon::SectionImpl* m_section = nullptr;
};
