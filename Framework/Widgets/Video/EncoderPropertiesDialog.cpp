/*
 * Edits the values of one encoder and keeps the accepted ones in a process-wide map under the
 * encoder's name. The constructor builds a row only for a value the given settings contain, and
 * the null widget pointers record which rows are absent. settings() starts from the initial values
 * and overwrites just those that have a widget. checkAccept stores that result before closing the
 * dialog, and Remembered hands it out later.
 */
#include "EncoderPropertiesDialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <map>

namespace kvon {

namespace {

// Inclusive limits of the quality box, with the hint shown as its tooltip.
struct EncoderQualityRange {
    int minimum;
    int maximum;
    const char* help;
};

// The encoders' own scales: lower is better for each of them.
EncoderQualityRange encoderQualityRange(const std::string& codec)
{
    if (codec == "mjpeg")
        return {2, 31, QT_TRANSLATE_NOOP("EncoderPropertiesDialog", "2 is best, 31 smallest")};
    if (codec == "libvpx-vp9")
        return {0, 63, QT_TRANSLATE_NOOP("EncoderPropertiesDialog", "0 is best, 63 smallest")};
    // Any codec not named above, libx264 among them, gets the 0 to 51 scale.
    return {0, 51, QT_TRANSLATE_NOOP("EncoderPropertiesDialog", "0 is best, 51 smallest")};
}

QStringList encoderPresets(const std::string& codec)
{
    if (codec == "libvpx-vp9")
        return {QStringLiteral("best"), QStringLiteral("good"), QStringLiteral("realtime")};
    if (codec == "libx264")
        return {QStringLiteral("ultrafast"), QStringLiteral("superfast"), QStringLiteral("veryfast"),
                QStringLiteral("faster"),    QStringLiteral("fast"),      QStringLiteral("medium"),
                QStringLiteral("slow"),      QStringLiteral("slower"),    QStringLiteral("veryslow")};
    // An empty list means the codec has no presets to offer, and the dialog then leaves out the
    // speed row.
    return {};
}

std::map<std::string, EncoderPropertiesDialog::Settings>& rememberedEncoderSettings()
{
    // One map for the whole process, returned by reference so that checkAccept writes what
    // Remembered reads. It has no lock, so both belong on the same thread.
    static std::map<std::string, EncoderPropertiesDialog::Settings> remembered;
    return remembered;
}

} // namespace

EncoderPropertiesDialog::EncoderPropertiesDialog(const std::string& codec, const Settings& settings, QWidget* parent)
    : StylizedDialog(parent, Qt::WindowFlags(), L"BaseStyle.qss"), m_codec(codec), m_initial(settings)
{
    setObjectName(QStringLiteral("EncoderPropertiesDialog"));
    setWindowTitle(tr("Video Encoder Properties"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    layout->addLayout(form);

    if (settings.bitRate > 0) {
        m_bitRate = new QSpinBox(this);
        m_bitRate->setObjectName(QStringLiteral("spinBoxBitRate"));
        // The range must be set before the value: a spin box clamps to its current range, which is
        // 0 to 99 at first, so 1500 would become 99.
        m_bitRate->setRange(1, 50000);
        m_bitRate->setSingleStep(100);
        m_bitRate->setSuffix(tr(" kBit/sec"));
        // Shown in kBit and turned back in settings(): 1500000 appears as 1500. The remainder is
        // cut, so 1234567 comes back as 1234000 even if the user changes nothing.
        m_bitRate->setValue(settings.bitRate / 1000);
        form->addRow(tr("Bitrate:"), m_bitRate);
    }
    if (settings.quality >= 0) {
        const EncoderQualityRange range = encoderQualityRange(codec);
        m_quality = new QSpinBox(this);
        m_quality->setObjectName(QStringLiteral("spinBoxQuality"));
        m_quality->setRange(range.minimum, range.maximum);
        // A quality outside the codec's scale is clamped: 60 becomes 51 for libx264 but stays 60
        // for libvpx-vp9.
        m_quality->setValue(settings.quality);
        m_quality->setToolTip(tr(range.help));
        form->addRow(tr("&Quality:"), m_quality);
    }
    const QStringList presets = encoderPresets(codec);
    if (!settings.preset.empty() && !presets.isEmpty()) {
        m_preset = new QComboBox(this);
        m_preset->setObjectName(QStringLiteral("comboBoxPreset"));
        m_preset->addItems(presets);
        // The box is not editable, so a preset that is not in the list leaves the first entry
        // selected, and settings() then returns that entry.
        m_preset->setCurrentText(QString::fromStdString(settings.preset));
        form->addRow(tr("&Speed:"), m_preset);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(tr("&Ok"), this);
    m_ok->setObjectName(QStringLiteral("okButton"));
    // Dialog buttons are auto-default unless told otherwise. With that off for both, Cancel does
    // not take over the default role when it gets the focus, and Enter stays with Ok.
    m_ok->setAutoDefault(false);
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(tr("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setAutoDefault(false);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    m_ok->setEnabled(HasSettings(settings));
    connect(m_ok, &QPushButton::clicked, this, &EncoderPropertiesDialog::checkAccept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

EncoderPropertiesDialog::~EncoderPropertiesDialog() = default;

EncoderPropertiesDialog::Settings EncoderPropertiesDialog::settings() const
{
    // Values without a row pass through unchanged, so the caller gets back a complete set.
    Settings out = m_initial;
    if (m_bitRate)
        out.bitRate = m_bitRate->value() * 1000;
    if (m_quality)
        out.quality = m_quality->value();
    if (m_preset)
        out.preset = m_preset->currentText().toStdString();
    return out;
}

bool EncoderPropertiesDialog::HasSettings(const Settings& settings)
{
    // A preset alone does not count: it only accompanies a quality or a bit rate. Zero is a valid
    // quality, hence the test against 0 with >=.
    return settings.bitRate > 0 || settings.quality >= 0;
}

bool EncoderPropertiesDialog::Remembered(const std::string& codec, Settings& out)
{
    const auto& remembered = rememberedEncoderSettings();
    const auto it = remembered.find(codec);
    // When nothing is stored, out is left untouched, so the caller can fill it with defaults
    // beforehand.
    if (it == remembered.end())
        return false;
    out = it->second;
    return true;
}

void EncoderPropertiesDialog::checkAccept()
{
    // The same test that disables Ok, repeated because the slot can also be reached without the
    // button.
    if (!HasSettings(m_initial))
        return;
    rememberedEncoderSettings()[m_codec] = settings();
    accept();
}

} // namespace kvon
