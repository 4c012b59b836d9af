#pragma once

// The property page of an encoder: its bit rate, or its quality and speed
// preset, whichever the encoder is steered by. Accepted values are
// remembered per encoder for the rest of the process, so the next export
// (which builds a fresh catalogue) starts from them.

#include <UIPlatform/Qt/StylizedDialog.h>

#include <string>

class QComboBox;
class QPushButton;
class QSpinBox;

namespace kvon {

class EncoderPropertiesDialog : public StylizedDialog {
    Q_OBJECT

public:
    // What an encoder is steered by: its bit rate (bits per second, 0 when
    // it has none), its quality (-1 when none) and its preset (empty when none).
    struct Settings {
        int bitRate = 0;
        int quality = -1;
        std::string preset;
    };

    // `codec` is FFmpeg's encoder name; it decides the quality range and
    // the presets offered.
    EncoderPropertiesDialog(const std::string& codec, const Settings& settings, QWidget* parent = nullptr);
    ~EncoderPropertiesDialog() override;

    Settings settings() const;

    // Whether the encoder has anything to set.
    static bool HasSettings(const Settings& settings);
    // The values last accepted for the encoder; false when none were.
    static bool Remembered(const std::string& codec, Settings& out);

protected Q_SLOTS:
    void checkAccept();

private:
    std::string m_codec;
    Settings m_initial;
    QSpinBox* m_bitRate = nullptr;
    QSpinBox* m_quality = nullptr;
    QComboBox* m_preset = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace kvon
