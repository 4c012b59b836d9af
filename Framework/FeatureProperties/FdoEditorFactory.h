#pragma once

// The in-place editors of the feature properties grid: a check box, a date
// edit, a combo box of enumeration texts, a validated line edit, or a line
// edit with a "..." chooser for attributes picked through a dialog. Edits go
// straight into the FdoPropertyManager; editingFinished() says an edit is
// complete (also when an editor closes).

#include <Framework/FeatureProperties/FdoPropertyManager.h>
#include <Framework/PropertyBrowser/QtAbstractEditorFactory.h>

#include <QDate>
#include <QString>

#include <map>
#include <utility>

namespace kvon {

class FdoEditorFactory : public QtAbstractEditorFactory<FdoPropertyManager> {
    Q_OBJECT
public:
    explicit FdoEditorFactory(QObject* parent = nullptr);
    ~FdoEditorFactory() override;
    using QtAbstractEditorFactory<FdoPropertyManager>::createEditor;

    bool hasEditor(QWidget* widget) const;
    // The attribute names that get a chooser.
    static bool isChooserAttribute(const std::wstring& name);

Q_SIGNALS:
    void editingFinished();

protected:
    void connectPropertyManager(FdoPropertyManager* manager) override;
    QWidget* createEditor(FdoPropertyManager* manager, QtProperty* property, QWidget* parent) override;
    void disconnectPropertyManager(FdoPropertyManager* manager) override;

private Q_SLOTS:
    void slotEditorDestroyed(QObject* object);
    void checkBoxStateChanged(int state);
    void lineEditChanged(const QString& text);
    void comboBoxChanged(const QString& text);
    void dateChanged(const QDate& date);
    void onComboBoxValueChanged(int index);
    void onChooseClicked();

private:
    using Target = std::pair<QtProperty*, FdoPropertyManager*>;
    bool targetOf(QObject* editor, Target& out) const;
    void chooseFor(QWidget* chooser, const Target& target);

    std::map<QObject*, Target> m_editorToProperty;
};

} // namespace kvon
