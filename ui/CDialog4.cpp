#include "ui/CDialog4.h"

#include <QRadioButton>

CDialog4::CDialog4(QWidget* parent) : ExchangeDialog(150, 70, QStringLiteral("Add this file as channel..."), parent) {
    // Sibling radio buttons are exclusive among themselves: they form the one group.
    cropBegin_ = AddRadio(1014, QStringLiteral("Crop larger to begin"), 20, 12, 110, 10);
    cropEnd_ = AddRadio(1015, QStringLiteral("Crop larger to end"), 20, 26, 110, 10);
    AddOkCancel(17, 83, 48);
}

void CDialog4::DoExchange(varnel::ui::Exchange& exchange) { exchange.radio({cropBegin_, cropEnd_}, selection); }
