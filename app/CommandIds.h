#pragma once
// Command numbers of the menus, accelerators and toolbar. The numbers below 32816 are
// the workbench's own commands; 57600 and up are the standard document, window and
// help commands. Every QAction carries its number (CMainFrame::action); the command
// table (app/CommandTable.cpp) declares what each number shows and runs.
namespace cmd {

// ---- standard commands ----
inline constexpr int FileNew = 57600;
inline constexpr int FileOpen = 57601;
inline constexpr int FileClose = 57602;
inline constexpr int FileSave = 57603;
inline constexpr int FileSaveAs = 57604;
inline constexpr int FilePrintSetup = 57606;
inline constexpr int FilePrint = 57607;
inline constexpr int FilePrintPreview = 57609;
inline constexpr int FileMru1 = 57616;  // recent files: FileMru1 .. FileMru1 + 3
inline constexpr int kRecentFiles = 4;
inline constexpr int EditCopy = 57634;
inline constexpr int EditCut = 57635;
inline constexpr int EditPaste = 57637;
inline constexpr int EditUndo = 57643;
inline constexpr int EditRedo = 57644;
inline constexpr int WindowNew = 57648;
inline constexpr int WindowArrange = 57649;
inline constexpr int WindowCascade = 57650;
inline constexpr int WindowTileHorz = 57651;
inline constexpr int WindowTileVert = 57652;
inline constexpr int AppAbout = 57664;
inline constexpr int HelpGuide = 57667;  // Varnel Help: the user guide
inline constexpr int AppExit = 57665;
inline constexpr int NextPane = 57680;
inline constexpr int PrevPane = 57681;
inline constexpr int ViewToolbar = 59392;
inline constexpr int ViewStatusBar = 59393;

// ---- the workbench's commands ----
inline constexpr int Play = 32771;
inline constexpr int Record = 32773;
inline constexpr int SmoothLevel = 32776;
inline constexpr int Test = 32780;
inline constexpr int Normalize = 32781;
inline constexpr int AdjustZero = 32782;
inline constexpr int Fft = 32785;
inline constexpr int SmoothFft = 32787;
inline constexpr int Resample2n = 32789;
inline constexpr int Histogram = 32792;
inline constexpr int HistogramLog = 32794;
inline constexpr int TreeHistogram = 32795;
inline constexpr int MaximaTree = 32797;
inline constexpr int MaximaSkeleton = 32802;
inline constexpr int FullTree = 32804;
inline constexpr int FullHistogram = 32807;
inline constexpr int LoadEeg = 32808;
inline constexpr int Derivative = 32813;
inline constexpr int AddChannel = 32814;
inline constexpr int ChannelCorrelation = 32815;
// ---- commands added to the workbench ----
inline constexpr int FileImport = 32830;
inline constexpr int FileExport = 32831;
inline constexpr int FileExportPicture = 32832;
inline constexpr int CompleteFullTree = 32840;  // Test > Complete Full Tree
// Exploring a view: zoom, envelope.
inline constexpr int ZoomIn = 32901;
inline constexpr int ZoomOut = 32902;
inline constexpr int ZoomToFit = 32903;
inline constexpr int ZoomToSelection = 32904;
inline constexpr int ViewEnvelope = 32905;
inline constexpr int ViewRulers = 32906;
// Exploring a tree: linked views, the spectrogram, scale scrubbing, listening by level.
inline constexpr int ViewLinkViews = 32907;
inline constexpr int ViewSpectrogram = 32908;
inline constexpr int SpectrogramSettings = 32909;
inline constexpr int ViewScaleScrubbing = 32910;
inline constexpr int PlayLevel = 32911;
inline constexpr int PlayResidual = 32912;
inline constexpr int SwitchListening = 32913;
inline constexpr int ViewDecibels = 32914;          // a spectrum's values in dB
inline constexpr int ViewMessagesInStatus = 32915;  // informational boxes kept in the status line
inline constexpr int Stop = 32833;                  // File > Stop: stops playing

// Resource numbers of the two menus: 128 with no document open, 129 with one.
inline constexpr int kMenuNoDocument = 128;
inline constexpr int kMenuDocument = 129;

}  // namespace cmd
