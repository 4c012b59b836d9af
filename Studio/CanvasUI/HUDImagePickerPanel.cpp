/*
 * Fills a Qt list from one settings object and turns a change of the current row into a command
 * raised on the HUD movie. The panel's factory is registered during static initialisation, and the
 * movie calls it when the panel's name is first loaded. Showing and hiding both go through the
 * movie's TogglePanel, so that the movie can size the panel and place its column again. A refill
 * is kept apart from a user's pick by a flag, and a pick uses the id of the latest show.
 */
#include "HUDImagePickerPanel.h"

#include <Studio/CanvasUI/HUDMovie.h>

#include <Oriv_Flarex/FlarexMovie.h>

#include <QFileInfo>
#include <QIcon>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kvon {

const char* const HUDImagePickerPanel::PANEL = "ImagePicker.swf";

namespace {

// The HUD movie makes this panel when a gizmo loads the widget.
const bool hudImagePickerRegistered = [] {
    HUDMovie::RegisterPanel(HUDImagePickerPanel::PANEL, [](FlarexMovie* movie, QWidget* parent) -> HUDPanel* {
        return new HUDImagePickerPanel(movie, parent);
    });
    return true;
}();

} // namespace

HUDImagePickerPanel::HUDImagePickerPanel(FlarexMovie* movie, QWidget* parent)
    : HUDPanel(movie, PANEL, parent)
    , m_movie(movie)
    , m_list(new QListWidget(content()))
{
    (void)hudImagePickerRegistered;
    setTitle(tr("Images"));
    m_list->setObjectName(QStringLiteral("ImagePickerList"));
    contentLayout()->addWidget(m_list);
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling && row >= 0)
            picked(row);
    });
    // The settings may come bare or as the first element of an array: both {"id": ...} and [{"id":
    // ...}] show the picker.
    addFunction("show", [this](const Dom& arguments) {
        show(arguments.isArray() && arguments.size() > 0 ? arguments[0] : arguments);
    });
    addFunction("hide", [this](const Dom&) {
        if (m_movie)
            m_movie->callFunction("TogglePanel", [] {
                Dom off = Dom::Array();
                off.append(PANEL);
                off.append(false);
                return off;
            }());
    });
}

HUDImagePickerPanel::~HUDImagePickerPanel() = default;

void HUDImagePickerPanel::show(const Dom& settings)
{
    m_eventId = settings["id"].asString();
    const QString bars = QString::fromStdString(settings["scrollBarPos"].asString());
    // Only "horizontal" lays the entries out in a row. A value that is neither "horizontal" nor
    // "vertical" gives a column with both scroll bars off.
    m_list->setFlow(bars == QLatin1String("horizontal") ? QListView::LeftToRight : QListView::TopToBottom);
    m_list->setVerticalScrollBarPolicy(bars == QLatin1String("vertical") ? Qt::ScrollBarAsNeeded
                                                                          : Qt::ScrollBarAlwaysOff);
    m_list->setHorizontalScrollBarPolicy(bars == QLatin1String("horizontal") ? Qt::ScrollBarAsNeeded
                                                                              : Qt::ScrollBarAlwaysOff);
    // Clearing the list and setting the current row both emit currentRowChanged; without the flag
    // a refill would count as a pick.
    m_filling = true;
    m_list->clear();
    const Dom& items = settings["items"];
    for (size_t i = 0; items.isArray() && i < items.size(); ++i) {
        // Each item gets an entry, with or without an image, so a list row equals the index in
        // "items". The list owns the entry.
        auto* item = new QListWidgetItem(QString::fromStdString(items[i]["text"].asString()), m_list);
        const QString image = QString::fromStdString(items[i]["image"].asString());
        // Only images that exist as files or resources are shown.
        if (!image.isEmpty() && QFileInfo::exists(image))
            item->setIcon(QIcon(image));
    }
    m_list->setCurrentRow(int(settings["selectedIndex"].asInt(-1)));
    m_filling = false;
    if (m_movie) {
        Dom on = Dom::Array();
        on.append(PANEL);
        on.append(true);
        on.append(int(settings["width"].asInt(0)));
        on.append(int(settings["height"].asInt(0)));
        m_movie->callFunction("TogglePanel", on);
    }
}

// Runs on a change of the current row, so clicking the entry that is already current raises
// nothing. With the id "wall" and row 2, the command "wall" is raised with ["wall", 2]; an empty
// id raises nothing.
void HUDImagePickerPanel::picked(int row)
{
    if (m_eventId.empty())
        return;
    Dom arguments = Dom::Array();
    arguments.append(m_eventId);
    arguments.append(row);
    // From the event loop, with its own copy of the name: the handler may
    // remove the picker, and the panel with it.
    QTimer::singleShot(0, this, [movie = m_movie, id = m_eventId, arguments] {
        if (movie)
            movie->raiseCommand(id.c_str(), arguments);
    });
}

} // namespace kvon
