#include "VideoExportDialog.h"

#include <Framework/Widgets/VideoExportChoices.h>

#include <Oriv_CoreAPI/Analytics.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTime>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace kvon {

uint64_t VideoExportDialog::s_SelectedEncoder = 0;
double VideoExportDialog::s_FrameRate = 25.0;
uint64_t VideoExportDialog::s_VideoWidth = 800;
uint64_t VideoExportDialog::s_VideoHeigth = 600;
bool VideoExportDialog::s_SetResolution = true;
bool VideoExportDialog::s_KeepAspect = true;

namespace {

QFrame* videoDialogLine(QWidget* parent, const char* name)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// A form label with its mnemonic: without a buddy a label would show the
// ampersand itself, as a row of a layout gets.
QLabel* videoDialogLabel(QWidget* parent, const char* name, const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setBuddy(buddy);
    return label;
}

QTimeEdit* videoDialogTimeEdit(QWidget* parent, const char* name)
{
    auto* edit = new QTimeEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setDisplayFormat(QStringLiteral("H:mm:ss.zzz"));
    edit->setTime(QTime(0, 0));
    return edit;
}

double videoDialogSeconds(const QTimeEdit* edit)
{
    return QTime(0, 0).msecsTo(edit->time()) / 1000.0;
}

QTime videoDialogTime(double seconds)
{
    return QTime(0, 0).addMSecs(static_cast<int>(std::lround(seconds * 1000.0)));
}

} // namespace

VideoExportDialog::VideoExportDialog(const std::vector<VideoExporter::Encoder>& encoders, QWidget* parent)
    : StylizedDialog(parent, Qt::WindowFlags(), L"BaseStyle.qss"), m_encoders(encoders)
{
    setObjectName(QStringLiteral("VideoExportDialogClass"));
    resize(469, 252);
    setWindowTitle(tr("Export Pelmara Sequences"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    layout->addLayout(form);

    m_encoder = new QComboBox(this);
    m_encoder->setObjectName(QStringLiteral("comboBoxEncoder"));
    m_properties = new QPushButton(tr("Properties"), this);
    m_properties->setObjectName(QStringLiteral("pushButtonProperties"));
    auto* encoderRow = new QHBoxLayout;
    encoderRow->addWidget(m_encoder, 1);
    encoderRow->addWidget(m_properties);
    form->addRow(videoDialogLabel(this, "labelEncoder", tr("&Encoder:"), m_encoder), encoderRow);

    m_fileName = new QLineEdit(this);
    m_fileName->setObjectName(QStringLiteral("lineEditFileName"));
    m_browse = new QToolButton(this);
    m_browse->setObjectName(QStringLiteral("toolButtonFileName"));
    m_browse->setText(QStringLiteral("..."));
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_fileName, 1);
    fileRow->addWidget(m_browse);
    form->addRow(videoDialogLabel(this, "labelFileName", tr("&File name:"), m_fileName), fileRow);

    m_frameRate = new QDoubleSpinBox(this);
    m_frameRate->setObjectName(QStringLiteral("doubleSpinBoxFrameRate"));
    m_frameRate->setRange(0.1, 200.0);
    m_frameRate->setSuffix(tr(" frames per second"));
    form->addRow(videoDialogLabel(this, "labelFrameRate", tr("&Frame rate:"), m_frameRate), m_frameRate);

    form->addRow(videoDialogLine(this, "lineResolution"));
    m_windowResolution = new QRadioButton(tr("Use Viewport Resolution"), this);
    m_windowResolution->setObjectName(QStringLiteral("radioButtonWindowResolution"));
    form->addRow(m_windowResolution);
    m_setResolution = new QRadioButton(tr("Set &Resolution:"), this);
    m_setResolution->setObjectName(QStringLiteral("radioButtonSetResolution"));
    m_width = new QSpinBox(this);
    m_width->setObjectName(QStringLiteral("spinBoxWidth"));
    m_height = new QSpinBox(this);
    m_height->setObjectName(QStringLiteral("spinBoxHeight"));
    for (QSpinBox* size : {m_width, m_height}) {
        size->setRange(1, 4096);
        size->setSuffix(tr(" pixels"));
    }
    m_resolutionLabel = new QLabel(QStringLiteral("x"), this);
    m_resolutionLabel->setAlignment(Qt::AlignCenter);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(m_width);
    sizeRow->addWidget(m_resolutionLabel);
    sizeRow->addWidget(m_height);
    form->addRow(m_setResolution, sizeRow);
    m_keepAspect = new QCheckBox(tr("Keep aspect ratio"), this);
    m_keepAspect->setObjectName(QStringLiteral("checkBoxAspectRatio"));
    form->addRow(QString(), m_keepAspect);

    m_sectionLine = videoDialogLine(this, "lineSection");
    form->addRow(m_sectionLine);
    m_section = new QCheckBox(tr("Export Section:"), this);
    m_section->setObjectName(QStringLiteral("checkBoxSection"));
    m_sectionFromLabel = new QLabel(tr("from"), this);
    m_sectionToLabel = new QLabel(tr("to"), this);
    m_sectionFromLabel->setObjectName(QStringLiteral("labelSectionFrom"));
    m_sectionToLabel->setObjectName(QStringLiteral("labelSectionTo"));
    m_sectionFrom = videoDialogTimeEdit(this, "timeEditSectionFrom");
    m_sectionTo = videoDialogTimeEdit(this, "timeEditSectionTo");
    auto* sectionRow = new QHBoxLayout;
    sectionRow->addWidget(m_sectionFromLabel);
    sectionRow->addWidget(m_sectionFrom);
    sectionRow->addWidget(m_sectionToLabel);
    sectionRow->addWidget(m_sectionTo);
    sectionRow->addStretch();
    form->addRow(m_section, sectionRow);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(tr("&Record"), this);
    m_ok->setObjectName(QStringLiteral("okButton"));
    m_ok->setAutoDefault(false);
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(tr("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    for (const VideoExporter::Encoder& encoder : m_encoders)
        m_encoder->addItem(QString::fromStdWString(encoder.getName()));
    m_encoder->setCurrentIndex(
        static_cast<int>(VideoExportChoices::EncoderIndex(s_SelectedEncoder, m_encoders.size())));
    m_frameRate->setValue(s_FrameRate);
    m_width->setValue(static_cast<int>(s_VideoWidth));
    m_height->setValue(static_cast<int>(s_VideoHeigth));
    m_setResolution->setChecked(s_SetResolution);
    m_windowResolution->setChecked(!s_SetResolution);
    m_keepAspect->setChecked(s_KeepAspect);

    connect(m_ok, &QPushButton::clicked, this, &VideoExportDialog::checkAccept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_browse, &QToolButton::clicked, this, &VideoExportDialog::chooseFileName);
    connect(m_fileName, &QLineEdit::textChanged, this, &VideoExportDialog::fileNameChanged);
    connect(m_encoder, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &VideoExportDialog::encoderChanged);
    connect(m_properties, &QPushButton::clicked, this, &VideoExportDialog::showEncoderProperties);
    connect(m_setResolution, &QRadioButton::toggled, this, &VideoExportDialog::updateUI);
    connect(m_width, QOverload<int>::of(&QSpinBox::valueChanged), this, &VideoExportDialog::widthChanged);
    connect(m_height, QOverload<int>::of(&QSpinBox::valueChanged), this, &VideoExportDialog::heightChanged);
    connect(m_section, &QCheckBox::toggled, this, &VideoExportDialog::updateUI);

    m_aspectRatio = double(m_width->value()) / double(m_height->value());
    m_fileNameDirty = false;
    updateUI();
    Analytics::LogUsage(23);
}

VideoExportDialog::~VideoExportDialog() = default;

const VideoExporter::Encoder* VideoExportDialog::currentEncoder() const
{
    const int row = m_encoder->currentIndex();
    return row >= 0 && static_cast<size_t>(row) < m_encoders.size() ? &m_encoders[static_cast<size_t>(row)] : nullptr;
}

void VideoExportDialog::setFileName(const QString& path)
{
    m_fileName->setText(QDir::toNativeSeparators(path));
}

void VideoExportDialog::setDuration(double seconds)
{
    m_duration = seconds;
    m_sectionFrom->setMaximumTime(videoDialogTime(seconds));
    m_sectionTo->setMaximumTime(videoDialogTime(seconds));
    m_sectionTo->setTime(videoDialogTime(seconds));
    updateUI();
}

uint64_t VideoExportDialog::getSelectedEncoder() const
{
    return m_encoder->currentIndex() < 0 ? 0 : static_cast<uint64_t>(m_encoder->currentIndex());
}

QString VideoExportDialog::getFileName() const
{
    return m_fileName->text();
}

double VideoExportDialog::getFrameRate() const
{
    return m_frameRate->value();
}

uint64_t VideoExportDialog::getVideoWidth() const
{
    return static_cast<uint64_t>(m_width->value());
}

uint64_t VideoExportDialog::getVideoHeight() const
{
    return static_cast<uint64_t>(m_height->value());
}

bool VideoExportDialog::isSetResolution() const
{
    return m_setResolution->isChecked();
}

bool VideoExportDialog::isSetSection() const
{
    return m_section->isEnabled() && m_section->isChecked();
}

double VideoExportDialog::getStartTime() const
{
    return videoDialogSeconds(m_sectionFrom);
}

double VideoExportDialog::getEndTime() const
{
    return videoDialogSeconds(m_sectionTo);
}

void VideoExportDialog::updateUI()
{
    const VideoExporter::Encoder* encoder = currentEncoder();
    m_properties->setEnabled(encoder && encoder->hasPropertyPage());
    const bool setSize = m_setResolution->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{m_width, m_height, m_resolutionLabel, m_keepAspect})
        w->setEnabled(setSize);
    m_ok->setEnabled(!m_fileName->text().isEmpty() && encoder);
    const bool hasSection = m_duration > 0.0;
    for (QWidget* w : std::initializer_list<QWidget*>{m_sectionLine, m_section, m_sectionFromLabel, m_sectionToLabel,
                                                      m_sectionFrom, m_sectionTo})
        w->setVisible(hasSection);
    m_section->setEnabled(hasSection);
    const bool section = m_section->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{m_sectionFromLabel, m_sectionToLabel, m_sectionFrom, m_sectionTo})
        w->setEnabled(section);
    if (section) {
        m_sectionFrom->setCurrentSection(QDateTimeEdit::SecondSection);
        m_sectionTo->setCurrentSection(QDateTimeEdit::SecondSection);
    }
}

void VideoExportDialog::fileNameChanged()
{
    m_fileNameDirty = true;
    updateUI();
}

void VideoExportDialog::chooseFileName()
{
    const VideoExporter::Encoder* encoder = currentEncoder();
    if (!encoder && !m_encoders.empty())
        encoder = &m_encoders.front();
    const QString extension = encoder ? QString::fromStdWString(encoder->getDefaultExtension()) : QString();
    // The replace question comes from QFileDialog here, so Record asks no more.
    const QString path = QFileDialog::getSaveFileName(this, tr("Select video file"), m_fileName->text(),
                                                      tr("Video files (*.%1);;All files (*.*)").arg(extension));
    if (path.isEmpty())
        return;
    setFileName(path);
    m_fileNameDirty = false;
    updateUI();
}

void VideoExportDialog::encoderChanged()
{
    if (const VideoExporter::Encoder* encoder = currentEncoder()) {
        const QString extension = QString::fromStdWString(encoder->getDefaultExtension());
        const QString text = m_fileName->text();
        const QString suffix = QFileInfo(text).suffix();
        const QString dotted = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
        if (dotted != (extension.isEmpty() ? QString() : QLatin1Char('.') + extension)) {
            setFileName(text.left(text.size() - dotted.size()) + QLatin1Char('.') + extension);
            m_fileNameDirty = true;
        }
    }
    updateUI();
}

void VideoExportDialog::showEncoderProperties()
{
    if (const VideoExporter::Encoder* encoder = currentEncoder())
        encoder->doPropertyPage(this);
}

void VideoExportDialog::widthChanged(int width)
{
    if (m_keepAspect->isChecked()) {
        const QSignalBlocker block(m_height);
        m_height->setValue(static_cast<int>(width / m_aspectRatio));
    } else {
        m_aspectRatio = double(width) / double(m_height->value());
    }
}

void VideoExportDialog::heightChanged(int height)
{
    if (m_keepAspect->isChecked()) {
        const QSignalBlocker block(m_width);
        m_width->setValue(static_cast<int>(height * m_aspectRatio));
    } else {
        m_aspectRatio = double(m_width->value()) / double(height);
    }
}

void VideoExportDialog::checkAccept()
{
    const VideoExporter::Encoder* encoder = currentEncoder();
    if (!encoder)
        return;
    // The encoder's container is written whatever the name says: a typed
    // extension of another format becomes the encoder's.
    QString text = m_fileName->text();
    const QString extension = QString::fromStdWString(encoder->getDefaultExtension());
    const QString suffix = QFileInfo(text).suffix();
    if (!extension.isEmpty() && !suffix.isEmpty() && suffix.compare(extension, Qt::CaseInsensitive) != 0) {
        text = text.left(text.size() - suffix.size()) + extension;
        setFileName(text); // a new name: asked about below when it exists
    }
    if (m_fileNameDirty) {
        if (!extension.isEmpty() && QFileInfo(text).suffix().isEmpty()) {
            text += QLatin1Char('.') + extension;
            setFileName(text);
        }
        if (QFileInfo::exists(QDir::fromNativeSeparators(text)) &&
            QMessageBox::question(this, tr("Replace File"), tr("%1 already exists.\nReplace it?").arg(text),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    if (m_section->isChecked() && !(m_sectionFrom->time() < m_sectionTo->time())) {
        QMessageBox::warning(this, tr("Warning"), tr("Section is invalid! \"from\" must be smaller than \"to\"."),
                             QMessageBox::Ok);
        return;
    }
    s_SelectedEncoder = getSelectedEncoder();
    s_SetResolution = m_setResolution->isChecked();
    s_KeepAspect = m_keepAspect->isChecked();
    s_VideoWidth = getVideoWidth();
    s_VideoHeigth = getVideoHeight();
    s_FrameRate = m_frameRate->value();
    accept();
}

} // namespace kvon
