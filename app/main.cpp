// The workbench: varnel [FILE]
#include <QApplication>

#include "app/CVarnelApp.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kSettingsApplication));
    QApplication::setOrganizationName(QString::fromLatin1(kSettingsOrganisation));
    CVarnelApp varnel;
    if (!varnel.InitInstance(QApplication::arguments().mid(1))) return 1;
    return QApplication::exec();
}
