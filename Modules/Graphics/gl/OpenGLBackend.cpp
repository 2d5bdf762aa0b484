/*
 * Implements the graphics Backend on OpenGL 2.1 or later, with one shader program that stays in
 * use for the backend's whole life. Textures and vertex buffers are handed out as integer ids and
 * looked up in maps; the bound ones are remembered so that repeated binds cost nothing. A frame
 * runs from beginFrame through state changes and draws to present. From the second frame on it may
 * go into a multisampled target, which resolve copies to the window's buffer before showing or
 * reading. GL calls need the window's context to be current, at construction and destruction too.
 */
#include <VuroZiv/Graphics/OpenGLBackend.h>

#include <VuroZiv/Assert.h>
#include <VuroZiv/DebugStream.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace VuroZiv::Graphics {

namespace {

// The same program in the two shading languages we may get: 3.30 (core profile) and 1.20 (GL 2.1).
const char* const VERTEX_330 = R"(#version 330 core
in vec4 aPosition;
in vec4 aColor;
in vec2 aUv;
uniform mat4 uTransform;
uniform vec4 uDiffuse;
uniform vec2 uUvScale;
out vec4 vColor;
out vec2 vUv;
void main() {
    gl_Position = uTransform * aPosition;
    vColor = aColor.zyxw * uDiffuse; // the colour arrives as bytes B, G, R, A
    vUv = aUv * uUvScale;
}
)";

// The alpha test is done in the shader because the core profile has no fixed-function one. An
// alpha of 127 is below 127.5 and discarded; 128 is kept.
const char* const FRAGMENT_330 = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uSampler;
uniform bool uAlphaTest;
out vec4 fragColor;
void main() {
    vec4 color = texture(uSampler, vUv) * vColor;
    if (uAlphaTest && color.a * 255.0 < 127.5) {
        discard;
    }
    fragColor = color;
}
)";

// Must keep the same uniform and attribute names as the 3.30 text, since createDeviceObjects looks
// them up by name for either version.
const char* const VERTEX_120 = R"(#version 120
attribute vec4 aPosition;
attribute vec4 aColor;
attribute vec2 aUv;
uniform mat4 uTransform;
uniform vec4 uDiffuse;
uniform vec2 uUvScale;
varying vec4 vColor;
varying vec2 vUv;
void main() {
    gl_Position = uTransform * aPosition;
    vColor = aColor.zyxw * uDiffuse;
    vUv = aUv * uUvScale;
}
)";

// Writes the built-in gl_FragColor, so this version needs no output location bound before linking.
const char* const FRAGMENT_120 = R"(#version 120
varying vec4 vColor;
varying vec2 vUv;
uniform sampler2D uSampler;
uniform bool uAlphaTest;
void main() {
    vec4 color = texture2D(uSampler, vUv) * vColor;
    if (uAlphaTest && color.a * 255.0 < 127.5) {
        discard;
    }
    gl_FragColor = color;
}
)";

// Fixed indices, bound to the shader's names before linking and used again for the vertex
// pointers, so both shader versions share one vertex setup.
enum Attribute : GLuint { ATTRIBUTE_POSITION = 0, ATTRIBUTE_COLOR = 1, ATTRIBUTE_UV = 2 };

// Compiles one shader stage. On failure the driver's log is written out before the assertion, as
// it is the only account of what was wrong.
GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        debugStream() << "Graphics : shader compilation failed: " << log << endl;
    }
    VZ_ASSERT(ok && "glCompileShader : FAILED");
    return shader;
}

class OpenGLBackend : public Backend {
public:
    OpenGLBackend(SDL_Window* window, std::function<void()> present, int samples)
        : mWindow(window), mPresent(std::move(present)) {
        int version = epoxy_gl_version();
        VZ_ASSERT(version >= 21 && "OpenGL 2.1 or later is needed.");
        // Decides between the 3.30 and 1.20 shaders, and whether a vertex array object is made.
        mModern = version >= 33;
        // Multisampled renderbuffers need GL 3.0 or the framebuffer extension; without either,
        // mSamples stays 0 and drawing goes straight to the window. The request is also cut to
        // what the driver offers.
        if (samples > 0 && (version >= 30 || epoxy_has_gl_extension("GL_ARB_framebuffer_object"))) {
            GLint most = 0;
            glGetIntegerv(GL_MAX_SAMPLES, &most);
            mSamples = std::min(samples, static_cast<int>(most));
        }
        createDeviceObjects();
    }

    ~OpenGLBackend() override {
        destroySampledTarget();
        destroyDeviceObjects();
    }

    void backBufferSize(int* width, int* height) override { SDL_GL_GetDrawableSize(mWindow, width, height); }

    void beginFrame(const Rect& viewport) override {
        int width = 0;
        int height = 0;
        backBufferSize(&width, &height);
        // The first frame goes straight to the window: making the multisampled target costs a software
        // driver as much as the rest of the start, and a first frame has no edges to smooth yet.
        if (mSamples > 0 && mPresentedFrames > 0) {
            bindSampledTarget(width, height);
        }
        // glClear obeys the scissor box and the depth mask. Left as the last frame set them, they
        // could leave part of the colour or the whole depth buffer uncleared.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, width, height);
        glClearColor(0.f, 0.f, 0.f, 0.f);
        glClearDepth(1.0);
        glClearStencil(0);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        // Puts back the caller's depth write setting, which the clear had to override.
        glDepthMask(mDepthWrite ? GL_TRUE : GL_FALSE);
        // GL counts rows from the bottom.
        int bottom = height - viewport.y - viewport.height;
        // In a window 600 high, a viewport at y 100 and 200 high has its bottom at 600 - 100 - 200
        // = 300.
        glViewport(viewport.x, bottom, viewport.width, viewport.height);
        glScissor(viewport.x, bottom, viewport.width, viewport.height);
        glEnable(GL_SCISSOR_TEST);
        // Kept for readPixels, which flips its rectangle against the same height.
        mBackBufferHeight = height;
    }

    bool present() override {
        // The samples must reach the window's buffer before the swap; otherwise the frame drawn
        // into them would not be shown.
        resolve();
        ++mPresentedFrames;
        glFlush();
        // A present function given at construction takes the place of SDL's swap.
        if (mPresent) {
            mPresent();
        } else {
            SDL_GL_SwapWindow(mWindow);
        }
        return true;
    }

    // A GL context is not lost when the window changes mode or size: everything made on it stays usable.
    ResetResult reset() override { return ResetResult::RESUMED; }
    bool keepsTextures() const override { return true; }

    void setBlendMode(BlendMode mode) override {
        if (mode == BLEND_OPAQUE) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            // Both blending modes weight the source by its alpha; BLEND_LINEAR fades the
            // background by the rest, and the other mode adds to it.
            glBlendFunc(GL_SRC_ALPHA, mode == BLEND_LINEAR ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
        }
        // Opaque drawing cuts out texels by the alpha test instead of blending them.
        glUniform1i(mAlphaTestLocation, mode == BLEND_OPAQUE ? 1 : 0);
    }

    void setCullMode(CullMode mode) override {
        // Windings are named as seen on the screen; GL calls a counter-clockwise one the front.
        if (mode == CULL_NONE) {
            glDisable(GL_CULL_FACE);
            return;
        }
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        // CULL_BACK drops the counter-clockwise triangles, GL's front, so the clockwise ones are
        // the visible side here.
        glCullFace(mode == CULL_BACK ? GL_FRONT : GL_BACK);
    }

    void enableDepthTest(bool enable) override {
        if (enable) {
            glEnable(GL_DEPTH_TEST);
            // Equal depth passes, so geometry drawn again at the same depth still shows.
            glDepthFunc(GL_LEQUAL);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
    }

    void enableDepthWrite(bool enable) override {
        // Remembered because beginFrame forces the mask on for its clear and then has to restore
        // it.
        mDepthWrite = enable;
        glDepthMask(enable ? GL_TRUE : GL_FALSE);
    }

    void setTransform(const Math::Matrix44& transform) override {
        // GL_TRUE makes GL read the matrix row by row; its own default is column by column.
        glUniformMatrix4fv(mTransformLocation, 1, GL_TRUE, &transform.m[0][0]);
    }

    void setDiffuseColor(const float rgba[4]) override { glUniform4fv(mDiffuseLocation, 1, rgba); }

    // Makes the texture object and its sampling state; the texels come later through
    // uploadTexture. The address size is what callers' coordinates refer to, and may be larger
    // than the size held.
    int createTexture(int width, int height, int levelCount, int addressWidth, int addressHeight) override {
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        levelCount > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // The level limits tell GL how long the chain is. Without them a mipmapped texture whose
        // chain stops early would count as incomplete and not be sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        // The chain stops where the shorter side reaches 1.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levelCount - 1);
        // A side held whole repeats, as a texture of that size does; a side held shorter than callers address
        // it samples 0 beyond what is held (the border's colour is 0), as the texels there would be.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S,
                        width == addressWidth ? GL_REPEAT : GL_CLAMP_TO_BORDER);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T,
                        height == addressHeight ? GL_REPEAT : GL_CLAMP_TO_BORDER);
        int id = mNextId++;
        // With 200 texels held of 256 addressed, the scale is 1.28: a coordinate of 0.5 becomes
        // 0.64, which is texel 128 in both views.
        mTextures[id] = {name, float(addressWidth) / float(width), float(addressHeight) / float(height)};
        // The new texture is already bound above, so the cached id and the shader's scale have to
        // follow it.
        mBoundTexture = id;
        setUvScale(mTextures[id]);
        return id;
    }

    void uploadTexture(int id, int level, int width, int height, const std::uint32_t* texels) override {
        // glTexImage2D acts on the bound texture, so uploading also changes which texture later
        // draws use.
        bindTexture(id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // 0xAARRGGBB in little-endian memory is B, G, R, A.
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels);
    }

    // Unknown ids are ignored.
    void destroyTexture(int id) override {
        auto found = mTextures.find(id);
        if (found != mTextures.end()) {
            glDeleteTextures(1, &found->second.name);
            mTextures.erase(found);
        }
        // GL itself unbinds a deleted texture, so the cached id goes back to 0; a stale one would
        // make bindTexture skip a bind that is needed.
        if (mBoundTexture == id) {
            mBoundTexture = 0;
        }
    }

    void bindTexture(int id) override {
        if (id != mBoundTexture) {
            auto found = mTextures.find(id);
            // Id 0 or an unknown id binds GL's texture 0 with a scale of 1.
            const DeviceTexture none{};
            const DeviceTexture& texture = found == mTextures.end() ? none : found->second;
            glBindTexture(GL_TEXTURE_2D, texture.name);
            setUvScale(texture);
            mBoundTexture = id;
        }
    }

    int createVertexBuffer() override {
        GLuint name = 0;
        glGenBuffers(1, &name);
        int id = mNextId++;
        mBuffers[id] = name;
        return id;
    }

    void uploadVertices(int id, const Vertex* vertices, int count) override {
        // Binding also points the attributes at this buffer, so it is ready for draw after the
        // upload.
        bindVertexBuffer(id);
        // Replaces the whole store at each upload, so the size may differ from the last one and
        // the driver need not wait for draws still using the old data.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count) * GLsizeiptr(sizeof(Vertex)), vertices,
                     GL_STREAM_DRAW);
    }

    void destroyVertexBuffer(int id) override {
        auto found = mBuffers.find(id);
        if (found != mBuffers.end()) {
            glDeleteBuffers(1, &found->second);
            mBuffers.erase(found);
        }
        // Deleting the bound buffer unbinds it in GL as well; the cache follows so that the next
        // bind is carried out.
        if (mBoundBuffer == id) {
            mBoundBuffer = 0;
        }
    }

    // Binds the buffer and describes the vertex layout in one step, because an attribute pointer
    // refers to whichever buffer is bound when it is set.
    void bindVertexBuffer(int id) override {
        if (id == mBoundBuffer) {
            return;
        }
        auto found = mBuffers.find(id);
        glBindBuffer(GL_ARRAY_BUFFER, found == mBuffers.end() ? 0 : found->second);
        mBoundBuffer = id;
        if (found == mBuffers.end()) {
            return;
        }
        const GLsizei stride = sizeof(Vertex);
        glVertexAttribPointer(ATTRIBUTE_POSITION, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, position)));
        // The colour's four bytes are normalised to 0-1; the vertex shader then swaps red and
        // blue.
        glVertexAttribPointer(ATTRIBUTE_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, color)));
        glVertexAttribPointer(ATTRIBUTE_UV, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    }

    // Draws from the currently bound vertex buffer; firstVertex and vertexCount count vertices,
    // not primitives.
    void draw(PrimitiveType type, int firstVertex, int vertexCount) override {
        GLenum mode = GL_TRIANGLES;
        if (type == PRIMITIVE_LINE) {
            mode = GL_LINES;
        } else if (type == PRIMITIVE_POINT) {
            mode = GL_POINTS;
        }
        glDrawArrays(mode, firstVertex, vertexCount);
    }

    // Reads a rectangle given from the top left into tightly packed rows, top row first.
    bool readPixels(const Rect& rect, std::uint32_t* out) override {
        resolve();
        if (mSampledFramebuffer) {
            // glReadPixels cannot read a multisampled framebuffer, so the resolved copy in the
            // window's buffer is read, and the sampled one is bound again afterwards.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        }
        std::vector<std::uint32_t> rows(std::size_t(rect.width) * rect.height);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        int bottom = mBackBufferHeight - rect.y - rect.height;
        glReadPixels(rect.x, bottom, rect.width, rect.height, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
        for (int y = 0; y < rect.height; ++y) {
            // GL delivers the bottom row first: of 4 rows, output row 0 comes from row 3.
            const std::uint32_t* src = rows.data() + std::size_t(rect.height - 1 - y) * rect.width;
            std::uint32_t* dst = out + std::size_t(y) * rect.width;
            for (int x = 0; x < rect.width; ++x) {
                // Alpha is forced to opaque, whatever blending left in the buffer.
                dst[x] = src[x] | 0xFF000000u;
            }
        }
        if (mSampledFramebuffer) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, mSampledFramebuffer);
        }
        return glGetError() == GL_NO_ERROR;
    }

private:
    // Draws into a multisampled target of the drawable's size, made again when the size changes.
    void bindSampledTarget(int width, int height) {
        // The attachments have a fixed size, so a resized drawable needs new ones.
        if (mSampledFramebuffer && (width != mSampledWidth || height != mSampledHeight)) {
            destroySampledTarget();
        }
        if (!mSampledFramebuffer) {
            glGenFramebuffers(1, &mSampledFramebuffer);
            glGenRenderbuffers(2, mSampledBuffers);
            // One renderbuffer holds colour; the other holds depth and stencil together and is
            // attached to both points below.
            glBindRenderbuffer(GL_RENDERBUFFER, mSampledBuffers[0]);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, mSamples, GL_RGBA8, width, height);
            glBindRenderbuffer(GL_RENDERBUFFER, mSampledBuffers[1]);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, mSamples, GL_DEPTH24_STENCIL8, width, height);
            glBindFramebuffer(GL_FRAMEBUFFER, mSampledFramebuffer);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      mSampledBuffers[0]);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                      mSampledBuffers[1]);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      mSampledBuffers[1]);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                // A driver that cannot draw there still draws: without smoothing, straight to the window.
                debugStream() << "Graphics : no multisampled target of " << mSamples
                              << " samples; drawing without" << endl;
                destroySampledTarget();
                // With mSamples at 0, beginFrame does not try again in later frames.
                mSamples = 0;
                return;
            }
            mSampledWidth = width;
            mSampledHeight = height;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, mSampledFramebuffer);
    }

    void destroySampledTarget() {
        if (!mSampledFramebuffer) {
            return;
        }
        // The window's framebuffer is bound first so that drawing has a target after the deletion.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &mSampledFramebuffer);
        glDeleteRenderbuffers(2, mSampledBuffers);
        // Zero names mark the target as absent, which bindSampledTarget, resolve and readPixels
        // test.
        mSampledFramebuffer = 0;
        mSampledBuffers[0] = mSampledBuffers[1] = 0;
        mSampledWidth = mSampledHeight = 0;
    }

    // Averages the samples drawn so far into the window's buffer before it is read or shown; later draws of
    // the frame still go to the samples.
    void resolve() {
        if (!mSampledFramebuffer) {
            return;
        }
        // A blit is clipped by the scissor box, so the test is switched off to copy the whole
        // picture, then restored for the draws that may follow.
        const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, mSampledFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Source and destination rectangles are the same size, as GL requires when resolving
        // samples.
        glBlitFramebuffer(0, 0, mSampledWidth, mSampledHeight, 0, 0, mSampledWidth, mSampledHeight,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, mSampledFramebuffer);
        if (scissor) {
            glEnable(GL_SCISSOR_TEST);
        }
    }

    // Builds the program, looks up its uniforms and sets the state that holds for the backend's
    // lifetime. The uniform setters above rely on this program staying in use.
    void createDeviceObjects() {
        GLuint vertex = compile(GL_VERTEX_SHADER, mModern ? VERTEX_330 : VERTEX_120);
        GLuint fragment = compile(GL_FRAGMENT_SHADER, mModern ? FRAGMENT_330 : FRAGMENT_120);
        mProgram = glCreateProgram();
        glAttachShader(mProgram, vertex);
        glAttachShader(mProgram, fragment);
        // Attribute and output locations take effect at linking, so they must be bound before it.
        glBindAttribLocation(mProgram, ATTRIBUTE_POSITION, "aPosition");
        glBindAttribLocation(mProgram, ATTRIBUTE_COLOR, "aColor");
        glBindAttribLocation(mProgram, ATTRIBUTE_UV, "aUv");
        if (mModern) {
            glBindFragDataLocation(mProgram, 0, "fragColor");
        }
        glLinkProgram(mProgram);
        // Shaders still attached are only marked for deletion; they go when the program does.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        GLint linked = GL_FALSE;
        glGetProgramiv(mProgram, GL_LINK_STATUS, &linked);
        VZ_ASSERT(linked && "glLinkProgram : FAILED");
        glUseProgram(mProgram);
        mTransformLocation = glGetUniformLocation(mProgram, "uTransform");
        mDiffuseLocation = glGetUniformLocation(mProgram, "uDiffuse");
        mAlphaTestLocation = glGetUniformLocation(mProgram, "uAlphaTest");
        mUvScaleLocation = glGetUniformLocation(mProgram, "uUvScale");
        glUniform1i(glGetUniformLocation(mProgram, "uSampler"), 0);
        // Zero differs from the default scale of 1, so setUvScale sees a change and really sends
        // the uniform; otherwise the shader would keep GL's initial 0 and sample a single point.
        mUvScale[0] = mUvScale[1] = 0.f;
        setUvScale(DeviceTexture{});
        if (mModern) {
            // The core profile refuses to draw without a vertex array object. It records the
            // enabled attributes, so it is bound before they are enabled.
            glGenVertexArrays(1, &mVertexArray);
            glBindVertexArray(mVertexArray);
        }
        glEnableVertexAttribArray(ATTRIBUTE_POSITION);
        glEnableVertexAttribArray(ATTRIBUTE_COLOR);
        glEnableVertexAttribArray(ATTRIBUTE_UV);
        glActiveTexture(GL_TEXTURE0);
        glDisable(GL_DITHER);
        mBoundTexture = 0;
        mBoundBuffer = 0;
    }

    // Deletes what the maps still hold, so textures and buffers that were not destroyed one by one
    // are released too.
    void destroyDeviceObjects() {
        for (auto& [id, texture] : mTextures) {
            glDeleteTextures(1, &texture.name);
        }
        for (auto& [id, name] : mBuffers) {
            glDeleteBuffers(1, &name);
        }
        mTextures.clear();
        mBuffers.clear();
        if (mVertexArray) {
            glDeleteVertexArrays(1, &mVertexArray);
            mVertexArray = 0;
        }
        glUseProgram(0);
        glDeleteProgram(mProgram);
        mProgram = 0;
    }

    // A texture's GL name and coordinate scale. The default value stands for no texture: name 0,
    // scale 1.
    struct DeviceTexture {
        GLuint name = 0;
        float uvScale[2] = {1.f, 1.f}; // callers' coordinates to the held texels'
    };

    // Sends the uniform only on a change, since most textures are likely to share the scale of 1.
    void setUvScale(const DeviceTexture& texture) {
        if (texture.uvScale[0] != mUvScale[0] || texture.uvScale[1] != mUvScale[1]) {
            mUvScale[0] = texture.uvScale[0];
            mUvScale[1] = texture.uvScale[1];
            glUniform2fv(mUvScaleLocation, 1, mUvScale);
        }
    }

    SDL_Window* mWindow;
    std::function<void()> mPresent;
    bool mModern = false;
    int mSamples = 0; // samples per pixel of the target the frames after the first are drawn into
    GLuint mSampledFramebuffer = 0;
    GLuint mSampledBuffers[2] = {0, 0}; // colour, depth and stencil
    int mSampledWidth = 0;
    int mSampledHeight = 0;
    long long mPresentedFrames = 0;
    GLuint mProgram = 0;
    GLuint mVertexArray = 0;
    GLint mTransformLocation = -1;
    GLint mDiffuseLocation = -1;
    GLint mAlphaTestLocation = -1;
    GLint mUvScaleLocation = -1;
    float mUvScale[2] = {1.f, 1.f};
    bool mDepthWrite = true;
    int mBackBufferHeight = 0;
    // Textures and buffers draw ids from this one counter. It starts at 1, which leaves 0 to mean
    // nothing bound.
    int mNextId = 1;
    int mBoundTexture = 0;
    int mBoundBuffer = 0;
    std::map<int, DeviceTexture> mTextures;
    std::map<int, GLuint> mBuffers;
};

} // namespace

std::unique_ptr<Backend> createOpenGLBackend(SDL_Window* window, std::function<void()> present, int samples) {
    VZ_ASSERT(window && "createOpenGLBackend : no window.");
    return std::make_unique<OpenGLBackend>(window, std::move(present), samples);
}

} // namespace VuroZiv::Graphics
