#pragma once
// Dialog 131: the smoothing level (0.0 source signal ... 1.0 maximum smoothing) and the
// derivative option of Smooth Level and Smooth FFT.
#include "ui/ExchangeDialog.h"

class QCheckBox;
class QLineEdit;

class CDialog1 : public varnel::ui::ExchangeDialog {
public:
    explicit CDialog1(QWidget* parent = nullptr);

    double level = 0.5;
    int derivative = 0;

protected:
    void DoExchange(varnel::ui::Exchange& exchange) override;

private:
    QLineEdit* levelEdit_;
    QCheckBox* derivativeBox_;
};
