#pragma once

#include "geometry/niSurface.h"
#include "view/iRenderer.h"

#include <memory>
#include <string>
#include <vector>

// A renderer that draws nothing and records the calls the collection makes on it.
class TestRenderer : public niControls::iRenderer
{
  public:
    explicit TestRenderer(std::vector<std::string>* log = nullptr, std::string tag = {})
        : calls(log), name(std::move(tag))
    {
    }

    void render(niControls::RenderContext&) override {}
    void prepareResources() override { record("prepare"); }
    void releaseResources() override { record("release"); }

    void setKind(int kind) { objectKind = kind; }

  private:
    void record(const char* what)
    {
        if (calls)
            calls->push_back(std::string(what) + " " + name);
    }

    std::vector<std::string>* calls;
    std::string name;
};

// The renderer of an axis-aligned box surface (8 vertices, 12 triangles) with a transform.
class BoxRenderer : public niControls::iRenderer
{
  public:
    BoxRenderer(const niTypes::niPoint3<float>& min, const niTypes::niPoint3<float>& max);

    void render(niControls::RenderContext&) override {}
    niTypes::niMatrix4d getTransform() const override { return transform; }
    void setTransform(const niTypes::niMatrix4d& value) override { transform = value; }
    bool getBoundingBox(niTypes::niBox3f& box) const override;
    std::shared_ptr<niTypes::niSurface> getSurface() const override { return surface; }

    void setKind(int kind) { objectKind = kind; }

    // The eight corners in world coordinates.
    std::vector<niTypes::niPoint3<float>> worldCorners() const;

  private:
    std::shared_ptr<niTypes::niSurface> surface;
    niTypes::niMatrix4d transform;
};

// A surface renderer of the given vertices (no triangles) and transform, with their box.
class VertexRenderer : public niControls::iRenderer
{
  public:
    explicit VertexRenderer(std::vector<niTypes::niPoint3<float>> vertices,
                            const niTypes::niMatrix4d& placed = {});

    void render(niControls::RenderContext&) override {}
    std::shared_ptr<niTypes::niSurface> getSurface() const override { return surface; }
    niTypes::niMatrix4d getTransform() const override { return transform; }
    bool getBoundingBox(niTypes::niBox3f& box) const override;

  private:
    std::shared_ptr<niTypes::niSurface> surface;
    niTypes::niMatrix4d transform;
};

// The vertices of a closed bottle centred at the origin along an axis (0 x, 1 y, 2 z): rings of
// twelve, a body of the given radius and, towards the positive end, a neck a fifth of the length
// long and a third of the radius wide. Seen end-on from the neck's side, the body is wider in the
// view than the neck although it lies farther away.
std::vector<niTypes::niPoint3<float>> bottleVertices(float length, float radius, int axis);
