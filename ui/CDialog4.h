#pragma once
// Dialog 136, "Add this file as channel...": how Add Channel crops the longer of the
// two signals, 0 = keep its beginning, 1 = keep its end.
#include "ui/ExchangeDialog.h"

class QRadioButton;

class CDialog4 : public varnel::ui::ExchangeDialog {
public:
    explicit CDialog4(QWidget* parent = nullptr);

    int selection = 0;

protected:
    void DoExchange(varnel::ui::Exchange& exchange) override;

private:
    QRadioButton* cropBegin_;
    QRadioButton* cropEnd_;
};
