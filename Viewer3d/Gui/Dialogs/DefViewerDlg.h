#pragma once

#include <wx/dialog.h>

#include <array>
#include <string>

class wxCheckBox;
class wxStaticText;

namespace Zantor::Viewer3d::Gui::Dialogs {

// Chooses which of the four surface file types the desktop opens with this program. A type is
// checked while the program's desktop entry is chosen as the type's default application, not
// when the desktop merely falls back to it. On OK a newly
// checked type gets the program as its default; a cleared type gives up its default only when
// the default is this program, so another program's association is left alone. Without the
// program's desktop entry installed the dialog says so and changes nothing.
class DefViewerDlg : public wxDialog
{
  public:
    static constexpr const char* kDesktopId = "orvane.desktop";

    // One check box: its label, the file extension and the MIME type the extension is known by.
    struct FileType
    {
        const char* label;
        const char* extension;
        const char* mimeType;
    };
    static const std::array<FileType, 4> kFileTypes;

    explicit DefViewerDlg(wxWindow* parent);

    // The check box of a type, by its label such as "*.wrl"; nullptr for an unknown label.
    wxCheckBox* checkBox(const wxString& label) const;
    // Shown only when the program's desktop entry is missing.
    wxStaticText& notInstalledText() const { return *m_notInstalled; }

    bool TransferDataFromWindow() override;

  private:
    void apply(const FileType& type, bool checked);

    std::array<wxCheckBox*, 4> m_boxes{};
    wxStaticText* m_notInstalled = nullptr;
    bool m_installed = false;
};

} // namespace Zantor::Viewer3d::Gui::Dialogs
