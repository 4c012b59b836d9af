#pragma once

// A checkable button of the home sort menu that shows a sort direction
// (1 ascending, 2 descending) through the style states
// "SortDirectionAscending" and "SortDirectionDescending" while it is
// checked. The first trigger after the direction was cleared keeps the
// stored direction; later triggers flip it. Main thread only.

#include <UIPlatform/API/Button.h>

#include <QString>

#include <string>

namespace kvon {

namespace uiplatform::qt {
class QElidePushButton;
}

class FlyoutMenuSortButtonImpl : public uiplatform::controls::Button {
public:
    FlyoutMenuSortButtonImpl(const std::string& name, const std::string& text, const std::string& tooltip,
                             const std::wstring& styleSheetFileName, const std::wstring& configStyleSheetFileName,
                             QWidget* host = nullptr);
    ~FlyoutMenuSortButtonImpl() override;

    void setSortDirection(int direction, bool force);
    // Applies and returns the next direction.
    int toggleSortDirection();
    int getSortDirection() const { return m_sortDirection; }
    int getNextSortDirection() const;
    bool isIndicatorCleared() const { return m_indicatorCleared; }
    void setToolTipTexts(const QString& format, const QString& ascending, const QString& descending);
    void updateToolTip();

private:
    int m_sortDirection = 0;
    bool m_indicatorCleared = true;
    QString m_baseTooltip;
    QString m_tooltipFormat;
    QString m_ascendingWord;
    QString m_descendingWord;
    uiplatform::qt::QElidePushButton* m_pushButton = nullptr;
    signals::connection m_toggledConnection;
};

} // namespace kvon
