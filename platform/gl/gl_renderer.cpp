// The OpenGL renderer: uploads meshes and textures when their version
// changes, streams the render queue's instances and dynamic geometry once a
// frame, and issues one draw call per batch of the queue.
#include "platform/gl/gl_renderer.h"

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <array>
#include <cstddef>
#include <unordered_map>

#include "platform/gl/gl_shaders.h"
#include "platform/image.h"
#include "platform/mip_chain.h"
#include "platform/render_queue.h"

namespace engine {

namespace {

// Two walks over the caches for dead entries are cheap but needless each frame. At 60 frames a
// second the sweep comes about every five seconds, so the GPU copy of a dropped mesh or texture
// can outlive it by up to 300 frames.
constexpr std::uint64_t kCacheSweepFrames = 300;

// One slot of the programs_ table, built on first use. tried with id 0 marks a variant that failed
// to build, so its batches are skipped without compiling it again. A location of -1 is legal:
// OpenGL ignores writes to it, so uniforms that a variant does not use need no check.
struct Program {
    GLuint id = 0;
    bool tried = false;
    GLint viewProjection = -1, eye = -1, toLight = -1, lightColor = -1, ambient = -1, fog = -1, fogColor = -1;
    // Zero matches no pass, because DrawPass raises passSerial_ before it draws; a fresh program
    // therefore gets its uniforms on first use.
    std::uint64_t passSerial = 0;  // the pass whose uniforms it holds
};

// The weak owner does not keep the mesh alive. It tells whether the address used as the map key
// still belongs to the mesh that was uploaded.
struct MeshEntry {
    std::weak_ptr<Mesh> owner;
    DataVersion version = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

// The offscreen picture that cameras with a render scale below 1 draw into.
struct ScaledTarget {
    // The attachments are renderbuffers, which cannot be sampled by a shader; the picture leaves
    // here by a blit.
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    bool complete = false;
};

// Works like MeshEntry: the entry is current while its owner lives and the versions agree.
struct TextureEntry {
    std::weak_ptr<const Texture> owner;
    DataVersion version = 0;
    GLuint id = 0;
};

// Returns a shader that the caller must delete, or 0 with the driver's message in log. A message
// longer than the buffer is cut off.
GLuint CompileStage(GLenum stage, const std::string& source, std::string& log) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buffer[2048];
        GLsizei length = 0;
        glGetShaderInfoLog(shader, sizeof buffer, &length, buffer);
        log.assign(buffer, static_cast<std::size_t>(length));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Sets the pointers of the vertex layout shared by meshes and the dynamic
// buffer (DynamicVertex) on the bound VAO and array buffer.
void SetVertexLayout() {
    // Mesh uploads must use DynamicVertex too, as MeshFor does through its scratch vertices. Each
    // pointer call records the array buffer bound at that moment, so the buffer must be bound
    // first and may be unbound later.
    const auto stride = static_cast<GLsizei>(sizeof(DynamicVertex));
    // With a buffer bound, OpenGL takes the pointer argument as a byte offset into it.
    auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(gl::kPosition);
    glVertexAttribPointer(gl::kPosition, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(DynamicVertex, position)));
    glEnableVertexAttribArray(gl::kNormal);
    glVertexAttribPointer(gl::kNormal, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(DynamicVertex, normal)));
    glEnableVertexAttribArray(gl::kColor);
    glVertexAttribPointer(gl::kColor, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(DynamicVertex, color)));
    glEnableVertexAttribArray(gl::kUv0);
    glVertexAttribPointer(gl::kUv0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(DynamicVertex, uv0)));
    glEnableVertexAttribArray(gl::kUv1);
    glVertexAttribPointer(gl::kUv1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(DynamicVertex, uv1)));
}

// Points the per-instance slots of the bound VAO at one batch's instances.
void SetInstancePointers(GLuint instanceBuffer, std::size_t firstInstance) {
    // The batch's start goes into the pointers because OpenGL ES 3.0 has no instanced draw with a
    // base instance. For firstInstance 10, slot 0 starts at 10 * sizeof(InstanceData) and the draw
    // still counts its instances from 0.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    const std::size_t base = firstInstance * sizeof(InstanceData);
    auto at = [&](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    // The order here is the order of the attribute slots: entry i feeds kModelRow0 + i. A new or
    // moved field needs the same change in the slot numbers and in both loops that run to 8.
    const std::size_t offsets[8] = {
        offsetof(InstanceData, modelRow0),  offsetof(InstanceData, modelRow1),  offsetof(InstanceData, modelRow2),
        offsetof(InstanceData, normalRow0), offsetof(InstanceData, normalRow1), offsetof(InstanceData, normalRow2),
        offsetof(InstanceData, color),      offsetof(InstanceData, uvScaleOffset),
    };
    for (unsigned i = 0; i < 8; ++i)
        glVertexAttribPointer(gl::kModelRow0 + i, 4, GL_FLOAT, GL_FALSE, stride, at(offsets[i]));
}

// Per-instance values for draws without instances: identity placement,
// white, untouched texture coordinates.
void SetInstanceConstants() {
    // These are current attribute values, read because the dynamic VAO leaves the instance arrays
    // disabled. The last one is a scale of 1, 1 with an offset of 0, 0.
    glVertexAttrib4f(gl::kModelRow0 + 0, 1, 0, 0, 0);
    glVertexAttrib4f(gl::kModelRow0 + 1, 0, 1, 0, 0);
    glVertexAttrib4f(gl::kModelRow0 + 2, 0, 0, 1, 0);
    glVertexAttrib4f(gl::kNormalRow0 + 0, 1, 0, 0, 0);
    glVertexAttrib4f(gl::kNormalRow0 + 1, 0, 1, 0, 0);
    glVertexAttrib4f(gl::kNormalRow0 + 2, 0, 0, 1, 0);
    glVertexAttrib4f(gl::kInstanceColor, 1, 1, 1, 1);
    glVertexAttrib4f(gl::kUvTransform, 1, 1, 0, 0);
}

// Grows a buffer object to hold `bytes` and fills it (orphaning the old
// storage, so the driver need not wait for draws still reading it).
void Stream(GLenum target, GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes) {
    // An index buffer's binding is stored in the bound VAO, so the caller must have the right VAO
    // bound when target is GL_ELEMENT_ARRAY_BUFFER.
    glBindBuffer(target, buffer);
    if (bytes > capacity) {
        // Starting from 64 KiB keeps the doubling from looping forever at a capacity of 0, where
        // instanceCapacity_ begins. A request for 200 KiB goes 64, 128, 256 and allocates 256 KiB;
        // the buffer does not shrink again.
        std::size_t grown = capacity ? capacity : 64 * 1024;
        while (grown < bytes) grown *= 2;
        capacity = grown;
    }
    // Passing null at full capacity gives the buffer new storage even when it has not grown; only
    // the used part is then filled.
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Render drives everything: the queue is built from the scene, its data streamed, and each pass
// draws its batches with programs, meshes and textures looked up in caches that fill on first use.
// The caches hold raw OpenGL names, so the same context must be current from construction to
// destruction.
class GlRendererImpl final : public GlRenderer {
public:
    explicit GlRendererImpl(GlRendererOptions options) : options_(options) {
        // glGetString gives null when it fails, and a std::string must not be built from null.
        const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        deviceName_ = name ? name : "OpenGL";

        glGenVertexArrays(1, &dynamicVao_);
        glGenBuffers(1, &dynamicVbo_);
        glGenBuffers(1, &dynamicIbo_);
        glGenBuffers(1, &instanceVbo_);
        // The VAO remembers the vertex layout and both buffers by name. Stream later replaces the
        // storage under the same names, so this setup is needed only once.
        glBindVertexArray(dynamicVao_);
        glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
        glBufferData(GL_ARRAY_BUFFER, 64 * 1024, nullptr, GL_STREAM_DRAW);
        dynamicVboCapacity_ = 64 * 1024;
        SetVertexLayout();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIbo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, 64 * 1024, nullptr, GL_STREAM_DRAW);
        dynamicIboCapacity_ = 64 * 1024;
        glBindVertexArray(0);

        // Plain white for materials without a texture, so one shader serves both.
        const std::uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // An error raised by the setup above shows up here and makes Ready() false from the start.
        ready_ = glGetError() == GL_NO_ERROR;
    }

    ~GlRendererImpl() override {
        for (auto& [mesh, e] : meshes_) DeleteMesh(e);
        for (auto& [texture, e] : textures_) glDeleteTextures(1, &e.id);
        for (auto& byRole : programs_)
            for (auto& byLighting : byRole)
                for (auto& byMain : byLighting)
                    for (Program& p : byMain)
                        if (p.id) glDeleteProgram(p.id);
        glDeleteTextures(1, &white_);
        glDeleteBuffers(1, &dynamicVbo_);
        glDeleteBuffers(1, &dynamicIbo_);
        glDeleteBuffers(1, &instanceVbo_);
        glDeleteVertexArrays(1, &dynamicVao_);
        if (scaledTarget_.fbo) {
            glDeleteFramebuffers(1, &scaledTarget_.fbo);
            glDeleteRenderbuffers(1, &scaledTarget_.color);
            glDeleteRenderbuffers(1, &scaledTarget_.depth);
        }
    }

    // Takes effect at the next Render or ReadPixels, which bind the framebuffer themselves.
    void SetFramebuffer(unsigned framebuffer) override { options_.framebuffer = framebuffer; }
    std::string DeviceName() const override { return deviceName_; }
    const GlFrameStats& LastFrame() const override { return stats_; }
    bool Ready() const override { return ready_; }

    // Fills rgba with four bytes a pixel, rows from the bottom up as OpenGL delivers them; 1280 by
    // 720 gives 3,686,400 bytes. An empty size returns false and leaves rgba as it was.
    bool ReadPixels(int x, int y, int width, int height, std::vector<std::uint8_t>& rgba) override {
        if (width <= 0 || height <= 0) return false;
        rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, options_.framebuffer);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return glGetError() == GL_NO_ERROR;
    }

    void Render(Scene& scene) override {
        // Kept only for the length of this call, so that Fail and MeshFor can write to the scene's
        // log.
        scene_ = &scene;
        // A new frame number also makes UseProgram bind its program afresh, whatever was bound
        // between frames.
        ++frame_;
        queue_.Build(scene);
        stats_ = {};
        stats_.cameras = queue_.Passes().size();
        stats_.items = queue_.Items().size();

        // The whole frame's data is uploaded once, before the first draw; batches then pick out
        // their share by firstInstance or firstIndex.
        const auto instances = queue_.Instances();
        const auto vertices = queue_.DynamicVertices();
        const auto indices = queue_.DynamicIndices();
        if (!instances.empty())
            Stream(GL_ARRAY_BUFFER, instanceVbo_, instanceCapacity_, instances.data(), instances.size_bytes());
        // Must come before the index data is streamed: with another VAO bound, that VAO would have
        // its index buffer replaced.
        glBindVertexArray(dynamicVao_);
        if (!vertices.empty()) {
            Stream(GL_ARRAY_BUFFER, dynamicVbo_, dynamicVboCapacity_, vertices.data(), vertices.size_bytes());
            Stream(GL_ELEMENT_ARRAY_BUFFER, dynamicIbo_, dynamicIboCapacity_, indices.data(), indices.size_bytes());
        }

        glBindFramebuffer(GL_FRAMEBUFFER, options_.framebuffer);
        glEnable(GL_DEPTH_TEST);
        // Equal depth passes, so a surface drawn later at the same depth as an earlier one shows
        // on top of it.
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_STENCIL_TEST);
        for (const CameraPass& pass : queue_.Passes()) DrawPass(pass);

        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        if (frame_ % kCacheSweepFrames == 0) SweepCaches();
        scene_ = nullptr;
    }

private:
    void DrawPass(const CameraPass& pass) {
        // Marks the uniforms held by every program as out of date; each is refreshed when a batch
        // of this pass first uses it.
        ++passSerial_;
        const Camera::PixelRect& vp = pass.viewport;
        const Camera::PixelRect& size = pass.drawSize;
        // A pass drawn smaller than its viewport goes into the offscreen
        // picture first and is stretched over the viewport at the end.
        const bool scaled = size.width != vp.width || size.height != vp.height;
        // For example, a 1280 by 720 viewport drawn at 640 by 360 goes offscreen. If that picture
        // cannot be made the pass is dropped, and the host's framebuffer has been bound again for
        // the passes after it.
        if (scaled && !UseScaledTarget(size.width, size.height)) return;
        if (scaled && !pass.clearColor) {
            // It draws over what earlier passes left there: start from that.
            BlitColor(options_.framebuffer, vp, scaledTarget_.fbo, size);
            // The blit left reading and drawing on different framebuffers; this puts both on the
            // offscreen picture.
            glBindFramebuffer(GL_FRAMEBUFFER, scaledTarget_.fbo);
        }
        const Camera::PixelRect drawn = scaled ? size : vp;
        glViewport(drawn.x, drawn.y, drawn.width, drawn.height);
        // glClear ignores the viewport but obeys the scissor rectangle. Without it, a camera
        // covering part of the window would wipe the rest.
        glEnable(GL_SCISSOR_TEST);
        glScissor(drawn.x, drawn.y, drawn.width, drawn.height);
        // The depth mask applies to clears as well. If the last batch of the previous pass had
        // writing off, the depth clear below would do nothing.
        glDepthMask(GL_TRUE);
        // Depth is cleared for every pass, so a later camera draws over earlier ones regardless of
        // their depths. Colour is cleared only for cameras that ask for it.
        GLbitfield clear = GL_DEPTH_BUFFER_BIT;
        if (pass.clearColor) {
            const Color& bg = pass.backgroundColor;
            glClearColor(bg.r, bg.g, bg.b, 1.0f);
            clear |= GL_COLOR_BUFFER_BIT;
        }
        glClear(clear);
        // The scissor test clips blits too: left on, a 640 by 360 rectangle would cut off the
        // picture stretched to 1280 by 720 below.
        glDisable(GL_SCISSOR_TEST);

        const auto batches = queue_.Batches();
        // A pass owns a contiguous run of batches, drawn in queue order: firstBatch 5 with
        // batchCount 3 draws 5, 6 and 7.
        for (std::uint32_t b = pass.firstBatch; b < pass.firstBatch + pass.batchCount; ++b)
            DrawBatchNow(pass, batches[b]);

        if (scaled) {
            BlitColor(scaledTarget_.fbo, size, options_.framebuffer, vp);
            // An unscaled pass does not bind a framebuffer itself, so the host's must be in place
            // when this one ends.
            glBindFramebuffer(GL_FRAMEBUFFER, options_.framebuffer);
            stats_.scaledWidth = size.width;
            stats_.scaledHeight = size.height;
        }
    }

    // Stretches the colour of one rectangle of a framebuffer over a rectangle
    // of another, filtered.
    static void BlitColor(GLuint from, const Camera::PixelRect& source, GLuint to, const Camera::PixelRect& target) {
        // Leaves the two framebuffers bound separately for reading and drawing; callers bind the
        // one they need afterwards.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
        // The arguments are opposite corners, not sizes, hence x + width and y + height.
        glBlitFramebuffer(source.x, source.y, source.x + source.width, source.y + source.height, target.x, target.y,
                          target.x + target.width, target.y + target.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }

    // Binds the offscreen picture of scaled passes, (re)made at this size
    // when it has another one; false if the driver cannot make it.
    bool UseScaledTarget(int width, int height) {
        // There is one picture for all scaled passes, remade whenever the size changes, so cameras
        // with different draw sizes in one frame rebuild it in turn.
        ScaledTarget& t = scaledTarget_;
        if (!t.fbo || t.width != width || t.height != height) {
            if (!t.fbo) {
                glGenFramebuffers(1, &t.fbo);
                glGenRenderbuffers(1, &t.color);
                glGenRenderbuffers(1, &t.depth);
            }
            // The size is noted before the outcome is known. A size the driver refuses is then
            // reported once and not retried until another size is asked for.
            t.width = width;
            t.height = height;
            glBindRenderbuffer(GL_RENDERBUFFER, t.color);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
            glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
            glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
            t.complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
            if (!t.complete) Fail("the offscreen picture of a scaled camera cannot be made");
        }
        glBindFramebuffer(GL_FRAMEBUFFER, t.complete ? t.fbo : options_.framebuffer);
        return t.complete;
    }

    // Draws one batch in a fixed order: textures and program, uniforms, fixed state, then
    // geometry. A batch whose program failed to build or that has nothing to draw returns early
    // and is not counted in the statistics.
    void DrawBatchNow(const CameraPass& pass, const DrawBatch& batch) {
        const DrawState& state = queue_.States()[batch.state];
        // Textures first: a material without one (or with an empty one) gets
        // a program that samples nothing. The vertex-lit path (low quality)
        // also leaves out the detail texture, a faint shading of the paint.
        const bool vertexLit = pass.vertexLit && IsLit(state.role);
        // TextureFor answers white_ for a missing texture, which the comparisons below use as the
        // sign for "none". It may also bind a texture while uploading, so it must run before the
        // two units are set up for the draw.
        const GLuint mainTexture = TextureFor(state.material->mainTexture);
        const GLuint detailTexture = vertexLit ? white_ : TextureFor(state.material->detailTexture);
        const gl::ShaderVariant variant{state.role, vertexLit, mainTexture != white_, detailTexture != white_};
        Program* program = UseProgram(variant);
        if (!program) return;
        // Uniforms belong to the program in use, so this follows UseProgram. It runs once per
        // program and pass, not once per batch.
        if (program->passSerial != passSerial_) SetPassUniforms(*program, pass);
        const FrameLighting& lighting = queue_.Lighting();
        // Fog can differ between batches that share a program, so it is set for each batch rather
        // than with the pass uniforms.
        const bool fog = lighting.fog && state.fog && !pass.camera->orthographic;
        // Passes the start, the inverse of the range, and an on/off switch. Fog from 20 to 120
        // gives 20 and 0.01, so a distance of 70 can be turned into (70 - 20) * 0.01 = 0.5 without
        // a division.
        glUniform3f(program->fog, lighting.fogStart, 1.0f / (lighting.fogEnd - lighting.fogStart), fog ? 1.0f : 0.0f);

        if (variant.mainTexture) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, mainTexture);
        }
        if (variant.detailTexture) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, detailTexture);
        }

        if (state.cullBack) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
        } else {
            glDisable(GL_CULL_FACE);
        }
        // Meshes wind clockwise seen from the front; a mirrored instance the other way.
        glFrontFace(batch.mirrored ? GL_CCW : GL_CW);
        glDepthMask(state.depthWrite ? GL_TRUE : GL_FALSE);
        if (IsBlended(state.role)) {
            // With source colour 1 at alpha 0.5 over 0.2, additive gives 0.5 + 0.2 = 0.7 and
            // leaves the target's alpha alone. Ordinary blending gives 0.5 + 0.1 = 0.6, and its
            // alpha builds up: 0.5 over 0.5 becomes 0.75.
            glEnable(GL_BLEND);
            if (state.role == ShaderRole::Additive)
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            else
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glDisable(GL_BLEND);
        }

        if (batch.kind == BatchKind::Instanced) {
            const MeshEntry* mesh = MeshFor(batch.renderer->MeshDrawn(batch.mesh));
            if (!mesh || mesh->indexCount == 0) return;
            // Bound after MeshFor, which binds VAOs of its own while uploading.
            glBindVertexArray(mesh->vao);
            // The pointers stay in the mesh's VAO from its last draw, perhaps for another batch,
            // so they are set again for each one.
            SetInstancePointers(instanceVbo_, batch.firstInstance);
            glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(batch.instanceCount));
            // Twelve indices drawn for ten instances count as 40 triangles.
            stats_.triangles += static_cast<std::size_t>(mesh->indexCount / 3) * batch.instanceCount;
        } else {
            if (batch.indexCount == 0) return;
            glBindVertexArray(dynamicVao_);
            SetInstanceConstants();
            // The last argument is a byte offset and indices take four bytes, so firstIndex 300
            // becomes 1200. No base vertex is given: the indices count from the start of the
            // frame's whole vertex buffer.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<std::size_t>(batch.firstIndex) * 4));
            stats_.triangles += batch.indexCount / 3;
        }
        ++stats_.drawCalls;
    }

    // The program must already be in use, since glUniform calls write to the current one.
    void SetPassUniforms(Program& p, const CameraPass& pass) {
        p.passSerial = passSerial_;
        const FrameLighting& l = queue_.Lighting();
        glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, &pass.viewProjection.m[0][0]);
        glUniform3f(p.eye, pass.eye.x, pass.eye.y, pass.eye.z);
        // The shader wants the direction towards the light: light shining along (0, -1, 0) is
        // passed as (0, 1, 0).
        glUniform3f(p.toLight, -l.lightDirection.x, -l.lightDirection.y, -l.lightDirection.z);
        glUniform3f(p.lightColor, l.lightColor.r, l.lightColor.g, l.lightColor.b);
        glUniform3f(p.ambient, l.ambient.r, l.ambient.g, l.ambient.b);
        glUniform3f(p.fogColor, l.fogColor.r, l.fogColor.g, l.fogColor.b);
    }

    // Returns the variant's program, bound and ready for uniforms, or null if it could not be
    // built. The flags index the table as 0 or 1, and the bind is skipped when this frame already
    // left the same program in use.
    Program* UseProgram(const gl::ShaderVariant& v) {
        Program& p = programs_[static_cast<std::size_t>(v.role)][v.vertexLit][v.mainTexture][v.detailTexture];
        if (!p.tried) Build(p, v);
        if (!p.id) return nullptr;
        if (currentProgram_ != p.id || programFrame_ != frame_) {
            glUseProgram(p.id);
            currentProgram_ = p.id;
            programFrame_ = frame_;
        }
        return &p;
    }

    void Build(Program& p, const gl::ShaderVariant& variant) {
        // Set before compiling, so the early returns below also count as an attempt.
        p.tried = true;
        std::string log;
        // Used as a C string from here on, so the role's name must end in a null character.
        const char* roleName = ShaderRoleName(variant.role).data();
        GLuint vs = CompileStage(GL_VERTEX_SHADER, gl::VertexShaderSource(options_.gles, variant), log);
        if (!vs) return Fail(std::string("vertex shader of ") + roleName + ": " + log);
        GLuint fs = CompileStage(GL_FRAGMENT_SHADER, gl::FragmentShaderSource(options_.gles, variant), log);
        if (!fs) {
            glDeleteShader(vs);
            return Fail(std::string("fragment shader of ") + roleName + ": " + log);
        }
        GLuint id = glCreateProgram();
        glAttachShader(id, vs);
        glAttachShader(id, fs);
        glLinkProgram(id);
        // Deleting an attached shader only marks it; the program keeps it as long as needed.
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char buffer[2048];
            GLsizei length = 0;
            glGetProgramInfoLog(id, sizeof buffer, &length, buffer);
            glDeleteProgram(id);
            return Fail(std::string("shader program of ") + roleName + ": " + std::string(buffer, length));
        }
        // Assigned only after a successful link, which is why a nonzero id means a usable program.
        p.id = id;
        p.viewProjection = glGetUniformLocation(id, "u_viewProjection");
        p.eye = glGetUniformLocation(id, "u_eye");
        p.toLight = glGetUniformLocation(id, "u_toLight");
        p.lightColor = glGetUniformLocation(id, "u_lightColor");
        p.ambient = glGetUniformLocation(id, "u_ambient");
        p.fog = glGetUniformLocation(id, "u_fog");
        p.fogColor = glGetUniformLocation(id, "u_fogColor");
        // Sampler units are stored in the program, so they are set once here. Units 0 and 1 must
        // agree with the ones DrawBatchNow binds to.
        glUseProgram(id);
        glUniform1i(glGetUniformLocation(id, "u_mainTexture"), 0);
        glUniform1i(glGetUniformLocation(id, "u_detailTexture"), 1);
        // This bind went past the check in UseProgram, so its record is brought up to date by
        // hand.
        currentProgram_ = id;
        programFrame_ = frame_;
    }

    // Nothing sets ready_ back to true, so one failure is remembered for the renderer's life,
    // while later batches and frames are still attempted. Outside Render there is no scene to log
    // to.
    void Fail(const std::string& why) {
        ready_ = false;
        if (scene_) scene_->GetLog().Error("GL renderer: " + why);
    }

    const MeshEntry* MeshFor(const std::shared_ptr<Mesh>& mesh) {
        if (!mesh) return nullptr;
        // A first lookup creates an empty entry. Its empty owner counts as expired, so new meshes
        // and reused addresses take the same upload path.
        MeshEntry& e = meshes_[mesh.get()];
        // An expired owner means a new mesh now lives at the old address.
        const bool stale = e.owner.expired() || e.version != mesh->version;
        if (!stale) return &e;
        // A stale entry keeps its OpenGL objects and only has their contents replaced.
        if (!e.vao) {
            glGenVertexArrays(1, &e.vao);
            glGenBuffers(1, &e.vbo);
            glGenBuffers(1, &e.ibo);
            glBindVertexArray(e.vao);
            // Must precede SetVertexLayout, which ties the attributes to the array buffer bound
            // now.
            glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
            SetVertexLayout();
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
            for (unsigned i = 0; i < 8; ++i) {
                glEnableVertexAttribArray(gl::kModelRow0 + i);
                // A divisor of 1 moves these slots on once per instance instead of once per
                // vertex. Their pointers are set per batch by SetInstancePointers.
                glVertexAttribDivisor(gl::kModelRow0 + i, 1);
            }
        }
        e.owner = mesh;
        e.version = mesh->version;

        const Mesh& m = *mesh;
        const std::size_t n = m.positions.size();
        scratchVertices_.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            DynamicVertex& v = scratchVertices_[i];
            v.position = m.positions[i];
            // An array counts only if it has one value per vertex; otherwise the whole mesh gets
            // the default, here a normal pointing up.
            v.normal = m.normals.size() == n ? m.normals[i] : Vec3::Up();
            v.color = m.colors.size() == n ? m.colors[i] : Color::White();
            v.uv0 = m.uv0.size() == n ? m.uv0[i] : Vec2{};
            v.uv1 = m.uv1.size() == n ? m.uv1[i] : Vec2{};
        }
        bool indicesValid = true;
        // With four vertices, an index of 4 already fails. One bad index rejects the whole mesh,
        // as OpenGL itself need not catch reads past the buffer.
        for (std::uint32_t index : m.indices) indicesValid &= index < n;
        // Brings back the mesh's index buffer as well, so the index upload below needs no bind of
        // its own.
        glBindVertexArray(e.vao);
        glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(DynamicVertex)), scratchVertices_.data(),
                     GL_STATIC_DRAW);
        if (indicesValid) {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * 4), m.indices.data(),
                         GL_STATIC_DRAW);
            // Drops an incomplete last triangle: 8 indices become 6.
            e.indexCount = static_cast<GLsizei>(m.indices.size() - m.indices.size() % 3);
        } else {
            // The entry still counts as current, so the warning comes once per version while
            // DrawBatchNow skips the mesh.
            e.indexCount = 0;
            if (scene_) scene_->GetLog().Warning("mesh \"" + m.name + "\" has indices past its vertices; not drawn");
        }
        return &e;
    }

    // Returns the texture's GPU copy, uploading it when new or changed. One with no size or too
    // few bytes (under 16 for 2 by 2) yields white_ and gets no cache entry.
    GLuint TextureFor(const std::shared_ptr<const Texture>& texture) {
        if (!texture || texture->width <= 0 || texture->height <= 0 ||
            texture->rgba.size() < static_cast<std::size_t>(texture->width) * texture->height * 4)
            return white_;
        TextureEntry& e = textures_[texture.get()];
        if (!e.owner.expired() && e.version == texture->version) return e.id;
        if (!e.id) glGenTextures(1, &e.id);
        e.owner = texture;
        e.version = texture->version;
        // Binds on whichever texture unit is active, replacing what was there.
        glBindTexture(GL_TEXTURE_2D, e.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture->rgba.data());
        const GLint wrap = texture->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        if (texture->smooth) {
            // The smaller levels are made here rather than by glGenerateMipmap,
            // which on the software renderer first compiles a shader for it.
            int level = 0;
            for (const MipLevel& mip : mips_.Below(texture->rgba, texture->width, texture->height))
                glTexImage2D(GL_TEXTURE_2D, ++level, GL_RGBA8, mip.width, mip.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                             mip.rgba.data());
            // Names the last level uploaded, or 0 if there were no smaller ones. Without it OpenGL
            // would expect a full chain and could treat the texture as incomplete.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        } else {
            // A texture that was smooth in an earlier version may still have smaller levels
            // stored; this keeps them out of use.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
        return e.id;
    }

    void DeleteMesh(MeshEntry& e) {
        glDeleteBuffers(1, &e.vbo);
        glDeleteBuffers(1, &e.ibo);
        glDeleteVertexArrays(1, &e.vao);
        // Clears the names so that the entry cannot free them twice.
        e = {};
    }

    // Frees the GPU copies of meshes and textures nobody holds any more.
    void SweepCaches() {
        for (auto it = meshes_.begin(); it != meshes_.end();) {
            if (it->second.owner.expired()) {
                DeleteMesh(it->second);
                // erase returns the next entry, so the loop steps on only when it keeps one.
                it = meshes_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures_.begin(); it != textures_.end();) {
            if (it->second.owner.expired()) {
                glDeleteTextures(1, &it->second.id);
                it = textures_.erase(it);
            } else {
                ++it;
            }
        }
    }

    GlRendererOptions options_;
    std::string deviceName_;
    bool ready_ = true;
    // Set only while Render runs.
    Scene* scene_ = nullptr;
    RenderQueue queue_;
    GlFrameStats stats_;
    std::uint64_t frame_ = 0;
    std::uint64_t passSerial_ = 0;
    GLuint currentProgram_ = 0;
    std::uint64_t programFrame_ = 0;
    // By role, vertex lighting, main texture and detail texture sampled.
    using ProgramsByTextures = std::array<std::array<Program, 2>, 2>;
    std::array<std::array<ProgramsByTextures, 2>, kShaderRoleCount> programs_{};
    // Keyed by address without owning the mesh; the weak pointer in the entry guards against reuse
    // of the address.
    std::unordered_map<const Mesh*, MeshEntry> meshes_;
    std::unordered_map<const Texture*, TextureEntry> textures_;
    std::vector<DynamicVertex> scratchVertices_;
    // The smaller levels of smooth textures, made in storage kept between
    // uploads (a changed glyph page is uploaded again without allocating).
    MipChainMaker mips_;
    GLuint white_ = 0;
    ScaledTarget scaledTarget_;
    GLuint dynamicVao_ = 0, dynamicVbo_ = 0, dynamicIbo_ = 0, instanceVbo_ = 0;
    // Sizes in bytes of the storage behind the streamed buffers, kept up to date by Stream.
    std::size_t dynamicVboCapacity_ = 0, dynamicIboCapacity_ = 0, instanceCapacity_ = 0;
};

}  // namespace

// The constructor calls OpenGL at once, so a context must be current. Setup trouble does not give
// null; ask Ready().
std::unique_ptr<GlRenderer> CreateGlRenderer(GlRendererOptions options) {
    return std::make_unique<GlRendererImpl>(options);
}

// Saves the lower left width by height pixels of the framebuffer now set, without drawing
// anything, so call it after Render. False if either reading or writing fails.
bool SaveScreenshot(GlRenderer& renderer, int width, int height, const std::string& path) {
    std::vector<std::uint8_t> pixels;
    if (!renderer.ReadPixels(0, 0, width, height, pixels)) return false;
    return WritePng(path, width, height, pixels);
}

}  // namespace engine
