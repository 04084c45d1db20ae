#pragma once
// Dialog 132, "Interval Parameters": which stretch of the signal a multi-level analysis
// reads (First sample, Length, Interval) and how many smoothing levels it computes.
// In its Default mode every field is locked to the defaults; Stretch derives Interval
// from Length and the full length, Equal octaves derives Levels from Length.
#include <cstdint>

#include <QString>

#include "ui/ExchangeDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;

class CDialog2 : public varnel::ui::ExchangeDialog {
public:
    explicit CDialog2(QWidget* parent = nullptr);

    QString fullLengthText;
    int logScale = 0;
    std::uint32_t first = 0;
    std::uint32_t length = 4096;
    std::uint32_t interval = 1;
    std::int16_t levels = 192;
    int equalOctaves = 0;
    int defaultMode = 1;
    int stretch = 1;
    std::int16_t levelsPerOctave = 16;
    std::uint32_t fullLength = 0;  // samples per channel of the signal; set by the caller

    void OnOk() override;

    // Starts out of the Default mode on a selected stretch of the signal: First sample
    // and Length are the selection's, Interval 1, Stretch off, the fields open to edit.
    void StartFromSelection(std::uint32_t selectionFirst, std::uint32_t selectionLength);

    // Levels = floor(log2(length) x levels per octave), kept within 1 ... 32767.
    static std::int16_t OctaveLevels(std::uint32_t length, std::int16_t levelsPerOctave);

protected:
    void DoExchange(varnel::ui::Exchange& exchange) override;

private:
    void OnDefaultClicked();
    void OnStretchClicked();
    void OnEqualOctavesClicked();
    void OnLengthChanged();
    void OnLevelsPerOctaveChanged();
    // Interval = full length / Length (1 when that is 0); First sample reduced modulo it.
    void StretchInterval();
    void ShowLevelsPerOctave(bool shown);

    QLabel* fullLengthLabel_;
    QCheckBox* logScaleBox_;
    QLineEdit* firstEdit_;
    QLineEdit* lengthEdit_;
    QLineEdit* intervalEdit_;
    QLineEdit* levelsEdit_;
    QCheckBox* equalOctavesBox_;
    QCheckBox* defaultBox_;
    QCheckBox* stretchBox_;
    QLabel* levelsPerOctaveLabel_;
    QLineEdit* levelsPerOctaveEdit_;
};
