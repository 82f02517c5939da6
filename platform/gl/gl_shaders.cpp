// Shader sources: the shared GLSL ES 3.00 bodies and the per-role defines.
#include "platform/gl/gl_shaders.h"

namespace engine::gl {

namespace {

// Lighting: ambient plus one directional light (Lambert); the specular roles
// add a Blinn-Phong highlight. Fog is linear in the distance to the eye.
// Per-pixel lighting is the default; VERTEX_LIT moves it to the vertices,
// the cheap path of low graphics quality.
constexpr const char* kVertexBody = R"GLSL(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv0;
layout(location = 4) in vec2 a_uv1;
layout(location = 5) in vec4 i_model0;
layout(location = 6) in vec4 i_model1;
layout(location = 7) in vec4 i_model2;
layout(location = 8) in vec4 i_normal0;
layout(location = 9) in vec4 i_normal1;
layout(location = 10) in vec4 i_normal2;
layout(location = 11) in vec4 i_color;
layout(location = 12) in vec4 i_uvTransform;

uniform mat4 u_viewProjection;
uniform vec3 u_eye;
uniform vec3 u_toLight;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_fog;  // start, 1 / (end - start), 1 when fog applies

out vec4 v_color;
#ifdef MAIN_TEXTURE
out vec2 v_uv0;
#endif
#ifdef DETAIL_TEXTURE
out vec2 v_uv1;
#endif
out float v_fogDistance;
#ifdef LIT
#ifdef VERTEX_LIT
out vec3 v_diffuse;
#ifdef SPECULAR
out vec3 v_specular;
#endif
#else
out vec3 v_normal;
out vec3 v_toEye;
#endif
#endif

void main() {
    vec4 p = vec4(a_position, 1.0);
    vec3 world = vec3(dot(i_model0, p), dot(i_model1, p), dot(i_model2, p));
    gl_Position = u_viewProjection * vec4(world, 1.0);
    v_color = a_color * i_color;
#ifdef MAIN_TEXTURE
    v_uv0 = a_uv0 * i_uvTransform.xy + i_uvTransform.zw;
#endif
#ifdef DETAIL_TEXTURE
    v_uv1 = a_uv1;
#endif
    vec3 toEye = u_eye - world;
    v_fogDistance = length(toEye);
#ifdef LIT
    vec3 n = normalize(vec3(dot(i_normal0.xyz, a_normal), dot(i_normal1.xyz, a_normal), dot(i_normal2.xyz, a_normal)));
#ifdef VERTEX_LIT
    v_diffuse = u_ambient + u_lightColor * max(dot(n, u_toLight), 0.0);
#ifdef SPECULAR
    vec3 h = normalize(u_toLight + normalize(toEye));
    v_specular = u_lightColor * (0.6 * pow(max(dot(n, h), 0.0), 24.0));
#endif
#else
    v_normal = n;
    v_toEye = toEye;
#endif
#endif
}
)GLSL";

// Both stages take the same Prelude, so the in variables here sit behind the same defines as the
// out variables of kVertexBody; change a varying in both bodies or the program won't link.
// Lighting multiplies the base, the highlight and reflection are added, the tone curve follows for
// lit roles, and fog comes last so far surfaces reach the exact fog colour. Tone example: a
// channel of 1.32 gives over = 0.64 / 0.32 = 2, so 0.68 + 0.32 * 2 / 3 = about 0.89. Fog example:
// start 50 and end 150 at distance 100 give 50 * 0.01 = 0.5.
constexpr const char* kFragmentBody = R"GLSL(
uniform sampler2D u_mainTexture;
uniform sampler2D u_detailTexture;
uniform vec3 u_toLight;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_fog;
uniform vec3 u_fogColor;

in vec4 v_color;
#ifdef MAIN_TEXTURE
in vec2 v_uv0;
#endif
#ifdef DETAIL_TEXTURE
in vec2 v_uv1;
#endif
in float v_fogDistance;
#ifdef LIT
#ifdef VERTEX_LIT
in vec3 v_diffuse;
#ifdef SPECULAR
in vec3 v_specular;
#endif
#else
in vec3 v_normal;
in vec3 v_toEye;
#endif
#endif

layout(location = 0) out vec4 o_color;

void main() {
    // A texture the material does not have is plain white.
#ifdef MAIN_TEXTURE
    vec4 mainTexel = texture(u_mainTexture, v_uv0);
#else
    const vec4 mainTexel = vec4(1.0);
#endif
#ifdef DETAIL_TEXTURE
    vec4 detail = texture(u_detailTexture, v_uv1);
#else
    const vec4 detail = vec4(1.0);
#endif
#ifdef REFLECTIVE
    // The main texture is a reflection strip that the game scrolls by its
    // offset; the paint is the colour.
    vec4 base = v_color * detail;
#else
    vec4 base = v_color * mainTexel * detail;
#endif
    vec3 rgb = base.rgb;
#ifdef LIT
#ifdef VERTEX_LIT
    vec3 diffuse = v_diffuse;
#ifdef SPECULAR
    vec3 specular = v_specular;
#else
    const vec3 specular = vec3(0.0);
#endif
#else
    vec3 n = normalize(v_normal);
    vec3 diffuse = u_ambient + u_lightColor * max(dot(n, u_toLight), 0.0);
    vec3 specular = vec3(0.0);
#ifdef SPECULAR
    vec3 h = normalize(u_toLight + normalize(v_toEye));
    specular = u_lightColor * (0.6 * pow(max(dot(n, h), 0.0), 24.0));
#endif
#endif
    rgb = rgb * diffuse + specular;
#endif
#ifdef REFLECTIVE
    rgb += mainTexel.rgb * (0.45 * mainTexel.a);
#endif
#ifdef LIT
    // Tone: lit colours up to the knee stay as they are; above it they roll
    // off smoothly toward white instead of clipping, so a white or pale
    // paint under the strong sun and ambient light keeps its shading (the
    // lit top brighter than the sides, the sides than the shade).
    const float knee = 0.68;
    vec3 over = max(rgb - knee, 0.0) / (1.0 - knee);
    rgb = min(rgb, vec3(knee)) + (1.0 - knee) * over / (over + 1.0);
#endif
    float fog = u_fog.z * clamp((v_fogDistance - u_fog.x) * u_fog.y, 0.0, 1.0);
#ifdef ADDITIVE
    // Added light fades to nothing in the fog.
    o_color = vec4(rgb * (1.0 - fog), base.a);
#else
    o_color = vec4(mix(rgb, u_fogColor, fog), base.a);
#endif
}
)GLSL";

// Turns a variant into the text that precedes either shader body. The bodies test these names with
// #ifdef alone, so leaving a define out is what switches a feature off; defining it as 0 would
// still turn it on.
std::string Prelude(bool gles, const ShaderVariant& variant) {
    const ShaderRole role = variant.role;
    // The #version directive has to come before everything else in the source, so all defines are
    // appended after it. ES fragment shaders have no default float precision, hence the highp
    // line; it also matches the vertex stage's default, which ES needs for uniforms declared in
    // both stages, such as u_fog and u_toLight.
    std::string s = gles ? "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n"
                         : "#version 330 core\n";
    // VERTEX_LIT is nested because the bodies look at it only inside LIT blocks: for an unlit
    // role, vertexLit true and false yield the same source.
    if (IsLit(role)) {
        s += "#define LIT 1\n";
        if (variant.vertexLit) s += "#define VERTEX_LIT 1\n";
    }
    // Without these defines the matching UV varyings disappear from both stages and the fragment
    // body uses a constant white texel, so the multiplication by it changes nothing.
    if (variant.mainTexture) s += "#define MAIN_TEXTURE 1\n";
    if (variant.detailTexture) s += "#define DETAIL_TEXTURE 1\n";
    // ReflectiveSpecular gets SPECULAR as well as REFLECTIVE: it keeps the highlight, while its
    // main texture is added on top of the shaded colour instead of tinting it.
    if (role == ShaderRole::ReflectiveSpecular || role == ShaderRole::Specular) s += "#define SPECULAR 1\n";
    if (role == ShaderRole::ReflectiveSpecular) s += "#define REFLECTIVE 1\n";
    // Affects only the fog step: the colour is scaled by 1 - fog instead of mixed toward
    // u_fogColor, since adding the fog colour would brighten what lies behind.
    if (role == ShaderRole::Additive) s += "#define ADDITIVE 1\n";
    return s;
}

}  // namespace

// Build both stages of one program with equal gles and variant values, or their varyings may not
// match.
std::string VertexShaderSource(bool gles, const ShaderVariant& variant) { return Prelude(gles, variant) + kVertexBody; }

std::string FragmentShaderSource(bool gles, const ShaderVariant& variant) {
    return Prelude(gles, variant) + kFragmentBody;
}

// The initialiser follows the field order of ShaderVariant: role, vertexLit, mainTexture,
// detailTexture. Reordering those fields, or inserting one before the two flags, changes what the
// two true values mean here.
std::string VertexShaderSource(bool gles, ShaderRole role, bool vertexLit) {
    return VertexShaderSource(gles, ShaderVariant{role, vertexLit, true, true});
}

// Pairs with the vertex overload above: both switch on the two textures, so the UV varyings line
// up.
std::string FragmentShaderSource(bool gles, ShaderRole role, bool vertexLit) {
    return FragmentShaderSource(gles, ShaderVariant{role, vertexLit, true, true});
}

}  // namespace engine::gl
