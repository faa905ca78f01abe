/*
 * Keeps every added renderer twice: in a tree below an invisible root, walked by collectRenderers,
 * and in a flat list in insertion order, used for commands, the Objects submenu and removal.
 * addRenderer numbers each renderer, gives it a copy of the default settings and makes its GL
 * resources at once, or defers them to prepareWaiting when no context can be made current. Render
 * commands and the 'n'/'b' keys change every renderer's settings and the defaults together, so
 * later renderers start the same way. Observers and the window hear of each addition and removal.
 */
#include "view/niRendererCollection.h"

#include "view/iIDTranslator.h"
#include "view/iRenderer.h"
#include "view/niCommandResults.h"
#include "view/niCommandTables.h"
#include "view/niRenderWindow.h"
#include "view/niRendererObserver.h"
#include "view/niRoot.h"

#include <wx/event.h>
#include <wx/intl.h>
#include <wx/menu.h>

#include <algorithm>

namespace niControls {

namespace {

// Sets or clears only the given bit of featureFlags and leaves the others as they were.
void setFeature(RenderSettings& settings, int bit, bool on)
{
    settings.featureFlags = on ? (settings.featureFlags | bit) : (settings.featureFlags & ~bit);
}

// A null results means nobody asked, as when OnCommand updates the defaults, so a "get" code then
// does nothing.
void answer(niCommandResults* results, int value)
{
    if (results)
        results->value = value;
}

// Reduces the flag to 0 or 1, so a "get" answer never depends on the bit's value.
int featureBit(const RenderSettings& settings, int bit)
{
    return (settings.featureFlags & bit) ? 1 : 0;
}

// Applies one render command code to settings; a "get" code answers into results.
void applyRenderCommand(int code, RenderSettings& s, niCommandResults* results)
{
    switch (code) {
    case CMD_RENDER_SOLID:
    case CMD_RENDER_WIRE:
    case CMD_RENDER_VERTEX:
        s.renderMode = code == CMD_RENDER_SOLID  ? RenderSettings::SOLID
                       : code == CMD_RENDER_WIRE ? RenderSettings::WIRE
                                                 : RenderSettings::VERTEX;
        // Choosing a plain mode ends wire-over-solid, so a later CMD_RENDER_GET reports that mode
        // again.
        setFeature(s, RenderSettings::WIRE_OVER_SOLID, false);
        break;
    case CMD_RENDER_GET:
        // Wire-over-solid reports as its own value in place of the mode, which makes it a fourth
        // render mode to the caller.
        answer(results,
               (s.featureFlags & RenderSettings::WIRE_OVER_SOLID) ? kRenderGetWireOverSolid : s.renderMode);
        break;
    case CMD_TEXTURE_ON:
    case CMD_TEXTURE_OFF:
        s.textureOn = code == CMD_TEXTURE_ON ? 1 : 0;
        break;
    case CMD_TEXTURE_GET:
        answer(results, s.textureOn);
        break;
    case CMD_LIGHT_ON:
    case CMD_LIGHT_OFF:
        s.lightOn = code == CMD_LIGHT_ON ? 1 : 0;
        break;
    case CMD_LIGHT_GET:
        answer(results, s.lightOn);
        break;
    case CMD_SHADE_SMOOTH:
    case CMD_SHADE_FLAT:
        s.shadeMode = code == CMD_SHADE_SMOOTH ? RenderSettings::SMOOTH : RenderSettings::FLAT;
        break;
    case CMD_SHADE_GET:
        answer(results, s.shadeMode);
        break;
    case CMD_BACKFACE_SHOW:
    case CMD_BACKFACE_CULL:
    case CMD_BACKFACE_BLACK:
        // The mode is the code's offset from CMD_BACKFACE_SHOW, so SHOW gives 0 and the other two
        // codes give their distance from it.
        s.backfaceMode = code - CMD_BACKFACE_SHOW;
        break;
    case CMD_BACKFACE_GET:
        answer(results, s.backfaceMode);
        break;
    case CMD_WIRE_OVER_SOLID_ON:
    case CMD_WIRE_OVER_SOLID_OFF:
        setFeature(s, RenderSettings::WIRE_OVER_SOLID, code == CMD_WIRE_OVER_SOLID_ON);
        break;
    case CMD_WIRE_OVER_SOLID_GET:
        answer(results, featureBit(s, RenderSettings::WIRE_OVER_SOLID));
        break;
    case CMD_NORMALS_ON:
    case CMD_NORMALS_OFF:
        setFeature(s, RenderSettings::NORMALS_FOR_VERTEX, code == CMD_NORMALS_ON);
        break;
    case CMD_NORMALS_GET:
        answer(results, featureBit(s, RenderSettings::NORMALS_FOR_VERTEX));
        break;
    case CMD_BOUNDARY_ON:
    case CMD_BOUNDARY_OFF:
        setFeature(s, RenderSettings::BOUNDARY_LINE, code == CMD_BOUNDARY_ON);
        break;
    case CMD_BOUNDARY_GET:
        answer(results, featureBit(s, RenderSettings::BOUNDARY_LINE));
        break;
    case CMD_RENDER_WIRE_OVER_SOLID:
        setFeature(s, RenderSettings::WIRE_OVER_SOLID, true);
        // The combined command sets the bit and forces SOLID, which the three plain mode codes
        // above would clear again.
        s.renderMode = RenderSettings::SOLID;
        break;
    // Codes of other listeners leave the settings untouched, so OnCommand sees no change and does
    // not redraw.
    default:
        break;
    }
}

// Local ids of one renderer's items in the Objects submenu: 4 per renderer.
enum ObjectItem
{
    // A menu's local id is renderer index * ITEMS_PER_RENDERER + item: the third renderer's Remove
    // is 2 * 4 + 3 = 11.
    ITEM_RENDERABLE = 0,
    ITEM_SELECTABLE = 1,
    ITEM_TRANSFORMABLE = 2,
    ITEM_REMOVE = 3,
    ITEMS_PER_RENDERER = 4
};

} // namespace

niRendererCollection::niRendererCollection(niRenderWindow& owner)
    : window(owner), root(std::make_shared<niRoot>())
{
}

niRendererCollection::~niRendererCollection() = default;

int niRendererCollection::addRenderer(const std::shared_ptr<iRenderer>& renderer,
                                      const std::shared_ptr<iRenderer>& parent)
{
    // Without a current context (the canvas not on screen yet) the resources wait for the
    // first frame, which makes them in the view's own context.
    if (window.makeCurrent())
        renderer->prepareResources();
    else
        unprepared.push_back(renderer.get());
    // Pre-increment makes the first id 1; lastId only grows, so ids freed by removal are not
    // reused.
    renderer->setId(++lastId);
    renderer->setRenderSettings(defaults);
    // Without a parent the renderer goes below root, so every renderer is reachable from the root.
    const std::shared_ptr<iRenderer> owner = parent ? parent : std::shared_ptr<iRenderer>(root);
    owner->addChild(renderer);
    renderer->setParent(owner);
    all.push_back(renderer);
    // Notified only once the renderer is in the tree and the list, so observers find it in place.
    notify(renderer, true);
    return renderer->getId();
}

void niRendererCollection::removeRenderer(const iRenderer* renderer)
{
    auto found =
        std::find_if(all.begin(), all.end(), [renderer](const auto& r) { return r.get() == renderer; });
    if (found == all.end())
        return;
    // This copy keeps the renderer alive while its parent drops it and after it leaves all.
    const std::shared_ptr<iRenderer> keep = *found;
    notify(keep, false);
    // A copy, because each recursive removal takes the child out of this node's own child list.
    const RendererList children = keep->getChildren();
    // The parent is announced before its descendants, and its children leave before it does.
    for (const auto& child : children)
        removeRenderer(child.get());
    if (const auto parent = keep->getParent())
        parent->removeChild(keep.get());
    keep->setParent({});
    // A renderer still waiting never made resources, so it only leaves the waiting list; others
    // release theirs only when the context can be made current.
    const auto waiting = std::find(unprepared.begin(), unprepared.end(), keep.get());
    if (waiting != unprepared.end())
        unprepared.erase(waiting);
    else if (window.makeCurrent())
        keep->releaseResources();
    // Searched again because the recursive removals erased entries and may have invalidated found.
    all.erase(std::find(all.begin(), all.end(), keep));
}

void niRendererCollection::removeRendererById(int id)
{
    const auto found = std::find_if(all.begin(), all.end(), [id](const auto& r) { return r->getId() == id; });
    // An unknown id is ignored.
    if (found != all.end())
        removeRenderer(found->get());
}

void niRendererCollection::removeAll()
{
    // Each call erases at least the front renderer, so the loop ends even though subtrees leave
    // together.
    while (!all.empty())
        removeRenderer(all.front().get());
}

void niRendererCollection::prepareWaiting()
{
    // Moved out first, so a renderer queued during the loop stays for the next call rather than
    // changing the vector being walked.
    const std::vector<iRenderer*> waiting = std::move(unprepared);
    // A moved-from vector is valid but unspecified; clear() makes it surely empty.
    unprepared.clear();
    for (iRenderer* renderer : waiting)
        renderer->prepareResources();
}

void niRendererCollection::collectRenderers(RendererList& list, int filter) const
{
    // The walk starts at root, so the root itself is listed when it passes the filter.
    collect(root, list, filter);
}

void niRendererCollection::collect(const std::shared_ptr<iRenderer>& renderer, RendererList& list,
                                   int filter) const
{
    // Filter 0 accepts every node; any nonzero filter also requires isTransformable.
    const bool ok = (!(filter & FILTER_RENDERABLE) || renderer->isRenderable()) &&
                    (!(filter & FILTER_SELECTABLE) || renderer->isSelectable());
    // A rejected node's children are not visited: with FILTER_SELECTABLE, a selectable child below
    // a non-selectable group is left out.
    if (!ok || (filter != 0 && !renderer->isTransformable()))
        return;
    list.push_back(renderer);
    for (const auto& child : renderer->getChildren())
        collect(child, list, filter);
}

void niRendererCollection::getSurfaceRenderers(RendererList& list, int filter) const
{
    RendererList collected;
    collectRenderers(collected, filter);
    for (const auto& renderer : collected) {
        // Only surface renderers that actually hold a surface are kept.
        if (renderer->getObjectKind() == iRenderer::KIND_SURFACE && renderer->getSurface())
            list.push_back(renderer);
    }
}

void niRendererCollection::addObserver(niRendererObserver* observer)
{
    observers.push_back(observer);
}

void niRendererCollection::removeObserver(niRendererObserver* observer)
{
    // Erase-remove drops every registration of that observer, duplicates included.
    observers.erase(std::remove(observers.begin(), observers.end(), observer), observers.end());
}

void niRendererCollection::notify(const std::shared_ptr<iRenderer>& renderer, bool added)
{
    // The window hears first, then the observers in registration order.
    window.sceneChanged();
    for (niRendererObserver* observer : observers)
        observer->rendererChanged(renderer, added);
}

bool niRendererCollection::OnCommand(const std::string& command, niCommandResults* results)
{
    const int code = findCommandCode(command);
    // An unknown command returns false so that another listener may handle it.
    if (code < 0)
        return false;
    bool changed = false;
    for (const auto& renderer : all) {
        RenderSettings& settings = renderer->getRenderSettings();
        const RenderSettings before = settings;
        // A "get" code writes each renderer's value in turn, so results ends with the last
        // renderer's; with no renderers it stays untouched.
        applyRenderCommand(code, settings, results);
        changed = changed || settings != before;
    }
    // The defaults take the command too, so renderers added later get the same setting; they never
    // answer a "get".
    applyRenderCommand(code, defaults, nullptr);
    if (changed)
        window.refresh();
    // True even when nothing changed, since the command was recognised.
    return true;
}

void niRendererCollection::getCommandList(std::vector<niCommandDescription>& list) const
{
    const auto& table = renderCommands();
    list.insert(list.end(), table.begin(), table.end());
}

void niRendererCollection::onKeyDown(wxKeyEvent& event, niRenderWindow& view)
{
    const int key = event.GetKeyCode();
    int bit = 0;
    if (key == 'n' || key == 'N')
        bit = RenderSettings::NORMALS_FOR_VERTEX;
    else if (key == 'b' || key == 'B')
        bit = RenderSettings::BOUNDARY_LINE;
    if (bit == 0)
        return;
    // XOR toggles the default bit; every renderer then gets a full copy of the defaults,
    // overwriting any setting it had of its own.
    defaults.featureFlags ^= bit;
    for (const auto& renderer : all)
        renderer->setRenderSettings(defaults);
    view.refresh();
    // Skip lets other handlers see the key as well.
    event.Skip();
}

bool niRendererCollection::appendItems(wxMenu& menu, iIDTranslator& translator)
{
    auto* objects = new wxMenu;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const iRenderer& renderer = *all[i];
        const int first = static_cast<int>(i) * ITEMS_PER_RENDERER;
        auto* items = new wxMenu;
        items->AppendCheckItem(translator.toGlobal(first + ITEM_RENDERABLE), _("isRenderable"))
            ->Check(renderer.isRenderable());
        items->AppendCheckItem(translator.toGlobal(first + ITEM_SELECTABLE), _("isSelectable"))
            ->Check(renderer.isSelectable());
        items->AppendCheckItem(translator.toGlobal(first + ITEM_TRANSFORMABLE), _("isTransformable"))
            ->Check(renderer.isTransformable());
        items->AppendSeparator();
        items->Append(translator.toGlobal(first + ITEM_REMOVE), _("Remove"));
        objects->AppendSubMenu(items,
                               wxString(renderer.getName()) + wxString::Format(" #%d", renderer.getId()));
    }
    wxMenuItem* item =
        menu.AppendSubMenu(objects, wxString::Format(_("Objects (%d)"), static_cast<int>(all.size())));
    // The submenu is always appended, but disabled when there are no renderers.
    item->Enable(!all.empty());
    return true;
}

void niRendererCollection::onMenuCommand(int localId, niRenderWindow& view)
{
    // Decodes the scheme of ITEM_*: local id 9 gives index 2 and item 1, isSelectable.
    const std::size_t index = static_cast<std::size_t>(localId / ITEMS_PER_RENDERER);
    // A negative id is rejected here, and an index past the list ignores a menu built before a
    // removal.
    if (localId < 0 || index >= all.size())
        return;
    const std::shared_ptr<iRenderer> renderer = all[index];
    switch (localId % ITEMS_PER_RENDERER) {
    case ITEM_RENDERABLE:
        renderer->setRenderable(!renderer->isRenderable());
        break;
    case ITEM_SELECTABLE:
        renderer->setSelectable(!renderer->isSelectable());
        break;
    case ITEM_TRANSFORMABLE:
        renderer->setTransformable(!renderer->isTransformable());
        break;
    // Only ITEM_REMOVE remains as a remainder of 3.
    default:
        removeRenderer(renderer.get());
        break;
    }
    view.refresh();
}

} // namespace niControls
