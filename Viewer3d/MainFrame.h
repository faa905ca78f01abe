#pragma once

#include "Viewer3d/Utils/RecentFiles.h"
#include "Viewer3d/Utils/Settings/SettingsRecord.h"
#include "toolbar/niToolbarGLEvent.h"

#include <wx/aui/framemanager.h>
#include <wx/frame.h>

#include <functional>
#include <memory>

class ManipulatorEvent;

namespace niControls {
class niSceneDecorations;
class niRenderWindow;
class niRenderWindowFrame;
class niViewToolbar;
} // namespace niControls

namespace Zantor::Viewer3d {

namespace Gui::Widgets {
class RegisterWindow;
}
namespace Gui::Dialogs {
struct PictureChoice;
}

// The program's single top-level window: the 3D view in the centre of a docking layout, the
// surface list docked on the right, and the menu bar that opens and saves files, switches the
// view's modes and starts the updater. It loads the settings record when it is built and saves
// it, with the pane layout, when it closes. It hears its own "Surface list" button of the view's
// toolbar.
class MainFrame : public wxFrame, public niControls::niToolbarGLEvent
{
  public:
    enum MenuId
    {
        ID_SAVE_AS = 10001,
        ID_OPTIONS = 10002,
        ID_VISIT_ZANTOR = 10003,
        ID_VISIT_ORVANE = 10004,
        ID_CHECK_FOR_UPDATES = 10005,
        ID_SURFACE_LIST_WINDOW = 10007,
        ID_HOME = 10009,
        ID_FIT_TO_VIEW = 10010,
        ID_TEXTURE = 10011,
        ID_LIGHT = 10012,
        ID_GRID = 10013,
        ID_STEREO = 10014,
        ID_PERSPECTIVE = 10015,
        ID_ORTHOGONAL = 10016,
        ID_RENDER_SOLID = 10017,
        ID_RENDER_WIREFRAME = 10018,
        ID_RENDER_POINTS = 10019,
        ID_WIRE_OVER_SOLID = 10020,
        ID_SMOOTH_SHADING = 10021,
        ID_FLAT_SHADING = 10022,
        ID_SELECT_THROUGH = 10023,
        ID_SELECT_OBJECTS = 10024,
        ID_SELECT_POLYGONS = 10025,
        ID_SELECT_POINTS = 10026,
        ID_SELECT_RECT = 10060,
        ID_SELECT_PAINT = 10061,
        ID_BACKFACE_SHOW = 10027,
        ID_BACKFACE_CULL = 10028,
        ID_BACKFACE_BLACK = 10029,
        ID_TOGGLE_NORMALS = 10030,
        ID_TOGGLE_BOUNDARY = 10031,
        ID_TOOL_TRANSFORM = 10032,
        ID_TOOL_SMOOTH = 10033,
        ID_TOOL_ERASER = 10034,
        ID_UNDO = 10035,
        ID_REDO = 10036,
        ID_OPEN_RECENT = 10100,
        ID_RECENT_FIRST = 10101,
        ID_RECENT_LAST = ID_RECENT_FIRST + Utils::RecentFiles::kMaxCount - 1,
        ID_CLEAR_RECENT = 10111,
        ID_SAVE_PICTURE = 10120,
        ID_COPY_PICTURE = 10121
    };

    static constexpr const char* kZantorSite = "https://www.zantor.example/";
    static constexpr const char* kPanesRegister = "register";
    static constexpr int kSurfaceListWidth = 250;
    static constexpr int kSurfaceListMinWidth = 120;
    // The largest share of the frame a docked pane may be given when it is laid out.
    static constexpr double kDockShareLimit = 0.8;

    // Opens a web address; the default browser unless replaced.
    using BrowserLauncher = std::function<void(const wxString& address)>;

    MainFrame(wxWindow* parent, const wxString& title, const wxPoint& position, const wxSize& size,
              long style = wxDEFAULT_FRAME_STYLE);
    ~MainFrame() override;

    // The one main frame of the process; nullptr before it is built.
    static MainFrame* instance();

    Utils::Settings::SettingsRecord& settings() { return m_settings; }
    niControls::niRenderWindowFrame& viewHost() const { return *m_viewHost; }
    niControls::niRenderWindow& view() const;
    niControls::niViewToolbar& viewToolbar() const { return *m_toolbar; }
    int getSurfaceListButtonId() const { return m_surfaceListButton; }
    Gui::Widgets::RegisterWindow& surfaceList() const { return *m_surfaceList; }
    wxAuiManager& docking() { return m_docking; }
    bool isSurfaceListShown();
    // The files of File > Open Recent, newest first.
    const Utils::RecentFiles& recentFiles() const { return m_recentFiles; }

    // Loads the files into the surface list in the given order.
    void openFiles(const wxArrayString& paths, bool moveToOrigin);
    // Files dropped on the frame: opened, moved to the origin when MoveToOrigin is on.
    void openDroppedFiles(const wxArrayString& paths);
    // A drop on the frame: its files are opened once the drop has returned.
    void acceptDrop(const wxArrayString& paths);
    // Starts the registered updater with "-name Orvane -menu"; tells the user when its program
    // is missing and does nothing when no updater is registered.
    void checkForUpdates();
    void setBrowserLauncher(BrowserLauncher launcher) { m_browser = std::move(launcher); }
    // The program started again after a change of language; this program unless replaced.
    void setOwnProgram(const wxString& path) { m_ownProgram = path; }
    // A tool of the view was switched on or off: the surface list gives way to the tool while it
    // works and comes back after, when the tool hid it.
    void onToolSwitched(bool on);

    // Writes a PNG picture of the view as chosen; false, after telling the user, when it could
    // not be drawn or written.
    bool savePicture(const wxString& path, const Gui::Dialogs::PictureChoice& choice);
    // Puts what the view shows, without the toolbar, on the clipboard; false when it could not.
    bool copyPicture();

    // The first show puts the frame at its restored place, also under a window manager.
    bool Show(bool show = true) override;

  private:
    // How far a frame restored maximised has come: its normal rectangle is the stored one until
    // the window manager has maximised it, and comes back when it is first restored.
    enum class MaximizedStart
    {
        None,
        Awaited,
        Maximized,
        Restoring
    };

    void loadSettings();
    void saveSettings();
    void createMenuBar();
    void createView();
    void addSurfaceListButton();
    void addLogo();
    void createSurfaceList();
    void restoreLayout();
    void rememberListWidth();
    void restoreWindowPlacement();
    void rememberWindowPlacement();
    void onMoveOrSize(wxEvent& event);
    void followMaximizedStart();
    void bindMenuActions();
    void bindMenuStates();
    // Applies a running tool's run first, then takes one step of the edit history back (or again).
    void undoOrRedo(bool undo);
    // The Edit menu's texts and states, the title's unsaved mark and the list's marks.
    void showEditState();
    bool canUndo() const;
    // A surface was read from the file or written to it: it goes first in Open Recent and into
    // the desktop's list of recently used files.
    void noteFile(const wxString& path);
    void rebuildRecentMenu();
    void openRecent(std::size_t index);
    void clearRecent();
    void askAndSavePicture();

    int ask(const char* command) const;
    void send(const char* command) const;
    void toggleFeature(const char* get, const char* off, const char* on) const;
    void toggleWireOverSolid() const;
    void toggleGrid() const;
    void setProjection(const char* command) const;
    void toggleSurfaceList();
    // Switches the selector on for the kind of element (iObjectSelector::Type).
    void selectElements(int type) const;
    void showSettings();
    void restart();

    void onPress(const niControls::TBEventInfo& info, int x, int y) override;
    void onStereo(wxCommandEvent& event);
    void onAbout(wxCommandEvent& event);
    void onClose(wxCloseEvent& event);

    Utils::Settings::SettingsRecord m_settings;
    // The window's last rectangle while neither maximised nor minimised.
    wxRect m_normalRect;
    bool m_placeAtFirstShow = false;
    MaximizedStart m_maximizedStart = MaximizedStart::None;
    wxAuiManager m_docking;
    niControls::niRenderWindowFrame* m_viewHost = nullptr;
    niControls::niViewToolbar* m_toolbar = nullptr;
    int m_surfaceListButton = 0;
    Gui::Widgets::RegisterWindow* m_surfaceList = nullptr;
    bool m_stereoOffered = false;
    BrowserLauncher m_browser;
    wxString m_ownProgram;
    std::unique_ptr<ManipulatorEvent> m_toolEvents;
    // The title without the unsaved mark.
    wxString m_title;
    bool m_listHiddenByTool = false;
    Utils::RecentFiles m_recentFiles;
    wxMenu* m_recentMenu = nullptr;
    std::shared_ptr<niControls::niSceneDecorations> m_decorations;
};

} // namespace Zantor::Viewer3d
