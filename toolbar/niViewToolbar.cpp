/*
 * Builds the standard buttons of a 3D view's toolbar and turns their clicks into calls on the
 * render window frame. install makes the niToolbarGL, hands it to the view and makes this object
 * the listener of the buttons it builds, owned by the toolbar itself. build adds the buttons, the
 * radio groups and a layout box tree with one row along the top, and records each button's element
 * id in ids, indexed by Button. Clicks arrive through onPress or click and end in act, which calls
 * the frame directly for view settings and uses the actions table for the rest. connectTools fills
 * that table for the tool buttons and lets the frame report tool state back through showToolState.
 */
#include "toolbar/niViewToolbar.h"

#include "image/niPNGFile.h"
#include "toolbar/niButtonGroup.h"
#include "toolbar/niEmbeddedPicture.h"
#include "toolbar/niTBButton.h"
#include "toolbar/niToolbarGL.h"
#include "view/iManipulator.h"
#include "view/niRenderWindow.h"
#include "view/niRenderWindowFrame.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/stdpaths.h>

#include <memory>
#include <utility>

namespace niControls {

namespace {

// Pictures for each group's item buttons, in the order of the buttons from the group's first to
// its last, since buildGroup picks them by button minus first.
const char* const kRenderModePictures[] = {"tb_render_solid", "tb_render_wire", "tb_render_points",
                                           "tb_render_wire_solid"};
const char* const kShadingPictures[] = {"tb_shade_smooth", "tb_shade_flat"};
const char* const kBackfacePictures[] = {"tb_backface_show", "tb_backface_cull", "tb_backface_black"};
const char* const kSelectMethodPictures[] = {"tb_select_rect", "tb_select_paint"};

// Tooltips and captions, translated when the buttons are made.
const char* const kTooltips[niViewToolbar::BUTTON_COUNT] = {
    "",
    "",
    wxTRANSLATE("Home"),
    wxTRANSLATE("Fit to View"),
    wxTRANSLATE("Grid on/off"),
    wxTRANSLATE("Texture on/off"),
    wxTRANSLATE("Light on/off"),
    wxTRANSLATE("Stereo on/off"),
    wxTRANSLATE("Render mode"),
    wxTRANSLATE("Solid"),
    wxTRANSLATE("Wireframe"),
    wxTRANSLATE("Points"),
    wxTRANSLATE("Wire over Solid"),
    wxTRANSLATE("Shading"),
    wxTRANSLATE("Smooth"),
    wxTRANSLATE("Flat"),
    wxTRANSLATE("Backface"),
    wxTRANSLATE("Show"),
    wxTRANSLATE("Cull"),
    wxTRANSLATE("Black"),
    wxTRANSLATE("Selection"),
    wxTRANSLATE("Select with a Rectangle"),
    wxTRANSLATE("Select with a Paint Brush"),
    wxTRANSLATE("Select Through"),
    wxTRANSLATE("Move/Rotate/Scale"),
    wxTRANSLATE("Smooth Brush"),
    wxTRANSLATE("Eraser"),
};

// Added to the style of every button built here, on top of any toggle style.
constexpr int kDerived = niTBButton::STYLE_DERIVE_HOVER | niTBButton::STYLE_DERIVE_PRESSED;

// The tool buttons with the ids of their tools.
constexpr std::pair<niViewToolbar::Button, int> kToolButtons[] = {
    {niViewToolbar::BUTTON_TRANSFORM, iManipulator::ID_TRANSFORM},
    {niViewToolbar::BUTTON_SMOOTH_BRUSH, iManipulator::ID_SMOOTH},
    {niViewToolbar::BUTTON_ERASER, iManipulator::ID_ERASE},
};

// niEmbeddedPicture's result is ignored, so the returned picture is whatever that call left in it.
niTypes::niImage<unsigned char> embedded(const char* name)
{
    niTypes::niImage<unsigned char> picture;
    niEmbeddedPicture(name, picture);
    return picture;
}

// The Resources folder beside the running executable, used when install is given an empty folder.
wxString defaultResourcesFolder()
{
    return wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + "/Resources";
}

// The render-mode buttons follow the frame's render-mode choices.
static_assert(niViewToolbar::BUTTON_WIREFRAME - niViewToolbar::BUTTON_SOLID ==
                  niRenderWindowFrame::CHOICE_WIRE &&
              niViewToolbar::BUTTON_POINTS - niViewToolbar::BUTTON_SOLID ==
                  niRenderWindowFrame::CHOICE_POINTS &&
              niViewToolbar::BUTTON_WIRE_OVER_SOLID - niViewToolbar::BUTTON_SOLID ==
                  niRenderWindowFrame::CHOICE_WIRE_OVER_SOLID);

// Example: SOLID with the WIRE_OVER_SOLID feature flag gives CHOICE_WIRE_OVER_SOLID, SOLID without
// it CHOICE_SOLID, WIRE gives CHOICE_WIRE, VERTEX gives CHOICE_POINTS, and any other mode falls
// back to CHOICE_SOLID.
int renderModeChoice(const RenderSettings& settings)
{
    if (settings.renderMode == RenderSettings::SOLID &&
        (settings.featureFlags & RenderSettings::WIRE_OVER_SOLID))
        return niRenderWindowFrame::CHOICE_WIRE_OVER_SOLID;
    if (settings.renderMode == RenderSettings::WIRE)
        return niRenderWindowFrame::CHOICE_WIRE;
    return settings.renderMode == RenderSettings::VERTEX ? niRenderWindowFrame::CHOICE_POINTS
                                                         : niRenderWindowFrame::CHOICE_SOLID;
}

} // namespace

// The frame and the toolbar are held by reference and must outlive this object; after install the
// toolbar owns it and the view holds the toolbar.
niViewToolbar::niViewToolbar(niRenderWindowFrame& frame_, niToolbarGL& toolbar_)
    : frame(frame_), toolbar(toolbar_)
{
}

niViewToolbar& niViewToolbar::install(niRenderWindowFrame& frame, const wxString& resourcesFolder)
{
    niRenderWindow& view = frame.getRenderWindow();
    auto owned = std::make_unique<niToolbarGL>(&view);
    niToolbarGL& toolbar = *owned;
    auto* buttons = new niViewToolbar(frame, toolbar);
    // From here on the toolbar owns the listener, so the returned reference lives as long as the
    // toolbar does.
    toolbar.adoptListener(std::unique_ptr<niToolbarGLEvent>(buttons));
    view.setToolbar(std::move(owned));
    buttons->build(resourcesFolder.empty() ? defaultResourcesFolder() : resourcesFolder);
    // connectTools comes last because the handler it gives the frame finds the tool buttons
    // through ids, which build fills.
    buttons->connectTools();
    return *buttons;
}

void niViewToolbar::connectTools()
{
    for (const auto& [button, tool] : kToolButtons)
        actions[button] = [this, tool = tool](bool on) {
            frame.activateTool(on ? tool : iManipulator::ID_NONE);
        };
    // Apply calls finishTool(false) and cancel finishTool(true), whatever the pressed state.
    actions[BUTTON_APPLY] = [this](bool) { frame.finishTool(false); };
    actions[BUTTON_CANCEL] = [this](bool) { frame.finishTool(true); };
    frame.setToolStateHandler(
        [this](int pressedTool, bool toolRunning) { showToolState(pressedTool, toolRunning); });
}

void niViewToolbar::showToolState(int pressedTool, bool toolRunning)
{
    // Example: pressedTool ID_SMOOTH presses the smooth brush button and releases transform and
    // eraser; an id not in the table, ID_NONE for instance, releases all three.
    for (const auto& [button, tool] : kToolButtons)
        setPressed(button, tool == pressedTool);
    setToolButtonsShown(toolRunning);
}

// The picture comes from the embedded pictures by name, this object hears the button's events, and
// the new element's id is returned.
int niViewToolbar::addIcon(const char* picture, const wxString& tooltip, int style, bool pressed)
{
    niTBButtonParams params;
    params.normal = embedded(picture);
    params.listener = this;
    params.style = style | kDerived;
    params.pressedAtStart = pressed;
    params.tooltip = tooltip.ToStdWstring();
    return toolbar.addButton(params);
}

void niViewToolbar::build(const wxString& resourcesFolder)
{
    const RenderSettings& settings = frame.getRenderWindow().getRendererCollection().getDefaultSettings();
    // Apply and cancel sit in the bottom-right corner while a tool runs.
    const char* const confirmations[] = {"yes_standard.png", "no_standard.png"};
    for (int i = 0; i < 2; ++i) {
        niTBButtonParams params;
        niTypes::niImage<unsigned char> picture;
        // A confirmation picture that fails to load leaves the button's normal picture empty; the
        // button is still added.
        if (niTypes::loadPNG(picture, (resourcesFolder + "/" + confirmations[i]).ToStdWstring()))
            params.normal = picture;
        params.listener = this;
        params.style = kDerived;
        // With the BOTTOM_RIGHT anchor, apply gets x 100 and cancel x 50, both y 50; they stay
        // hidden until setToolButtonsShown shows them and are not part of the layout row.
        params.x = i == 0 ? 100 : 50;
        params.y = 50;
        params.anchor = niTBElement::BOTTOM_RIGHT;
        params.visible = false;
        // Writing ids[BUTTON_APPLY + i] relies on BUTTON_CANCEL directly following BUTTON_APPLY,
        // since setToolButtonsShown reads ids[BUTTON_CANCEL].
        ids[BUTTON_APPLY + i] = toolbar.addButton(params);
    }
    const auto tooltip = [](Button button) { return wxGetTranslation(kTooltips[button]); };
    ids[BUTTON_HOME] = addIcon("tb_home", tooltip(BUTTON_HOME), 0, false);
    ids[BUTTON_FIT] = addIcon("tb_fit", tooltip(BUTTON_FIT), 0, false);
    // The grid starts pressed; texture and light start from the default render settings, and
    // stereo from the view's current stereo state.
    ids[BUTTON_GRID] = addIcon("tb_grid", tooltip(BUTTON_GRID), niTBButton::STYLE_TOGGLE, true);
    ids[BUTTON_TEXTURE] =
        addIcon("tb_texture", tooltip(BUTTON_TEXTURE), niTBButton::STYLE_TOGGLE, settings.textureOn != 0);
    ids[BUTTON_LIGHT] =
        addIcon("tb_light", tooltip(BUTTON_LIGHT), niTBButton::STYLE_TOGGLE, settings.lightOn != 0);
    ids[BUTTON_STEREO] = addIcon("tb_stereo", tooltip(BUTTON_STEREO), niTBButton::STYLE_TOGGLE,
                                 frame.getRenderWindow().isStereoActive());
    // Stereo is always added, so its id exists, but it is hidden unless the frame allows it.
    toolbar.setVisible(ids[BUTTON_STEREO], frame.isStereoButtonAllowed());
    buildGroup(BUTTON_RENDER_MODE, BUTTON_SOLID, BUTTON_WIRE_OVER_SOLID, kRenderModePictures,
               renderModeChoice(settings));
    buildGroup(BUTTON_SHADING, BUTTON_SMOOTH, BUTTON_FLAT, kShadingPictures, settings.shadeMode);
    buildGroup(BUTTON_BACKFACE, BUTTON_SHOW, BUTTON_BLACK, kBackfacePictures, settings.backfaceMode);
    // Selection starts with its first item, rectangle selection.
    buildGroup(BUTTON_SELECT_METHOD, BUTTON_SELECT_RECT, BUTTON_SELECT_PAINT, kSelectMethodPictures, 0);
    ids[BUTTON_SELECT_THROUGH] =
        addIcon("tb_select_through", tooltip(BUTTON_SELECT_THROUGH), niTBButton::STYLE_TOGGLE, false);
    ids[BUTTON_TRANSFORM] = addIcon("tb_move", tooltip(BUTTON_TRANSFORM), niTBButton::STYLE_TOGGLE, false);
    ids[BUTTON_SMOOTH_BRUSH] =
        addIcon("tb_brush", tooltip(BUTTON_SMOOTH_BRUSH), niTBButton::STYLE_TOGGLE, false);
    ids[BUTTON_ERASER] = addIcon("tb_eraser", tooltip(BUTTON_ERASER), niTBButton::STYLE_TOGGLE, false);

    // One row along the top edge, in blocks 4 pixels apart.
    auto row = std::make_unique<TBBox>(TBBox::HORIZONTAL);
    row->addSpacer(kRowMargin);
    // Each inner list is one block: blocks are separated by kBlockGap, and every button gets
    // kButtonBorder.
    const std::initializer_list<std::initializer_list<Button>> blocks = {
        {BUTTON_HOME, BUTTON_FIT},
        {BUTTON_GRID, BUTTON_TEXTURE, BUTTON_LIGHT, BUTTON_STEREO},
        {BUTTON_RENDER_MODE, BUTTON_SHADING, BUTTON_BACKFACE},
        {BUTTON_SELECT_METHOD, BUTTON_SELECT_THROUGH},
        {BUTTON_TRANSFORM, BUTTON_SMOOTH_BRUSH, BUTTON_ERASER}};
    bool firstBlock = true;
    for (const auto& block : blocks) {
        if (!firstBlock)
            row->addSpacer(kBlockGap);
        firstBlock = false;
        for (Button button : block)
            row->addElement(toolbar.find(ids[button]), 0, 0, kButtonBorder);
    }
    // The root holds a top margin and then the row, so the row is the root's second item, where
    // addRowButton looks for it.
    auto root = std::make_unique<TBBox>(TBBox::VERTICAL);
    root->addSpacer(kRowMargin);
    root->addBox(std::move(row), 0, 0, kButtonBorder);
    toolbar.setLayoutRoot(std::move(root));
}

void niViewToolbar::buildGroup(Button head, Button first, Button last, const char* const* pictures,
                               int pressed)
{
    niTBButtonParams headParams;
    // The head's params carry only its tooltip.
    headParams.tooltip = wxGetTranslation(kTooltips[head]).ToStdWstring();
    std::vector<niButtonGroupItem> items;
    // One item per button from first to last, each with its picture and translated tooltip.
    for (int button = first; button <= last; ++button)
        items.push_back({pictures[button - first], wxGetTranslation(kTooltips[button]).ToStdWstring()});
    const std::vector<int> added = niAddButtonGroup(toolbar, this, headParams, items, pressed);
    // The returned ids are taken in the order head, then items, so the enum must list each head
    // directly before its items and niAddButtonGroup must return one id for each of them.
    for (int button = head; button <= last; ++button)
        ids[button] = added[std::size_t(button - head)];
}

niTBButton* niViewToolbar::getButton(Button button) const
{
    // Null when the element is gone or is not a button.
    return toolbar.findButton(ids[button]);
}

bool niViewToolbar::isPressed(Button button) const
{
    const niTBButton* found = getButton(button);
    return found && found->isPressed();
}

void niViewToolbar::click(Button button)
{
    niTBButton* found = getButton(button);
    // A click that press does not accept neither acts nor asks for a redraw.
    if (!found || !found->press(niTBButton::PRESS_CLICK))
        return;
    // The action gets the state after the click: a toggle reports its new state, a push button its
    // pressed state before it springs back.
    act(button, found->isPressed());
    // A push button springs back at once: there is no release to wait for.
    if (!found->isToggle())
        found->press(niTBButton::PRESS_RELEASE);
    toolbar.requestRedraw();
}

void niViewToolbar::setPressed(Button button, bool pressed)
{
    niTBButton* found = getButton(button);
    if (!found)
        return;
    // Pressing a member of a radio list goes through press with PRESS_SET; a release, and any
    // button without a radio list, uses setPressed directly.
    if (pressed && !found->getRadioList().empty())
        found->press(niTBButton::PRESS_SET);
    else
        found->setPressed(pressed);
    toolbar.requestRedraw();
}

void niViewToolbar::setAction(Button button, Action action)
{
    // act reads this table only for buttons its switch does not handle, so an action set for
    // BUTTON_GRID, for example, is never called.
    actions[button] = std::move(action);
}

void niViewToolbar::setToolButtonsShown(bool shown)
{
    toolbar.setVisible(ids[BUTTON_APPLY], shown);
    toolbar.setVisible(ids[BUTTON_CANCEL], shown);
    toolbar.requestRedraw();
}

int niViewToolbar::addRowButton(const niTBButtonParams& params)
{
    const int id = toolbar.addButton(params);
    TBBox* root = toolbar.getLayoutRoot();
    // Without a layout root whose second item is a box, the button is still added but the layout
    // places it nowhere.
    if (!root || root->items.size() < 2 || !root->items[1].box)
        return id;
    TBBox& row = *root->items[1].box;
    // A scratch box builds the button's entry and the gap after it, then its items are moved into
    // the row: margin, Home, Fit becomes margin, new button, gap, Home, Fit.
    TBBox single(TBBox::HORIZONTAL);
    single.addElement(toolbar.find(id), 0, 0, kButtonBorder);
    // Hidden while a tool runs, it leaves its place empty: the buttons under the pointer stay.
    single.items.back().keepsSpace = true;
    single.addSpacer(kBlockGap);
    // After the row's left margin.
    row.items.insert(row.items.begin() + 1, std::make_move_iterator(single.items.begin()),
                     std::make_move_iterator(single.items.end()));
    return id;
}

void niViewToolbar::onPress(const TBEventInfo& info, int, int)
{
    // Only events flagged as clicks act; other presses are ignored.
    if (!(info.flags & TBEventInfo::FLAG_CLICK))
        return;
    // The element id is matched against ids by linear search; an id held by no Button does
    // nothing.
    for (int button = 0; button < BUTTON_COUNT; ++button) {
        if (ids[button] == info.id) {
            act(static_cast<Button>(button), (info.flags & TBEventInfo::FLAG_PRESSED) != 0);
            return;
        }
    }
}

void niViewToolbar::act(Button button, bool on)
{
    // View settings go straight to the frame; group items pass their offset within the group, so
    // BUTTON_CULL gives setBackface(1) and BUTTON_FLAT gives setShading(1).
    switch (button) {
    case BUTTON_HOME:
        frame.onHome();
        return;
    case BUTTON_FIT:
        frame.onFitToView();
        return;
    case BUTTON_GRID:
        frame.setGridShown(on);
        return;
    case BUTTON_TEXTURE:
        frame.setTextureOn(on);
        return;
    case BUTTON_LIGHT:
        frame.setLightOn(on);
        return;
    case BUTTON_STEREO:
        frame.setStereoOn(on);
        return;
    case BUTTON_SOLID:
    case BUTTON_WIREFRAME:
    case BUTTON_POINTS:
    case BUTTON_WIRE_OVER_SOLID:
        // The offset is the frame's choice number, which the static_assert above ties to wire,
        // points and wire over solid.
        frame.setRenderMode(button - BUTTON_SOLID);
        return;
    case BUTTON_SMOOTH:
    case BUTTON_FLAT:
        frame.setShading(button - BUTTON_SMOOTH);
        return;
    case BUTTON_SHOW:
    case BUTTON_CULL:
    case BUTTON_BLACK:
        frame.setBackface(button - BUTTON_SHOW);
        return;
    case BUTTON_SELECT_THROUGH:
        frame.setSelectThrough(on);
        return;
    case BUTTON_SELECT_RECT:
    case BUTTON_SELECT_PAINT:
        // Rectangle or paint selection is one flag, true only for the paint button.
        frame.setSelectPaint(button == BUTTON_SELECT_PAINT);
        return;
    default:
        break;
    }
    // Buttons the switch does not handle, among them the tool, apply and cancel buttons, run their
    // action when one is set.
    if (actions[button]) {
        actions[button](on);
        return;
    }
    // A tool that is not connected does not pretend to be on.
    if (niTBButton* found = getButton(button); found && found->isToggle() && found->isPressed())
        found->setPressed(false);
}

} // namespace niControls
