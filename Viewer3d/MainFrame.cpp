/*
 * Builds the main window: a docked 3D view with its toolbar and logo, a dockable surface list
 * panel and a menu bar built from small tables. Menu actions call the surface list, press the view
 * toolbar's button of the same function, or send text commands to the view, and their checks are
 * refreshed on update-UI events by asking the same sources. Settings are loaded at construction
 * and saved at close, together with the dock layout, window placement and recent files. The edit
 * history's change handler keeps the Undo and Redo labels, the title's unsaved mark and the list's
 * marks current.
 */
#include "Viewer3d/MainFrame.h"

#include "Viewer3d/ManipulatorEvent.h"

#include "Viewer3d/Gui/Dialogs/AboutDlg.h"
#include "Viewer3d/Gui/Dialogs/SavePictureDlg.h"
#include "Viewer3d/Gui/Dialogs/SettingsDlg.h"
#include "Viewer3d/Gui/FileDropTarget.h"
#include "Viewer3d/Gui/Panels/CommonSettPanel.h"
#include "Viewer3d/Gui/Widgets/RegisterWindow.h"
#include "image/niPNGFile.h"
#include "platform/sys/MemoryFacts.h"
#include "platform/wx/NativeWindowPlacement.h"
#include "platform/wx/ProcessStart.h"
#include "platform/wx/RecentlyUsed.h"
#include "platform/wx/UpdaterLocation.h"
#include "platform/wx/VendorConfig.h"
#include "resources/EmbeddedArt.h"
#include "toolbar/LogoRender.h"
#include "toolbar/niEmbeddedPicture.h"
#include "toolbar/niSceneDecorations.h"
#include "toolbar/niTBButton.h"
#include "toolbar/niToolbarGL.h"
#include "toolbar/niViewToolbar.h"
#include "tools/niObjectSelector.h"
#include "tools/niPolySurfRenderer.h"
#include "tools/niViewTools.h"
#include "view/RenderSettings.h"
#include "view/niCommandResults.h"
#include "view/niCommandTables.h"
#include "view/niRenderWindow.h"
#include "view/niRenderWindowFrame.h"

#include <wx/clipbrd.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>

namespace Zantor::Viewer3d {

namespace {

using Utils::Settings::SettingKey;

// The name under which the settings are loaded and saved, passed to the updater and given with
// each recently used file.
const char* const appName = "Orvane";
const char* const productTitle = "Orvane beta for Windows";

// Set by the frame's constructor and cleared by the destructor of that same frame; instance()
// returns it, so it is null before the frame is built and after it goes.
MainFrame* theMainFrame = nullptr;

// One entry of a menu: id 0 is a separator. Labels are marked for the catalogue and translated
// when the menu is built.
struct MenuItem
{
    int id;
    const char* label;
    wxItemKind kind;
};

// createMenuBar inserts Open Recent at position 1, between Open and Save as.
const MenuItem fileItems[] = {
    {wxID_OPEN, wxTRANSLATE("&Open...\tAlt-O"), wxITEM_NORMAL},
    {MainFrame::ID_SAVE_AS, wxTRANSLATE("S&ave as...\tCtrl-S"), wxITEM_NORMAL},
    {MainFrame::ID_SAVE_PICTURE, wxTRANSLATE("Save &picture..."), wxITEM_NORMAL},
    {0, nullptr, wxITEM_SEPARATOR},
    {MainFrame::ID_OPTIONS, wxTRANSLATE("Option&s...\tAlt-S"), wxITEM_NORMAL},
    {0, nullptr, wxITEM_SEPARATOR},
    {wxID_EXIT, wxTRANSLATE("E&xit\tAlt-X"), wxITEM_NORMAL},
};

const MenuItem editItems[] = {
    {MainFrame::ID_COPY_PICTURE, wxTRANSLATE("&Copy picture\tCtrl-Shift-C"), wxITEM_NORMAL},
};

const MenuItem viewItems[] = {
    {MainFrame::ID_HOME, wxTRANSLATE("Home"), wxITEM_NORMAL},
    {MainFrame::ID_FIT_TO_VIEW, wxTRANSLATE("Fit to View"), wxITEM_NORMAL},
    {MainFrame::ID_TEXTURE, wxTRANSLATE("Texture on/off"), wxITEM_CHECK},
    {MainFrame::ID_LIGHT, wxTRANSLATE("Light on/off"), wxITEM_CHECK},
    {MainFrame::ID_GRID, wxTRANSLATE("Grid on/off"), wxITEM_CHECK},
    {MainFrame::ID_STEREO, wxTRANSLATE("Stereo on/off"), wxITEM_CHECK},
    {0, nullptr, wxITEM_SEPARATOR},
    {MainFrame::ID_PERSPECTIVE, wxTRANSLATE("Perspective view"), wxITEM_RADIO},
    {MainFrame::ID_ORTHOGONAL, wxTRANSLATE("Orthogonal view"), wxITEM_RADIO},
    {0, nullptr, wxITEM_SEPARATOR},
    {MainFrame::ID_RENDER_SOLID, wxTRANSLATE("Render Solid"), wxITEM_RADIO},
    {MainFrame::ID_RENDER_WIREFRAME, wxTRANSLATE("Render Wireframe"), wxITEM_RADIO},
    {MainFrame::ID_RENDER_POINTS, wxTRANSLATE("Render Points"), wxITEM_RADIO},
    {MainFrame::ID_WIRE_OVER_SOLID, wxTRANSLATE("Show Wireframe Over Solid"), wxITEM_CHECK},
    {0, nullptr, wxITEM_SEPARATOR},
    {MainFrame::ID_SMOOTH_SHADING, wxTRANSLATE("Smooth Shading"), wxITEM_RADIO},
    {MainFrame::ID_FLAT_SHADING, wxTRANSLATE("Flat Shading"), wxITEM_RADIO},
    {0, nullptr, wxITEM_SEPARATOR},
    {MainFrame::ID_SELECT_THROUGH, wxTRANSLATE("Select Through"), wxITEM_CHECK},
    {0, nullptr, wxITEM_SEPARATOR},
    {MainFrame::ID_SELECT_OBJECTS, wxTRANSLATE("Select Objects"), wxITEM_RADIO},
    {MainFrame::ID_SELECT_POLYGONS, wxTRANSLATE("Select Polygons"), wxITEM_RADIO},
    {MainFrame::ID_SELECT_POINTS, wxTRANSLATE("Select Points"), wxITEM_RADIO},
    {0, nullptr, wxITEM_SEPARATOR},
    {MainFrame::ID_SELECT_RECT, wxTRANSLATE("Select with a Rectangle"), wxITEM_RADIO},
    {MainFrame::ID_SELECT_PAINT, wxTRANSLATE("Select with a Paint Brush"), wxITEM_RADIO},
    {0, nullptr, wxITEM_SEPARATOR},
    {MainFrame::ID_BACKFACE_SHOW, wxTRANSLATE("Backface Show"), wxITEM_RADIO},
    {MainFrame::ID_BACKFACE_CULL, wxTRANSLATE("Backface Cull"), wxITEM_RADIO},
    {MainFrame::ID_BACKFACE_BLACK, wxTRANSLATE("Backface Black"), wxITEM_RADIO},
    {0, nullptr, wxITEM_SEPARATOR},
    {MainFrame::ID_TOGGLE_NORMALS, wxTRANSLATE("Toggle normals on/off"), wxITEM_CHECK},
    {MainFrame::ID_TOGGLE_BOUNDARY, wxTRANSLATE("Toggle boundary on/off"), wxITEM_CHECK},
    {0, nullptr, wxITEM_SEPARATOR},
    {MainFrame::ID_TOOL_TRANSFORM, wxTRANSLATE("Move/Rotate/Scale"), wxITEM_CHECK},
    {MainFrame::ID_TOOL_SMOOTH, wxTRANSLATE("Smooth Brush"), wxITEM_CHECK},
    {MainFrame::ID_TOOL_ERASER, wxTRANSLATE("Eraser"), wxITEM_CHECK},
};

const MenuItem windowItems[] = {
    {MainFrame::ID_SURFACE_LIST_WINDOW, wxTRANSLATE("Surface &list window\tAlt-L"), wxITEM_CHECK},
};

const MenuItem helpItems[] = {
    {MainFrame::ID_VISIT_ZANTOR, wxTRANSLATE("Visit Zantor Group site"), wxITEM_NORMAL},
    {MainFrame::ID_VISIT_ORVANE, wxTRANSLATE("Visit Orvane site"), wxITEM_NORMAL},
    {MainFrame::ID_CHECK_FOR_UPDATES, wxTRANSLATE("Check For Updates"), wxITEM_NORMAL},
    {wxID_ABOUT, wxTRANSLATE("&About..."), wxITEM_NORMAL},
};

// Labels are translated when the menu is built, not when the tables are initialised, so the tables
// hold catalogue strings; an entry is a separator by its kind, not by its id.
template <std::size_t N> wxMenu* makeMenu(const MenuItem (&items)[N])
{
    auto* menu = new wxMenu;
    for (const MenuItem& item : items) {
        if (item.kind == wxITEM_SEPARATOR)
            menu->AppendSeparator();
        else
            menu->Append(item.id, wxGetTranslation(item.label), wxEmptyString, item.kind);
    }
    return menu;
}

// A menu item that stands for one value of a view state answered by a "get" command.
struct StateItem
{
    int id;
    // The view command whose answer decides the check; for stateItems it must equal value, while
    // featureItems check any non-zero answer.
    const char* get;
    int value;
};

// Items that press the view's toolbar button of the same function and show its state.
struct ButtonItem
{
    int id;
    niControls::niViewToolbar::Button button;
};

// Home and Fit to View are plain actions that bindMenuStates skips; every other item here is
// checked while its button is pressed.
const ButtonItem buttonItems[] = {
    {MainFrame::ID_HOME, niControls::niViewToolbar::BUTTON_HOME},
    {MainFrame::ID_FIT_TO_VIEW, niControls::niViewToolbar::BUTTON_FIT},
    {MainFrame::ID_TEXTURE, niControls::niViewToolbar::BUTTON_TEXTURE},
    {MainFrame::ID_LIGHT, niControls::niViewToolbar::BUTTON_LIGHT},
    {MainFrame::ID_RENDER_SOLID, niControls::niViewToolbar::BUTTON_SOLID},
    {MainFrame::ID_RENDER_WIREFRAME, niControls::niViewToolbar::BUTTON_WIREFRAME},
    {MainFrame::ID_RENDER_POINTS, niControls::niViewToolbar::BUTTON_POINTS},
    {MainFrame::ID_SMOOTH_SHADING, niControls::niViewToolbar::BUTTON_SMOOTH},
    {MainFrame::ID_FLAT_SHADING, niControls::niViewToolbar::BUTTON_FLAT},
    {MainFrame::ID_BACKFACE_SHOW, niControls::niViewToolbar::BUTTON_SHOW},
    {MainFrame::ID_BACKFACE_CULL, niControls::niViewToolbar::BUTTON_CULL},
    {MainFrame::ID_BACKFACE_BLACK, niControls::niViewToolbar::BUTTON_BLACK},
    {MainFrame::ID_SELECT_THROUGH, niControls::niViewToolbar::BUTTON_SELECT_THROUGH},
    {MainFrame::ID_SELECT_RECT, niControls::niViewToolbar::BUTTON_SELECT_RECT},
    {MainFrame::ID_SELECT_PAINT, niControls::niViewToolbar::BUTTON_SELECT_PAINT},
    {MainFrame::ID_TOOL_TRANSFORM, niControls::niViewToolbar::BUTTON_TRANSFORM},
    {MainFrame::ID_TOOL_SMOOTH, niControls::niViewToolbar::BUTTON_SMOOTH_BRUSH},
    {MainFrame::ID_TOOL_ERASER, niControls::niViewToolbar::BUTTON_ERASER},
};

// Items that choose the kind of element the selector selects.
struct SelectionItem
{
    int id;
    int type;
};

// selectElements enables the selector before setting one of these types.
const SelectionItem selectionItems[] = {
    {MainFrame::ID_SELECT_OBJECTS, niControls::iObjectSelector::TYPE_OBJECT},
    {MainFrame::ID_SELECT_POLYGONS, niControls::iObjectSelector::TYPE_POLYGON},
    {MainFrame::ID_SELECT_POINTS, niControls::iObjectSelector::TYPE_VERTEX},
};

// Items that show a value of a view state answered by a "get" command.
const StateItem stateItems[] = {
    {MainFrame::ID_PERSPECTIVE, niControls::kCameraProjectionGetCommand, 1},
    {MainFrame::ID_ORTHOGONAL, niControls::kCameraProjectionGetCommand, 0},
};

// Items checked while their feature answers non-zero.
const StateItem featureItems[] = {
    {MainFrame::ID_WIRE_OVER_SOLID, niControls::kWireOverSolidGetCommand, 0},
    {MainFrame::ID_TOGGLE_NORMALS, niControls::kNormalsGetCommand, 0},
    {MainFrame::ID_TOGGLE_BOUNDARY, niControls::kBoundaryGetCommand, 0},
};

// Lets the view ask whether a renderer is translucent: only surface renderers whose alpha is not
// 255 are, every other renderer counts as opaque.
bool isTranslucentSurface(const niControls::iRenderer& renderer)
{
    const auto* surface = dynamic_cast<const niControls::niPolySurfRenderer*>(&renderer);
    return surface && surface->alpha() != 255;
}

// A stored window rectangle whose title bar is on no display (a screen since removed, or
// another resolution) is fitted into the first display's work area, so it can be reached.
wxRect placeOnDisplay(wxRect rect)
{
    // The point tested lies 10 pixels below the top edge at the middle of the width, where the
    // title bar is.
    const wxPoint titleBar(rect.x + rect.width / 2, rect.y + 10);
    // With no display known, or the point on some display, the rectangle is kept as stored.
    if (wxDisplay::GetCount() == 0 || wxDisplay::GetFromPoint(titleBar) != wxNOT_FOUND)
        return rect;
    const wxRect area = wxDisplay(0u).GetClientArea();
    // Width and height are cut to the area first so the clamp range never turns over: a 2000 x 900
    // rectangle on a 1920 x 1040 area at (0, 0) becomes 1920 wide and its x is clamped into 0..0.
    rect.width = std::min(rect.width, area.width);
    rect.height = std::min(rect.height, area.height);
    rect.x = std::clamp(rect.x, area.x, area.x + area.width - rect.width);
    rect.y = std::clamp(rect.y, area.y, area.y + area.height - rect.height);
    return rect;
}

} // namespace

MainFrame::MainFrame(wxWindow* parent, const wxString& title, const wxPoint& position, const wxSize& size,
                     long style)
    : wxFrame(parent, wxID_ANY, title, position, size, style, "frame"),
      m_browser([](const wxString& address) { wxLaunchDefaultBrowser(address); }),
      m_ownProgram(wxStandardPaths::Get().GetExecutablePath()), m_title(title)
{
    // Settings come first: the recent files, the layout, the window placement and the history
    // budget below all read from them.
    loadSettings();
    m_recentFiles = Utils::RecentFiles::fromText(m_settings.text(SettingKey::RecentFiles));
    theMainFrame = this;
    // The PNG and XPM handlers are registered once per process; a second frame finds them and adds
    // none.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_XPM))
        wxImage::AddHandler(new wxXPMHandler);
    createMenuBar();
    m_docking.SetManagedWindow(this);
    // A dock laid out anew (the surface list shown again, or restored) may take up to a third of
    // the frame unless allowed more: the width the user dragged the list to would be cut back.
    m_docking.SetDockSizeConstraint(kDockShareLimit, kDockShareLimit);
    // The view must exist before the logo and the surface list, which both use it, and the list's
    // pane must be docked before restoreLayout looks it up by name.
    createView();
    addLogo();
    createSurfaceList();

    restoreLayout();
    restoreWindowPlacement();
    m_stereoOffered = m_viewHost->isStereoButtonAllowed();
    m_toolEvents = std::make_unique<ManipulatorEvent>(*this);
    view().getManipulators().addListener(m_toolEvents.get());

    SetDropTarget(new Gui::FileDropTarget([this](const wxArrayString& files) { acceptDrop(files); }));
    bindMenuActions();
    bindMenuStates();
    niControls::niEditHistory& history = view().getHistory();
    // The setting is in MiB: a negative value counts as 0, and the shift by 20 turns MiB into
    // bytes, e.g. 256 gives 268435456; allowedBudget gets it with the machine's physical memory
    // and returns the budget actually set.
    const auto requested =
        static_cast<std::size_t>(std::max(m_settings.number(SettingKey::EditHistoryMiB), 0)) << 20;
    history.setBudget(
        niControls::niEditHistory::allowedBudget(requested, Platform::memoryStatus().totalPhysical));
    // Each history change refreshes the Undo and Redo labels, the title and the unsaved marks; the
    // destructor clears this handler because it captures the frame.
    history.setChangeHandler([this] { showEditState(); });
    showEditState();
    Bind(wxEVT_CLOSE_WINDOW, &MainFrame::onClose, this);
    Bind(wxEVT_MOVE, &MainFrame::onMoveOrSize, this);
    Bind(wxEVT_SIZE, &MainFrame::onMoveOrSize, this);
}

MainFrame::~MainFrame()
{
    // The handler captures this, so it goes before anything else; the dock manager lets go of the
    // frame before wxFrame is destroyed.
    view().getHistory().setChangeHandler(nullptr);
    m_docking.UnInit();
    if (theMainFrame == this)
        theMainFrame = nullptr;
}

MainFrame* MainFrame::instance()
{
    return theMainFrame;
}

niControls::niRenderWindow& MainFrame::view() const
{
    return m_viewHost->getRenderWindow();
}

bool MainFrame::isSurfaceListShown()
{
    return m_docking.GetPane(kPanesRegister).IsShown();
}

// A failed load still leaves every value that could be read in the record, so the user's
// intact settings survive the next save.
void MainFrame::loadSettings()
{
    try {
        m_settings.load(appName);
    } catch (const std::runtime_error& error) {
        // The error text goes to the debug log only; the user sees a generic message.
        wxLogDebug("%s", error.what());
        wxMessageBox(_("Can't load configuration"), _("Error"), wxOK | wxICON_ERROR | wxCENTRE, this);
        wxLogInfo(_("Can't load configuration"));
    }
    // The mark of a language change is for the close of the instance that made it; this one
    // already runs in the new language.
    m_settings.setNumber(SettingKey::LanguageChange, 0);
}

void MainFrame::saveSettings()
{
    try {
        // A failure is only reported: the settings in memory stay as they are, and a close goes
        // on.
        m_settings.save(appName);
    } catch (const std::runtime_error& error) {
        wxMessageBox(wxString("Can't save demo's configuration file (") + wxString::FromUTF8(error.what()) +
                         ")",
                     "Save conf failed", wxOK | wxICON_ERROR, this);
    }
}

void MainFrame::createMenuBar()
{
    auto* bar = new wxMenuBar;
    wxMenu* file = makeMenu(fileItems);
    m_recentMenu = new wxMenu;
    // The submenu's items are filled by rebuildRecentMenu and rebuilt whenever a file is noted or
    // the list cleared.
    file->Insert(1, ID_OPEN_RECENT, _("Open &Recent"), m_recentMenu);
    rebuildRecentMenu();
    bar->Append(file, _("&File"));
    wxMenu* edit = makeMenu(editItems);
    // Undo and Redo get bare labels here; showEditState, called at the end of the constructor,
    // sets their names and shortcuts.
    edit->Insert(0, ID_UNDO, _("&Undo"));
    edit->Insert(1, ID_REDO, _("&Redo"));
    edit->InsertSeparator(2);
    bar->Append(edit, _("&Edit"));
    bar->Append(makeMenu(viewItems), _("&View"));
    bar->Append(makeMenu(windowItems), _("&Window"));
    bar->Append(makeMenu(helpItems), _("&Help"));
    SetMenuBar(bar);
}

void MainFrame::createView()
{
    m_viewHost = new niControls::niRenderWindowFrame(this, false, true);
    m_docking.AddPane(
        m_viewHost,
        wxAuiPaneInfo().Name("3d view").CentrePane().Resizable().CaptionVisible(false).PaneBorder(false));
    // The decorations are shared: the view draws their grid and axis, and pictureOf switches their
    // background.
    m_decorations = std::make_shared<niControls::niSceneDecorations>();
    view().setDecorations(m_decorations, m_decorations->getGrid(), m_decorations->getAxis());
    view().setTranslucencyTest(isTranslucentSurface);
    m_toolbar = &niControls::niViewToolbar::install(*m_viewHost);
    niControls::niObjectSelector::install(*m_viewHost);
    // The View menu shows objects chosen from the start: the selector works so from the start.
    selectElements(niControls::iObjectSelector::TYPE_OBJECT);
    // The stereo button is hidden in the view's toolbar; stereo is reached through the View menu,
    // enabled only when the host allows it.
    m_toolbar->getToolbar().setVisible(m_toolbar->getId(niControls::niViewToolbar::BUTTON_STEREO), false);
    // The back-face mode starts as black, matching the view's default.
    m_toolbar->click(niControls::niViewToolbar::BUTTON_BLACK);
    niControls::addViewTools(view());
    addSurfaceListButton();
}

void MainFrame::addSurfaceListButton()
{
    niControls::niTBButtonParams params;
    niControls::niEmbeddedPicture("tb_surface_list", params.normal);
    // The frame listens to the button, so its presses arrive in onPress.
    params.listener = this;
    params.x = 5;
    params.y = 5;
    params.style = niControls::niTBButton::STYLE_DERIVE_HOVER | niControls::niTBButton::STYLE_DERIVE_PRESSED;
    params.tooltip = _("Surface list").ToStdWstring();
    m_surfaceListButton = m_toolbar->addRowButton(params);
}

void MainFrame::onPress(const niControls::TBEventInfo& info, int, int)
{
    // Only a click on the list button acts; other buttons and other kinds of press are ignored.
    if (info.id != m_surfaceListButton || !(info.flags & niControls::TBEventInfo::FLAG_CLICK))
        return;
    // The button only shows the pane, it never hides it.
    m_docking.GetPane(kPanesRegister).Show();
    m_docking.Update();
}

void MainFrame::onToolSwitched(bool on)
{
    // A running tool counts for Undo, so the labels change when a tool starts or stops.
    showEditState();
    wxAuiPaneInfo& pane = m_docking.GetPane(kPanesRegister);
    niControls::niToolbarGL& toolbar = m_toolbar->getToolbar();
    if (on) {
        // The width is remembered before hiding, while the pane's rectangle still has it, so the
        // list comes back at that width.
        if (pane.IsShown()) {
            rememberListWidth();
            pane.Hide();
            // Only a list hidden here is shown again when the tool stops; a list the user had
            // hidden stays hidden.
            m_listHiddenByTool = true;
            m_docking.Update();
        }
        toolbar.setVisible(m_surfaceListButton, false);
        return;
    }
    // Here the pane is shown again and the list button stays hidden; the button comes back only
    // when the list was not hidden by the tool.
    if (m_listHiddenByTool) {
        m_listHiddenByTool = false;
        pane.Show();
        m_docking.Update();
        return;
    }
    toolbar.setVisible(m_surfaceListButton, true);
}

void MainFrame::addLogo()
{
    // The logo PNG is decoded from bytes built into the program; without them, or when decoding
    // fails, the view runs without a logo and a warning is logged.
    const Resources::EmbeddedArt* art = Resources::findEmbeddedArt("zantor3d_logo");
    niTypes::niImage<unsigned char> picture;
    bool decoded = false;
    if (art) {
        std::istringstream stream(std::string(reinterpret_cast<const char*>(art->bytes), art->size));
        decoded = niTypes::loadPNG(picture, stream);
    }
    if (!decoded) {
        wxLogWarning("Failed load zantor logo image.");
        return;
    }
    view().addRenderer(std::make_shared<Gui::Controls::LogoRender>(picture, 8, 5, 2));
}

void MainFrame::createSurfaceList()
{
    // The panel gets the frame's settings and view host, which outlive it; each file it reads or
    // writes goes to the recent files through noteFile.
    m_surfaceList = new Gui::Widgets::RegisterWindow(this, m_settings, *m_viewHost);
    m_surfaceList->setFileHandler([this](const wxString& path) { noteFile(path); });
    // The pane is found again by the name kPanesRegister, by restoreLayout, the list toggle, the
    // tool switch and onClose.
    m_docking.AddPane(m_surfaceList, wxAuiPaneInfo()
                                         .Name(kPanesRegister)
                                         .Caption(_("Surface list"))
                                         .Right()
                                         .BestSize(kSurfaceListWidth, -1)
                                         .MinSize(kSurfaceListMinWidth, -1));
}

// A saved layout brings the pane's width, but also its caption in the language it was saved in
// and whatever narrow width an older layout had.
void MainFrame::restoreLayout()
{
    const wxString layout = m_settings.text(SettingKey::PanesPerspective);
    // An empty stored layout leaves the dock as created.
    if (!layout.empty())
        m_docking.LoadPerspective(layout, false);
    wxAuiPaneInfo& pane = m_docking.GetPane(kPanesRegister);
    // Caption and minimum are set after loading, so this run's translation and the current minimum
    // win over the stored ones; a stored best width under the minimum is replaced by the default
    // width.
    pane.Caption(_("Surface list")).MinSize(kSurfaceListMinWidth, -1);
    if (pane.best_size.x < kSurfaceListMinWidth)
        pane.BestSize(kSurfaceListWidth, -1);
    // The list always starts hidden, whatever the stored layout said.
    pane.Hide();
    m_docking.Update();
}

// Without a stored width the frame keeps the size and place it was created with, and the window
// manager places it.
void MainFrame::restoreWindowPlacement()
{
    const wxRect stored(m_settings.number(SettingKey::WindowLeft), m_settings.number(SettingKey::WindowTop),
                        m_settings.number(SettingKey::WindowWidth),
                        m_settings.number(SettingKey::WindowHeight));
    // A stored width or height of zero or less counts as no stored placement.
    if (stored.width > 0 && stored.height > 0) {
        SetSize(placeOnDisplay(stored));
        // Show passes the stored position to placeBeforeMapping once, at the first show.
        m_placeAtFirstShow = true;
    }
    // m_normalRect is the rectangle the frame goes back to after a maximised start; it also
    // follows moves and sizes while the frame is normal.
    m_normalRect = GetRect();
    if (m_settings.number(SettingKey::WindowMaximized) != 0) {
        // Awaited makes onMoveOrSize leave m_normalRect alone while the frame passes through the
        // sizes before it is maximised.
        Maximize(true);
        m_maximizedStart = MaximizedStart::Awaited;
    }
}

bool MainFrame::Show(bool show)
{
    const bool changed = wxFrame::Show(show);
    if (show && m_placeAtFirstShow) {
        // Cleared first, so later shows leave the position alone.
        m_placeAtFirstShow = false;
        Platform::placeBeforeMapping(*this, m_normalRect.GetPosition());
    }
    return changed;
}

// A maximised window keeps its normal rectangle, so it comes back maximised and is restored
// to the size the user gave it.
void MainFrame::rememberWindowPlacement()
{
    // Awaited counts as maximised: a frame closed before its maximising arrived is still stored as
    // maximised.
    const bool maximized = IsMaximized() || m_maximizedStart == MaximizedStart::Awaited;
    // The normal rectangle is refreshed only from a normal frame outside a maximised start;
    // otherwise the last one recorded is stored.
    if (!maximized && !IsIconized() && m_maximizedStart == MaximizedStart::None)
        m_normalRect = wxRect(Platform::framePosition(*this), Platform::reportedSize(*this));
    m_settings.setNumber(SettingKey::WindowLeft, m_normalRect.x);
    m_settings.setNumber(SettingKey::WindowTop, m_normalRect.y);
    m_settings.setNumber(SettingKey::WindowWidth, m_normalRect.width);
    m_settings.setNumber(SettingKey::WindowHeight, m_normalRect.height);
    m_settings.setNumber(SettingKey::WindowMaximized, maximized ? 1 : 0);
}

void MainFrame::onMoveOrSize(wxEvent& event)
{
    // Skipped so the default handling of the move or size still runs.
    event.Skip();
    // While a maximised start is followed, the sizes seen are not the user's, and m_normalRect is
    // not touched.
    if (m_maximizedStart != MaximizedStart::None) {
        followMaximizedStart();
        return;
    }
    // Only a normal frame's rectangle is kept, so a restore returns to it.
    if (!IsMaximized() && !IsIconized())
        m_normalRect = GetRect();
}

// Before the window manager maximises the frame it passes through sizes of its own making, which
// are not the user's. Nor does the manager know the frame's normal size, as the frame never had it
// on screen: the first restore gets it from here.
void MainFrame::followMaximizedStart()
{
    // The states go Awaited, then Maximized once the frame reports itself maximised, then
    // Restoring at the first restore, then None.
    if (IsMaximized()) {
        if (m_maximizedStart == MaximizedStart::Awaited)
            m_maximizedStart = MaximizedStart::Maximized;
        return;
    }
    if (m_maximizedStart != MaximizedStart::Maximized || IsIconized())
        return;
    m_maximizedStart = MaximizedStart::Restoring;
    // Deferred until the restore's own events are handled; then the frame gets its normal
    // rectangle, unless it was maximised again meanwhile.
    CallAfter([this] {
        m_maximizedStart = MaximizedStart::None;
        if (!IsMaximized())
            SetSize(m_normalRect);
    });
}

void MainFrame::openFiles(const wxArrayString& paths, bool moveToOrigin)
{
    // An empty list opens nothing and asks nothing.
    if (!paths.empty())
        m_surfaceList->open(std::vector<wxString>(paths.begin(), paths.end()), moveToOrigin);
}

void MainFrame::openDroppedFiles(const wxArrayString& paths)
{
    // Dropped files follow the move-to-origin setting; files from Open Recent are opened where
    // they are.
    openFiles(paths, m_settings.number(SettingKey::MoveToOrigin) != 0);
}

// The file manager waits for the drop to return: load afterwards, not while it waits.
void MainFrame::acceptDrop(const wxArrayString& paths)
{
    // paths is captured by value so it outlives the drop; a frame being deleted by the time the
    // call runs ignores it.
    CallAfter([this, paths] {
        if (!IsBeingDeleted())
            openDroppedFiles(paths);
    });
}

void MainFrame::checkForUpdates()
{
    // A found updater is started with the settings name and the -menu argument; otherwise a
    // message appears only when the vendor configuration names an install folder, and nothing
    // happens without one.
    const wxString program = Platform::updaterProgram();
    if (!program.empty()) {
        wxArrayString arguments;
        arguments.Add("-name");
        arguments.Add(appName);
        arguments.Add("-menu");
        Platform::startProgram(program, arguments);
        return;
    }
    const Platform::VendorConfig config("Update", "Zantor");
    wxString folder;
    if (!config.Read("/General/Install_Dir", &folder) || folder.empty())
        return;
    wxMessageBox("Cannot find Zantor Update utility", productTitle, wxOK | wxICON_ERROR, this);
}

int MainFrame::ask(const char* command) const
{
    niControls::niCommandResults results;
    view().OnCommand(command, &results);
    return results.value;
}

void MainFrame::send(const char* command) const
{
    view().OnCommand(command, nullptr);
}

void MainFrame::toggleFeature(const char* get, const char* off, const char* on) const
{
    // Sends off when the get command answers non-zero, on when it answers 0.
    send(ask(get) != 0 ? off : on);
}

void MainFrame::toggleWireOverSolid() const
{
    using niControls::niViewToolbar;
    // Turning it off presses Solid in the toolbar; turning it on first switches the rendering to
    // solid when it is not, then presses the wire-over-solid button.
    if (ask(niControls::kWireOverSolidGetCommand) != 0) {
        send(niControls::kWireOverSolidOffCommand);
        m_toolbar->setPressed(niViewToolbar::BUTTON_SOLID, true);
        return;
    }
    if (ask(niControls::kRenderGetCommand) != niControls::RenderSettings::SOLID)
        send(niControls::kRenderSolidCommand);
    send(niControls::kWireOverSolidOnCommand);
    m_toolbar->setPressed(niViewToolbar::BUTTON_WIRE_OVER_SOLID, true);
}

void MainFrame::toggleGrid() const
{
    // shown is the opposite of the current state, with a missing grid counting as hidden; the Grid
    // button follows it.
    const bool shown = !(view().getGrid() && view().getGrid()->isRenderable());
    m_viewHost->setGridShown(shown);
    m_toolbar->setPressed(niControls::niViewToolbar::BUTTON_GRID, shown);
}

void MainFrame::setProjection(const char* command) const
{
    send(command);
    view().refresh();
}

// A pane's dock is laid out anew from the pane's best size whenever the pane comes back: keep the
// width the user dragged it to there.
void MainFrame::rememberListWidth()
{
    wxAuiPaneInfo& pane = m_docking.GetPane(kPanesRegister);
    // A hidden pane's rectangle is not its width on screen, and a width under the minimum is not
    // kept as the best size.
    if (pane.IsShown() && pane.rect.width >= kSurfaceListMinWidth)
        pane.BestSize(pane.rect.width, -1);
}

void MainFrame::toggleSurfaceList()
{
    // Taken before the pane is hidden, while its rectangle still holds the dragged width.
    rememberListWidth();
    wxAuiPaneInfo& pane = m_docking.GetPane(kPanesRegister);
    pane.Show(!pane.IsShown());
    m_docking.Update();
}

void MainFrame::showSettings()
{
    Gui::Dialogs::SettingsDlg dialog(this, m_settings, _("Settings dialog"), wxSize(290, 170));
    if (dialog.ShowModal() != wxID_OK)
        return;
    // A copy from before the transfer lets the lines below act only on settings that changed.
    const Utils::Settings::SettingsRecord old = m_settings;
    const bool languageChanged = dialog.panel().transferTo(m_settings);
    // transferTo tells whether the language changed; the mark makes onClose store an empty layout
    // instead of the current one.
    if (languageChanged)
        m_settings.setNumber(SettingKey::LanguageChange, 1);
    // Saved at once, so the new settings are on disk before any restart asked for below.
    saveSettings();

    const auto changed = [&old, this](SettingKey key) { return old.number(key) != m_settings.number(key); };
    // Only the rotation-centre switch and the default surface colour affect the list; other
    // settings need no call here.
    if (changed(SettingKey::UseRotationCenter))
        m_surfaceList->updateRotationCentre();
    if (changed(SettingKey::SurfClrR) || changed(SettingKey::SurfClrG) || changed(SettingKey::SurfClrB))
        m_surfaceList->refreshAndApply();
    if (languageChanged &&
        wxMessageBox(_("Restarting application is required to change the user interface language.\nDo you "
                       "wish to restart application now?"),
                     _("Info"), wxYES_NO | wxCENTRE, this) == wxYES)
        restart();
}

void MainFrame::restart()
{
    // Closing saves the settings, which the new instance then reads.
    if (!Close(false) || Platform::startProgram(m_ownProgram, wxArrayString()))
        return;
    // Reached only when the close went ahead but starting the program failed; a vetoed close
    // returns quietly and the program keeps running.
    wxMessageBox(_("Orvane could not be started again. Please start it yourself."), productTitle,
                 wxOK | wxICON_ERROR);
}

void MainFrame::bindMenuActions()
{
    // Each menu id runs one action; each binding holds its own copy of the function, so this local
    // array may go when the method returns.
    const std::pair<int, std::function<void()>> actions[] = {
        {wxID_OPEN, [this] { m_surfaceList->openDialog(); }},
        {ID_SAVE_AS, [this] { m_surfaceList->saveSelectedAs(); }},
        {ID_OPTIONS, [this] { showSettings(); }},
        {wxID_EXIT, [this] { Close(false); }},
        {ID_GRID, [this] { toggleGrid(); }},
        {ID_PERSPECTIVE, [this] { setProjection(niControls::kCameraPerspectiveCommand); }},
        {ID_ORTHOGONAL, [this] { setProjection(niControls::kCameraOrthoCommand); }},
        {ID_WIRE_OVER_SOLID, [this] { toggleWireOverSolid(); }},
        {ID_TOGGLE_NORMALS,
         [this] {
             toggleFeature(niControls::kNormalsGetCommand, niControls::kNormalsOffCommand,
                           niControls::kNormalsOnCommand);
         }},
        {ID_TOGGLE_BOUNDARY,
         [this] {
             toggleFeature(niControls::kBoundaryGetCommand, niControls::kBoundaryOffCommand,
                           niControls::kBoundaryOnCommand);
         }},
        {ID_SURFACE_LIST_WINDOW, [this] { toggleSurfaceList(); }},
        {ID_VISIT_ZANTOR, [this] { m_browser(kZantorSite); }},
        {ID_VISIT_ORVANE, [this] { m_browser(Gui::Dialogs::AboutDlg::kWebSite); }},
        {ID_CHECK_FOR_UPDATES, [this] { checkForUpdates(); }},
        {ID_UNDO, [this] { undoOrRedo(true); }},
        {ID_REDO, [this] { undoOrRedo(false); }},
        {ID_CLEAR_RECENT, [this] { clearRecent(); }},
        {ID_SAVE_PICTURE, [this] { askAndSavePicture(); }},
        {ID_COPY_PICTURE, [this] { copyPicture(); }},
    };
    for (const auto& [id, action] : actions)
        Bind(
            wxEVT_MENU, [action = action](wxCommandEvent&) { action(); }, id);
    // Button items press the toolbar button, so the menu and the toolbar share one path and one
    // state.
    for (const ButtonItem& item : buttonItems)
        Bind(
            wxEVT_MENU, [this, item](wxCommandEvent&) { m_toolbar->click(item.button); }, item.id);
    for (const SelectionItem& item : selectionItems)
        Bind(
            wxEVT_MENU, [this, item](wxCommandEvent&) { selectElements(item.type); }, item.id);
    // The recent items take a range of ids; the offset from ID_RECENT_FIRST is the index into the
    // recent files, e.g. ID_RECENT_FIRST + 2 opens the third.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent& event) { openRecent(event.GetId() - ID_RECENT_FIRST); },
        ID_RECENT_FIRST, ID_RECENT_LAST);
    Bind(wxEVT_MENU, &MainFrame::onStereo, this, ID_STEREO);
    Bind(wxEVT_MENU, &MainFrame::onAbout, this, wxID_ABOUT);
}

void MainFrame::bindMenuStates()
{
    for (const ButtonItem& item : buttonItems) {
        if (item.id == ID_HOME || item.id == ID_FIT_TO_VIEW)
            continue;
        Bind(
            wxEVT_UPDATE_UI,
            [this, item](wxUpdateUIEvent& event) { event.Check(m_toolbar->isPressed(item.button)); },
            item.id);
    }
    // Radio items are checked when the get command answers their value: projection 1 is
    // perspective, 0 orthogonal.
    for (const StateItem& item : stateItems)
        Bind(
            wxEVT_UPDATE_UI,
            [this, item](wxUpdateUIEvent& event) { event.Check(ask(item.get) == item.value); }, item.id);
    for (const StateItem& item : featureItems)
        Bind(
            wxEVT_UPDATE_UI, [this, item](wxUpdateUIEvent& event) { event.Check(ask(item.get) != 0); },
            item.id);
    for (const SelectionItem& item : selectionItems)
        Bind(
            wxEVT_UPDATE_UI,
            [this, item](wxUpdateUIEvent& event) {
                // Selection items are disabled while the view has no selector.
                const niControls::iObjectSelector* selector = view().getSelector();
                event.Enable(selector != nullptr);
                event.Check(selector && selector->getSelectionType() == item.type);
            },
            item.id);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& event) {
            // Stereo is disabled unless the host allowed its button at construction.
            event.Enable(m_stereoOffered);
            event.Check(m_stereoOffered && view().isStereoActive());
        },
        ID_STEREO);
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Check(isSurfaceListShown()); },
        ID_SURFACE_LIST_WINDOW);
    // A file moved or deleted since is greyed out; it comes back once it is there again.
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& event) {
            // An index past the end of the recent paths, as after the list was cleared, disables
            // the item.
            const std::size_t index = event.GetId() - ID_RECENT_FIRST;
            const std::vector<wxString>& paths = m_recentFiles.paths();
            event.Enable(index < paths.size() && wxFileName::FileExists(paths[index]));
        },
        ID_RECENT_FIRST, ID_RECENT_LAST);
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(!m_recentFiles.paths().empty()); },
        ID_CLEAR_RECENT);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& event) { event.Check(view().getGrid() && view().getGrid()->isRenderable()); },
        ID_GRID);
}

void MainFrame::undoOrRedo(bool undo)
{
    // A running tool's run is applied first, so undo takes that run back as one step.
    m_viewHost->applyRunningTool();
    niControls::niEditHistory& history = view().getHistory();
    // A failing step is logged, not passed on; the rotation centre and the view are refreshed in
    // either case.
    try {
        if (undo)
            history.undo();
        else
            history.redo();
    } catch (const std::exception& error) {
        wxLogError("%s", wxString::FromUTF8(error.what()));
    }
    m_surfaceList->updateRotationCentre();
    view().refresh();
}

void MainFrame::noteFile(const wxString& path)
{
    // For each file read or written, the recent list, its stored text, the menu and the system's
    // recently used entry are all updated.
    m_recentFiles.add(path);
    m_settings.setText(SettingKey::RecentFiles, m_recentFiles.toText());
    rebuildRecentMenu();
    Platform::addToRecentlyUsed(path, appName, m_ownProgram);
}

// Items numbered 1 to 10 for the keyboard, each the file's whole path.
void MainFrame::rebuildRecentMenu()
{
    // Items are destroyed from the front until none remain, Clear list too, so the menu is rebuilt
    // whole.
    while (m_recentMenu->GetMenuItemCount() > 0)
        m_recentMenu->Destroy(m_recentMenu->FindItemByPosition(0));
    const std::vector<wxString>& paths = m_recentFiles.paths();
    for (std::size_t i = 0; i < paths.size(); ++i) {
        wxString path = paths[i];
        // An ampersand is doubled so it shows as itself and marks no mnemonic.
        path.Replace("&", "&&");
        // Index 0 gives "&1" and index 8 "&9"; index 9 and any later one give "1&0".
        const wxString number = i < 9 ? wxString::Format("&%zu", i + 1) : wxString("1&0");
        m_recentMenu->Append(ID_RECENT_FIRST + static_cast<int>(i), number + " " + path);
    }
    // The separator above Clear list appears only when there are paths.
    if (!paths.empty())
        m_recentMenu->AppendSeparator();
    m_recentMenu->Append(ID_CLEAR_RECENT, _("&Clear list"));
}

void MainFrame::openRecent(std::size_t index)
{
    // An index out of range opens nothing; recent files open without the move to origin.
    if (index < m_recentFiles.paths().size())
        m_surfaceList->open({m_recentFiles.paths()[index]}, false);
}

void MainFrame::clearRecent()
{
    m_recentFiles.clear();
    m_settings.setText(SettingKey::RecentFiles, wxString());
    rebuildRecentMenu();
}

namespace {

// The name of the step a tool's run becomes when it is applied.
wxString runName(int tool)
{
    // Any other tool gives an empty name, and showEditState then shows plain Undo.
    switch (tool) {
    case niControls::iManipulator::ID_TRANSFORM:
        return _("Move/Rotate/Scale");
    case niControls::iManipulator::ID_SMOOTH:
        return _("Smooth Brush");
    case niControls::iManipulator::ID_ERASE:
        return _("Erase");
    default:
        return wxString();
    }
}

// The picture of the view as chosen; null when the view could not draw it.
std::shared_ptr<niTypes::niImage<unsigned char>> pictureOf(niControls::niRenderWindow& view,
                                                           niControls::niSceneDecorations& decorations,
                                                           const Gui::Dialogs::PictureChoice& choice)
{
    // Only for the drawing does the background follow the choice; it is shown again afterwards,
    // also when drawing fails.
    decorations.setBackgroundShown(choice.background);
    auto picture = view.drawPicture(choice.width, choice.height, choice.toolbar, !choice.background);
    decorations.setBackgroundShown(true);
    return picture;
}

} // namespace

// A running tool's run counts as the last edit: undo applies it and takes it back at once.
bool MainFrame::canUndo() const
{
    return view().getHistory().canUndo() ||
           view().getManipulators().getActiveId() != niControls::iManipulator::ID_NONE;
}

void MainFrame::showEditState()
{
    const niControls::niEditHistory& history = view().getHistory();
    const int running = view().getManipulators().getActiveId();
    // While a tool runs, Undo is named after its run and Redo has no name, so it is disabled.
    const wxString undoName =
        running != niControls::iManipulator::ID_NONE ? runName(running) : wxString(history.undoName());
    const wxString redoName =
        running != niControls::iManipulator::ID_NONE ? wxString() : wxString(history.redoName());
    wxMenuBar* bar = GetMenuBar();
    // Each menu part is skipped when the menu bar or its item is absent.
    if (wxMenuItem* item = bar ? bar->FindItem(ID_UNDO) : nullptr) {
        item->SetItemLabel((undoName.empty() ? _("&Undo") : wxString::Format(_("&Undo %s"), undoName)) +
                           "\tCtrl+Z");
        // Undo is enabled also with an empty history while a tool runs.
        item->Enable(canUndo());
    }
    if (wxMenuItem* item = bar ? bar->FindItem(ID_REDO) : nullptr) {
        item->SetItemLabel((redoName.empty() ? _("&Redo") : wxString::Format(_("&Redo %s"), redoName)) +
                           "\tCtrl+Shift+Z");
        // The second shortcut of Redo; setting the label keeps only the first.
        item->ClearExtraAccels();
        item->AddExtraAccel(wxAcceleratorEntry(wxACCEL_CTRL, 'Y'));
        item->Enable(!redoName.empty());
    }
    // The title gets a leading * while any surface has unsaved edits.
    const bool unsaved = m_surfaceList && m_surfaceList->unsavedCount() > 0;
    SetTitle(unsaved ? "*" + m_title : m_title);
    if (m_surfaceList)
        m_surfaceList->showUnsavedMarks();
}

bool MainFrame::savePicture(const wxString& path, const Gui::Dialogs::PictureChoice& choice)
{
    const auto picture = pictureOf(view(), *m_decorations, choice);
    // The two failures are told apart: no picture drawn gives the size message, a failed write the
    // path message.
    if (picture && niTypes::savePNG(*picture, path.ToStdWstring()))
        return true;
    wxMessageBox(
        picture ? _("Can't save picture ") + path
                : wxString::Format(_("Can't draw a picture of %d x %d pixels"), choice.width, choice.height),
        productTitle, wxOK | wxICON_ERROR, this);
    return false;
}

void MainFrame::askAndSavePicture()
{
    // The size dialog comes first, starting from the view's size; the file dialog follows.
    Gui::Dialogs::SavePictureDlg options(this, view().getClientSize());
    if (options.ShowModal() != wxID_OK)
        return;
    wxFileDialog dialog(this, _("Save picture"), wxEmptyString, "picture.png",
                        _("PNG pictures (*.png)|*.png"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return;
    wxString path = dialog.GetPath();
    // A name whose extension is not png in any case gets .png added: "shot" becomes "shot.png",
    // "shot.PNG" is kept.
    if (wxFileName(path).GetExt().Lower() != "png")
        path += ".png";
    savePicture(path, options.choice());
}

bool MainFrame::copyPicture()
{
    const wxSize size = view().getClientSize();
    Gui::Dialogs::PictureChoice choice;
    // A copy always has the view's size and leaves out the toolbar.
    choice.width = size.GetWidth();
    choice.height = size.GetHeight();
    choice.toolbar = false;
    const auto picture = pictureOf(view(), *m_decorations, choice);
    // False, copying nothing, when the picture could not be drawn or the clipboard not opened.
    if (!picture || !wxTheClipboard->Open())
        return false;
    // The picture is blue-green-red; the clipboard's image red-green-blue.
    wxImage image(picture->width, picture->height);
    unsigned char* rgb = image.GetData();
    for (int y = 0; y < picture->height; ++y) {
        const unsigned char* row = picture->row(y);
        for (int x = 0; x < picture->width; ++x, rgb += 3) {
            // Each pixel takes 3 bytes in both; the picture's bytes 2, 1 and 0 become red, green
            // and blue, so a picture pixel 10, 20, 30 is stored as 30, 20, 10.
            rgb[0] = row[3 * x + 2];
            rgb[1] = row[3 * x + 1];
            rgb[2] = row[3 * x];
        }
    }
    const bool copied = wxTheClipboard->SetData(new wxBitmapDataObject(wxBitmap(image)));
    // Closed also when setting the data failed.
    wxTheClipboard->Close();
    return copied;
}

void MainFrame::selectElements(int type) const
{
    niControls::iObjectSelector* selector = view().getSelector();
    if (!selector)
        return;
    // The selector is enabled before the type is set, so choosing a kind also turns selection on;
    // a view without a selector ignores the call.
    selector->setEnabled(true);
    selector->setSelectionType(type);
}

void MainFrame::onStereo(wxCommandEvent& event)
{
    // Without stereo offered the item is disabled anyway, and the event changes nothing.
    if (!m_stereoOffered)
        return;
    m_viewHost->setStereoOn(event.IsChecked());
    view().refresh();
}

void MainFrame::onAbout(wxCommandEvent&)
{
    Gui::Dialogs::AboutDlg dialog(this);
    dialog.ShowModal();
}

void MainFrame::onClose(wxCloseEvent& event)
{
    // A close that cannot be vetoed skips the running tool and the unsaved question and goes
    // straight to storing the settings.
    if (event.CanVeto()) {
        // What the view shows counts: a tool's run is applied first, as one edit.
        m_viewHost->applyRunningTool();
        // An empty row list asks about every surface; Cancel vetoes the close.
        if (!m_surfaceList->resolveUnsaved({})) {
            event.Veto();
            return;
        }
    }
    // The list width, the placement and the layout go into the settings before they are saved;
    // after a language change an empty layout is stored.
    rememberListWidth();
    rememberWindowPlacement();
    m_settings.setText(SettingKey::PanesPerspective, m_settings.number(SettingKey::LanguageChange) != 0
                                                         ? wxString()
                                                         : m_docking.SavePerspective());
    saveSettings();
    // Skipped so the default close handling destroys the frame.
    event.Skip();
}

} // namespace Zantor::Viewer3d
