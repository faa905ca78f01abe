#include "toolbar/niAxis.h"

#include "toolbar/niFont.h"
#include "toolbar/niGlyphLists.h"
#include "toolbar/niPixelScale.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace niControls {

namespace {

// Per axis x, y, z: its colour and the rotation that turns a cone along +z onto it.
constexpr float kAxisColours[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
constexpr float kConeRotations[3][4] = {
    {90.0f, 0.0f, 1.0f, 0.0f}, {-90.0f, 1.0f, 0.0f, 0.0f}, {-90.0f, 0.0f, 0.0f, 1.0f}};
constexpr const char* kLabels[3] = {"x", "y", "z"};
// Label places as fractions of the axis length.
constexpr float kLabelPlaces[3][3] = {{0.95f, 0.05f, 0.0f}, {0.05f, 0.95f, 0.0f}, {0.05f, 0.0f, 0.95f}};

// A cone of the given base radius and height whose base sits at distance along the axis,
// drawn at half size.
void drawCone(GLUquadric* quadric, int axis, float distance, double radius, double height)
{
    glColor3fv(kAxisColours[axis]);
    glPushMatrix();
    float offset[3] = {0.0f, 0.0f, 0.0f};
    offset[axis] = distance;
    glTranslatef(offset[0], offset[1], offset[2]);
    glRotatef(kConeRotations[axis][0], kConeRotations[axis][1], kConeRotations[axis][2],
              kConeRotations[axis][3]);
    glScalef(0.5f, 0.5f, 0.5f);
    gluCylinder(quadric, radius, 0.0, height, 25, 5);
    glPopMatrix();
}

void drawAxisLines(float length)
{
    glBegin(GL_LINES);
    for (int axis = 0; axis < 3; ++axis) {
        float end[3] = {0.0f, 0.0f, 0.0f};
        end[axis] = length;
        glColor3fv(kAxisColours[axis]);
        glVertex3f(0.0f, 0.0f, 0.0f);
        glVertex3fv(end);
    }
    glEnd();
}

} // namespace

niAxis::niAxis() : labelFont(niMakeFont("Arial", 14))
{
    objectKind = kObjectKind;
}

void niAxis::render(RenderContext& context)
{
    GLUquadric* quadric = gluNewQuadric();
    if (!quadric)
        return;
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glShadeModel(GL_SMOOTH);
    glLineWidth(1.0f);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    if (context.pointValid)
        drawCentreMarker(quadric, context.pickedPoint);
    drawAxes(quadric);
    gluDeleteQuadric(quadric);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
}

void niAxis::drawCentreMarker(GLUquadric* quadric, const niTypes::niPoint3<float>& centre) const
{
    const double scale = niPixelScaleAt(centre);
    if (!std::isfinite(scale) || scale <= 0.0)
        return;
    const float armLength = static_cast<float>(15.0 / scale);
    glPushMatrix();
    glTranslatef(centre.x, centre.y, centre.z);
    glColor4f(0.3f, 0.3f, 0.3f, 0.5f);
    // Close up the formula gives fewer than four slices, which draw no sphere at all.
    const int slices = std::max(4, static_cast<int>(10.0 / scale));
    gluSphere(quadric, 2.0 / scale, slices, slices);
    drawAxisLines(armLength);
    for (int axis = 0; axis < 3; ++axis)
        drawCone(quadric, axis, armLength, 3.0 / scale, 7.0 / scale);
    glPopMatrix();
}

void niAxis::drawAxes(GLUquadric* quadric) const
{
    const float coneHeight = axisLength / 5.0f;
    glLineWidth(2.0f);
    drawAxisLines(axisLength);
    for (int axis = 0; axis < 3; ++axis) {
        drawCone(quadric, axis, axisLength - coneHeight / 2.0f, coneHeight * 0.25, coneHeight);
        glColor3f(0.0f, 0.0f, 0.0f);
        niDraw3DText(kLabels[axis], kLabelPlaces[axis][0] * axisLength, kLabelPlaces[axis][1] * axisLength,
                     kLabelPlaces[axis][2] * axisLength, &labelFont);
    }
}

} // namespace niControls
