#pragma once

#include "Viewer3d/Gui/Widgets/SurfaceEntry.h"
#include "Viewer3d/Gui/Widgets/SurfaceListStep.h"
#include "Viewer3d/Utils/iColourBank.h"
#include "formats/niLoadWarnings.h"
#include "view/niRendererObserver.h"

#include <wx/imaglist.h>
#include <wx/panel.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class wxListEvent;
class wxToolBar;

namespace niControls {
class niRenderWindow;
class niRenderWindowFrame;
} // namespace niControls

namespace Zantor::Viewer3d::Utils::Settings {
class SettingsRecord;
}

namespace Zantor::Viewer3d::Gui::Widgets {

class SurfaceListViewVirtual;

// The surface list panel. Every surface the program opens is loaded here; the panel owns the
// surfaces' renderers in the 3D view and shows exactly the surfaces whose rows are selected. It
// colours, reorders, renames, saves and removes surfaces and keeps the view's rotation centre
// at the middle of the shown surfaces.
class RegisterWindow : public wxPanel, public niControls::niRendererObserver
{
  public:
    // settings and view belong to the main frame and outlive the panel.
    RegisterWindow(wxWindow* parent, Utils::Settings::SettingsRecord& settings,
                   niControls::niRenderWindowFrame& view);
    ~RegisterWindow() override;

    // Loads every path by its extension, adds the surfaces that load and selects exactly the new
    // rows. A file that fails is reported and skipped. Moved to the origin when asked, the
    // surfaces of one opening are moved together, by the mean of all their vertices, through
    // their transforms: their vertices stay those of their files.
    void open(const std::vector<wxString>& paths, bool moveToOrigin);
    // Asks for surface files and opens them where they are.
    void openDialog();

    // Redraws the rows and swatches, then applies selection and colours.
    void refreshAndApply();
    void updateRotationCentre();

    std::vector<long> selectedRows() const;
    // Selects exactly rows, then applies once.
    void selectRows(const std::vector<long>& rows);
    void selectAll();
    void selectNone();

    void moveUp();
    void moveDown();
    void removeSelected();
    // Drops every surface, also the renderers the list did not add to the view.
    void clearAll();

    void rename(long row, const wxString& name);
    void renameSelected();
    // Writes the row's surface by the extension of path; false when nothing was written. The
    // extension "aop" shows the AOP export settings instead and writes nothing.
    bool saveAs(long row, const wxString& path);
    // Asks where to save the one selected surface, proposing its name and the format it was
    // opened from, and saves it there.
    void saveSelectedAs();
    // Asks for a file and writes the row's surface there; false when nothing was written.
    bool saveRowAs(long row);

    // The surface of the row has edits that are not saved.
    bool isUnsaved(long row) const;
    std::size_t unsavedCount() const;
    // Shows again which rows are unsaved.
    void showUnsavedMarks();
    // Before the surfaces of rows (all rows when empty) go, asks once whether to save those with
    // unsaved edits: Save writes each over its own file (through Save as when that fails),
    // Discard goes on, Cancel keeps everything. True when the caller may go on.
    bool resolveUnsaved(const std::vector<long>& rows);
    // Asks "Save changes to N surfaces?" and answers wxID_YES (Save), wxID_NO (Discard) or
    // wxID_CANCEL; a message box unless replaced.
    using SavePrompt = std::function<int(std::size_t count)>;
    void setSavePrompt(SavePrompt prompt) { m_savePrompt = std::move(prompt); }
    // The path chosen in the save dialog, with the chosen filter's extension added when the name
    // has no surface file extension of its own and does not ask for the AOP export.
    static wxString savePathFor(const wxString& path, int filterIndex);

    // A virtual list does not report every row of a range picked with the mouse or keys: the
    // list asks for the selection to be applied again once such input has been handled.
    void selectionMayHaveChanged();

    // The colour a row is drawn in: its own with unique colours on, else the default colour.
    Utils::Colour rowColour(long row) const;
    void changeRowColour(long row, const Utils::Colour& colour);
    void chooseRowColour(long row);
    void setUniqueColours(bool on);

    const std::vector<SurfaceEntry>& entries() const { return m_entries; }
    SurfaceListViewVirtual& list() const { return *m_list; }
    const wxImageList& swatches() const { return m_swatches; }
    // Shows a context menu at a position of the panel; PopupMenu unless replaced.
    using MenuPopup = std::function<void(wxMenu& menu, const wxPoint& position)>;
    void setMenuPopup(MenuPopup popup) { m_popup = std::move(popup); }
    // Told whenever the panel is shown or hidden.
    void setShowHandler(std::function<void(bool)> handler) { m_showHandler = std::move(handler); }
    // Told of every file a surface was read from or written to.
    void setFileHandler(std::function<void(const wxString&)> handler) { m_fileHandler = std::move(handler); }

    // The list as it is, and the list put back as a state was: the surfaces that come back return
    // to the view, those that go leave it (the state learns their ids in the view).
    SurfaceListState state() const;
    void restoreState(SurfaceListState& state);

    // A surface whose renderer left the view some other way leaves the list too.
    void rendererChanged(const std::shared_ptr<niControls::iRenderer>& renderer, bool added) override;

  private:
    void createToolBar();
    void dropEntry(std::size_t index);
    // A surface read from its file, not yet in the list.
    struct LoadedSurface
    {
        wxString path;
        std::shared_ptr<niTypes::niPolySurface> surface;
        niTypes::niLoadWarnings warnings;
        // The mean of its vertices, once computed.
        std::optional<niTypes::niPoint3<float>> centre;
    };
    std::optional<LoadedSurface> loadOne(const wxString& path);
    static niTypes::niPoint3<float> commonCentre(std::vector<LoadedSurface>& loaded);
    void askAopSettings();
    // Where the user wants the surface saved, asked with the save dialog; empty when cancelled.
    wxString askSavePath(const SurfaceEntry& entry);
    bool confirmOverwrite(const wxString& path);
    // Adds the surface placed by minus shift, the move to the origin of its opening.
    void addEntry(const LoadedSurface& loaded, const niTypes::niPoint3<float>& shift);
    void applySelectionAndColours();
    void refreshList();
    void rebuildSwatches();
    bool isRowSelected(long row) const;
    void setRowSelected(long row, bool selected);
    void moveRow(long from, long to);
    bool uniqueColoursOn() const;
    bool showsSurfaces() const;
    bool useRotationCentre() const;
    Utils::Colour defaultColour() const;
    niControls::niRenderWindow& view() const;
    long singleSelectedRow() const;
    bool saveOver(long row);
    int askSave(std::size_t count);
    // The edit history forgets surfaces that left the list for good.
    void forgetSurfaces(const std::vector<SurfaceEntry>& removed);
    // Puts the edit of the list since before into the edit history as one step.
    void recordListEdit(const wxString& name, SurfaceListState before);

    void onSelectionChanged(wxListEvent& event);
    void onSelectTool(wxCommandEvent& event);
    void onSelectDropDown(wxCommandEvent& event);
    void onUniqueColoursTool(wxCommandEvent& event);
    void onContextMenu(wxContextMenuEvent& event);
    void showContextMenu(const wxPoint& position);
    void onKeyDown(wxKeyEvent& event);
    void onShow(wxShowEvent& event);

    Utils::Settings::SettingsRecord& m_settings;
    niControls::niRenderWindowFrame& m_view;
    SurfaceListViewVirtual* m_list = nullptr;
    wxToolBar* m_toolBar = nullptr;
    wxMenu* m_selectMenu = nullptr;
    std::vector<SurfaceEntry> m_entries;
    wxString m_lastDirectory;
    std::unique_ptr<Utils::iColourBank> m_palette;
    wxImageList m_swatches;
    bool m_applySuppressed = false;
    bool m_menuPending = false;
    // Set while the list itself takes renderers out of the view.
    bool m_removing = false;
    bool m_observing = false;
    std::function<void(bool)> m_showHandler;
    std::function<void(const wxString&)> m_fileHandler;
    MenuPopup m_popup;
    SavePrompt m_savePrompt;
};

} // namespace Zantor::Viewer3d::Gui::Widgets
