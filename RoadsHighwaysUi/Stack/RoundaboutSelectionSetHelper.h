#pragma once

// The roundabout property stack of one document: its stack client, one
// collection of panels for each level (the whole roundabout, its roundel,
// one arm), the view-model helper and the junction-type picker. From the
// document's selection and the published selection context it decides
// which junction and level are shown; a change of display units builds
// the panels again. Always made as a shared object.

#include <Framework/SharedPanels/SimpleSelectionSetHelper.h>

#include <QMap>
#include <QString>
#include <QVariant>

#include <signals.h>

#include <array>
#include <memory>
#include <string>

namespace kvon {

class PanelLayoutTemplatesCollection;
class RoundaboutStylePickerCallbacks;
class RoundaboutViewModelHelper;
class RowConfig;
class StackClient;

class RoundaboutSelectionSetHelper : public SimpleSelectionSetHelper,
                                     public std::enable_shared_from_this<RoundaboutSelectionSetHelper> {
    Q_OBJECT

public:
    RoundaboutSelectionSetHelper(KvonDocument& document, int stackPriority);
    ~RoundaboutSelectionSetHelper() override;
    RoundaboutSelectionSetHelper(const RoundaboutSelectionSetHelper&) = delete;
    RoundaboutSelectionSetHelper& operator=(const RoundaboutSelectionSetHelper&) = delete;

    // A text of this stack translated, as UTF-8.
    static std::string Tr(const char* text);

    void showPanels(bool refresh);
    void buildPanels();
    void rebuildPanels();

    const std::shared_ptr<StackClient>& stackClient() const { return m_stackClient; }
    RoundaboutViewModelHelper& viewModelHelper() const { return *m_viewModelHelper; }
    const std::shared_ptr<PanelLayoutTemplatesCollection>& collection(int level) const { return m_collections[level]; }
    const std::shared_ptr<RoundaboutStylePickerCallbacks>& pickerCallbacks() const { return m_pickerCallbacks; }

public Q_SLOTS:
    void onSelectionContextChanged(QString path, QMap<QString, QVariant> params, QString oldPath,
                                   QMap<QString, QVariant> oldParams);

protected:
    void onSelectionChanged() override;

private:
    void buildTypeSection();
    void buildRoundaboutGeometrySection();
    void buildLifespanSection();
    void buildUserDataSection();
    void buildDescriptionSection();
    void buildRoundelGeometrySection();
    void buildRoundelLanesSection();
    void buildRoundelSlopeSection();
    void buildArmGeometrySection();
    void bindStandards(const RowConfig* row);
    void editToolTip(const RowConfig& row);

    std::shared_ptr<StackClient> m_stackClient;
    std::unique_ptr<RoundaboutViewModelHelper> m_viewModelHelper;
    std::array<std::shared_ptr<PanelLayoutTemplatesCollection>, 3> m_collections;
    std::shared_ptr<RoundaboutStylePickerCallbacks> m_pickerCallbacks;
    // The collection shown last.
    std::shared_ptr<PanelLayoutTemplatesCollection> m_shown;
    signals::connections m_connections;
};

} // namespace kvon
