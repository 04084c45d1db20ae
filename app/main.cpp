// The workbench: varnel [FILE]
#include <QApplication>
#include <QSettings>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/CVarnelApp.h"
#include "platform/EngineSettings.h"
#include "platform/MemoryUse.h"
#include "varnel/Version.h"

int main(int argc, char** argv) {
    varnel::KeepLargeBlocksMapped();
    // Answered before any window or display is needed, as a package's tools expect.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("varnel %s\n", varnel::kVersion);
        return 0;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("usage: varnel [FILE]\nOpens the Varnel workbench, on FILE when one is named.\n"
                    "varnel-cli runs the same operations without a window (varnel-cli --help).\n");
        return 0;
    }
    // VARNEL_THREADS, VARNEL_SEED and VARNEL_DITHER, read once: every document's record
    // carries them. A value the workbench cannot take is named on stderr and left out.
    const varnel::EnvironmentReading environment = varnel::ReadEnvironment();
    for (const std::string& fault : environment.faults) std::fprintf(stderr, "varnel: %s (ignored)\n", fault.c_str());
    varnel::EngineSettings engine = environment.settings;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kSettingsApplication));
    QApplication::setOrganizationName(QString::fromLatin1(kSettingsOrganisation));
    // The workbench's own setting Engine/Dither=off converts without the dither, unless
    // the environment says otherwise.
    if (!environment.ditherGiven && QSettings().value(QStringLiteral("Engine/Dither")).toString() == "off")
        engine.dither = false;
    varnel::installStartupSettings(engine);
    CVarnelApp varnel;
    if (!varnel.InitInstance(QApplication::arguments().mid(1))) return 1;
    return QApplication::exec();
}
