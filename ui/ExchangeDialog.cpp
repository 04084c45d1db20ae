/*
 * Builds fixed-size modal dialogs from numbered controls and passes their values both ways through
 * one virtual DoExchange. The constructor derives the pixel size of a dialog unit from the font;
 * the Add functions place controls with it, so a derived class can add them once this constructor
 * has run. Run writes the values before the runner or the modal loop takes over, and OK reads them
 * back.
 */
#include "ui/ExchangeDialog.h"

#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace varnel::ui {

namespace {

DialogRunner& Runner() {
    static DialogRunner runner;
    return runner;
}

// Counts nested exchanges, so that the change notifications that writing sends
// never re-enter the change handlers.
class ExchangeScope {
public:
    // A count rather than a flag: when an inner exchange ends, 2 falls to 1 and Exchanging stays
    // true until the outer one ends too.
    explicit ExchangeScope(int& depth) : depth_(depth) { ++depth_; }
    ~ExchangeScope() { --depth_; }
    ExchangeScope(const ExchangeScope&) = delete;
    ExchangeScope& operator=(const ExchangeScope&) = delete;

private:
    int& depth_;
};

}  // namespace

DialogRunner SetDialogRunner(DialogRunner runner) { return std::exchange(Runner(), std::move(runner)); }

ExchangeDialog::ExchangeDialog(int widthUnits, int heightUnits, const QString& caption, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(caption);
    setModal(true);
    // Dialog units: a quarter of the average character width across, an eighth of the
    // character height down. The templates were laid out for a narrow dialog font;
    // with the wider fonts and check box indicators of today the texts need about a
    // third more room across.
    const QFontMetrics metrics(font());
    const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Adding 78, half the divisor 156, rounds to the nearest pixel. If the 52 letters measure 312,
    // the result is (1248 + 78) / 156 = 8, against a plain average of 6.
    const int average = (letters * 4 + 3 * 52 / 2) / (3 * 52);  // 4/3 of the average width
    // Metrics of zero leave the defaults of the class in place, so that controls do not shrink to
    // nothing.
    if (average > 0) unitX_ = average;
    if (metrics.height() > 0) unitY_ = metrics.height();
    setFixedSize(Units(0, 0, widthUnits, heightUnits).size());
}

QRect ExchangeDialog::Units(int x, int y, int w, int h) const {
    // Multiplying before dividing loses less to truncation: with unitX_ 8 and unitY_ 13, a button
    // of 50 by 14 units becomes 100 by 22 pixels.
    return QRect(x * unitX_ / 4, y * unitY_ / 8, w * unitX_ / 4, h * unitY_ / 8);
}

QWidget* ExchangeDialog::Control(int id) const { return findChild<QWidget*>(QString::number(id)); }

int ExchangeDialog::Run() {
    WriteValues();
    if (const DialogRunner& runner = Runner()) return runner(*this);
    return exec();
}

bool ExchangeDialog::ReadValues() {
    ExchangeScope scope(exchanging_);
    Exchange exchange(Exchange::Direction::Read);
    DoExchange(exchange);
    return !exchange.failed();
}

void ExchangeDialog::WriteValues() {
    ExchangeScope scope(exchanging_);
    Exchange exchange(Exchange::Direction::Write);
    DoExchange(exchange);
}

void ExchangeDialog::OnOk() {
    if (ReadValues()) done(kDialogOk);
}

// The base class would close with 0 (Rejected), but Run promises its callers kDialogCancel, which
// is 2.
void ExchangeDialog::reject() { done(kDialogCancel); }

QLabel* ExchangeDialog::AddText(int id, const QString& text, int x, int y, int w, int h, Qt::Alignment alignment) {
    auto* label = new QLabel(text, this);
    // Number 0 leaves the label unnamed, so several fixed texts may use it and Control does not
    // find them.
    if (id) label->setObjectName(QString::number(id));
    label->setGeometry(Units(x, y, w, h));
    label->setAlignment(alignment | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

QLineEdit* ExchangeDialog::AddEdit(int id, int x, int y, int w, int h) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::number(id));
    edit->setGeometry(Units(x, y, w, h));
    return edit;
}

QCheckBox* ExchangeDialog::AddCheck(int id, const QString& text, int x, int y, int w, int h) {
    auto* box = new QCheckBox(text, this);
    box->setObjectName(QString::number(id));
    box->setGeometry(Units(x, y, w, h));
    return box;
}

QRadioButton* ExchangeDialog::AddRadio(int id, const QString& text, int x, int y, int w, int h) {
    auto* button = new QRadioButton(text, this);
    button->setObjectName(QString::number(id));
    button->setGeometry(Units(x, y, w, h));
    return button;
}

QComboBox* ExchangeDialog::AddCombo(int id, const QStringList& items, int x, int y, int w, int h) {
    auto* combo = new QComboBox(this);
    combo->setObjectName(QString::number(id));
    combo->addItems(items);
    combo->setGeometry(Units(x, y, w, h));
    return combo;
}

QPushButton* ExchangeDialog::AddButton(int id, const QString& text, int x, int y, int w, int h, bool isDefault) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::number(id));
    button->setGeometry(Units(x, y, w, h));
    button->setDefault(isDefault);
    // Qt makes push buttons in a dialog auto-default, and a focused one would then take Enter;
    // turning it off leaves Enter to the default button.
    button->setAutoDefault(isDefault);
    return button;
}

void ExchangeDialog::AddOkCancel(int okX, int cancelX, int y) {
    QPushButton* ok = AddButton(kDialogOk, QStringLiteral("OK"), okX, y, 50, 14, true);
    QPushButton* cancel = AddButton(kDialogCancel, QStringLiteral("Cancel"), cancelX, y, 50, 14, false);
    // OnOk is virtual, so a derived class's override runs for the button too.
    connect(ok, &QPushButton::clicked, this, [this] { OnOk(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

}  // namespace varnel::ui
