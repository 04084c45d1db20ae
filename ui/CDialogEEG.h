#pragma once
// Dialog 135: the channel of an EEG recording that Load EEG imports (1 to 22).
#include <cstdint>

#include "ui/ExchangeDialog.h"

class QLineEdit;

class CDialogEEG : public varnel::ui::ExchangeDialog {
public:
    explicit CDialogEEG(QWidget* parent = nullptr);

    std::int16_t channel = 0;

protected:
    void DoExchange(varnel::ui::Exchange& exchange) override;

private:
    QLineEdit* channelEdit_;
};
