/*
 * Offers the channels or signals of an import layout as a list and turns the picked index into an
 * import choice. Items and choice() share one rule, the order of the list, so a change to one
 * needs the same change in the other. DoExchange carries the index between the list and selection,
 * and choice() reads only selection. The layout is held by reference and must outlive the dialog.
 */
#include "app/ImportChannelDialog.h"

#include <QComboBox>

#include "io/ImportText.h"

using varnel::io::ImportKind;

namespace {

constexpr int kListId = 1100;

// Sound: "Channel 1" ... "Channel N", then the mix. EEG: "1: Fp1 (256 samples/s, uV)".
QStringList Items(const varnel::io::ImportLayout& layout) {
    QStringList items;
    if (layout.kind == ImportKind::Sound) {
        for (unsigned c = 1; c <= layout.channels; ++c) items << QStringLiteral("Channel %1").arg(c);
        // The mix has to stay last: its index then equals the channel count, which is how choice()
        // recognises it.
        items << QStringLiteral("Mix of all %1 channels (their mean)").arg(layout.channels);
        return items;
    }
    for (std::size_t s = 0; s < layout.eegSignals.size(); ++s) {
        const auto& signal = layout.eegSignals[s];
        QString item = QStringLiteral("%1: %2 (%3 samples/s")
                           .arg(s + 1)
                           .arg(QString::fromStdString(signal.label))
                           .arg(QString::fromStdString(varnel::io::Number(signal.rate)));
        // The bracket is left open above so that the unit can still be added when the signal has
        // one.
        if (!signal.dimension.empty()) item += QStringLiteral(", ") + QString::fromStdString(signal.dimension);
        items << item + QStringLiteral(")");
    }
    return items;
}

QString Description(const varnel::io::ImportLayout& layout, const QString& fileName) {
    if (layout.kind == ImportKind::Sound)
        return QStringLiteral("%1 has %2 channels at %3 Hz. Import:").arg(fileName).arg(layout.channels).arg(layout.rate);
    return QStringLiteral("%1 (%2) has %3 signals. Import the signal:")
        .arg(fileName, QString::fromStdString(layout.format))
        .arg(layout.eegSignals.size());
}

}  // namespace

ImportChannelDialog::ImportChannelDialog(const varnel::io::ImportLayout& layout, const QString& fileName,
                                         QWidget* parent)
    : ExchangeDialog(220, 74, QStringLiteral("Import"), parent), layout_(layout) {
    AddText(0, Description(layout, fileName), 10, 8, 200, 18);
    list_ = AddCombo(kListId, Items(layout), 10, 28, 200, 14);
    AddOkCancel(50, 120, 52);
}

varnel::io::ImportChoice ImportChannelDialog::choice() const {
    varnel::io::ImportChoice choice;
    const auto index = static_cast<unsigned>(selection);
    // With 4 channels, index 4 is the mix and index 0 gives channel 1, since channels count from
    // 1. An EEG list has no mix entry, so its index always names a signal.
    if (layout_.kind == ImportKind::Sound && index == layout_.channels)
        choice.mix = true;
    else
        choice.channel = index + 1;
    return choice;
}

void ImportChannelDialog::DoExchange(varnel::ui::Exchange& exchange) {
    // Reading stores the user's pick; the other direction shows the value preset in selection.
    if (exchange.reading())
        selection = list_->currentIndex();
    else
        list_->setCurrentIndex(selection);
}
