#pragma once

#include "view/RenderContext.h"
#include "view/iManipulator.h"
#include "view/niCommandListener.h"
#include "view/niEditHistory.h"
#include "view/niFrameBufferObject.h"
#include "view/niManipulatorCollection.h"
#include "view/niMenuCollection.h"
#include "view/niPieceFence.h"
#include "view/niRendererCollection.h"
#include "view/niViewCamera.h"

#include <wx/gdicmn.h>
#include <wx/timer.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class wxGLCanvas;
class wxGLContext;
class wxKeyEvent;
class wxMouseEvent;

namespace niControls {

class niEventListener;
class iObjectSelector;
class iViewToolbar;

// The scene controller of the 3D view: it owns the renderer collection and the camera, hands
// mouse and key input to its listeners, lets one listener capture the mouse, offers named
// commands to its parts and puts the context menu together. It draws the scene progressively
// into off-screen buffers, a share of the time budget per step, and composes the overlays over
// it. It draws through a canvas and GL context that it does not own.
class niRenderWindow : public niCommandListener
{
  public:
    using MouseHandler = void (niMouseListener::*)(wxMouseEvent&, niRenderWindow&);
    using KeyHandler = void (niKeyboardListener::*)(wxKeyEvent&, niRenderWindow&);
    using RendererList = niRendererCollection::RendererList;
    // Asked to replace the canvas by one with the given stereo state.
    using RecreateHandler = std::function<void(bool stereo)>;
    // True for a renderer drawn after all others because it is see-through.
    using TranslucencyTest = std::function<bool(const iRenderer&)>;
    // Switches a tool on (its id) or every tool off (0), the one way all of the view's controls do.
    using ToolActivator = std::function<void(int id)>;

    // Buffer kinds; the buffer of kind k for eye e is slot 2k + e.
    enum BufferKind
    {
        BUFFER_SCENE = 0,
        BUFFER_OVERLAY = 1,
        BUFFER_SPARE = 2
    };
    static constexpr int kBufferSlots = 6;
    static constexpr int kProgressiveTimerId = 65537;
    static constexpr int kProgressiveDelayMs = 10;
    static constexpr int kBudgetMs = 100;
    // A large renderer is drawn in pieces of its drawing order, each sized to take about this
    // long, so that a step overruns its budget by one short piece at most.
    static constexpr double kPieceMs = 20.0;
    // The first piece also pays for the driver's first use of the surface's drawing state.
    static constexpr std::size_t kFirstPieceLength = 1u << 14;
    // A longer piece makes a software driver bin more at once: memory it must first touch, and a
    // piece in view that takes much longer than the hidden ones its length was measured on. A
    // renderer that would need more than kManyPieces such pieces may have pieces up to twice as long.
    static constexpr std::size_t kLongestPiece = 1u << 16;
    static constexpr std::size_t kManyPieces = 384;

    niRenderWindow();
    ~niRenderWindow() override;

    // Draws through canvas and context from now on; the progressive timer reports to canvas.
    void setCanvas(wxGLCanvas* canvas, wxGLContext* context);
    wxGLCanvas* getCanvas() const { return canvas; }
    // Makes the canvas's GL context current; false without a canvas or before it is on screen.
    bool makeCurrent();
    // Asks the canvas to repaint, with the scene drawn anew.
    void refresh();
    // The canvas's paint: after a refresh, or before any scene was drawn, the scene is drawn anew;
    // a paint the windowing system asks for alone (the window uncovered, a window over it
    // repainted) shows again what is drawn, which costs a fraction of a new scene.
    void paint();
    // Has the next paint draw the scene anew, without asking for one: the renderer collection
    // calls it for every renderer it adds or removes.
    void sceneChanged() { sceneStale = true; }
    // The canvas's client size; while a picture is drawn, the picture's size, so that what lays
    // itself out by the view's size (the toolbar) does so for the picture.
    wxSize getClientSize() const;

    RenderContext& getRenderContext() { return context; }
    bool isStereoActive() const { return stereoActive; }
    void setStereoActive(bool active) { stereoActive = active; }

    niRendererCollection& getRendererCollection() { return renderers; }
    niMenuCollection& getMenuCollection() { return menus; }
    niViewCamera& getCamera() { return camera; }

    // The frame-start renderer (clear, background, light, grid, axis) and the grid and axis it
    // draws, which the grid switch shows and hides. The frame-start renderer receives the
    // collection's default settings before every frame.
    void setDecorations(std::shared_ptr<iRenderer> frameStart, std::shared_ptr<iRenderer> gridRenderer,
                        std::shared_ptr<iRenderer> axisRenderer);
    const std::shared_ptr<iRenderer>& getGrid() const { return grid; }
    const std::shared_ptr<iRenderer>& getAxis() const { return axis; }
    void setTranslucencyTest(TranslucencyTest test) { translucent = std::move(test); }
    void setRecreateHandler(RecreateHandler handler) { recreate = std::move(handler); }
    // Asks the view's host for a new canvas with the stereo state; ignored without a host.
    void requestRecreate(bool stereo);

    // Adds a renderer to the collection, after removing all others when clear is set.
    int addRenderer(const std::shared_ptr<iRenderer>& renderer, bool clear = false);

    // Listeners see input from the last added to the first, all after the toolbar.
    void addListener(niEventListener* listener);
    // Takes the toolbar, which then sees the mouse before every listener and is drawn in the
    // overlay pass; null removes it.
    void setToolbar(std::unique_ptr<iViewToolbar> toolbar);
    // Takes an editing tool: it joins the manipulator collection, disabled, and the listener
    // list after the renderer collection and the tools added before it.
    void addManipulator(std::unique_ptr<iManipulator> tool);
    niManipulatorCollection& getManipulators() { return manipulators; }
    void setToolActivator(ToolActivator activator) { toolActivator = std::move(activator); }
    // Asks for tool id (0: none) through the activator; without one the collection switches
    // directly, ending the run of the tool left with its result kept.
    void requestTool(int id);
    // The edit history of every surface in the view.
    niEditHistory& getHistory() { return history; }
    // The renderers that hold a selection, in collection order: what a tool works on.
    RendererList getSelectedRenderers() const;
    RenderContext& getContext() { return context; }
    iViewToolbar* getToolbar() const { return toolbar.get(); }
    // Takes the selector, which sees the mouse right after the camera, adds to the context menu,
    // draws its feedback in the overlay pass and picks the point of a double click; null removes it.
    void setSelector(std::unique_ptr<iObjectSelector> selector);
    iObjectSelector* getSelector() const { return selector.get(); }
    // The pointer left the view: the toolbar lets go of what it hovered (tooltips included),
    // unless a listener holds the mouse.
    void pointerLeft();
    // Draws the overlay again and composes it over the finished scene buffer, without
    // drawing the scene: for overlays that change on their own, such as the toolbar.
    void redrawOverlay();
    // Takes the mouse for listener; fails while another listener holds it.
    bool captureInput(niEventListener* listener);
    // Gives the mouse back if listener holds it.
    void releaseInput(niEventListener* listener);
    niEventListener* getCapturedListener() const { return captured; }
    // Ends the drag in progress when the mouse was taken away: the capturing listener is told and
    // loses the capture, and the view draws at full detail again.
    void cancelCapture();

    // Hands a mouse event to the listeners: the capturing listener alone when one holds the
    // mouse, otherwise each enabled listener from the last to the first until one consumes it.
    void dispatchMouse(MouseHandler handler, wxMouseEvent& event);
    // Hands a key event to each enabled listener from the last to the first until one consumes it.
    void dispatchKey(KeyHandler handler, wxKeyEvent& event);

    bool OnCommand(const std::string& command, niCommandResults* results) override;

    // Deletes the off-screen buffers and, for a non-empty size, makes them anew: scene, overlay
    // and spare copy for each eye. Needs the GL context current.
    void createBuffers(int width, int height);
    void releaseBuffers();
    niFrameBufferObject* getBuffer(int kind, int eye) const { return buffers[2 * kind + eye].get(); }

    // Sets the viewport for the canvas's client size, makes the buffers anew and redraws.
    void resize();
    // Draws the frame-start renderer for each eye, shuffles the draw lists and runs the first
    // progressive step. When a renderer needs more than one piece, the simplified scene is drawn
    // instead into a preview buffer and shown at once, until the full scene is complete, and the
    // steps follow from the timer.
    void restartScene();
    // Draws the next renderers of the main list within the time budget, then composes; starts
    // the progressive timer while the list is unfinished. It stops at a renderer that is not
    // ready to draw, so that the timer, not a wait, brings the drawing on.
    void progressiveStep();
    // Draws what the progressive drawing has still to draw at once and shows the complete scene:
    // a pick then reads the depth of the whole scene, whatever the drawing had reached.
    void completeScene();
    // Draws the overlay buffer, composes the scene with it and swaps the canvas's buffers.
    void overlayAndCompose();
    // Picks the point under the cursor as the rotation centre, tells the listeners of the double
    // click and redraws.
    void doubleClickPick(wxMouseEvent& event);
    // The largest side of a picture of the view.
    static constexpr int kMaxPictureSide = 8192;
    // A picture of the view at width x height, drawn whole into off-screen buffers as the view
    // shows it at that size: the scene, and the overlays (the toolbar among them) when asked.
    // With alpha, four channels, transparent where nothing was drawn when the frame start left the
    // background out; else three. Blue-green-red, top row first. Empty without a GL context, for
    // a size out of range or one the driver cannot draw.
    std::shared_ptr<niTypes::niImage<unsigned char>> drawPicture(int width, int height, bool withOverlay,
                                                                 bool withAlpha);
    // The world point under window pixel (x, y) from the depth of the complete scene; false
    // outside the viewport or on the background.
    bool pickPoint(int x, int y, niTypes::niPoint3<float>& point);

    const RendererList& getMainDrawList() const { return mainList; }
    std::size_t getNextIndex() const { return nextIndex; }
    // Where the next step goes on inside the renderer at getNextIndex.
    std::size_t getNextPiece() const { return nextPiece; }
    // True while the preview is shown in place of the unfinished scene.
    bool isPreviewShown() const { return previewActive; }
    // The length of the pieces large renderers are drawn in; it follows the measured speed.
    std::size_t getPieceLength() const { return pieceLength; }
    void setPieceLength(std::size_t length) { pieceLength = std::max<std::size_t>(length, 1); }

  private:
    void dispatchToList(MouseHandler handler, wxMouseEvent& event);
    bool displayChanged() const;
    // On the first frame or fit: the viewport for the canvas and the start position.
    void placeView();
    // Frames the renderable renderers now, or at the first frame that has a size.
    void fitCamera();
    // The eyes drawn: two in stereo once the buffers of the second eye exist.
    int eyeCount() const;
    // A place in the main list: the renderer and the start of its next piece.
    struct DrawPosition
    {
        std::size_t index;
        std::size_t piece;
    };

    // Clears the bound buffer and draws the frame-start renderer for the eye.
    void startFrame(int eye);
    void buildDrawLists();
    bool needsPreview() const;
    void drawPreview();
    niFrameBufferObject* shownScene(int eye) const;
    DrawPosition drawTimed(double shareMs);
    void drawUntil(DrawPosition stop);
    void drawPiece(iRenderer& renderer, std::size_t begin, std::size_t end);
    std::size_t pieceLengthWithin(double remainingMs) const;
    // Sets the length of the next pieces from drawn triangles of a renderer of size that took ms.
    void adaptPieceLength(std::size_t drawn, double ms, std::size_t size);
    void finishScene();
    void drawOverlay(int eye);
    void drawOverlayInto(niFrameBufferObject& overlay, int eye);
    void compose(int eye);
    // Draws the finals over scene after keeping the scene as it was in spare; false, drawing
    // nothing, without finals or spare.
    bool drawFinals(niFrameBufferObject& scene, niFrameBufferObject* spare, int eye);
    void showBuffer(const niFrameBufferObject& buffer, bool blend);

    niManipulatorCollection manipulators;
    niRendererCollection renderers;
    // After the renderers: its steps share some of them and go first.
    niEditHistory history;
    std::vector<niEventListener*> listeners;
    niMenuCollection menus;
    niViewCamera camera;
    std::shared_ptr<iRenderer> frameStart;
    std::shared_ptr<iRenderer> grid;
    std::shared_ptr<iRenderer> axis;
    RenderContext context;
    bool viewPlaced = false;
    bool fitPending = false;
    bool sceneStale = true;
    std::chrono::steady_clock::time_point stepStart;
    wxTimer progressiveTimer;
    RendererList mainList;
    RendererList secondList;
    std::size_t nextIndex = 0;
    std::size_t nextPiece = 0;
    std::size_t pieceLength = kFirstPieceLength;
    niPieceFence pieceFence;
    std::array<std::unique_ptr<niFrameBufferObject>, 2> previews;
    bool previewActive = false;
    niEventListener* captured = nullptr;
    std::unique_ptr<iViewToolbar> toolbar;
    std::vector<std::unique_ptr<iManipulator>> tools;
    std::unique_ptr<iObjectSelector> selector;
    std::array<std::unique_ptr<niFrameBufferObject>, kBufferSlots> buffers;
    bool stereoActive = false;
    wxGLCanvas* canvas = nullptr;
    wxGLContext* glContext = nullptr;
    TranslucencyTest translucent;
    RecreateHandler recreate;
    ToolActivator toolActivator;
    // The picture's size while one is drawn, else empty.
    wxSize pictureSize;
};

} // namespace niControls
