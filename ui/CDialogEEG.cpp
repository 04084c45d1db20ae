/*
 * Asks for one channel number, parsed first and then held to 1 through 22, so the initial 0 is
 * refused if left unchanged.
 */
#include "ui/CDialogEEG.h"

#include <QLineEdit>

CDialogEEG::CDialogEEG(QWidget* parent) : ExchangeDialog(160, 62, QStringLiteral("Dialog"), parent) {
    AddText(0, QStringLiteral("Please enter channel for view (1-22):"), 10, 10, 100, 10);
    channelEdit_ = AddEdit(1000, 112, 8, 36, 14);
    AddOkCancel(20, 90, 38);
}

void CDialogEEG::DoExchange(varnel::ui::Exchange& exchange) {
    exchange.int16(channelEdit_, channel);
    exchange.int16Range(channelEdit_, channel, 1, 22);
}
