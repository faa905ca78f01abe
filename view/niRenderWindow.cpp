#include "view/niRenderWindow.h"

#include "platform/gl/DriverHeap.h"

#include "view/glMatrices.h"
#include "view/iObjectSelector.h"
#include "view/iViewToolbar.h"
#include "view/niCommandTables.h"
#include "view/niEventListener.h"
#include "view/niRenderBaseWindow.h"
#include "view/niSubtractiveRandom.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <wx/event.h>
#include <wx/glcanvas.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <algorithm>
#include <limits>
#include <set>
#include <utility>

namespace niControls {

namespace {

using Clock = std::chrono::steady_clock;

void reportDrawFailure(const iRenderer& renderer, const char* reason)
{
    static std::set<std::pair<const iRenderer*, int>> reported;
    if (!reported.insert({&renderer, renderer.getId()}).second)
        return;
    wxLogError("%s", wxString::Format(_("Can't draw \"%s\" #%d: %s"), wxString(renderer.getName()),
                                      renderer.getId(), wxString::FromUTF8(reason)));
}

const niTypes::niPoint3<float> kStartEye{0.0f, 0.0f, 1500.0f};
const niTypes::niPoint3<float> kStartTarget{0.0f, 0.0f, 0.0f};
const niTypes::niPoint3<float> kStartUp{0.0f, 1.0f, 0.0f};

double elapsedMs(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Draws a renderer inside its own transform. A renderer that fails is left out of this frame
// and reported the first time, so that one bad surface does not take the whole view with it.
void drawTransformed(iRenderer& renderer, RenderContext& context)
{
    try {
        renderTransformed(renderer, context);
    } catch (const std::exception& error) {
        reportDrawFailure(renderer, error.what());
    } catch (...) {
        reportDrawFailure(renderer, "unknown error");
    }
}

// In stereo the camera picks the window's left or right back buffer; inside a frame buffer
// object drawing must go to its colour attachment instead.
void drawIntoAttachment()
{
    glDrawBuffer(GL_COLOR_ATTACHMENT0_EXT);
}

} // namespace

niRenderWindow::niRenderWindow() : renderers(*this), camera(*this)
{
    // Large surfaces are drawn in many flushes, each of which takes and frees driver memory.
    Zantor::Platform::keepDriverMemoryForReuse();
    addListener(&camera);
    addListener(&renderers);
    menus.addMenu(&renderers);
    menus.addMenu(&camera);
}

niRenderWindow::~niRenderWindow()
{
    progressiveTimer.Stop();
    makeCurrent();
    toolbar.reset();
    tools.clear();
    setSelector(nullptr);
    renderers.removeAll();
    releaseBuffers();
}

void niRenderWindow::setCanvas(wxGLCanvas* target, wxGLContext* targetContext)
{
    canvas = target;
    glContext = targetContext;
    pieceFence.forget();
    progressiveTimer.Stop();
    progressiveTimer.SetOwner(canvas, kProgressiveTimerId);
}

bool niRenderWindow::makeCurrent()
{
    return canvas && glContext && canvas->IsShownOnScreen() && glContext->SetCurrent(*canvas);
}

void niRenderWindow::refresh()
{
    sceneStale = true;
    if (canvas)
        canvas->Refresh(false);
}

wxSize niRenderWindow::getClientSize() const
{
    if (pictureSize.GetWidth() > 0)
        return pictureSize;
    return canvas ? canvas->GetClientSize() : wxSize();
}

void niRenderWindow::setDecorations(std::shared_ptr<iRenderer> frameStartRenderer,
                                    std::shared_ptr<iRenderer> gridRenderer,
                                    std::shared_ptr<iRenderer> axisRenderer)
{
    frameStart = std::move(frameStartRenderer);
    grid = std::move(gridRenderer);
    axis = std::move(axisRenderer);
}

void niRenderWindow::requestRecreate(bool stereo)
{
    if (recreate)
        recreate(stereo);
}

int niRenderWindow::addRenderer(const std::shared_ptr<iRenderer>& renderer, bool clear)
{
    makeCurrent();
    if (clear)
        renderers.removeAll();
    return renderers.addRenderer(renderer);
}

void niRenderWindow::addListener(niEventListener* listener)
{
    listeners.push_back(listener);
}

void niRenderWindow::setToolbar(std::unique_ptr<iViewToolbar> value)
{
    toolbar = std::move(value);
}

void niRenderWindow::addManipulator(std::unique_ptr<iManipulator> tool)
{
    if (!tool)
        return;
    // The tools stand together right after the renderer collection, in the order they came.
    const auto at = std::find(listeners.begin(), listeners.end(), &renderers);
    listeners.insert(at == listeners.end() ? listeners.end() : at + 1 + std::ptrdiff_t(tools.size()),
                     tool.get());
    manipulators.addManipulator(tool.get());
    tools.push_back(std::move(tool));
}

niRenderWindow::RendererList niRenderWindow::getSelectedRenderers() const
{
    RendererList selected;
    for (const auto& renderer : renderers.getRenderers()) {
        if (renderer->hasSelection())
            selected.push_back(renderer);
    }
    return selected;
}

void niRenderWindow::setSelector(std::unique_ptr<iObjectSelector> value)
{
    if (selector) {
        releaseInput(selector.get());
        listeners.erase(std::remove(listeners.begin(), listeners.end(), selector.get()), listeners.end());
        menus.removeMenu(selector.get());
    }
    selector = std::move(value);
    if (!selector)
        return;
    // After the camera, so that a Ctrl drag selects before the camera would turn the view.
    const auto cameraAt = std::find(listeners.begin(), listeners.end(), &camera);
    listeners.insert(cameraAt == listeners.end() ? listeners.begin() : cameraAt + 1, selector.get());
    menus.addMenu(selector.get());
}

void niRenderWindow::pointerLeft()
{
    if (!toolbar || captured || !toolbar->isEnabled())
        return;
    makeCurrent();
    // A point outside the view is over no element.
    wxMouseEvent away(wxEVT_MOTION);
    away.SetPosition(wxPoint(-1, -1));
    toolbar->onMotion(away, *this);
}

bool niRenderWindow::captureInput(niEventListener* listener)
{
    if (captured && captured != listener)
        return false;
    captured = listener;
    return true;
}

void niRenderWindow::releaseInput(niEventListener* listener)
{
    if (captured == listener)
        captured = nullptr;
}

void niRenderWindow::cancelCapture()
{
    niEventListener* holder = captured;
    captured = nullptr;
    if (holder)
        holder->onCaptureLost(*this);
    if (context.interacting) {
        context.interacting = 0;
        refresh();
    }
}

void niRenderWindow::dispatchMouse(MouseHandler handler, wxMouseEvent& event)
{
    makeCurrent();
    if (!captured || handler == &niMouseListener::onLeftDClick) {
        dispatchToList(handler, event);
        return;
    }
    (captured->*handler)(event, *this);
    if (handler == &niMouseListener::onClick && !event.GetSkipped())
        dispatchToList(handler, event);
}

void niRenderWindow::dispatchToList(MouseHandler handler, wxMouseEvent& event)
{
    if (toolbar && toolbar->isEnabled())
        (toolbar.get()->*handler)(event, *this);
    for (auto it = listeners.rbegin(); it != listeners.rend() && !event.GetSkipped(); ++it) {
        if ((*it)->isEnabled())
            ((*it)->*handler)(event, *this);
    }
}

void niRenderWindow::dispatchKey(KeyHandler handler, wxKeyEvent& event)
{
    makeCurrent();
    for (auto it = listeners.rbegin(); it != listeners.rend() && !event.GetSkipped(); ++it) {
        if ((*it)->isEnabled())
            ((*it)->*handler)(event, *this);
    }
}

namespace {

// The tool a switching command names: -1 for any other command.
int toolOfCommand(const std::string& command)
{
    const std::pair<const char*, int> tools[] = {
        {kTransformToolCommand, iManipulator::ID_TRANSFORM},
        {kSmoothToolCommand, iManipulator::ID_SMOOTH},
        {kEraseToolCommand, iManipulator::ID_ERASE},
        {kManipulatorOffCommand, iManipulator::ID_NONE},
    };
    for (const auto& [name, id] : tools) {
        if (command == name)
            return id;
    }
    return -1;
}

} // namespace

void niRenderWindow::requestTool(int id)
{
    if (toolActivator) {
        toolActivator(id);
        return;
    }
    if (iManipulator* active = manipulators.getActive();
        active && active->getId() != id && active->hasTargets())
        active->finish(false, context);
    manipulators.activate(id);
    if (iManipulator* tool = manipulators.getActive(); tool && !tool->hasTargets())
        tool->begin(getSelectedRenderers(), context);
    refresh();
}

bool niRenderWindow::OnCommand(const std::string& command, niCommandResults* results)
{
    if (renderers.OnCommand(command, results))
        return true;
    // With an activator every switch of tools takes its one path, which shows apply and cancel.
    if (const int tool = toolOfCommand(command); tool >= 0 && toolActivator) {
        requestTool(tool);
        return true;
    }
    if (manipulators.OnCommand(command, results)) {
        const RendererList selected = getSelectedRenderers();
        if (!selected.empty())
            manipulators.beginActive(selected, context);
        refresh();
        return true;
    }
    if (camera.OnCommand(command, results) || (selector && selector->OnCommand(command, results))) {
        refresh();
        return true;
    }
    if (command == kCameraFitCommand) {
        fitCamera();
        refresh();
        return true;
    }
    const bool stereoOn = command == kStereoOnCommand;
    if (!stereoOn && command != kStereoOffCommand)
        return false;
    if (stereoOn == stereoActive)
        refresh();
    else
        requestRecreate(stereoOn);
    return true;
}

void niRenderWindow::releaseBuffers()
{
    for (auto& buffer : buffers)
        buffer.reset();
    for (auto& preview : previews)
        preview.reset();
    previewActive = false;
}

void niRenderWindow::createBuffers(int width, int height)
{
    releaseBuffers();
    if (width <= 0 || height <= 0)
        return;
    const int eyes = stereoActive ? 2 : 1;
    for (int kind = BUFFER_SCENE; kind <= BUFFER_SPARE; ++kind) {
        for (int eye = 0; eye < eyes; ++eye)
            buffers[2 * kind + eye] = std::make_unique<niFrameBufferObject>(
                width, height, niFrameBufferObject::KIND_TEXTURE, kind != BUFFER_OVERLAY);
    }
    // Made here rather than when a large surface is opened, where the time counts.
    for (int eye = 0; eye < eyes; ++eye)
        previews[static_cast<std::size_t>(eye)] =
            std::make_unique<niFrameBufferObject>(width, height, niFrameBufferObject::KIND_TEXTURE, true);
}

int niRenderWindow::eyeCount() const
{
    return stereoActive && buffers[2 * BUFFER_SCENE + 1] ? 2 : 1;
}

bool niRenderWindow::displayChanged() const
{
    const auto* base = dynamic_cast<const niRenderBaseWindow*>(canvas);
    return base && base->displayChanged();
}

void niRenderWindow::resize()
{
    if (!makeCurrent())
        return;
    const wxSize size = canvas->GetClientSize();
    if (size.GetWidth() > 0 && size.GetHeight() > 0)
        camera.setViewport(size.GetWidth(), size.GetHeight());
    createBuffers(size.GetWidth(), size.GetHeight());
    restartScene();
}

void niRenderWindow::paint()
{
    if (sceneStale || !buffers[BUFFER_SCENE])
        restartScene();
    else
        overlayAndCompose();
}

void niRenderWindow::restartScene()
{
    sceneStale = false;
    if (!makeCurrent())
        return;
    const wxSize size = canvas->GetClientSize();
    placeView();
    if (fitPending)
        fitCamera();
    renderers.prepareWaiting();
    if (!buffers[BUFFER_SCENE])
        createBuffers(size.GetWidth(), size.GetHeight());
    if (!buffers[BUFFER_SCENE])
        return;
    for (int eye = 0; eye < eyeCount(); ++eye) {
        niFrameBufferObject* scene = getBuffer(BUFFER_SCENE, eye);
        scene->bind();
        startFrame(eye);
        scene->unbind();
    }
    buildDrawLists();
    context.sceneComplete = false;
    previewActive = false;
    if (!context.interacting && needsPreview()) {
        // The preview goes on screen at once and the event loop gets a turn before the
        // first piece of the full drawing.
        drawPreview();
        overlayAndCompose();
        progressiveTimer.StartOnce(kProgressiveDelayMs);
        return;
    }
    progressiveStep();
}

void niRenderWindow::startFrame(int eye)
{
    camera.applyEye(eye);
    drawIntoAttachment();
    // Surfaces leave their own depth test behind (less-or-equal, or the mask off while a scene is
    // incomplete). Every frame starts from the context's first state, so that the grid and axis
    // meet the same way in each frame and in a picture, and the clear reaches the depth buffer.
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    if (frameStart) {
        frameStart->setRenderSettings(renderers.getDefaultSettings());
        frameStart->render(context);
        return;
    }
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// A fit before the first frame would be undone by the first frame's start position, and a canvas
// that has no size yet (a window manager maps and sizes the frame some time after it was shown)
// has nothing to fit into: the fit then waits for the first frame with a size.
void niRenderWindow::fitCamera()
{
    fitPending = true;
    if (!makeCurrent())
        return;
    placeView();
    const std::array<int, 4> viewport = camera.getViewport();
    if (viewport[2] <= 0 || viewport[3] <= 0)
        return;
    fitPending = false;
    RendererList visible;
    renderers.collectRenderers(visible, niRendererCollection::FILTER_RENDERABLE);
    camera.fit(visible);
}

void niRenderWindow::placeView()
{
    if (viewPlaced)
        return;
    const wxSize size = canvas->GetClientSize();
    camera.setViewport(size.GetWidth(), size.GetHeight());
    camera.lookAt(kStartEye, kStartTarget, kStartUp, true);
    viewPlaced = true;
}

bool niRenderWindow::needsPreview() const
{
    return std::any_of(mainList.begin(), mainList.end(),
                       [this](const auto& renderer) { return renderer->pieceableSize() > pieceLength; });
}

void niRenderWindow::drawPreview()
{
    const int eyes = eyeCount();
    for (int eye = 0; eye < eyes; ++eye) {
        niFrameBufferObject* preview = previews[static_cast<std::size_t>(eye)].get();
        getBuffer(BUFFER_SCENE, eye)->copyTo(*preview);
        preview->bind();
        camera.applyEye(eye);
        drawIntoAttachment();
        context.interacting = 1;
        for (const RendererList* list : {&mainList, &secondList}) {
            for (const auto& renderer : *list)
                drawTransformed(*renderer, context);
        }
        manipulators.draw(context, iRenderer::LAYER_SCENE);
        context.interacting = 0;
        preview->unbind();
    }
    previewActive = true;
}

niFrameBufferObject* niRenderWindow::shownScene(int eye) const
{
    niFrameBufferObject* preview = previews[static_cast<std::size_t>(eye)].get();
    return isPreviewShown() && preview ? preview : getBuffer(BUFFER_SCENE, eye);
}

void niRenderWindow::buildDrawLists()
{
    RendererList visible;
    renderers.collectRenderers(visible, niRendererCollection::FILTER_RENDERABLE);
    RendererList main;
    secondList.clear();
    for (const auto& renderer : visible) {
        if (renderer->getLayer() != iRenderer::LAYER_SCENE)
            continue;
        const bool second =
            renderer->getObjectKind() == iRenderer::KIND_SURFACE && translucent && translucent(*renderer);
        (second ? secondList : main).push_back(renderer);
    }
    const std::vector<std::size_t> order = shuffledOrder(main.size());
    mainList.clear();
    for (std::size_t index : order)
        mainList.push_back(main[index]);
    nextIndex = 0;
    nextPiece = 0;
}

void niRenderWindow::progressiveStep()
{
    if (!buffers[BUFFER_SCENE] || displayChanged() || !makeCurrent())
        return;
    stepStart = Clock::now();
    const int eyes = eyeCount();
    DrawPosition stop{mainList.size(), 0};
    for (int eye = 0; eye < eyes; ++eye) {
        niFrameBufferObject* scene = getBuffer(BUFFER_SCENE, eye);
        scene->bind();
        camera.applyEye(eye);
        drawIntoAttachment();
        if (eye == 0 && !context.interacting) {
            stop = drawTimed(double(kBudgetMs) / eyes);
            // The step is over once the driver has drawn its pieces, so that it keeps its budget.
            pieceFence.drain();
        } else {
            drawUntil(stop);
        }
        if (stop.index == mainList.size())
            finishScene();
        manipulators.draw(context, iRenderer::LAYER_SCENE);
        scene->unbind();
    }
    nextIndex = stop.index;
    nextPiece = stop.piece;
    // The preview stays on screen until the scene is complete: composing again would show nothing new.
    if (!isPreviewShown())
        overlayAndCompose();
    if (nextIndex < mainList.size())
        progressiveTimer.StartOnce(kProgressiveDelayMs);
}

niRenderWindow::DrawPosition niRenderWindow::drawTimed(double shareMs)
{
    DrawPosition at{nextIndex, nextPiece};
    while (at.index < mainList.size()) {
        iRenderer& renderer = *mainList[at.index];
        // Its draw would wait for the data it still prepares: the step ends here, and the
        // timer tries again while the event loop runs on.
        if (!renderer.isReadyToDraw())
            return at;
        const std::size_t size = renderer.pieceableSize();
        const bool split = size > 0 && (at.piece > 0 || size > pieceLength);
        const std::size_t length = pieceLengthWithin(shareMs - elapsedMs(stepStart));
        const std::size_t end = split ? std::min(size, at.piece + length) : size;
        const auto pieceStart = Clock::now();
        drawPiece(renderer, at.piece, split ? end : std::numeric_limits<std::size_t>::max());
        // Drivers queue the drawing: the stopwatch sees its pace once the piece before is drawn.
        pieceFence.pieceSent();
        if (split)
            adaptPieceLength(end - at.piece, elapsedMs(pieceStart), size);
        if (split && end < size)
            at.piece = end;
        else
            at = {at.index + 1, 0};
        if (elapsedMs(stepStart) > shareMs)
            return at;
    }
    return at;
}

void niRenderWindow::drawUntil(DrawPosition stop)
{
    constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();
    DrawPosition at{nextIndex, nextPiece};
    for (; at.index < stop.index; at = {at.index + 1, 0})
        drawPiece(*mainList[at.index], at.piece, kAll);
    if (at.index < mainList.size() && at.piece < stop.piece)
        drawPiece(*mainList[at.index], at.piece, stop.piece);
}

void niRenderWindow::drawPiece(iRenderer& renderer, std::size_t begin, std::size_t end)
{
    context.pieceBegin = begin;
    context.pieceEnd = end;
    drawTransformed(renderer, context);
    context.pieceBegin = 0;
    context.pieceEnd = std::numeric_limits<std::size_t>::max();
}

std::size_t niRenderWindow::pieceLengthWithin(double remainingMs) const
{
    // The last piece of a step is cut to the time left, so that the step ends near its share
    // instead of up to a whole piece beyond it; a shortest piece keeps the drawing moving.
    constexpr double kShortestPiece = 0.125;
    const double fraction = std::clamp(remainingMs / kPieceMs, kShortestPiece, 1.0);
    return std::max<std::size_t>(1, static_cast<std::size_t>(double(pieceLength) * fraction));
}

void niRenderWindow::adaptPieceLength(std::size_t drawn, double ms, std::size_t size)
{
    if (ms <= 0.0)
        return;
    // Parts of a surface hidden behind others draw faster than the visible ones: the length grows
    // slowly, so that a run of cheap pieces cannot make the next visible piece overrun the budget.
    const double length = std::min(double(drawn) * kPieceMs / ms, double(pieceLength) * 1.5);
    // Each piece costs the driver a little of its own: a surface of many pieces may have longer ones.
    const std::size_t longest = std::clamp(size / kManyPieces, kLongestPiece, 2 * kLongestPiece);
    pieceLength = std::max<std::size_t>(1, static_cast<std::size_t>(std::min(length, double(longest))));
}

void niRenderWindow::completeScene()
{
    if (context.sceneComplete || !buffers[BUFFER_SCENE] || displayChanged() || !makeCurrent())
        return;
    progressiveTimer.Stop();
    const DrawPosition end{mainList.size(), 0};
    for (int eye = 0; eye < eyeCount(); ++eye) {
        niFrameBufferObject* scene = getBuffer(BUFFER_SCENE, eye);
        scene->bind();
        camera.applyEye(eye);
        drawIntoAttachment();
        drawUntil(end);
        finishScene();
        manipulators.draw(context, iRenderer::LAYER_SCENE);
        scene->unbind();
    }
    nextIndex = end.index;
    nextPiece = end.piece;
    overlayAndCompose();
}

void niRenderWindow::finishScene()
{
    for (const auto& renderer : secondList)
        drawTransformed(*renderer, context);
    context.sceneComplete = true;
    previewActive = false;
    camera.render(context);
}

void niRenderWindow::overlayAndCompose()
{
    if (!buffers[BUFFER_SCENE] || displayChanged() || !makeCurrent())
        return;
    const int eyes = eyeCount();
    for (int eye = 0; eye < eyes; ++eye)
        drawOverlay(eye);
    for (int eye = 0; eye < eyes; ++eye)
        compose(eye);
    canvas->SwapBuffers();
}

void niRenderWindow::redrawOverlay()
{
    // Before the first scene there is nothing to compose over: a full paint follows anyway.
    if (!buffers[BUFFER_SCENE])
        refresh();
    else
        overlayAndCompose();
}

void niRenderWindow::drawOverlay(int eye)
{
    drawOverlayInto(*getBuffer(BUFFER_OVERLAY, eye), eye);
}

void niRenderWindow::drawOverlayInto(niFrameBufferObject& overlay, int eye)
{
    overlay.bind();
    camera.applyEye(eye);
    drawIntoAttachment();
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    RendererList visible;
    renderers.collectRenderers(visible, niRendererCollection::FILTER_RENDERABLE);
    for (const auto& renderer : visible) {
        if (renderer->getLayer() == iRenderer::LAYER_OVERLAY)
            drawTransformed(*renderer, context);
    }
    // The rectangle and the brush outline follow the mouse without the scene being drawn again.
    if (selector)
        selector->drawFeedback();
    if (toolbar)
        toolbar->render(context);
    manipulators.draw(context, iRenderer::LAYER_OVERLAY);
    glEnable(GL_DEPTH_TEST);
    overlay.unbind();
}

bool niRenderWindow::drawFinals(niFrameBufferObject& scene, niFrameBufferObject* spare, int eye)
{
    RendererList finals;
    renderers.collectRenderers(finals, niRendererCollection::FILTER_RENDERABLE);
    finals.erase(std::remove_if(finals.begin(), finals.end(),
                                [](const auto& r) { return r->getLayer() != iRenderer::LAYER_FINAL; }),
                 finals.end());
    const iManipulator* tool = manipulators.getActive();
    const bool toolFinal = tool && tool->getLayer() == iRenderer::LAYER_FINAL;
    if (!spare || (finals.empty() && !toolFinal))
        return false;
    scene.copyTo(*spare);
    scene.bind();
    camera.applyEye(eye);
    drawIntoAttachment();
    for (const auto& renderer : finals)
        drawTransformed(*renderer, context);
    manipulators.draw(context, iRenderer::LAYER_FINAL);
    scene.unbind();
    return true;
}

void niRenderWindow::compose(int eye)
{
    niFrameBufferObject* scene = shownScene(eye);
    niFrameBufferObject* spare = getBuffer(BUFFER_SPARE, eye);
    const bool copied = drawFinals(*scene, spare, eye);
    glDrawBuffer(stereoActive ? (eye == 0 ? GL_BACK_LEFT : GL_BACK_RIGHT) : GL_BACK);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    showBuffer(*scene, false);
    // The finals are drawn over the scene for this frame only.
    if (copied)
        spare->copyTo(*scene);
    showBuffer(*getBuffer(BUFFER_OVERLAY, eye), true);
}

void niRenderWindow::showBuffer(const niFrameBufferObject& buffer, bool blend)
{
    glPushAttrib(GL_ENABLE_BIT | GL_VIEWPORT_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT);
    glViewport(0, 0, buffer.getWidth(), buffer.getHeight());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, buffer.getColourTexture());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    if (blend) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-1.0f, -1.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glBindTexture(GL_TEXTURE_2D, 0);
    glPopAttrib();
}

std::shared_ptr<niTypes::niImage<unsigned char>> niRenderWindow::drawPicture(int width, int height,
                                                                             bool withOverlay, bool withAlpha)
{
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide || !makeCurrent())
        return nullptr;
    GLint largestTexture = 0;
    GLint largestViewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largestTexture);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, largestViewport);
    if (width > std::min(largestTexture, largestViewport[0]) ||
        height > std::min(largestTexture, largestViewport[1]))
        return nullptr;
    const niTypes::niMatrix4d projection = camera.getProjectionMatrix();
    const std::array<int, 4> viewport = camera.getViewport();
    // The camera takes the picture's size as a resize of the view would give it.
    pictureSize = wxSize(width, height);
    camera.setViewport(width, height);
    constexpr int kind = niFrameBufferObject::KIND_TEXTURE;
    niFrameBufferObject scene(width, height, kind, true), spare(width, height, kind, true);
    niFrameBufferObject overlay(width, height, kind, false), picture(width, height, kind, false);

    // The scene whole, in the order the view draws it step by step.
    scene.bind();
    startFrame(0);
    for (const RendererList* list : {&mainList, &secondList}) {
        for (const auto& renderer : *list)
            drawTransformed(*renderer, context);
    }
    camera.render(context);
    manipulators.draw(context, iRenderer::LAYER_SCENE);
    scene.unbind();
    drawFinals(scene, &spare, 0);
    if (withOverlay)
        drawOverlayInto(overlay, 0);

    picture.bind();
    drawIntoAttachment();
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    showBuffer(scene, false);
    if (withOverlay)
        showBuffer(overlay, true);
    picture.unbind();
    auto image = picture.readPixels(withAlpha);

    pictureSize = wxSize();
    camera.setViewport(viewport[2], viewport[3]);
    camera.setProjectionMatrix(projection);
    return image;
}

void niRenderWindow::doubleClickPick(wxMouseEvent& event)
{
    niTypes::niPoint3<float> point;
    context.pointValid = selector ? selector->pointUnderCursor(event.GetX(), event.GetY(), point)
                                  : pickPoint(event.GetX(), event.GetY(), point);
    if (context.pointValid)
        context.pickedPoint = point;
    if (!event.GetSkipped())
        dispatchMouse(&niMouseListener::onLeftDClick, event);
    restartScene();
}

bool niRenderWindow::pickPoint(int x, int y, niTypes::niPoint3<float>& point)
{
    completeScene();
    niFrameBufferObject* scene = getBuffer(BUFFER_SCENE, 0);
    const std::array<int, 4> viewport = camera.getViewport();
    if (!scene || x < viewport[0] || y < 0 || x >= viewport[0] + viewport[2] || y >= viewport[3] ||
        !makeCurrent())
        return false;
    const int row = viewport[3] - 1 - y;
    if (row < viewport[1])
        return false;
    float depth = 1.0f;
    scene->bind();
    glReadPixels(x, row, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    scene->unbind();
    if (depth == 1.0f)
        return false;
    const niTypes::niMatrix4d& projection =
        stereoActive ? camera.getEyeProjection(0) : camera.getProjectionMatrix();
    const auto world = unprojectFromWindow({double(x), double(row), double(depth)},
                                           camera.getModelViewMatrix(), projection, viewport);
    point = {float(world[0]), float(world[1]), float(world[2])};
    return true;
}

} // namespace niControls
