#pragma once
// The Import dialog: which channel of a sound file with three or more channels (or
// their mix), or which signal of an EEG recording (by its label), becomes the
// document. The list is control 1100; the choice is its index.
#include "io/ImportSource.h"
#include "ui/ExchangeDialog.h"

class QComboBox;

class ImportChannelDialog : public varnel::ui::ExchangeDialog {
public:
    ImportChannelDialog(const varnel::io::ImportLayout& layout, const QString& fileName, QWidget* parent = nullptr);

    int selection = 0;  // the index in the list
    // The import choice of the selection.
    varnel::io::ImportChoice choice() const;

protected:
    void DoExchange(varnel::ui::Exchange& exchange) override;

private:
    const varnel::io::ImportLayout& layout_;
    QComboBox* list_;
};
