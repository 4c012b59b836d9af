#pragma once

// Lets the user choose one coordinate system of the catalogue: categories,
// the systems of the current category, a search text, the recently used
// systems. A dialog with search field and buttons, or a frameless pop-up
// whose search text comes from its owner (CSLineEdit).

#include <UIPlatform/Qt/StylizedDialog.h>

#include <QItemSelection>
#include <QModelIndex>
#include <QString>

#include <memory>

namespace Ui {
class CSPickerWidget;
}

namespace kvon {

class CSPickerItemDelegate;
class CSPickerModel;

class CSPickerWidget : public StylizedDialog {
    Q_OBJECT

public:
    // The name of the recently used list and how many entries it keeps.
    static const QString MruListName; // "Mru.CoordinateSystems"
    static constexpr unsigned int MruListSize = 4;

    explicit CSPickerWidget(QWidget* parent = nullptr, bool popup = false);
    ~CSPickerWidget() override;

    QString currentCS() const;
    void setCurrentCS(const QString& code);

    void showArbitraryCS(bool show) { m_showArbitrary = show; }
    void showGeographicCS(bool show) { m_showGeographic = show; }
    bool showArbitraryCS() const { return m_showArbitrary; }
    bool showGeographicCS() const { return m_showGeographic; }

    CSPickerModel* model() const { return m_model; }

Q_SIGNALS:
    void accepted(const QString& code);

public Q_SLOTS:
    void setFilter(const QString& filter);
    void addRecentlyUsedCS(const QString& code);
    void accept() override;

protected Q_SLOTS:
    void acceptClicked(const QModelIndex& index);
    void categoryChanged(const QModelIndex& current, const QModelIndex& previous);
    void systemChanged(const QItemSelection& selected, const QItemSelection& deselected);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setSelectedCS(const QModelIndex& index);
    void updateUI();

    std::shared_ptr<Ui::CSPickerWidget> m_form;
    CSPickerItemDelegate* m_delegate = nullptr;
    CSPickerModel* m_model = nullptr;
    bool m_showArbitrary = true;
    bool m_showGeographic = true;
};

} // namespace kvon
