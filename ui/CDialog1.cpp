#include "ui/CDialog1.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRegularExpression>

#include "ops/Parameters.h"

CDialog1::CDialog1(QWidget* parent) : ExchangeDialog(187, 95, QStringLiteral("Dialog"), parent) {
    // The template's text breaks into three centred lines at its runs of spaces; the
    // breaks are made explicit so that they do not depend on the font's widths.
    QString prompt = QStringLiteral("Choose smooth level          (0.0 - source signal,           1.0 - maximum smooth) :");
    prompt.replace(QRegularExpression(QStringLiteral(" {2,}")), QStringLiteral("\n"));
    AddText(0, prompt, 57, 14, 81, 24, Qt::AlignHCenter);
    levelEdit_ = AddEdit(1000, 75, 43, 40, 14);
    derivativeBox_ = AddCheck(1001, QStringLiteral("derivative"), 70, 60, 47, 10);
    AddOkCancel(41, 98, 74);
}

void CDialog1::DoExchange(varnel::ui::Exchange& exchange) {
    exchange.real(levelEdit_, level);
    exchange.realRange(levelEdit_, level, varnel::ops::kSmoothingLevel.low, varnel::ops::kSmoothingLevel.high);
    exchange.check(derivativeBox_, derivative);
}
