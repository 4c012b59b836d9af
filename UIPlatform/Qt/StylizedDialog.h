#pragma once

// Base of the application's dialogs: no context-help button, and the style
// sheet applied while the UI feature toggle 0 is on.

#include <QDialog>

#include <string>

namespace kvon {

class StylizedDialog : public QDialog {
    Q_OBJECT

public:
    explicit StylizedDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(),
                            const std::wstring& styleSheet = L"BaseStyle.qss");
    ~StylizedDialog() override;
};

} // namespace kvon
