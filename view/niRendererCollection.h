#pragma once

#include "view/RenderSettings.h"
#include "view/iMenu.h"
#include "view/niEventListener.h"

#include <memory>
#include <vector>

namespace niControls {

class iRenderer;
class niRendererObserver;
class niRoot;

// Owns the renderer tree and the flat list of every renderer added, numbers the renderers,
// applies the render commands to all of them, toggles the normals and boundary features from
// the keyboard ('n', 'b') and offers the "Objects" context submenu.
class niRendererCollection : public iMenu, public niEventListener
{
  public:
    using RendererList = std::vector<std::shared_ptr<iRenderer>>;

    // Filter bits of collectRenderers.
    enum Filter
    {
        FILTER_RENDERABLE = 1,
        FILTER_SELECTABLE = 2
    };

    explicit niRendererCollection(niRenderWindow& window);
    ~niRendererCollection() override;

    // Prepares the renderer's resources, numbers it, gives it the default settings and hangs it
    // below parent (the root when none). Returns its id; ids are never handed out twice.
    int addRenderer(const std::shared_ptr<iRenderer>& renderer,
                    const std::shared_ptr<iRenderer>& parent = {});
    // Removes the renderer with its whole subtree; a renderer not in the list is ignored.
    void removeRenderer(const iRenderer* renderer);
    void removeRendererById(int id);
    void removeAll();

    // Makes the resources of renderers added while no GL context could be made current; needs
    // the view's context current.
    void prepareWaiting();

    // Appends, in tree order from the root, every renderer that passes the filter bits.
    void collectRenderers(RendererList& list, int filter) const;
    // As collectRenderers, keeping only the renderers of surfaces.
    void getSurfaceRenderers(RendererList& list, int filter) const;

    const RendererList& getRenderers() const { return all; }
    const std::shared_ptr<niRoot>& getRoot() const { return root; }
    const RenderSettings& getDefaultSettings() const { return defaults; }

    void addObserver(niRendererObserver* observer);
    void removeObserver(niRendererObserver* observer);

    bool OnCommand(const std::string& command, niCommandResults* results) override;
    void getCommandList(std::vector<niCommandDescription>& list) const override;
    void onKeyDown(wxKeyEvent& event, niRenderWindow& window) override;
    bool appendItems(wxMenu& menu, iIDTranslator& translator) override;
    void onMenuCommand(int localId, niRenderWindow& window) override;

  private:
    void notify(const std::shared_ptr<iRenderer>& renderer, bool added);
    void collect(const std::shared_ptr<iRenderer>& renderer, RendererList& list, int filter) const;

    niRenderWindow& window;
    std::shared_ptr<niRoot> root;
    RendererList all;
    std::vector<iRenderer*> unprepared;
    RenderSettings defaults;
    std::vector<niRendererObserver*> observers;
    int lastId = 0;
};

} // namespace niControls
