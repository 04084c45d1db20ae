#pragma once
// The parameters of View > Spectrogram: window length (a power of two from 16 to
// 65536), hop and window function, each starting from what the pane last used.
#include "dsp/Spectrogram.h"
#include "ui/ExchangeDialog.h"

class QComboBox;
class QLineEdit;

class SpectrogramDialog : public varnel::ui::ExchangeDialog {
public:
    explicit SpectrogramDialog(QWidget* parent = nullptr);

    std::uint32_t length = varnel::kSpectrogramDefaultLength;
    std::uint32_t hop = varnel::kSpectrogramDefaultLength / 4;
    int function = 0;  // hann, hamming, rect

    varnel::SpectrogramParameters parameters() const;
    void SetParameters(const varnel::SpectrogramParameters& p);

protected:
    void DoExchange(varnel::ui::Exchange& exchange) override;

private:
    QLineEdit* lengthEdit_;
    QLineEdit* hopEdit_;
    QComboBox* functionBox_;
};
