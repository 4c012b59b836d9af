#pragma once

// How pipelines take their end heights: as pipe inverts or as offsets. The
// manager only carries the one unnamed property the editor is made for; the
// editor's two choices each show the mapping rows that apply to it (the
// mapping manager's own properties, edited by the mapping editor factory).

#include <Framework/PropertyBrowser/QtAbstractEditorFactory.h>
#include <Framework/PropertyBrowser/QtAbstractPropertyManager.h>

#include <QPointer>

class QRadioButton;
class QtTreePropertyBrowser;

namespace kvon {

class MappingManager;

class PipelineMappingManager : public QtAbstractPropertyManager {
    Q_OBJECT

public:
    explicit PipelineMappingManager(QObject* parent);
    ~PipelineMappingManager() override;

protected:
    void initializeProperty(QtProperty*) override {}
};

// Its Qt parent must be the mapping editor factory.
class PipelineMappingEditorFactory : public QtAbstractEditorFactory<PipelineMappingManager> {
    Q_OBJECT

public:
    explicit PipelineMappingEditorFactory(QObject* parent);
    ~PipelineMappingEditorFactory() override;
    using QtAbstractEditorFactory<PipelineMappingManager>::createEditor;

    // 1 every configuration reads pipe inverts, 2 every one offsets, 0 mixed or none.
    static int elevationMode(const PipelineMappingManager* manager);
    static void setPipeInvert(const PipelineMappingManager* manager, bool pipeInvert);
    void updateElevationNames(bool pipeInvert);

public Q_SLOTS:
    void onRadioButtonClicked();

protected:
    void connectPropertyManager(PipelineMappingManager* manager) override;
    QWidget* createEditor(PipelineMappingManager* manager, QtProperty* property, QWidget* parent) override;
    void disconnectPropertyManager(PipelineMappingManager* manager) override;

private:
    MappingManager* mappings() const;

    PipelineMappingManager* m_manager = nullptr;
    // The widgets of the editor made last.
    QPointer<QRadioButton> m_elevationInvert;
    QPointer<QRadioButton> m_elevationOffset;
    QPointer<QtTreePropertyBrowser> m_invert;
    QPointer<QtTreePropertyBrowser> m_offset;
};

} // namespace kvon
