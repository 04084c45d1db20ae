#pragma once
// CVarnelApp: the application object. It starts the workbench (services, settings,
// the main frame with the splash, the file named on the command line), keeps the
// recent-file list and the printer, and runs the application's own commands. The
// documents and what passes between them belong to its Workbench.
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

#include "app/Workbench.h"

class CMainFrame;
class QPrinter;

namespace varnel {
class QtCapture;
class QtMessages;
class QtPlayer;
class QtProgress;
}

// Organisation and application under which the settings are kept.
inline constexpr const char* kSettingsOrganisation = "Local AppWizard-Generated Applications";
inline constexpr const char* kSettingsApplication = "Varnel";
// The setting of View > Messages in the Status Line.
inline constexpr const char* kInformationKeptKey = "Settings/MessagesInStatusLine";

class CVarnelApp : public QObject {
    Q_OBJECT

public:
    CVarnelApp();
    ~CVarnelApp() override;

    // Start-up: settings and recent files, the main frame (with the splash), then the
    // file named by the arguments (program name excluded), or no document at all.
    // False when start-up fails (the failure has been shown).
    bool InitInstance(const QStringList& arguments);
    CMainFrame* mainFrame() const { return mainFrame_.get(); }
    Workbench& workbench() { return workbench_; }

    // ---- recent files (4 entries, newest first) ----
    QStringList recentFiles() const { return recent_; }
    void AddToRecentFileList(const QString& path);

    // ---- application commands ----
    void OnFileNew();
    void OnFileOpen();                // file dialog, then open
    void OnFileMru(int index);        // 0 .. 3
    void OnFilePrintSetup();
    void OnAppAbout();
    void onLoadEeg();                 // 32808 "Load &EEG"
    void onAddChannel();              // 32814 "Add Channel"
    void onImport();                  // "Import...": a sound file or an EEG signal
    // Imports the file as Import... does after its file dialog (files dropped on the
    // window that are not documents come this way).
    void ImportFile(const QString& path);
    // View > Messages in the Status Line: the analyses' informational boxes kept in the
    // status line and the result's notes instead of shown (remembered between runs).
    void SetInformationKept(bool kept);
    // The file dialog of File Open; empty when cancelled.
    QString PromptOpenFileName();
    QPrinter& printer();

private:
    void start(const QStringList& arguments);
    void loadRecentFiles();
    void saveRecentFiles() const;

    std::unique_ptr<varnel::QtMessages> messages_;
    std::unique_ptr<varnel::QtProgress> progress_;
    std::unique_ptr<varnel::QtCapture> capture_;
    std::unique_ptr<varnel::QtPlayer> player_;
    // The workbench outlives the main frame, whose closing frames report to it.
    Workbench workbench_;
    std::unique_ptr<CMainFrame> mainFrame_;
    std::unique_ptr<QPrinter> printer_;
    QStringList recent_;
};
