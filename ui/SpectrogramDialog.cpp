/*
 * Asks for window length, hop and window function, and passes them between the controls and the
 * public fields in DoExchange. The caller fills the fields with SetParameters and reads them back
 * with parameters.
 */
#include "ui/SpectrogramDialog.h"

#include <QComboBox>
#include <QLineEdit>

#include "ui/DialogExchange.h"

namespace {
// Same order as the entries of the combo box, whose index picks from here.
constexpr varnel::SpectrogramWindow kWindows[] = {varnel::SpectrogramWindow::Hann, varnel::SpectrogramWindow::Hamming,
                                                   varnel::SpectrogramWindow::Rect};
}

SpectrogramDialog::SpectrogramDialog(QWidget* parent)
    : ExchangeDialog(170, 92, QStringLiteral("Spectrogram"), parent) {
    AddText(0, QStringLiteral("Window length (samples):"), 8, 10, 90, 10);
    lengthEdit_ = AddEdit(1000, 104, 8, 56, 14);
    AddText(0, QStringLiteral("Hop (samples):"), 8, 28, 90, 10);
    hopEdit_ = AddEdit(1001, 104, 26, 56, 14);
    AddText(0, QStringLiteral("Window function:"), 8, 46, 90, 10);
    functionBox_ = AddCombo(1002, {QStringLiteral("Hann"), QStringLiteral("Hamming"), QStringLiteral("Rectangular")}, 104,
                            44, 56, 14);
    AddOkCancel(32, 92, 70);
}

varnel::SpectrogramParameters SpectrogramDialog::parameters() const {
    // An index outside the table, such as the -1 of a combo box without a selection, gives Hann.
    return {length, hop, kWindows[function >= 0 && function < 3 ? function : 0]};
}

void SpectrogramDialog::SetParameters(const varnel::SpectrogramParameters& p) {
    length = p.length;
    hop = p.hop;
    function = static_cast<int>(p.window);
}

void SpectrogramDialog::DoExchange(varnel::ui::Exchange& exchange) {
    exchange.unsigned32(lengthEdit_, length);
    exchange.unsigned32(hopEdit_, hop);
    if (exchange.reading()) {
        function = functionBox_->currentIndex();
        // Checked only once all three fields are read; the message's wording decides which edit
        // the failure is reported on.
        const std::string problem = varnel::SpectrogramParameterProblem(parameters());
        if (!problem.empty()) exchange.fail(problem.find("hop") != std::string::npos ? hopEdit_ : lengthEdit_, problem);
    } else {
        functionBox_->setCurrentIndex(function);
    }
}
