// Shader sources of the GL renderer: one GLSL ES 3.00 body per stage, turned
// into each shader role by defines, behind a prelude for desktop GL 3.3 core
// or for OpenGL ES 3.0 / WebGL2.
#pragma once

#include <string>

#include "platform/render.h"

namespace engine::gl {

// Vertex attribute slots shared by the shaders and the vertex layouts.
enum AttributeSlot : unsigned {
    kPosition = 0,
    kNormal = 1,
    kColor = 2,
    kUv0 = 3,
    kUv1 = 4,
    kModelRow0 = 5,  // then rows 1 and 2 in slots 6 and 7
    kNormalRow0 = 8, // then rows 1 and 2 in slots 9 and 10
    kInstanceColor = 11,
    kUvTransform = 12,
    kAttributeCount = 13,
};

// What one program is built for: the role, the lighting path and the
// textures it samples. A material without a texture samples none (the
// shader takes plain white instead), which on a software rasteriser is most
// of the cost of a pixel.
struct ShaderVariant {
    ShaderRole role = ShaderRole::StandardLit;
    bool vertexLit = false;
    bool mainTexture = true;
    bool detailTexture = true;
};

std::string VertexShaderSource(bool gles, const ShaderVariant& variant);
std::string FragmentShaderSource(bool gles, const ShaderVariant& variant);
// Both textures sampled.
std::string VertexShaderSource(bool gles, ShaderRole role, bool vertexLit);
std::string FragmentShaderSource(bool gles, ShaderRole role, bool vertexLit);

}  // namespace engine::gl
