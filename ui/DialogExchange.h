#pragma once
// Moving values between a parameter dialog's members and its controls. Writing shows
// each value in its control; reading parses each control in the dialog's fixed order
// and stops at the first one that cannot be read or is out of range: its message is
// shown, the input focus goes to that control, and the values after it keep what
// they held.
#include <cstdint>
#include <initializer_list>
#include <string>

#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace varnel::ui {

// The texts of a value, as shown and as accepted.
QString FormatReal(double value);  // up to 15 significant digits, shortest form
bool ParseReal(const QString& text, double& value);
bool ParseUnsigned32(const QString& text, std::uint32_t& value);
bool ParseInt16(const QString& text, std::int16_t& value);

class Exchange {
public:
    enum class Direction { Write, Read };
    explicit Exchange(Direction direction) : direction_(direction) {}

    bool reading() const { return direction_ == Direction::Read; }
    // True once a read was refused; every later call does nothing.
    bool failed() const { return failed_; }

    void text(QLabel* label, QString& value);
    void check(QCheckBox* box, int& value);
    // The index of the chosen button of a group, -1 when none is chosen.
    void radio(std::initializer_list<QRadioButton*> group, int& value);
    void real(QLineEdit* edit, double& value);
    void unsigned32(QLineEdit* edit, std::uint32_t& value);
    void int16(QLineEdit* edit, std::int16_t& value);
    // Range checks of a value just read (reading only).
    void realRange(QLineEdit* edit, double value, double low, double high);
    void int16Range(QLineEdit* edit, std::int16_t value, std::int16_t low, std::int16_t high);

    // Refuses the read at `control` with `message` (also for checks of a dialog's own).
    void fail(QWidget* control, const std::string& message);

private:
    Direction direction_;
    bool failed_ = false;
};

}  // namespace varnel::ui
