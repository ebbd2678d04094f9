/*
 * Draws solid polygons at once, straight from the caller's points, with one shared uniform-colour
 * program. A function-local Primitives record holds the program and its uniform locations;
 * lazy_init fills it on first use, and ccDrawFree empties it so that the next drawing fetches the
 * program and locations again.
 */
#include "draw_nodes/CCDrawingPrimitives.h"

#include "CCDirector.h"
#include "cocoa/CCRefPtr.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"

namespace cc {

// The points go to GL as they are: two floats each.
static_assert(sizeof(CCPoint) == 2 * sizeof(GLfloat), "points are passed to GL unchanged");

namespace {

// The shared state of these functions; initialised tells whether shader and the two locations are
// current.
struct Primitives {
    bool initialised = false;
    CCRefPtr<CCGLProgram> shader;
    GLint colorLocation = -1;
    GLint pointSizeLocation = -1;
};

Primitives& primitives()
{
    static Primitives state;
    return state;
}

void lazy_init()
{
    Primitives& p = primitives();
    if (p.initialised)
        return;
    p.shader.reset(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_Position_uColor));
    // Looked up once per lazy_init and kept until ccDrawFree.
    p.colorLocation = glGetUniformLocation(p.shader->getProgram(), "u_color");
    p.pointSizeLocation = glGetUniformLocation(p.shader->getProgram(), "u_pointSize");
    p.initialised = true;
}

} // namespace

void ccDrawFree()
{
    Primitives& p = primitives();
    p.shader.reset();
    p.initialised = false;
}

void ccDrawSolidPoly(const CCPoint* poli, unsigned int numberOfPoints, ccColor4F color)
{
    lazy_init();
    Primitives& p = primitives();
    p.shader->use();
    p.shader->setUniformsForBuiltins();
    // The colour's four floats are read from &color.r onwards.
    p.shader->setUniformLocationWith4fv(p.colorLocation, &color.r, 1);

    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position);
    // The points are client memory: a bound array buffer would turn them into an offset.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, poli);
    glDrawArrays(GL_TRIANGLE_FAN, 0, static_cast<GLsizei>(numberOfPoints));
    g_uNumberOfDraws++;
}

void ccDrawSolidRect(CCPoint origin, CCPoint destination, ccColor4F color)
{
    // Corners in order around the rectangle, so the fan from origin gives two triangles.
    const CCPoint vertices[] = {origin, CCPoint(destination.x, origin.y), destination,
                                CCPoint(origin.x, destination.y)};
    ccDrawSolidPoly(vertices, 4, color);
}

} // namespace cc
