#pragma once
// A modal parameter dialog built from a template of controls placed in dialog units,
// whose values move to and from the controls through Exchange. Each control carries
// its number as its object name ("1000", "1003", ...), so that callers and tests find
// it by number.
#include <functional>

#include <QDialog>
#include <QString>
#include <QStringList>

#include "ui/DialogExchange.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace varnel::ui {

// Results of running a dialog.
inline constexpr int kDialogOk = 1;
inline constexpr int kDialogCancel = 2;

class ExchangeDialog;
// Runs a dialog whose values have just been written and returns its result. The
// default runs it modally; tests install one that drives the widgets directly.
using DialogRunner = std::function<int(ExchangeDialog&)>;
// Installs `runner` (an empty one restores the modal default); returns the previous one.
DialogRunner SetDialogRunner(DialogRunner runner);

class ExchangeDialog : public QDialog {
public:
    // The first control with that number, or null.
    QWidget* Control(int id) const;

    // Writes the values into the controls and runs the dialog: kDialogOk or kDialogCancel.
    int Run();

    // Controls to values; false when a control was refused.
    bool ReadValues();
    // Values to controls.
    void WriteValues();

    // OK: reads the values and closes with kDialogOk unless a value was refused.
    virtual void OnOk();
    // Cancel, Escape and the close box: closes with kDialogCancel, reading nothing.
    void reject() override;

protected:
    ExchangeDialog(int widthUnits, int heightUnits, const QString& caption, QWidget* parent);

    // Moves every value between member and control, in the dialog's fixed read order.
    virtual void DoExchange(Exchange& exchange) = 0;
    // True while values are read or written: change notifications are ignored then.
    bool Exchanging() const { return exchanging_ > 0; }

    QLabel* AddText(int id, const QString& text, int x, int y, int w, int h, Qt::Alignment alignment = Qt::AlignLeft);
    QLineEdit* AddEdit(int id, int x, int y, int w, int h);
    QCheckBox* AddCheck(int id, const QString& text, int x, int y, int w, int h);
    QRadioButton* AddRadio(int id, const QString& text, int x, int y, int w, int h);
    QComboBox* AddCombo(int id, const QStringList& items, int x, int y, int w, int h);
    QPushButton* AddButton(int id, const QString& text, int x, int y, int w, int h, bool isDefault);
    // Adds OK (1, default button) and Cancel (2).
    void AddOkCancel(int okX, int cancelX, int y);

private:
    QRect Units(int x, int y, int w, int h) const;

    int exchanging_ = 0;
    int unitX_ = 6;   // average character width of the dialog font
    int unitY_ = 13;  // character height of the dialog font
};

}  // namespace varnel::ui
