/*
 * Shows the loaded surfaces as a toolbar over a virtual list, where each list row is the element
 * of m_entries at the same index and owns one renderer in the view's collection. The current
 * selection decides which renderers are drawn. The palette or the default-colour setting decides
 * their colours. Order, remove, clear, rename and colour edits take a state snapshot before and
 * after and push a SurfaceListStep into the view's history, which brings a snapshot back through
 * restoreState. The panel also watches the renderer collection so that a renderer removed
 * elsewhere drops its row. Two flags group the panel's own changes: m_applySuppressed defers
 * drawing updates during batch selection changes, and m_removing hides its own removals from that
 * watch.
 */
#include "Viewer3d/Gui/Widgets/RegisterWindow.h"

#include "Viewer3d/Gui/Controls/ProgressBusyInfo.h"
#include "Viewer3d/Gui/Dialogs/wiAopSettingsDlg.h"
#include "Viewer3d/Gui/Widgets/SurfaceListViewVirtual.h"
#include "Viewer3d/Utils/ColourPaletteBank.h"
#include "Viewer3d/Utils/Settings/SettingsRecord.h"
#include "Viewer3d/Utils/SurfaceFileTexts.h"
#include "formats/niLoadWarnings.h"
#include "formats/niSurfaceFiles.h"
#include "formats/niWorkingFolder.h"
#include "geometry/niPolySurface.h"
#include "tools/niPolySurfRenderer.h"
#include "view/niCommandTables.h"
#include "view/niRenderWindow.h"
#include "view/niRenderWindowFrame.h"
#include "view/niRendererCollection.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/colordlg.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/textdlg.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace Zantor::Viewer3d::Gui::Widgets {

namespace {

using Utils::Colour;
using Utils::Settings::SettingKey;

// Side in pixels of the square colour swatch shown before each row; the image list is created with
// the same size.
constexpr int kSwatchSize = 10;

// Ids start above wxID_HIGHEST so they cannot clash with stock ids; toolbar tools and both menus
// share them, and all handlers are bound on this panel.
enum CommandId
{
    ID_LOAD = wxID_HIGHEST + 1,
    ID_SELECT_MODELS,
    ID_UNIQUE_COLOURS,
    ID_MOVE_UP,
    ID_MOVE_DOWN,
    ID_DELETE_MODEL,
    ID_SELECT_ALL,
    ID_DESELECT_ALL,
    ID_RENAME,
    ID_SAVE_AS,
    ID_REMOVE_SELECTED,
    ID_CLEAR_ALL
};

// One filter covering all four readable extensions; it is translated only when the dialog is
// built.
const char* const kOpenWildcard =
    wxTRANSLATE("Surface files (*.ply;*.stl;*.obj;*.wrl)|*.ply;*.stl;*.obj;*.wrl");
// Four filters, whose order must match kSaveExtensions because a filter index is used directly as
// an index into that array.
const char* const kSaveWildcard = wxTRANSLATE("Surface files (*.ply)|*.ply|Surface files (*.stl)|*.stl|"
                                              "Surface files (*.obj)|*.obj|Surface files (*.wrl)|*.wrl");
// The extension of each filter of the save dialog, and the filter it starts with.
const char* const kSaveExtensions[] = {"ply", "stl", "obj", "wrl"};
// Index 1 in kSaveExtensions, so a surface with no known format is offered as "stl".
constexpr int kDefaultSaveFilter = 1;
// The extension that leads to the AOP export settings instead of a file.
const char* const kAopExtension = "aop";

// The save dialog's filter of a format; STL for a surface that came from no file.
int saveFilterOf(niTypes::niSurfaceFormat format)
{
    // Builds a name such as "surface.obj" for each extension and compares its format with the one
    // asked for, so the match follows the same extension rules the readers use: a surface read
    // from "a.obj" gets filter 2.
    for (std::size_t filter = 0; filter < std::size(kSaveExtensions); ++filter) {
        if (niTypes::surfaceFormatOf(std::string("surface.") + kSaveExtensions[filter]) == format)
            return static_cast<int>(filter);
    }
    return kDefaultSaveFilter;
}

// What a reader or writer gave as the reason of a failure, for the end of a message.
wxString withReason(const std::string& reason)
{
    // An empty reason adds nothing; any other reason becomes ": " followed by its display text.
    return reason.empty() ? wxString() : ": " + Utils::surfaceFileReason(reason);
}

// The path as the file readers and writers take it; empty when it has no such form.
std::string narrowPath(const wxString& path)
{
    // fn_str converts to the file-system encoding; when that conversion gives no data the result
    // is an empty string.
    const wxCharBuffer narrow = path.fn_str();
    return narrow.data() ? std::string(narrow.data()) : std::string();
}

wxBitmap toolBitmap(const char* id)
{
    // The bitmap is asked for at 16×16, the size the toolbar is set to.
    return wxArtProvider::GetBitmap(id, wxART_OTHER, wxSize(16, 16));
}

wxBitmap swatchBitmap(const Colour& colour)
{
    // A swatch is a bitmap filled with the colour's first three channels as red, green and blue.
    wxBitmap bitmap(kSwatchSize, kSwatchSize);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(colour[0], colour[1], colour[2])));
    dc.Clear();
    // The bitmap is taken out of the memory DC before it is returned, since a bitmap still
    // selected into a DC must not be used elsewhere, such as in the image list.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// Sets a flag for as long as it lives.
class FlagGuard
{
  public:
    // Guards on the same flag must not nest across scopes: the first destructor to run clears the
    // flag even while an outer guard still lives.
    explicit FlagGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagGuard() { m_flag = false; }

  private:
    bool& m_flag;
};

} // namespace

// The image list is made without a mask. m_popup holds how a context menu is shown, by default
// PopupMenu on this panel.
RegisterWindow::RegisterWindow(wxWindow* parent, Utils::Settings::SettingsRecord& settings,
                               niControls::niRenderWindowFrame& view)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "register"),
      m_settings(settings), m_view(view), m_palette(std::make_unique<Utils::ColourPaletteBank>()),
      m_swatches(kSwatchSize, kSwatchSize, false),
      m_popup([this](wxMenu& menu, const wxPoint& position) { PopupMenu(&menu, position); })
{
    // The toolbar is built first because it reads the unique-colours setting for its toggle, and
    // the sizer below needs both controls to exist.
    createToolBar();
    m_list = new SurfaceListViewVirtual(*this, this);
    // The list only borrows m_swatches, and the destructor detaches it again.
    m_list->SetImageList(&m_swatches, wxIMAGE_LIST_SMALL);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_toolBar, 0, wxEXPAND);
    sizer->Add(m_list, 1, wxEXPAND);
    SetSizer(sizer);

    // Both selection and deselection go to the same apply, which redraws from the list's whole
    // selection state.
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, &RegisterWindow::onSelectionChanged, this);
    m_list->Bind(wxEVT_LIST_ITEM_DESELECTED, &RegisterWindow::onSelectionChanged, this);
    Bind(wxEVT_CONTEXT_MENU, &RegisterWindow::onContextMenu, this);
    // Delete removes the selected rows; every other key is skipped on to the default handling.
    Bind(wxEVT_KEY_DOWN, &RegisterWindow::onKeyDown, this);
    Bind(wxEVT_SHOW, &RegisterWindow::onShow, this);
    Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { openDialog(); }, ID_LOAD);
    // A click on the tool toggles between all and none, and a click on its arrow opens the
    // drop-down menu.
    Bind(wxEVT_TOOL, &RegisterWindow::onSelectTool, this, ID_SELECT_MODELS);
    Bind(wxEVT_TOOL_DROPDOWN, &RegisterWindow::onSelectDropDown, this, ID_SELECT_MODELS);
    Bind(wxEVT_TOOL, &RegisterWindow::onUniqueColoursTool, this, ID_UNIQUE_COLOURS);
    Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { moveUp(); }, ID_MOVE_UP);
    Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { moveDown(); }, ID_MOVE_DOWN);
    Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { removeSelected(); }, ID_DELETE_MODEL);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { selectAll(); }, ID_SELECT_ALL);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { selectNone(); }, ID_DESELECT_ALL);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { renameSelected(); }, ID_RENAME);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { saveSelectedAs(); }, ID_SAVE_AS);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { removeSelected(); }, ID_REMOVE_SELECTED);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { clearAll(); }, ID_CLEAR_ALL);

    // The view may go first when the main frame closes: stop listening before its renderers go.
    this->view().getRendererCollection().addObserver(this);
    m_observing = true;
    // Only the frame's own destroy event counts. m_observing makes sure the observer is removed
    // once, here or in the destructor, whichever runs first.
    m_view.Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == &m_view && m_observing) {
            this->view().getRendererCollection().removeObserver(this);
            m_observing = false;
        }
        event.Skip();
    });
}

RegisterWindow::~RegisterWindow()
{
    if (m_observing)
        view().getRendererCollection().removeObserver(this);
    // m_swatches is a member destroyed right after this body, while the list is a child window
    // destroyed later by the base class, so the list must stop pointing at it first.
    m_list->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
}

// Observer callback. Additions are ignored, and so are removals made while m_removing is set,
// because those rows are already handled. A renderer removed elsewhere drops its row and that
// surface's history.
void RegisterWindow::rendererChanged(const std::shared_ptr<niControls::iRenderer>& renderer, bool added)
{
    if (added || m_removing)
        return;
    const auto found =
        std::find_if(m_entries.begin(), m_entries.end(),
                     [&renderer](const SurfaceEntry& entry) { return entry.renderer == renderer; });
    if (found == m_entries.end())
        return;
    forgetSurfaces({*found});
    dropEntry(static_cast<std::size_t>(found - m_entries.begin()));
}

// Takes one entry out, keeping the other rows selected as they were.
void RegisterWindow::dropEntry(std::size_t index)
{
    // Example: with rows {1, 3, 4} selected and index 3 dropped, rows becomes {1, 3}: row 1 stays,
    // row 3 goes and row 4 moves up to 3. Deselection happens under suppression, so one apply runs
    // at the end in selectRows.
    std::vector<long> rows;
    {
        FlagGuard suppressed(m_applySuppressed);
        for (long row : selectedRows()) {
            setRowSelected(row, false);
            if (static_cast<std::size_t>(row) != index)
                rows.push_back(static_cast<std::size_t>(row) > index ? row - 1 : row);
        }
    }
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
    refreshList();
    selectRows(rows);
}

void RegisterWindow::createToolBar()
{
    // Tool bitmaps must be 16×16, the size toolBitmap asks for.
    m_toolBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_FLAT | wxTB_HORIZONTAL);
    m_toolBar->SetToolBitmapSize(wxSize(16, 16));
    m_toolBar->AddTool(ID_LOAD, _("Load..."), toolBitmap("open_scan"),
                       _("Open surface files and add them to the list"));
    m_toolBar->AddSeparator();
    m_toolBar->AddTool(ID_SELECT_MODELS, _("Select models"), toolBitmap("select_all"), _("Select models"),
                       wxITEM_DROPDOWN);
    // The toolbar takes the drop-down menu, but the panel keeps the pointer so the drop-down
    // handler can enable and disable its items.
    m_selectMenu = new wxMenu;
    m_selectMenu->Append(ID_SELECT_ALL, _("Select all") + "\tCtrl-A");
    m_selectMenu->Append(ID_DESELECT_ALL, _("Deselect all"));
    m_toolBar->SetDropdownMenu(ID_SELECT_MODELS, m_selectMenu);
    m_toolBar->AddSeparator();
    m_toolBar->AddTool(ID_UNIQUE_COLOURS, _("Unique colors"), toolBitmap("unique_colors"), _("Unique colors"),
                       wxITEM_CHECK);
    // The toggle starts from the stored setting and is kept in step by setUniqueColours.
    m_toolBar->ToggleTool(ID_UNIQUE_COLOURS, uniqueColoursOn());
    m_toolBar->AddSeparator();
    m_toolBar->AddTool(ID_MOVE_UP, _("Move Up"), toolBitmap("up"), _("Move Up"));
    m_toolBar->AddTool(ID_MOVE_DOWN, _("Move Down"), toolBitmap("down"), _("Move Down"));
    m_toolBar->AddSeparator();
    m_toolBar->AddTool(ID_DELETE_MODEL, _("Delete model"), toolBitmap("delete_selected_scans"),
                       _("Delete model"));
    m_toolBar->Realize();
}

void RegisterWindow::open(const std::vector<wxString>& paths, bool moveToOrigin)
{
    // With no paths there is no busy cursor and no progress window.
    if (paths.empty())
        return;
    wxBusyCursor busy;
    Controls::ProgressBusyInfo progress(_("Loading surfaces. Please wait..."), static_cast<int>(paths.size()),
                                        this);
    // The view is checked before loading, so that the new renderers do not count as a view already
    // in use.
    const bool emptyView = !showsSurfaces();
    std::vector<LoadedSurface> loaded;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // A file that fails is logged by loadOne and skipped, while progress still counts it.
        if (std::optional<LoadedSurface> one = loadOne(paths[i]))
            loaded.push_back(std::move(*one));
        progress.update(static_cast<int>(i + 1));
    }
    if (loaded.empty())
        return;
    // Without moveToOrigin the shift is zero and the transforms stay as loaded.
    const niTypes::niPoint3<float> shift = moveToOrigin ? commonCentre(loaded) : niTypes::niPoint3<float>();
    // New entries are appended, so their rows start at the old size. Example: with 2 rows, 3 paths
    // and 1 failure, rows 2 and 3 become the selection in place of the old one.
    const std::size_t firstNew = m_entries.size();
    for (const LoadedSurface& one : loaded) {
        // Warnings are logged per file with its file name and extension, after the file is in the
        // list.
        addEntry(one, shift);
        if (m_fileHandler)
            m_fileHandler(one.path);
        for (const niTypes::niLoadWarning& warning : one.warnings.list())
            wxLogWarning("%s", Utils::loadWarningMessage(warning, wxFileName(one.path).GetFullName()));
    }
    refreshList();
    std::vector<long> rows;
    for (std::size_t row = firstNew; row < m_entries.size(); ++row)
        rows.push_back(static_cast<long>(row));
    selectRows(rows);
    // Surfaces come in any unit and size: a view that showed nothing frames the new ones, while
    // a view already in use keeps the place the user chose.
    if (emptyView)
        view().OnCommand(niControls::kCameraFitCommand, nullptr);
}

// Counts every renderable surface renderer in the view's collection, including ones this list does
// not hold.
bool RegisterWindow::showsSurfaces() const
{
    niControls::niRendererCollection::RendererList shown;
    view().getRendererCollection().getSurfaceRenderers(shown,
                                                       niControls::niRendererCollection::FILTER_RENDERABLE);
    return !shown.empty();
}

// A file that cannot be read, for whatever reason, is reported and left out.
std::optional<RegisterWindow::LoadedSurface> RegisterWindow::loadOne(const wxString& path)
{
    // Each file gets a fresh surface. Its centre is computed only when the rotation-centre setting
    // is on and the surface has vertices.
    LoadedSurface one{path, std::make_shared<niTypes::niPolySurface>(), {}, {}};
    std::string reason;
    try {
        if (niTypes::loadSurface(*one.surface, narrowPath(path), &reason, &one.warnings)) {
            if (useRotationCentre() && !one.surface->vertices().empty())
                one.centre = one.surface->centroid();
            return one;
        }
    } catch (const std::exception& error) {
        // Exceptions from the reader end the same way as a false return: the message becomes the
        // reason.
        reason = error.what();
    }
    wxLogError("%s", _(niTypes::kCantLoadSurface) + path + withReason(reason));
    return std::nullopt;
}

// The mean of the vertices of all the surfaces of one opening: moved by it together, they keep
// their places relative to each other.
niTypes::niPoint3<float> RegisterWindow::commonCentre(std::vector<LoadedSurface>& loaded)
{
    // Each centre is weighted by its vertex count. Example: 100 vertices around (0,0,0) and 300
    // around (4,0,0) give x = 1200 / 400 = 3. Doubles keep large sums from losing float precision.
    double sum[3] = {0.0, 0.0, 0.0};
    double count = 0.0;
    for (LoadedSurface& one : loaded) {
        const std::size_t vertices = one.surface->vertices().size();
        // Surfaces without vertices have no centre and add no weight. If every surface is empty,
        // the origin is returned, which means no shift.
        if (vertices == 0)
            continue;
        // Missing centres are filled in here, which is why the vector is not const, so addEntry
        // can reuse them.
        if (!one.centre)
            one.centre = one.surface->centroid();
        for (int axis = 0; axis < 3; ++axis)
            sum[axis] += double((*one.centre)[axis]) * double(vertices);
        count += double(vertices);
    }
    if (count == 0.0)
        return {};
    return {float(sum[0] / count), float(sum[1] / count), float(sum[2] / count)};
}

// The move to the origin is the first placement of the surface's transform: the vertices stay
// as the file gave them, and saving takes the move back exactly.
void RegisterWindow::addEntry(const LoadedSurface& loaded, const niTypes::niPoint3<float>& shift)
{
    const std::shared_ptr<niTypes::niPolySurface>& surface = loaded.surface;
    SurfaceEntry entry;
    // Example: with a shift of (3,0,0), the transform T becomes Tr(-3)·T and filePlacement becomes
    // Tr(3), so on save filePlacement·transform is Tr(3)·Tr(-3)·T, which is T again.
    surface->transform() =
        niTypes::niMatrix4d::translation({-shift.x, -shift.y, -shift.z}) * surface->transform();
    entry.filePlacement = niTypes::niMatrix4d::translation(shift);
    entry.surface = surface;
    // Every entry takes a palette colour, even while unique colours are off, so turning them on
    // later has a colour ready.
    entry.uniqueColour = m_palette->nextColour();
    entry.name = wxFileName(loaded.path).GetName().ToStdWstring();
    entry.path = loaded.path.ToStdWstring();
    // The format comes from the path's extension and picks the starting filter when this surface
    // is saved as.
    entry.format = niTypes::surfaceFormatOf(narrowPath(loaded.path));
    if (loaded.centre) {
        entry.centre = *loaded.centre;
        entry.centreValid = true;
    }
    const Colour colour = uniqueColoursOn() ? entry.uniqueColour : defaultColour();
    entry.renderer = std::make_shared<niControls::niPolySurfRenderer>();
    entry.renderer->setSurface(surface, std::nullopt, colour[0], colour[1], colour[2], entry.name);
    entry.renderer->setPointStep(niControls::niPolySurfRenderer::pointStepFor(
        surface->vertices().size(), m_settings.number(SettingKey::NumSimpleRenderVerts)));
    // The id is what removeRendererById needs later; entry.renderer is what identifies the entry
    // when states are compared.
    entry.viewId = view().addRenderer(entry.renderer);
    m_entries.push_back(std::move(entry));
}

void RegisterWindow::openDialog()
{
    wxFileDialog dialog(this, _("Pick up surfaces"), m_lastDirectory, wxEmptyString,
                        wxGetTranslation(kOpenWildcard), wxFD_OPEN | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return;
    // The next open dialog starts in the folder last used. Surfaces opened here are never moved to
    // the origin.
    m_lastDirectory = dialog.GetDirectory();
    wxArrayString paths;
    dialog.GetPaths(paths);
    open(std::vector<wxString>(paths.begin(), paths.end()), false);
}

void RegisterWindow::refreshAndApply()
{
    refreshList();
    applySelectionAndColours();
}

void RegisterWindow::applySelectionAndColours()
{
    // During a batch of selection changes, the apply waits until the batch ends and the caller
    // applies once.
    if (m_applySuppressed)
        return;
    const bool unique = uniqueColoursOn();
    const Colour standard = defaultColour();
    for (SurfaceEntry& entry : m_entries) {
        const Colour& colour = unique ? entry.uniqueColour : standard;
        // Every renderer is hidden and recoloured first, and then only the selected rows are made
        // renderable again, so an unselected surface is never drawn.
        entry.renderer->setRenderable(false);
        entry.renderer->setSurfaceColour(colour[0], colour[1], colour[2]);
    }
    for (long row : selectedRows())
        m_entries[static_cast<std::size_t>(row)].renderer->setRenderable(true);
    updateRotationCentre();
}

// The mean of the shown surfaces' centres; the origin when the setting is off. With nothing
// shown the view keeps the centre it has.
void RegisterWindow::updateRotationCentre()
{
    niControls::niRenderWindow& window = view();
    // The view's picked point is changed in place through this reference.
    niTypes::niPoint3<float>& centre = window.getRenderContext().pickedPoint;
    const std::vector<long> rows = selectedRows();
    if (!useRotationCentre()) {
        centre = {0.0f, 0.0f, 0.0f};
    } else if (!rows.empty()) {
        // Unlike commonCentre this mean is not weighted: centres placed at (0,0,0) and (2,0,0)
        // give (1,0,0) whatever their vertex counts.
        niTypes::niPoint3<float> sum{0.0f, 0.0f, 0.0f};
        for (long row : rows) {
            SurfaceEntry& entry = m_entries[static_cast<std::size_t>(row)];
            // A centre that was not computed at load is computed on first use and cached in the
            // entry.
            if (!entry.centreValid) {
                entry.centre = entry.surface->centroid();
                entry.centreValid = true;
            }
            // The centre is kept in the surface's own coordinates; the view shows it placed.
            sum += entry.surface->transform().transform(entry.centre);
        }
        const float count = static_cast<float>(rows.size());
        centre = {sum.x / count, sum.y / count, sum.z / count};
    }
    window.refresh();
}

std::vector<long> RegisterWindow::selectedRows() const
{
    std::vector<long> rows;
    // GetNextItem walks forward, so rows come in ascending order. moveUp relies on this order, and
    // moveDown and removeSelected walk it in reverse.
    for (long row = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = m_list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(row);
    return rows;
}

bool RegisterWindow::isRowSelected(long row) const
{
    return m_list->GetItemState(row, wxLIST_STATE_SELECTED) != 0;
}

void RegisterWindow::setRowSelected(long row, bool selected)
{
    // Only the selected bit is changed through the mask; focus and other item states stay as they
    // are.
    m_list->SetItemState(row, selected ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
}

void RegisterWindow::selectRows(const std::vector<long>& rows)
{
    {
        FlagGuard suppressed(m_applySuppressed);
        const long count = m_list->GetItemCount();
        // Rows outside the list are ignored and duplicates are harmless. Every row is set
        // explicitly, so any row not listed ends up deselected.
        std::vector<bool> wanted(static_cast<std::size_t>(count), false);
        for (long row : rows) {
            if (row >= 0 && row < count)
                wanted[static_cast<std::size_t>(row)] = true;
        }
        for (long row = 0; row < count; ++row)
            setRowSelected(row, wanted[static_cast<std::size_t>(row)]);
    }
    // One apply after the whole batch, instead of one for each change the list reports.
    applySelectionAndColours();
}

void RegisterWindow::selectAll()
{
    wxBusyCursor busy;
    // The busy cursor covers setting every row one by one, which takes time on long lists.
    std::vector<long> rows(m_entries.size());
    for (std::size_t row = 0; row < rows.size(); ++row)
        rows[row] = static_cast<long>(row);
    selectRows(rows);
}

void RegisterWindow::selectNone()
{
    selectRows({});
}

void RegisterWindow::moveRow(long from, long to)
{
    // The selection moves with the entry, which the later isRowSelected checks in moveUp and
    // moveDown depend on.
    std::swap(m_entries[static_cast<std::size_t>(from)], m_entries[static_cast<std::size_t>(to)]);
    setRowSelected(from, false);
    setRowSelected(to, true);
}

// A selected row moves past its neighbour only when that one is not selected too, so a block
// of selected rows at the top stays where it is.
void RegisterWindow::moveUp()
{
    // Example: with {2, 3} selected and row 1 free, row 2 moves to 1, and then row 3 sees row 2
    // free and moves to 2, so the block moves up together. With {0, 1, 3} selected, only row 3
    // moves.
    SurfaceListState before = state();
    const std::vector<long> rows = selectedRows();
    {
        FlagGuard suppressed(m_applySuppressed);
        for (long row : rows) {
            if (row > 0 && !isRowSelected(row - 1))
                moveRow(row, row - 1);
        }
    }
    refreshList();
    // The apply runs only when something was selected; recordListEdit then skips the step when the
    // order did not change.
    if (!rows.empty())
        applySelectionAndColours();
    recordListEdit(_("Order"), std::move(before));
}

void RegisterWindow::moveDown()
{
    SurfaceListState before = state();
    const std::vector<long> rows = selectedRows();
    // With no entries last is -1, but then no row is selected and the loop does nothing.
    const long last = static_cast<long>(m_entries.size()) - 1;
    {
        FlagGuard suppressed(m_applySuppressed);
        // Walks from the bottom so that a selected block moves down as a whole, mirroring moveUp.
        for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
            if (*row < last && !isRowSelected(*row + 1))
                moveRow(*row, *row + 1);
        }
    }
    refreshList();
    if (!rows.empty())
        applySelectionAndColours();
    recordListEdit(_("Order"), std::move(before));
}

void RegisterWindow::removeSelected()
{
    const std::vector<long> rows = selectedRows();
    // The user may cancel at the save question, or a save may fail; either way nothing is removed.
    if (rows.empty() || !resolveUnsaved(rows))
        return;
    SurfaceListState before = state();
    {
        // The list keeps selection by row number: clear it before the rows below move up.
        FlagGuard suppressed(m_applySuppressed);
        for (long row : rows)
            setRowSelected(row, false);
    }
    niControls::niRendererCollection& renderers = view().getRendererCollection();
    // This guard lasts until the function returns, so the observer also ignores any removal during
    // the refresh and history push.
    FlagGuard removing(m_removing);
    std::vector<SurfaceEntry> removed;
    // Erasing from the highest row down keeps the lower indexes valid. Each entry is copied before
    // erasing so its history can be forgotten.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        const auto index = static_cast<std::size_t>(*row);
        renderers.removeRendererById(m_entries[index].viewId);
        removed.push_back(m_entries[index]);
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
    }
    forgetSurfaces(removed);
    refreshAndApply();
    recordListEdit(_("Remove"), std::move(before));
}

void RegisterWindow::clearAll()
{
    // An empty row list makes resolveUnsaved ask about every row.
    if (!resolveUnsaved({}))
        return;
    forgetSurfaces(m_entries);
    SurfaceListState before = state();
    {
        FlagGuard suppressed(m_applySuppressed);
        for (long row : selectedRows())
            setRowSelected(row, false);
    }
    m_entries.clear();
    {
        // removeAll empties the view's whole renderer collection.
        FlagGuard removing(m_removing);
        view().getRendererCollection().removeAll();
    }
    refreshList();
    view().refresh();
    recordListEdit(_("Clear all"), std::move(before));
}

void RegisterWindow::rename(long row, const wxString& name)
{
    // A row out of range or an unchanged name does nothing and records no edit.
    if (row < 0 || static_cast<std::size_t>(row) >= m_entries.size() ||
        m_entries[static_cast<std::size_t>(row)].name == name.ToStdWstring())
        return;
    SurfaceListState before = state();
    SurfaceEntry& entry = m_entries[static_cast<std::size_t>(row)];
    entry.name = name.ToStdWstring();
    // The renderer keeps its own copy of the name, so both are updated.
    entry.renderer->setName(entry.name);
    m_list->RefreshItem(row);
    recordListEdit(_("Rename"), std::move(before));
}

long RegisterWindow::singleSelectedRow() const
{
    // -1 unless exactly one row is selected; every single-row action treats -1 as "do nothing".
    return m_list->GetSelectedItemCount() == 1
               ? m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)
               : -1;
}

void RegisterWindow::renameSelected()
{
    const long row = singleSelectedRow();
    if (row < 0)
        return;
    wxTextEntryDialog dialog(this, _("Enter new name:"), _("Rename"),
                             wxString(m_entries[static_cast<std::size_t>(row)].name));
    if (dialog.ShowModal() == wxID_OK)
        rename(row, dialog.GetValue());
}

bool RegisterWindow::saveAs(long row, const wxString& path)
{
    if (row < 0 || static_cast<std::size_t>(row) >= m_entries.size())
        return false;
    // No AOP file is written: the name only leads to the settings of that export.
    if (wxFileName(path).GetExt().Lower() == kAopExtension) {
        askAopSettings();
        return false;
    }
    const std::string narrow = narrowPath(path);
    // A path with an unknown extension fails without any message.
    if (niTypes::surfaceFormatOf(narrow) == niTypes::niSurfaceFormat::Unknown)
        return false;
    std::string reason;
    bool saved = false;
    try {
        // Texture images are written beside the surface under relative names.
        const std::filesystem::path target = std::filesystem::absolute(narrow);
        niTypes::niWorkingFolder folder(target.parent_path());
        const SurfaceEntry& entry = m_entries[static_cast<std::size_t>(row)];
        // Through the renderer, which hands the surface out once its vertex normals are done.
        niTypes::niPolySurface& surface = *entry.renderer->surface();
        // The file holds the surface where the user placed it with the view's tools.
        saved = niTypes::saveSurface(surface, target.string(), entry.filePlacement * surface.transform(),
                                     &reason);
    } catch (const std::exception& error) {
        reason = error.what();
    }
    if (!saved) {
        wxLogError("%s", _("Can't save surface ") + path + withReason(reason));
        return false;
    }
    // On success, the entry follows the new file, so a later saveOver writes there in that format,
    // and the history counts the surface as saved.
    SurfaceEntry& entry = m_entries[static_cast<std::size_t>(row)];
    entry.path = path.ToStdWstring();
    entry.format = niTypes::surfaceFormatOf(narrow);
    view().getHistory().markSaved(entry.surface.get());
    if (m_fileHandler)
        m_fileHandler(path);
    return true;
}

void RegisterWindow::askAopSettings()
{
    // The settings start from m_settings and are stored back only when the dialog ends with OK.
    Dialogs::wiAopSettingsDlg dialog(Dialogs::AopSettings::of(m_settings));
    if (dialog.ShowModal() == wxID_OK)
        dialog.values().storeIn(m_settings);
}

void RegisterWindow::saveSelectedAs()
{
    // The file holds what the view shows: a tool's run is applied first, as one edit.
    m_view.applyRunningTool();
    // A row of -1 makes saveRowAs return false without a dialog.
    saveRowAs(singleSelectedRow());
}

bool RegisterWindow::saveRowAs(long row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= m_entries.size())
        return false;
    const wxString path = askSavePath(m_entries[static_cast<std::size_t>(row)]);
    // A cancelled dialog gives an empty path and returns false.
    return !path.empty() && saveAs(row, path);
}

bool RegisterWindow::isUnsaved(long row) const
{
    // Out-of-range rows count as saved; otherwise the view's history decides.
    return row >= 0 && static_cast<std::size_t>(row) < m_entries.size() &&
           view().getHistory().isUnsaved(m_entries[static_cast<std::size_t>(row)].surface.get());
}

std::size_t RegisterWindow::unsavedCount() const
{
    std::size_t count = 0;
    for (long row = 0; static_cast<std::size_t>(row) < m_entries.size(); ++row)
        count += isUnsaved(row) ? 1 : 0;
    return count;
}

void RegisterWindow::showUnsavedMarks()
{
    // Repaints every row without changing the item count or the swatches.
    m_list->Refresh();
}

bool RegisterWindow::resolveUnsaved(const std::vector<long>& rows)
{
    std::vector<long> unsaved;
    for (long row = 0; static_cast<std::size_t>(row) < m_entries.size(); ++row) {
        // An empty rows vector means every row. Example: with rows {1, 2} where only row 2 has
        // changes, the question is about 1 surface.
        const bool asked = rows.empty() || std::find(rows.begin(), rows.end(), row) != rows.end();
        if (asked && isUnsaved(row))
            unsaved.push_back(row);
    }
    if (unsaved.empty())
        return true;
    const int answer = askSave(unsaved.size());
    // Discard removes without saving; Save saves each row in turn and stops at the first failure;
    // any other answer, including Cancel, returns false.
    if (answer == wxID_NO)
        return true;
    if (answer != wxID_YES)
        return false;
    for (const long row : unsaved) {
        if (!saveOver(row))
            return false;
    }
    return true;
}

int RegisterWindow::askSave(std::size_t count)
{
    // A prompt set in m_savePrompt replaces the dialog and must return wxID_YES, wxID_NO or
    // another id for cancel.
    if (m_savePrompt)
        return m_savePrompt(count);
    wxMessageDialog dialog(this, wxString::Format(_("Save changes to %d surfaces?"), static_cast<int>(count)),
                           wxTheApp->GetAppDisplayName(), wxYES_NO | wxCANCEL | wxICON_QUESTION);
    // The relabelled buttons still return wxID_YES, wxID_NO and wxID_CANCEL.
    dialog.SetYesNoCancelLabels(_("Save"), _("Discard"), _("Cancel"));
    return dialog.ShowModal();
}

// Over the surface's own file in its own format; where that cannot be written, the user picks
// another through Save as.
bool RegisterWindow::saveOver(long row)
{
    const SurfaceEntry& entry = m_entries[static_cast<std::size_t>(row)];
    // saveAs logs its own error before Save as opens.
    if (!entry.path.empty() && saveAs(row, wxString(entry.path)))
        return true;
    return saveRowAs(row);
}

SurfaceListState RegisterWindow::state() const
{
    // The entries are copied, but their renderers are shared pointers, so a snapshot refers to the
    // same renderer objects.
    return {m_entries, selectedRows(), defaultColour()};
}

void RegisterWindow::restoreState(SurfaceListState& wanted)
{
    const auto holds = [](const std::vector<SurfaceEntry>& entries, const SurfaceEntry& entry) {
        return std::find_if(entries.begin(), entries.end(), [&entry](const SurfaceEntry& other) {
                   return other.renderer == entry.renderer;
               }) != entries.end();
    };
    {
        // Deselection happens first so that no apply runs while entries and renderers disagree.
        FlagGuard suppressed(m_applySuppressed);
        for (long row : selectedRows())
            setRowSelected(row, false);
    }
    niControls::niRendererCollection& renderers = view().getRendererCollection();
    {
        // Renderers missing from wanted are removed with m_removing set, so the observer does not
        // drop their rows halfway through.
        FlagGuard removing(m_removing);
        for (const SurfaceEntry& entry : m_entries) {
            if (!holds(wanted.entries, entry))
                renderers.removeRendererById(entry.viewId);
        }
    }
    for (SurfaceEntry& entry : wanted.entries) {
        const auto current =
            std::find_if(m_entries.begin(), m_entries.end(),
                         [&entry](const SurfaceEntry& other) { return other.renderer == entry.renderer; });
        // A renderer still present keeps its view id; one removed earlier is added again with a
        // new id. This is why wanted is not const.
        entry.viewId = current != m_entries.end() ? current->viewId : view().addRenderer(entry.renderer);
        // Restores the renderer's copy of the name, which an undone rename needs.
        entry.renderer->setName(entry.name);
    }
    m_entries = wanted.entries;
    m_settings.setNumber(SettingKey::SurfClrR, wanted.defaultColour[0]);
    m_settings.setNumber(SettingKey::SurfClrG, wanted.defaultColour[1]);
    m_settings.setNumber(SettingKey::SurfClrB, wanted.defaultColour[2]);
    refreshList();
    // The selection is applied last, and that apply recolours every renderer from the restored
    // settings.
    selectRows(wanted.selected);
    view().refresh();
}

void RegisterWindow::recordListEdit(const wxString& name, SurfaceListState before)
{
    SurfaceListState after = state();
    // Selection is not compared, so a change of selection alone never becomes a history step.
    const auto same = [](const SurfaceEntry& a, const SurfaceEntry& b) {
        return a.renderer == b.renderer && a.name == b.name && a.uniqueColour == b.uniqueColour;
    };
    // A move that moved nothing, a clear of an empty list: no edit.
    if (before.defaultColour == after.defaultColour &&
        std::equal(before.entries.begin(), before.entries.end(), after.entries.begin(), after.entries.end(),
                   same))
        return;
    view().getHistory().push(
        std::make_unique<SurfaceListStep>(name.ToStdWstring(), *this, std::move(before), std::move(after)));
}

void RegisterWindow::forgetSurfaces(const std::vector<SurfaceEntry>& removed)
{
    // The history drops whatever it holds for each removed surface.
    for (const SurfaceEntry& entry : removed)
        view().getHistory().forget(entry.surface.get());
}

// The toolkit's dialog would ask about the name as typed, while the file written may get the
// filter's extension after it closed: the question is asked here, about the file that is
// written. Answered No, the dialog comes back with the name.
wxString RegisterWindow::askSavePath(const SurfaceEntry& entry)
{
    // The first proposal is the entry's name with the extension of its own format's filter, in the
    // dialog's default folder.
    int filter = saveFilterOf(entry.format);
    wxString folder;
    wxString name = wxString(entry.name) + "." + kSaveExtensions[filter];
    for (;;) {
        wxFileDialog dialog(this, _("Save model"), folder, name, wxGetTranslation(kSaveWildcard), wxFD_SAVE);
        dialog.SetFilterIndex(filter);
        if (dialog.ShowModal() != wxID_OK)
            return wxString();
        const wxString path = savePathFor(dialog.GetPath(), dialog.GetFilterIndex());
        // A path with no writable format, such as an .aop name, is returned without the overwrite
        // question, since no file is written for it.
        const bool writesFile =
            niTypes::surfaceFormatOf(narrowPath(path)) != niTypes::niSurfaceFormat::Unknown;
        if (!writesFile || !wxFileName::Exists(path) || confirmOverwrite(path))
            return path;
        // Example: "part" with the OBJ filter becomes "part.obj"; if that exists and the answer is
        // No, the dialog reopens on "part.obj" in the same folder and filter.
        folder = dialog.GetDirectory();
        name = wxFileName(path).GetFullName();
        filter = dialog.GetFilterIndex();
    }
}

bool RegisterWindow::confirmOverwrite(const wxString& path)
{
    // No is the default button, so Enter does not replace the file.
    return wxMessageBox(wxString::Format(_("The file %s already exists.\nDo you want to replace it?"), path),
                        _("Save model"), wxYES_NO | wxNO_DEFAULT | wxICON_WARNING, this) == wxYES;
}

wxString RegisterWindow::savePathFor(const wxString& path, int filterIndex)
{
    // The path stays as it is when it names .aop, already has a known extension or the filter
    // index is out of range. Otherwise the filter's extension is added: "scan" with filter 0
    // becomes "scan.ply", while "scan.stl" stays unchanged.
    if (wxFileName(path).GetExt().Lower() == kAopExtension ||
        niTypes::surfaceFormatOf(narrowPath(path)) != niTypes::niSurfaceFormat::Unknown || filterIndex < 0 ||
        filterIndex >= static_cast<int>(std::size(kSaveExtensions)))
        return path;
    return path + "." + kSaveExtensions[filterIndex];
}

Colour RegisterWindow::rowColour(long row) const
{
    // row must be a valid index; this function does not check it.
    return uniqueColoursOn() ? m_entries[static_cast<std::size_t>(row)].uniqueColour : defaultColour();
}

void RegisterWindow::changeRowColour(long row, const Colour& colour)
{
    // An invalid row, or the colour the row already shows, records no edit.
    if (row < 0 || static_cast<std::size_t>(row) >= m_entries.size() || colour == rowColour(row))
        return;
    SurfaceListState before = state();
    if (uniqueColoursOn()) {
        m_entries[static_cast<std::size_t>(row)].uniqueColour = colour;
        // Only this row's swatch changes, because image index and row are the same.
        m_swatches.Replace(static_cast<int>(row), swatchBitmap(colour));
        m_list->RefreshItem(row);
    } else {
        // Without unique colours this sets the shared default, which changes every row, so all
        // swatches are rebuilt.
        m_settings.setNumber(SettingKey::SurfClrR, colour[0]);
        m_settings.setNumber(SettingKey::SurfClrG, colour[1]);
        m_settings.setNumber(SettingKey::SurfClrB, colour[2]);
        refreshList();
    }
    applySelectionAndColours();
    recordListEdit(_("Colour"), std::move(before));
}

void RegisterWindow::chooseRowColour(long row)
{
    const Colour current = rowColour(row);
    wxColourData data;
    data.SetColour(wxColour(current[0], current[1], current[2]));
    wxColourDialog dialog(this, &data);
    if (dialog.ShowModal() != wxID_OK)
        return;
    const wxColour chosen = dialog.GetColourData().GetColour();
    // An invalid colour from the dialog is ignored.
    if (chosen.IsOk())
        changeRowColour(row, {chosen.Red(), chosen.Green(), chosen.Blue()});
}

void RegisterWindow::setUniqueColours(bool on)
{
    // Toolbar, setting and renderers are changed together; this is not recorded in the history.
    m_toolBar->ToggleTool(ID_UNIQUE_COLOURS, on);
    m_settings.setNumber(SettingKey::RenderSurfacesInUniqueColors, on ? 1 : 0);
    refreshAndApply();
}

void RegisterWindow::refreshList()
{
    // The virtual list draws rows on demand, so the count is all it stores, and it must be set
    // after every change to m_entries.
    m_list->SetItemCount(static_cast<long>(m_entries.size()));
    rebuildSwatches();
    m_list->Refresh();
}

void RegisterWindow::rebuildSwatches()
{
    // The swatches are rebuilt from scratch so that image i always belongs to row i.
    m_swatches.RemoveAll();
    for (std::size_t row = 0; row < m_entries.size(); ++row)
        m_swatches.Add(swatchBitmap(rowColour(static_cast<long>(row))));
}

bool RegisterWindow::uniqueColoursOn() const
{
    // The settings are read on every call, so changes made elsewhere take effect at the next
    // apply.
    return m_settings.number(SettingKey::RenderSurfacesInUniqueColors) != 0;
}

bool RegisterWindow::useRotationCentre() const
{
    return m_settings.number(SettingKey::UseRotationCenter) != 0;
}

Colour RegisterWindow::defaultColour() const
{
    return {m_settings.number(SettingKey::SurfClrR), m_settings.number(SettingKey::SurfClrG),
            m_settings.number(SettingKey::SurfClrB)};
}

niControls::niRenderWindow& RegisterWindow::view() const
{
    return m_view.getRenderWindow();
}

void RegisterWindow::selectionMayHaveChanged()
{
    // The apply runs on a later turn of the event loop, after the handlers running now have
    // returned.
    CallAfter(&RegisterWindow::applySelectionAndColours);
}

void RegisterWindow::onSelectionChanged(wxListEvent&)
{
    applySelectionAndColours();
}

void RegisterWindow::onSelectTool(wxCommandEvent&)
{
    const int count = m_list->GetItemCount();
    // If every row is selected, the tool selects none; otherwise it selects all. On an empty list
    // it selects all, which has no rows.
    if (count > 0 && m_list->GetSelectedItemCount() == count)
        selectNone();
    else
        selectAll();
}

void RegisterWindow::onSelectDropDown(wxCommandEvent& event)
{
    const bool any = !m_entries.empty();
    m_selectMenu->Enable(ID_SELECT_ALL, any);
    m_selectMenu->Enable(ID_DESELECT_ALL, any);
    // Skipped on so that the toolbar still shows the menu after its items are enabled or disabled.
    event.Skip();
}

void RegisterWindow::onUniqueColoursTool(wxCommandEvent& event)
{
    setUniqueColours(event.IsChecked());
}

// The list reports one right click more than once: the menu is shown once, after the click has
// been handled, for all the reports it brought.
void RegisterWindow::onContextMenu(wxContextMenuEvent& event)
{
    const wxPoint position = event.GetPosition();
    // Right clicks outside the list, such as on the toolbar, show no menu.
    if (m_menuPending || !m_list->GetScreenRect().Contains(position))
        return;
    m_menuPending = true;
    CallAfter([this, position] { showContextMenu(position); });
}

void RegisterWindow::showContextMenu(const wxPoint& position)
{
    wxMenu menu;
    menu.Append(ID_SELECT_ALL, _("Select all"));
    menu.Append(ID_DESELECT_ALL, _("Select none"));
    // Rename and Save as appear only when exactly one row is selected, matching what
    // singleSelectedRow allows.
    if (m_list->GetSelectedItemCount() == 1) {
        menu.AppendSeparator();
        menu.Append(ID_RENAME, _("Rename"));
        menu.Append(ID_SAVE_AS, _("Save as..."));
    }
    menu.AppendSeparator();
    menu.Append(ID_REMOVE_SELECTED, _("Remove selected"));
    menu.Append(ID_CLEAR_ALL, _("Clear all"));
    m_popup(menu, ScreenToClient(position));
    // Cleared only after the popup returns, so reports that arrive while the menu is open show no
    // second menu.
    m_menuPending = false;
}

void RegisterWindow::onKeyDown(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_DELETE)
        removeSelected();
    else
        event.Skip();
}

void RegisterWindow::onShow(wxShowEvent& event)
{
    // Listeners learn whether the panel is shown or hidden, and the event is skipped on for the
    // toolkit.
    if (m_showHandler)
        m_showHandler(event.IsShown());
    event.Skip();
}

} // namespace Zantor::Viewer3d::Gui::Widgets
