#pragma once
// The About box: "About Varnel", the application icon, "Varnel Audio Version 1.0" and
// an OK button.
#include <QDialog>

class AboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);
};
