/*
 * Lets the user browse, edit, copy, delete and export the model's rainfalls. One rainfall at a
 * time is held in an editor view model: showRainfall() or showNew() replaces it, fillEditor() and
 * fillTable() copy it to the widgets, and the edit handlers write typed values back to it. Storing
 * goes through the shared rainfall manager, followed by commit() for the undo step. Whatever would
 * replace or close an edited rainfall asks settleChanges() first. Two flags tie this together: one
 * marks unsaved edits, the other silences widget signals while the code itself fills the widgets.
 */
#include <Studio/Drainage/RainfallDialog.h>

#include <Framework/KvonApplication.h>
#include <Framework/KvonModel.h>
#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Data/ModelSettings.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>
#include <WaterAndUtility/WaterCore/Rainfall/RainfallExporterCreator.h>
#include <WaterAndUtility/WaterCore/Rainfall/RainfallManager.h>
#include <WaterAndUtility/WaterCore/Rules/InletAnalysisRule.h>
#include <WaterAndUtility/WaterCore/ViewModel/IDFRainfallViewModel.h>
#include <WaterAndUtility/WaterCore/ViewModel/RainfallContentViewModel.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <set>

namespace kvon {

namespace {

// New rainfalls go into the catalogue of the IDF type.
const char kRainfallNewCatalog[] = "IDF";

// The view models exchange UTF-8 std::string and the manager std::wstring, while the dialog keeps
// ids and texts as QString. This helper and the next are the crossing to the view models; using a
// local 8-bit conversion instead would damage names with non-ASCII letters.
QString rainfallText(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

std::string rainfallUtf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

// The result goes straight to setMessage(), so the empty text for a valid name also clears an
// earlier complaint.
QString rainfallNameMessage(IDFRainfallViewModel::ErrorCode code)
{
    switch (code) {
    case IDFRainfallViewModel::Valid:
        return QString();
    case IDFRainfallViewModel::Empty:
        return RainfallDialog::tr("Enter a name for the rainfall.");
    case IDFRainfallViewModel::Exists:
        return RainfallDialog::tr("A rainfall of this name already exists.");
    case IDFRainfallViewModel::TooLong:
        return RainfallDialog::tr("The name is too long.");
    case IDFRainfallViewModel::InvalidChars:
        return RainfallDialog::tr("The name contains characters that are not allowed.");
    }
    return QString();
}

} // namespace

// The dialog's state and widgets. The widgets belong to Qt's parent-child tree, so the raw
// pointers here are not deleted by this struct.
struct RainfallDialog::Private {
    KvonModel* model = nullptr;
    // Source of the model's own rainfalls in the list; the built-in curve is not taken from it but
    // put in front by fillList().
    std::unique_ptr<RainfallContentViewModel> content;
    // The rainfall being edited, or null when the selected one could not be read; the handlers
    // test it before use.
    std::unique_ptr<IDFRainfallViewModel> editor;
    signals::connections connections;
    QString currentId; // empty while a new rainfall is edited
    // Set when the shown rainfall is the built-in curve: its fields and cells are read-only, it
    // cannot be deleted, and save() changes nothing but the model's default.
    bool builtIn = false;
    // The editor holds something not yet stored. fillEditor() clears it, so code that wants it set
    // must do so after that call.
    bool dirty = false;
    // True while code fills the widgets, so that handlers don't take the filling for user input.
    // It is a plain flag and not a counter: a fill function called inside another would switch it
    // off too early.
    bool filling = false;

    QListWidget* list = nullptr;
    QPushButton* newButton = nullptr;
    QPushButton* copyButton = nullptr;
    QPushButton* deleteButton = nullptr;
    QPushButton* exportButton = nullptr;
    QLabel* readOnly = nullptr;
    QLabel* designPeriod = nullptr;
    double designReturnPeriod = 0.0; // years; 0 when the standard cannot be read
    QLineEdit* name = nullptr;
    QLineEdit* description = nullptr;
    QLabel* unit = nullptr;
    QLabel* equationLabel = nullptr;
    QLineEdit* equation = nullptr;
    QTableWidget* values = nullptr;
    QCheckBox* isDefault = nullptr;
    QLabel* message = nullptr;
    QPushButton* saveButton = nullptr;

    static RainfallManager& manager() { return RainfallManager::Instance(); }
    static QString builtInId() { return QString::fromWCharArray(ModelSettings::DefaultRainfallID); }

    QString displayName(const QString& id) const
    {
        // The built-in curve gets a translated name; for the others the manager derives the name
        // from the id.
        if (id == builtInId())
            return RainfallDialog::tr("Built-in IDF curve");
        return QString::fromStdWString(RainfallManager::RainfallName(id.toStdWString()));
    }

    // The analyses take the return period from the design standard, not
    // from a curve: the dialog says which one and whether this curve has it.
    void fillDesignPeriod()
    {
        if (designReturnPeriod <= 0.0) {
            designPeriod->setText(RainfallDialog::tr("not given: the drainage design standard cannot be read"));
            return;
        }
        QString text = RainfallDialog::tr("%1, from the drainage design standard")
                           .arg(rainfallText(IDFRainfallViewModel::GetFormattedAEP(designReturnPeriod)));
        // Periods are doubles, so they are compared with a tolerance of 1e-5. For a design period
        // of 10 years, a curve with 2, 5 and 10 counts as offering it, while one with 2, 5 and 25
        // gets the remark below.
        bool offered = false;
        if (editor && editor->rainfall())
            for (double period : editor->rainfall()->returnPeriods())
                offered = offered || std::fabs(period - designReturnPeriod) <= 1e-5;
        // A rainfall that lists no return periods at all gets no remark, since there is nothing to
        // compare with.
        if (editor && editor->rainfall() && !editor->rainfall()->returnPeriods().empty() && !offered)
            text += RainfallDialog::tr(" (this rainfall has no values for it: the analyses find no intensity)");
        designPeriod->setText(text);
    }
};

// Builds the widgets, connects them and opens on the model's default rainfall. The connections are
// made before the first fill, so that fill already relies on the filling flag to keep the handlers
// quiet.
RainfallDialog::RainfallDialog(KvonModel* model, QWidget* parent) : StylizedDialog(parent), d(new Private)
{
    d->model = model;
    setObjectName(QStringLiteral("RainfallDialog"));
    setWindowTitle(tr("Rainfall"));
    // The manager is one shared instance, so it is pointed at this model before the list or any
    // rainfall is asked of it.
    if (model)
        d->manager().init(model);
    // Without an application object the resource path is empty, the design standard is not read,
    // and the period stays 0, which fillDesignPeriod() reports as not given.
    KvonApplication* app = KvonApplication::Instance();
    const std::wstring resources = app ? app->GetResourceDataPath().toStdWString() : std::wstring();
    d->content = std::make_unique<RainfallContentViewModel>(resources);
    InletAnalysisRule standard;
    if (!resources.empty() && standard.initialize(resources))
        d->designReturnPeriod = standard.ari();

    d->list = new QListWidget(this);
    d->list->setObjectName(QStringLiteral("rainfallList"));
    d->newButton = new QPushButton(tr("New"), this);
    d->newButton->setObjectName(QStringLiteral("newRainfall"));
    d->copyButton = new QPushButton(tr("Copy"), this);
    d->copyButton->setObjectName(QStringLiteral("copyRainfall"));
    d->deleteButton = new QPushButton(tr("Delete"), this);
    d->deleteButton->setObjectName(QStringLiteral("deleteRainfall"));
    d->exportButton = new QPushButton(tr("Export..."), this);
    d->exportButton->setObjectName(QStringLiteral("exportRainfall"));
    d->exportButton->setToolTip(tr("Write the rainfall to a data file: an equation's coefficients per return "
                                   "period, or a table's intensities per duration"));
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(d->newButton);
    listButtons->addWidget(d->copyButton);
    listButtons->addWidget(d->deleteButton);
    listButtons->addWidget(d->exportButton);
    auto* left = new QVBoxLayout;
    left->addWidget(d->list);
    left->addLayout(listButtons);

    d->name = new QLineEdit(this);
    d->name->setObjectName(QStringLiteral("rainfallName"));
    // QLineEdit does not take ownership of a validator; making the field its parent gets it
    // deleted along with the field.
    d->name->setValidator(new QRegularExpressionValidator(
        QRegularExpression(rainfallText(IDFRainfallViewModel::nameValidator())), d->name));
    d->description = new QLineEdit(this);
    d->description->setObjectName(QStringLiteral("rainfallDescription"));
    d->unit = new QLabel(this);
    d->equation = new QLineEdit(this);
    d->equation->setObjectName(QStringLiteral("rainfallEquation"));
    d->equation->setValidator(new QRegularExpressionValidator(
        QRegularExpression(rainfallText(IDFRainfallViewModel::equationValidator())), d->equation));
    d->equation->setToolTip(tr("TOC is the duration in minutes; other names are parameters"));
    d->designPeriod = new QLabel(this);
    d->designPeriod->setObjectName(QStringLiteral("designReturnPeriod"));
    d->designPeriod->setWordWrap(true);
    d->designPeriod->setToolTip(tr("The inlet analyses use this return period; it is set in the drainage design "
                                   "standard (Standards/Drainage/InletAnalysis.template, table ARI)."));
    d->readOnly = new QLabel(tr("The built-in curve is read-only: copy it to edit."), this);
    d->readOnly->setObjectName(QStringLiteral("rainfallReadOnly"));
    d->readOnly->setWordWrap(true);
    d->values = new QTableWidget(this);
    d->values->setObjectName(QStringLiteral("rainfallValues"));
    d->isDefault = new QCheckBox(tr("Default rainfall of the model"), this);
    d->isDefault->setObjectName(QStringLiteral("defaultRainfall"));
    d->message = new QLabel(this);
    d->message->setObjectName(QStringLiteral("rainfallMessage"));
    d->message->setWordWrap(true);
    d->saveButton = new QPushButton(tr("Save"), this);
    d->saveButton->setObjectName(QStringLiteral("saveRainfall"));

    auto* form = new QFormLayout;
    form->addRow(tr("Name:"), d->name);
    form->addRow(tr("Description:"), d->description);
    form->addRow(tr("Intensity unit:"), d->unit);
    // Kept as a member, because fillEditor() hides the label together with the field for a
    // rainfall that has no equation.
    d->equationLabel = new QLabel(tr("Equation:"), this);
    form->addRow(d->equationLabel, d->equation);
    form->addRow(tr("Design return period:"), d->designPeriod);
    auto* right = new QVBoxLayout;
    right->addWidget(d->readOnly);
    right->addLayout(form);
    right->addWidget(d->values);
    right->addWidget(d->isDefault);
    right->addWidget(d->message);
    auto* saveRow = new QHBoxLayout;
    saveRow->addStretch();
    saveRow->addWidget(d->saveButton);
    right->addLayout(saveRow);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);
    resize(760, 460);

    // Return in a field takes what was typed; it must not press New,
    // Delete or Close for the user.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);

    // Close carries the reject role, so the button runs the override below and its question about
    // unsaved changes.
    connect(buttons, &QDialogButtonBox::rejected, this, &RainfallDialog::reject);
    // The list also emits this when fillList() clears it or sets the current row; onRowChanged()
    // ignores those through the filling flag.
    connect(d->list, &QListWidget::currentRowChanged, this, [this] { onRowChanged(); });
    connect(d->newButton, &QPushButton::clicked, this, [this] { showNew(); });
    connect(d->copyButton, &QPushButton::clicked, this, [this] { copySelected(); });
    connect(d->deleteButton, &QPushButton::clicked, this, [this] { deleteSelected(); });
    connect(d->exportButton, &QPushButton::clicked, this, [this] { exportShown(); });
    connect(d->saveButton, &QPushButton::clicked, this, [this] { save(); });
    // textEdited, unlike textChanged, is not emitted by setText(), so filling the field does not
    // count as typing.
    connect(d->name, &QLineEdit::textEdited, this, [this](const QString& text) { onNameEdited(text); });
    connect(d->description, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (d->editor && !d->filling) {
            d->editor->setDescription(rainfallUtf8(text));
            d->dirty = true;
            setMessage(QString()); // not saved any more
        }
    });
    connect(d->equation, &QLineEdit::textEdited, this, [this](const QString& text) { onEquationEdited(text); });
    // Typing only checks the equation; it is taken when the field is finished. save() calls
    // applyEquation() itself and so does not depend on this signal having come.
    connect(d->equation, &QLineEdit::editingFinished, this, [this] {
        if (!d->filling)
            applyEquation();
    });
    // Emitted also when fillTable() puts its items in; the filling flag keeps those from being
    // written back to the editor.
    connect(d->values, &QTableWidget::cellChanged, this, [this](int row, int column) { onCellChanged(row, column); });
    // toggled also fires for setChecked() in fillEditor(), hence the test of the filling flag.
    connect(d->isDefault, &QCheckBox::toggled, this, [this](bool on) {
        if (d->editor && !d->filling) {
            d->editor->setAsDefaultRainfall(on);
            d->dirty = true;
            setMessage(QString()); // it takes a save
        }
    });
    // A try to edit the built-in curve says what to do instead.
    connect(d->values, &QTableWidget::cellDoubleClicked, this, [this] {
        if (d->builtIn)
            setMessage(d->readOnly->text());
    });

    // The picker follows the manager (also a change made elsewhere); the
    // widgets are refreshed from the event loop, whoever emitted.
    const QPointer<RainfallDialog> self(this);
    // The connection is kept so that the destructor can close it; the guarded pointer covers a
    // refresh still waiting in the event loop when the dialog is gone.
    d->connections += d->content->contentListChanged.connect([self] {
        QMetaObject::invokeMethod(self, [self] {
            if (self)
                self->fillList();
        }, Qt::QueuedConnection);
    });

    fillList();
    showRainfall(QString::fromStdWString(d->manager().getModelDefaultRainfall()));
}

// Defined here because the header only declares Private, and unique_ptr needs the complete type to
// delete it.
RainfallDialog::~RainfallDialog()
{
    signals::disconnect_all(d->connections, true);
}

void RainfallDialog::reject()
{
    // The dialog stays open when the user cancels the question or the save he asked for fails.
    if (settleChanges())
        StylizedDialog::reject();
}

// Rebuilds the whole list and selects the row of currentId again. Items from before the call are
// deleted, so callers must not keep pointers to them.
void RainfallDialog::fillList()
{
    d->filling = true;
    d->list->clear();
    std::vector<QString> ids{Private::builtInId()};
    for (const DrainageContent::ContentItem& item : d->content->contentList())
        ids.push_back(rainfallText(item.id));
    for (const QString& id : ids) {
        QString text = d->displayName(id);
        if (d->manager().isModelDefaultRainfall(id.toStdWString()))
            text += tr(" (default)");
        auto* item = new QListWidgetItem(text, d->list);
        // The id is stored with the item because the visible text cannot identify it: it is a
        // display name, perhaps with " (default)" added.
        item->setData(Qt::UserRole, id);
        item->setToolTip(id);
        // While a new rainfall is edited currentId is empty and matches no listed id, so no row is
        // selected.
        if (id == d->currentId)
            d->list->setCurrentItem(item);
    }
    d->filling = false;
}

void RainfallDialog::onRowChanged()
{
    if (d->filling)
        return;
    QListWidgetItem* item = d->list->currentItem();
    // Copied out of the item on purpose: settleChanges() may save, which rebuilds the list and
    // deletes the item, while the id is still needed to show the chosen rainfall.
    const QString id = item ? item->data(Qt::UserRole).toString() : QString();
    // Choosing the rainfall already shown must not reload it, as that would drop its unsaved
    // edits.
    if (id.isEmpty() || id == d->currentId)
        return;
    if (!settleChanges()) {
        fillList(); // back to what is still edited
        return;
    }
    showRainfall(id);
}

// Replaces the editor with the stored state of the given rainfall. It does not ask about unsaved
// changes; callers settle or give them up first.
void RainfallDialog::showRainfall(const QString& id)
{
    std::shared_ptr<solvane::Rainfall> rainfall = d->manager().getRainfall(id.toStdWString());
    // With no editor, fillEditor() empties the fields and disables Save, Copy, Delete and Export.
    // The message has to come after it, since fillEditor() clears the message line.
    if (!rainfall) {
        d->editor.reset();
        d->currentId = id;
        fillEditor();
        setMessage(tr("The rainfall \"%1\" cannot be read.").arg(id));
        return;
    }
    d->editor = std::make_unique<IDFRainfallViewModel>(d->model, std::move(rainfall));
    d->currentId = id;
    d->builtIn = id == Private::builtInId();
    // The built-in curve is not selected in the content view model, as the dialog adds it to the
    // list itself.
    if (!d->builtIn)
        d->content->selectItem(rainfallUtf8(id));
    // Both fills read currentId and builtIn, so these are set first.
    fillList();
    fillEditor();
}

void RainfallDialog::showNew()
{
    if (!settleChanges())
        return;
    // A new rainfall starts as an equation type and exists only in the editor until save() stores
    // it.
    d->editor = std::make_unique<IDFRainfallViewModel>(d->model, std::make_shared<solvane::EquationRainfall>());
    d->editor->setParentCatalog(kRainfallNewCatalog);
    // The empty id marks it as not stored: fillEditor() disables Copy and Delete for it.
    d->currentId.clear();
    d->builtIn = false;
    fillList();
    fillEditor();
    // Set after fillEditor(), which clears the flag. Even an untouched new rainfall therefore
    // brings up the question on closing or on choosing another row.
    d->dirty = true;
    d->name->setFocus();
}

// Shows the editor's state in all fields, then clears the message and the unsaved mark. A caller
// with something to tell the user must set its message afterwards.
void RainfallDialog::fillEditor()
{
    d->filling = true;
    const bool editable = d->editor && !d->builtIn;
    d->name->setText(d->editor ? (d->builtIn ? d->displayName(d->currentId) : rainfallText(d->editor->name()))
                               : QString());
    d->description->setText(d->editor ? rainfallText(d->editor->description()) : QString());
    d->unit->setText(d->editor ? rainfallText(d->editor->intensityUnit()) : QString());
    const bool equation = d->editor && d->editor->hasEquation();
    d->equationLabel->setVisible(equation);
    d->equation->setVisible(equation);
    d->equation->setText(equation ? rainfallText(d->editor->equation()) : QString());
    d->isDefault->setChecked(d->editor && d->editor->isSetAsDefaultRainfall());
    for (QWidget* field : std::initializer_list<QWidget*>{d->name, d->description, d->equation})
        static_cast<QLineEdit*>(field)->setReadOnly(!editable);
    // Enabled for the built-in curve too: it can be made the model's default although nothing else
    // about it can change.
    d->isDefault->setEnabled(d->editor != nullptr);
    d->saveButton->setEnabled(d->editor != nullptr);
    // Copying works from the stored rainfall, so one without an id cannot be copied; the built-in
    // curve can.
    d->copyButton->setEnabled(d->editor && !d->currentId.isEmpty());
    d->deleteButton->setEnabled(editable && !d->currentId.isEmpty());
    d->exportButton->setEnabled(d->editor && d->editor->rainfall());
    d->readOnly->setVisible(d->builtIn);
    // Released before fillTable(), which sets and clears the same flag itself.
    d->filling = false;
    fillTable();
    d->fillDesignPeriod();
    setMessage(QString());
    d->dirty = false;
}

// Rebuilds the table from the editor, one column per parameter and one labelled row per entry. It
// is also the way to put back the editor's value after a refused input.
void RainfallDialog::fillTable()
{
    d->filling = true;
    // clear() removes the header texts as well as the cells, so both headers are set again below.
    d->values->clear();
    const std::vector<std::string> columns = d->editor ? d->editor->parameterList() : std::vector<std::string>();
    const std::vector<IDFRainfallViewModel::Row> rows =
        d->editor ? d->editor->parameterTable() : std::vector<IDFRainfallViewModel::Row>();
    // The counts come before the labels and items, because the table ignores labels and items
    // outside its current size.
    d->values->setColumnCount(static_cast<int>(columns.size()));
    d->values->setRowCount(static_cast<int>(rows.size()));
    QStringList headers;
    for (const std::string& column : columns)
        headers << rainfallText(column);
    d->values->setHorizontalHeaderLabels(headers);
    QStringList labels;
    for (size_t r = 0; r < rows.size(); ++r) {
        labels << rainfallText(rows[r].first);
        // A row may hold fewer or more values than there are columns; only the cells both have are
        // filled.
        for (size_t c = 0; c < rows[r].second.size() && c < columns.size(); ++c) {
            // Written in the user's locale with up to 10 significant digits, which onCellChanged()
            // reads back with the same locale first: 12.5 shows as "12,5" where the comma is the
            // decimal sign.
            auto* cell = new QTableWidgetItem(QLocale().toString(rows[r].second[c].second, 'g', 10));
            if (d->builtIn)
                cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
            d->values->setItem(static_cast<int>(r), static_cast<int>(c), cell);
        }
    }
    d->values->setVerticalHeaderLabels(labels);
    d->filling = false;
}

void RainfallDialog::onNameEdited(const QString& text)
{
    if (!d->editor || d->filling)
        return;
    d->dirty = true;
    // Checked at each keystroke; a valid name gives an empty text and so clears the message.
    setMessage(rainfallNameMessage(d->editor->setName(rainfallUtf8(text))));
}

void RainfallDialog::onEquationEdited(const QString& text)
{
    if (!d->editor || d->filling)
        return;
    d->dirty = true;
    // Only validated here, not set: taking each half-typed equation would rebuild the parameter
    // table under the user's hands. applyEquation() does that once the input is finished.
    setMessage(d->editor->validateEquation(rainfallUtf8(text)) ? QString()
                                                               : tr("The equation cannot be evaluated."));
}

// Hands the typed equation to the editor. True means nothing stands in the way of saving, which
// includes having no equation to apply; false means the text was refused and the editor's equation
// was not replaced.
bool RainfallDialog::applyEquation()
{
    if (!d->editor || d->builtIn || !d->editor->hasEquation())
        return true;
    const std::string text = rainfallUtf8(d->equation->text());
    // Leaving the field without a change must not mark the rainfall as edited or rebuild the
    // table.
    if (text == d->editor->equation())
        return true;
    if (!d->editor->setEquation(text)) {
        setMessage(tr("The equation cannot be evaluated."));
        return false;
    }
    d->dirty = true;
    // The equation's names are the parameters, so another equation can mean other columns.
    fillTable();
    // Taken, but it would not be saved: say so now.
    setMessage(rainfallText(d->editor->refusal()));
    return true;
}

void RainfallDialog::onCellChanged(int row, int column)
{
    if (!d->editor || d->filling)
        return;
    QTableWidgetItem* cell = d->values->item(row, column);
    bool ok = false;
    const QString text = cell ? cell->text().trimmed() : QString();
    // The user's locale is tried first, then the C locale. Where the comma is the decimal sign,
    // "12,5" is read as 12.5 at the first try; a text that locale refuses gets a second chance
    // with the point as decimal sign. Empty text fails both.
    double value = QLocale().toDouble(text, &ok);
    if (!ok)
        value = QLocale::c().toDouble(text, &ok);
    if (!ok || !d->editor->setParameterValue(row, column, value)) {
        // Two cases share this branch: text that is no number leaves the refusal empty and asks
        // for a number, while a number the editor rejects is answered with the editor's reason.
        const std::string refusal = ok ? d->editor->lastRefusal() : std::string();
        fillTable();
        setMessage(refusal.empty() ? tr("Enter a number.") : rainfallText(refusal));
        return;
    }
    d->dirty = true;
    // The value was taken, but the rainfall as a whole may still be one that would not be saved;
    // the message says so at once.
    setMessage(rainfallText(d->editor->refusal()));
}

// Stores the edited rainfall and makes it an undo step. Returns true when nothing is left unsaved,
// which settleChanges() passes on to its callers; each false after the first test leaves the
// editor open with the reason in the message line.
bool RainfallDialog::save()
{
    if (!d->editor)
        return false;
    RainfallManager& manager = d->manager();
    if (d->builtIn) {
        // The built-in curve is the application's: only the default changes.
        const std::wstring id = d->currentId.toStdWString();
        if (d->isDefault->isChecked() && manager.setModelDefaultRainfall(id))
            commit("Set default rainfall");
        d->dirty = false;
        fillList();
        return true;
    }
    // The name is taken from the field again, because a new rainfall may be saved without a letter
    // having been typed, and then onNameEdited() never checked it.
    const IDFRainfallViewModel::ErrorCode name = d->editor->setName(rainfallUtf8(d->name->text()));
    if (name != IDFRainfallViewModel::Valid) {
        setMessage(rainfallNameMessage(name));
        return false;
    }
    // The equation field may hold text not yet applied; without this step the old equation would
    // be stored.
    if (!applyEquation())
        return false;
    // Read before saving, while an empty id still tells a new rainfall from an existing one.
    const bool isNew = d->editor->id().empty();
    if (!d->editor->save()) {
        const std::string refusal = d->editor->lastRefusal();
        setMessage(refusal.empty() ? tr("The rainfall could not be saved.")
                                   : tr("The rainfall is not saved: %1.").arg(rainfallText(refusal)));
        return false;
    }
    commit(isNew ? "Add rainfall" : "Edit rainfall");
    d->dirty = false;
    // Read back as stored.
    showRainfall(rainfallText(d->editor->id()));
    // After showRainfall(), whose fillEditor() would wipe the message.
    setMessage(tr("Saved."));
    return true;
}

void RainfallDialog::copySelected()
{
    // Unsaved changes are settled first, since the manager copies the stored rainfall: edits the
    // user discards are not in the copy.
    if (d->currentId.isEmpty() || !settleChanges())
        return;
    RainfallManager& manager = d->manager();
    // Read only after settling, because a save shows the rainfall again under the id the editor
    // then has.
    const std::wstring source = d->currentId.toStdWString();
    const std::wstring catalog = RainfallManager::ParentCatalog(source);
    // The names in the source's own catalogue are gathered so that the copy's name can be checked
    // against them; a copy of "Storm" starts from "Storm copy".
    std::set<std::wstring> listed;
    manager.getRainfalls(listed, catalog, false);
    std::vector<std::wstring> names;
    for (const std::wstring& id : listed)
        names.push_back(RainfallManager::RainfallName(id));
    std::wstring name = tr("%1 copy").arg(d->displayName(d->currentId)).toStdWString();
    StringUtils::IsNameUnique(names, name, true);
    const std::wstring target = RainfallManager::RainfallID(catalog, name);
    if (!manager.copyRainfall(source, target)) {
        setMessage(tr("The rainfall could not be copied."));
        return;
    }
    commit("Copy rainfall");
    showRainfall(QString::fromStdWString(target));
}

void RainfallDialog::exportShown()
{
    const std::shared_ptr<solvane::Rainfall> rainfall = d->editor ? d->editor->rainfall() : nullptr;
    if (!rainfall)
        return;
    // What the dialog shows is written, also edits not saved yet.
    const std::unique_ptr<RainfallExporter> exporter(RainfallExporterCreator::create(rainfall->subType(), rainfall));
    // The exporter is chosen by the rainfall's subtype, and there may be none for it.
    if (!exporter) {
        setMessage(tr("This rainfall cannot be written to a data file."));
        return;
    }
    KvonApplication* app = KvonApplication::Instance();
    const QString folder = app ? app->GetUserSaveAsPath() : QString();
    // A blank name field would leave a file name of only ".txt", so a general word takes its
    // place.
    const QString name = d->name->text().trimmed().isEmpty() ? tr("rainfall") : d->name->text().trimmed();
    const QString path = QFileDialog::getSaveFileName(this, tr("Export Rainfall"),
                                                      QDir(folder).filePath(name + QStringLiteral(".txt")),
                                                      tr("Rainfall data files (*.txt);;All files (*)"));
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty())
        return;
    setMessage(exporter->export2DataFile(QFile::encodeName(path).toStdString())
                   ? tr("Written to %1.").arg(QDir::toNativeSeparators(path))
                   : tr("The rainfall could not be written to %1.").arg(QDir::toNativeSeparators(path)));
}

void RainfallDialog::deleteSelected()
{
    // An unsaved new rainfall has no id and nothing stored to delete.
    if (d->currentId.isEmpty() || d->builtIn)
        return;
    const QString name = d->displayName(d->currentId);
    if (QMessageBox::question(this, tr("Delete Rainfall"), tr("Delete the rainfall \"%1\"?").arg(name),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    RainfallManager& manager = d->manager();
    const std::wstring id = d->currentId.toStdWString();
    // The analyses must not be left with a default that is gone.
    const bool wasDefault = manager.isModelDefaultRainfall(id);
    if (!manager.deleteRainfall(id)) {
        setMessage(tr("The rainfall \"%1\" could not be deleted.").arg(name));
        return;
    }
    if (wasDefault)
        manager.resetModelDefaultRainfall();
    // Committed after the default has been reset, so that the deletion and the change of default
    // fall into the same undo step.
    commit("Delete rainfall");
    d->dirty = false;
    // The deleted rainfall can no longer be shown; the built-in curve does not depend on the
    // model's own list.
    showRainfall(Private::builtInId());
}

// Asks about unsaved edits before something replaces or closes them. True lets the caller go on.
bool RainfallDialog::settleChanges()
{
    if (!d->dirty || !d->editor)
        return true;
    const QString name = d->name->text().isEmpty() ? tr("new rainfall") : d->name->text();
    const QMessageBox::StandardButton answer =
        QMessageBox::question(this, tr("Rainfall"), tr("Save the changes to the rainfall \"%1\"?").arg(name),
                              QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Cancel)
        return false;
    // A save that fails counts like Cancel: the caller stops and the edits stay on screen with the
    // reason.
    if (answer == QMessageBox::Save)
        return save();
    // Discard only drops the mark; the editor keeps the edited values until the caller shows
    // another rainfall or the dialog closes.
    d->dirty = false;
    return true;
}

// Closes the manager's change as a named undo step; callers use it only after the manager or
// editor has reported success. A failed commit is logged and not shown to the user, and without a
// model nothing is committed.
void RainfallDialog::commit(const char* text)
{
    if (d->model && !d->model->CommitChanges(text, UndoType_NoTileCache))
        KVON_LOG(Log::Warning, "The rainfall change was stored but is no undo step: " << text);
}

void RainfallDialog::setMessage(const QString& text)
{
    d->message->setText(text);
}

} // namespace kvon
