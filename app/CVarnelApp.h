#pragma once
// CVarnelApp: the application object. It starts the workbench, owns the documents
// and the main frame, keeps the recent-file list, and runs the idle-time updates after
// input has been handled and before the program waits for more.
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class CChildFrame;
class CMainFrame;
class CVarnelDoc;
class QPrinter;

namespace varnel {
class Failure;
class QtCapture;
class QtMessages;
class QtPlayer;
class QtProgress;
}

// The document template's strings: document name (also the stem of new titles) and
// the file filters of the Open and Save As dialogs.
inline constexpr const char* kDocumentName = "Varnel";
inline constexpr const char* kWaveFilter = "Wave File (*.wav)";
inline constexpr const char* kAllFilesFilter = "All Files (*.*)";
// Organisation and application under which the settings are kept.
inline constexpr const char* kSettingsOrganisation = "Local AppWizard-Generated Applications";
inline constexpr const char* kSettingsApplication = "Varnel";

class CVarnelApp : public QObject {
    Q_OBJECT

public:
    CVarnelApp();
    ~CVarnelApp() override;
    static CVarnelApp* instance();

    // Start-up: settings and recent files, the main frame (with the splash), then the
    // file named by the arguments (program name excluded), or no document at all.
    // False when start-up fails.
    bool InitInstance(const QStringList& arguments);
    CMainFrame* mainFrame() const { return mainFrame_.get(); }

    // ---- documents ----
    // A new empty document titled "Varnel<n>" in a new active frame.
    CVarnelDoc* OpenDocumentFile();
    // The document of the file (an open one is activated). Null when the file cannot
    // be read: its failure has been shown and no document is left.
    CVarnelDoc* OpenDocumentFile(const QString& path);
    const std::vector<std::unique_ptr<CVarnelDoc>>& documents() const { return documents_; }
    // Another frame with a view of the document (Window > New Window).
    CChildFrame* CreateFrame(CVarnelDoc* document);
    // Called by a frame that closes: the document goes with its last frame.
    void FrameClosed(CVarnelDoc* document);
    // Asks to save each modified document; false when the user cancels.
    bool SaveAllModified();
    // Closes every document without asking.
    void CloseAllDocuments();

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
    // The file dialog of File Open; empty when cancelled.
    QString PromptOpenFileName();
    QPrinter& printer();

    // ---- idle time ----
    // One idle pass: the active view's Record update, its adoption update, then its
    // frame's status line. Runs by itself when the event loop is about to wait after
    // input; tests call it directly.
    void OnIdle();

signals:
    // After every idle pass.
    void idlePassDone();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void start(const QStringList& arguments);
    void loadRecentFiles();
    void saveRecentFiles() const;
    CVarnelDoc* adopt(std::unique_ptr<CVarnelDoc> document);
    // The failure of a file that did not open; one that Import reads says so.
    static void ShowOpenFailure(const varnel::Failure& failure, const QString& path);

    std::unique_ptr<varnel::QtMessages> messages_;
    std::unique_ptr<varnel::QtProgress> progress_;
    std::unique_ptr<varnel::QtCapture> capture_;
    std::unique_ptr<varnel::QtPlayer> player_;
    std::unique_ptr<CMainFrame> mainFrame_;
    std::vector<std::unique_ptr<CVarnelDoc>> documents_;
    std::unique_ptr<QPrinter> printer_;
    QStringList recent_;
    int untitledCount_ = 0;
    bool inputSeen_ = true;
    bool inIdle_ = false;
};
