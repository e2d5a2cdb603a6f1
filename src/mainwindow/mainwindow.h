// The main window: the command line, the results list, the status line, the
// angle-unit group and the menus; and the program's start-up and shutdown.
#pragma once

#include <map>
#include <optional>
#include <string_view>

#include "base/errors.h"
#include "platform/form.h"
#include "platform/lineslist.h"
#include "platform/radiogroup.h"
#include "platform/statusbar.h"
#include "session/history.h"
#include "settings/settings.h"

class QAction;
class QComboBox;
class QKeyEvent;
class QMenu;
class QPushButton;

namespace vorbex {

class OptionForm;
class SideWindow;
class VarForm;
class SysVarForm;
class FuncForm;
class PlotForm;

class MainForm : public platform::Form {
    Q_OBJECT

public:
    struct Controls {
        platform::LinesList* ListBox1 = nullptr;
        QComboBox* CBox1 = nullptr;
        QPushButton* Button2 = nullptr;
        platform::SimpleStatusBar* StatusBar1 = nullptr;
        platform::RadioGroup* metr = nullptr;
    };
    struct MenuItems {
        QMenu* File1 = nullptr;
        QAction* Open1 = nullptr;
        QAction* Merge1 = nullptr;
        QAction* Save1 = nullptr;
        QAction* SaveAs1 = nullptr;
        QAction* Openhistory1 = nullptr;
        QAction* Savehistory1 = nullptr;
        QAction* Clearhistory1 = nullptr;
        QAction* Close1 = nullptr;
        QAction* Exit1 = nullptr;
        QMenu* View1 = nullptr;
        QAction* Variables1 = nullptr;
        QAction* Functions1 = nullptr;
        QAction* SystemVars1 = nullptr;
        QAction* Plot1 = nullptr;
        QAction* ShowAll1 = nullptr;
        QAction* HideAll1 = nullptr;
        QAction* OriginalSize1 = nullptr;
        QMenu* Options1 = nullptr;
        QAction* opt1 = nullptr;
        QAction* History1 = nullptr;
        QMenu* Help1 = nullptr;
        QAction* Contents1 = nullptr;
        QAction* About1 = nullptr;
    };

    // Builds the window, gives the settings their defaults and runs InitTables.
    MainForm();
    ~MainForm() override;

    const Controls& Widgets() const { return widgets_; }
    const MenuItems& Menu() const { return menu_; }
    Settings& CurrentSettings() { return settings_; }
    const HistoryLists& History() const { return history_; }

    // The main window's part of start-up before it is shown: the settings file,
    // the font style, the checks and the angle unit.
    void ApplyStartupSettings();
    // The history autoload, once the window is on its way to the screen.
    void LoadStartupHistory();
    // Once the side windows are built: connects the View menu to them and gives
    // them their stored places and the font style.
    void AttachSideWindows();
    // Bold when boldFont is 1, regular when 0; any other value changes nothing.
    void ApplyFontStyle();
    // The saving steps of shutdown, while all windows still exist. Returns a
    // line for each file left unsaved, naming it and why; empty when all went well.
    std::string FormDestroy();
    // Writes the windows' places and the options; 0, or why it failed. Nothing
    // is written when the file held exactly these bytes at start-up.
    FileProblem SaveSettingsFile();
    // Minimum and maximum outer size; again once the frame is known.
    void ApplySizeLimits();

    void Button2Click();
    void ListBox1DblClick();
    // The selected results line onto the clipboard: taken as `mode` of
    // clickOnResultMode says, or whole for -1.
    void CopyResultLine(int mode);
    void Open1Click();
    void Merge1Click();
    void Save1Click();
    void SaveAs1Click();
    void Openhistory1Click();
    void Savehistory1Click();
    void Clearhistory1Click();
    void Close1Click();
    void Exit1Click();
    void Variables1Click();
    void Functions1Click();
    void SystemVars1Click();
    void Plot1Click();
    // Opens the Plot window, built on first use, with the function `name` when one is given.
    void OpenPlot(const QString& name);
    void ShowAll1Click();
    void HideAll1Click();
    void OriginalSize1Click();
    void metrClick(int index);
    void opt1Click();
    void History1Click();
    void Contents1Click();
    void About1Click();

protected:
    void FormActivate() override;
    void FormResize() override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BuildControls();
    void BuildMenu();
    // Each takes the Enter key, with any modifiers, and leaves every other key alone.
    bool CBox1KeyDown(const QKeyEvent& key);
    bool ListBox1KeyDown(const QKeyEvent& key);
    // Shows the results list and the command-line history as history_ holds them
    // after `change`, keeping the selected line and the command text.
    void ShowHistory(const HistoryChange& change);
    // Puts a text into the command line; a text set here may exceed what the user can type.
    void SetCommandText(const QString& text);
    // The selected results line, or none.
    const std::string* CurrentResultLine() const;
    void ApplyEnterMode();
    void SetSideWindowShown(QAction* item, SideWindow* window, bool shown);
    // Puts the windows where a settings or layout file says; side windows not yet
    // built take their places when AttachSideWindows runs.
    void ApplyWindowLayout(const SettingsFileData& layout);
    void ApplySideWindowLayout(const SettingsFileData& layout);
    // The bounds `given` moved onto their screen's free area, for `window`, which keeps
    // the bounds `stored` in the file while it stays there; or its current bounds moved in.
    WindowBounds FitOnScreen(const platform::Form& window, const WindowBounds& given, const WindowBounds& stored);
    void FitOnScreen(platform::Form& window);
    WindowBounds SavedBounds(const platform::Form& window, const WindowBounds& now) const;
    // The 38 stored numbers' sources: the side windows' recorded layouts, with the
    // live places of the windows that do not record their own.
    SettingsFileData StoredLayout() const;
    void ShowOptions(int page);
    void RefreshAllGrids();
    // The question whether a file another program wrote since may be replaced, put to the user.
    OverwriteQuestion AskBeforeReplacing();

    Controls widgets_;
    MenuItems menu_;
    // The side windows' stored places, from the settings file until the side windows exist.
    std::optional<SettingsFileData> startupLayout_;
    std::map<const platform::Form*, FittedPlace> fittedPlaces_;
    // The status bar exists only once the controls are built.
    std::optional<platform::StatusBarLine> statusLine_;
    std::optional<StatusRedirect> mainStatus_;
    Settings settings_;
    // A press on the results list reached the window before its activation did.
    bool listPressedInactive_ = false;
    // No file of the session's was in the folder at start-up: none is missed.
    bool firstStart_ = false;
    // The settings file's bytes as loaded at start-up, when they loaded.
    std::string settingsAtStart_;
    HistoryLists history_;
    // The command-line history as the combo box shows it, over history_.commands.
    platform::LinesModel* commandLines_ = nullptr;
};

// The help file: beside the program, else in the installed share folder (F1).
inline constexpr const char* kHelpFile = "vorbex-calculator-help.html";
inline constexpr const char* kHelpMissing = "Can't open help file 'vorbex-calculator-help.html'";

extern MainForm* Form1;
extern VarForm* varform;
extern SysVarForm* sysvarform;
extern FuncForm* funcform;
extern OptionForm* optionform;
// Built when it first opens.
extern PlotForm* plotform;

// The screen the windows are checked against when a layout is applied.
ScreenSize CurrentScreen();

// The start-up steps up to the main window shown with the focus in the command line.
void StartUp();
// The shutdown steps: the saves while all windows exist, then the windows go.
// A file left unsaved is reported on standard error and, unless the session
// ended the program (nobody may be there to answer), in an error box before
// the windows go. Returns the exit status: 0, or 1 when a file was left unsaved.
int ShutDown();

// File > Exit from outside: SIGTERM, SIGHUP, SIGINT and the session manager's
// request to save all end the program as File > Exit does. Call once.
void EndOnSessionSignals();
// Whether the session has ended the program since StartUp.
bool EndedBySession();

}  // namespace vorbex
