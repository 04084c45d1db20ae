/*
 * Moves dialog values to and from Qt controls, one call per control, in the direction fixed when
 * the Exchange is made. Entries in edit fields are trimmed and must be plain ASCII before they are
 * parsed. The first refusal sets failed_, which turns each later exchange or range check into a
 * no-op, so a dialog can list its calls without testing between them. A range check has to follow
 * the call that reads the same field, since it looks at the value and not at the text.
 */
#include "ui/DialogExchange.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "analysis/IntervalRule.h"
#include "platform/Services.h"

namespace varnel::ui {

namespace {

// The entry without the blanks around it, as plain ASCII (anything else cannot be
// part of a number and makes the parse fail).
bool Trimmed(const QString& text, std::string& out) {
    const QString trimmed = text.trimmed();
    for (QChar c : trimmed)
        if (c.unicode() > 0x7F) return false;
    out = trimmed.toStdString();
    return !out.empty();
}

// Both placeholders must be in the text: find would otherwise return npos and replace would throw
// std::out_of_range.
std::string Replace(std::string text, const std::string& low, const std::string& high) {
    text.replace(text.find("%1"), 2, low);
    text.replace(text.find("%2"), 2, high);
    return text;
}

// Fifteen digits drop the last bits: 0.30000000000000004 is shown as 0.3, and reading the
// untouched field back stores 0.3.
std::string RealText(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

}  // namespace

QString FormatReal(double value) { return QString::fromStdString(RealText(value)); }

bool ParseReal(const QString& text, double& value) {
    std::string s;
    if (!Trimmed(text, s)) return false;
    const char* first = s.data();
    const char* last = first + s.size();
    // from_chars takes no leading plus, so one is skipped here. "+-5" is refused, as it would
    // otherwise pass as -5, and a lone "+" leaves an empty range that fails to parse.
    if (*first == '+' && ++first != last && *first == '-') return false;
    double parsed = 0;
    auto [ptr, ec] = std::from_chars(first, last, parsed, std::chars_format::general);
    // The number must use up the whole entry, so "12x" fails; isfinite is needed because
    // from_chars also reads "inf" and "nan". value changes only on success.
    if (ec != std::errc() || ptr != last || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

// The integer entries follow the rule varnel-cli applies to the same values.
bool ParseUnsigned32(const QString& text, std::uint32_t& value) {
    std::string s;
    return Trimmed(text, s) && varnel::ReadEntry(s, value);
}

bool ParseInt16(const QString& text, std::int16_t& value) {
    std::string s;
    return Trimmed(text, s) && varnel::ReadEntry(s, value);
}

void Exchange::fail(QWidget* control, const std::string& message) {
    failed_ = true;
    varnel::messages().refuse(message);
    if (!control) return;
    control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->selectAll();
}

void Exchange::text(QLabel* label, QString& value) {
    if (failed_) return;
    if (reading())
        value = label->text();
    else
        label->setText(value);
}

void Exchange::check(QCheckBox* box, int& value) {
    if (failed_) return;
    if (reading())
        value = box->isChecked() ? 1 : 0;
    else
        box->setChecked(value != 0);
}

void Exchange::radio(std::initializer_list<QRadioButton*> group, int& value) {
    if (failed_) return;
    int index = 0;
    if (reading()) {
        value = -1;
        for (QRadioButton* button : group) {
            if (button->isChecked()) {
                value = index;
                break;
            }
            ++index;
        }
        return;
    }
    // Auto-exclusive buttons cannot all be cleared one by one.
    for (QRadioButton* button : group) button->setAutoExclusive(false);
    // A value that matches no index, such as -1, leaves the whole group cleared.
    for (QRadioButton* button : group) button->setChecked(index++ == value);
    for (QRadioButton* button : group) button->setAutoExclusive(true);
}

void Exchange::real(QLineEdit* edit, double& value) {
    if (failed_) return;
    if (!reading()) {
        edit->setText(FormatReal(value));
    } else if (!ParseReal(edit->text(), value)) {
        fail(edit, "Please enter a number.");
    }
}

void Exchange::unsigned32(QLineEdit* edit, std::uint32_t& value) {
    if (failed_) return;
    if (!reading()) {
        edit->setText(QString::number(value));
    } else if (!ParseUnsigned32(edit->text(), value)) {
        fail(edit, varnel::kEnterPositiveInteger);
    }
}

void Exchange::int16(QLineEdit* edit, std::int16_t& value) {
    if (failed_) return;
    if (!reading()) {
        edit->setText(QString::number(value));
    } else if (!ParseInt16(edit->text(), value)) {
        fail(edit, varnel::kEnterInteger);
    }
}

void Exchange::realRange(QLineEdit* edit, double value, double low, double high) {
    if (failed_ || !reading()) return;
    // Both bounds are allowed, and the negated test also refuses a NaN, which fails both
    // comparisons.
    if (!(value >= low && value <= high))
        fail(edit, Replace("Please enter a number between %1 and %2.", RealText(low), RealText(high)));
}

// Runs after int16 has stored the number, so a refused entry such as 30 for 1 to 22 remains in the
// dialog's member.
void Exchange::int16Range(QLineEdit* edit, std::int16_t value, std::int16_t low, std::int16_t high) {
    if (failed_ || !reading()) return;
    if (value < low || value > high)
        fail(edit, Replace("Please enter an integer between %1 and %2.", std::to_string(low), std::to_string(high)));
}

}  // namespace varnel::ui
