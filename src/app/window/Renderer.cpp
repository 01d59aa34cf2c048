/*
 * Draws one camera's view of the world with OpenGL. Each frame drawScene sorts what is near into
 * lists, renders the sun's depth maps from the casters, then draws solid things, sky and
 * see-through things, either straight into the window's letterbox or into an offscreen picture
 * that is copied there. The lists go through drawBatches, which turns runs of like items into
 * instanced draws. Shader programs are built on first use and cached, and one failed build raises
 * a flag shared by them all that stops further builds. The GL context must be current from
 * construction to destruction.
 */
#include "app/window/Renderer.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/window/GlApi.h"
#include "app/window/GlDraw.h"
#include "app/window/Meshes.h"
#include "platform/CameraChoice.h"
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/World.h"

namespace cw {

using namespace gldraw;

namespace {

// Horizon colour of each sky: the fog fades into it.
Rgba horizonOf(const std::string& sky) {
    if (sky == "skysnow") return {0.89f, 0.91f, 0.93f, 1};
    return {0.81f, 0.90f, 0.97f, 1};
}

// Approximates the sRGB curve: 0.5 becomes about 0.22. The clamp comes first because a negative
// base with a fractional power gives NaN.
float toLinear(float c) {
    return std::pow(std::clamp(c, 0.0f, 1.0f), 2.2f);
}

// Instance data is fed to the shaders in groups of four floats, one attribute slot each. Eleven
// groups after the three vertex attributes take slots 3 to 13, within the 16 that GL guarantees.
constexpr int kInstanceVec4 = static_cast<int>(sizeof(Renderer::Instance) / (4 * sizeof(float)));
static_assert(kInstanceVec4 == 11);

} // namespace

// Flat ground: drawn after everything standing on it, so software GL shades
// only the ground nothing covers; higher layers first, as they win anyway.
bool isGroundLook(const Looks& l, const ModelChoice& c) {
    // A plane counts at any layer, other shapes only at layer 0 or below; a choice that has a
    // model does not count.
    return c.ground && !c.model && (l.shape == "plane" || c.ground->layer <= 0);
}

// Reads #RRGGBB or #RRGGBBAA; any other length, or a pair that is not hex, gives the fallback
// whole. "#FF8000" becomes 1, 0.502, 0 with alpha 1.
Rgba parseColor(const std::string& s, Rgba fallback) {
    if (s.size() != 7 && s.size() != 9) return fallback;
    if (s[0] != '#') return fallback;
    unsigned v[4] = {0, 0, 0, 255};
    // Three pairs for seven characters, four for nine; with three, alpha keeps its preset 255.
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        unsigned x = 0;
        if (std::sscanf(s.c_str() + 1 + i * 2, "%2x", &x) != 1) return fallback;
        v[i] = x;
    }
    return {static_cast<float>(v[0]) / 255.0f, static_cast<float>(v[1]) / 255.0f, static_cast<float>(v[2]) / 255.0f,
            static_cast<float>(v[3]) / 255.0f};
}

Renderer::Renderer(const std::filesystem::path& contentDir, LogService& log)
    : pictures_(contentDir / "pictures", log), log_(log) {
    // Fonts and models are loaded before setUpGl makes the buffers, small textures and samplers;
    // programs, offscreen pictures and the shadow map wait until a frame needs them.
    fonts_.load(log);
    models_.load(contentDir / "models" / "models.json", log);
    setUpGl();
}

Renderer::~Renderer() {
    meshes_.release();
    for (auto& a : programs_.scene)
        for (auto& b : a)
            for (auto& c : b)
                for (GLuint p : c)
                    if (p) glDeleteProgram(p);
    for (GLuint p : {programs_.depth[0], programs_.depth[1], programs_.sky[0], programs_.sky[1], programs_.fxaa,
                     programs_.scale})
        if (p) glDeleteProgram(p);
    for (Target* t : {&low_, &msaa_, &fxaa_}) releaseTarget(*t);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowMap_) glDeleteTextures(1, &shadowMap_);
    for (GLuint t : {white_, shadowBlob_})
        if (t) glDeleteTextures(1, &t);
    // Both samplers are made in one call, so testing the first speaks for the pair.
    if (samplers_[0]) glDeleteSamplers(2, samplers_);
    if (instances_) glDeleteBuffers(1, &instances_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

void Renderer::setUpGl() {
    meshes_.upload();
    glGenBuffers(1, &instances_);
    glGenVertexArrays(1, &vao_);
    // Holds no attributes: the sky and picture passes read no vertex data, yet a core profile
    // needs some vertex array bound to draw.
    glGenVertexArrays(1, &emptyVao_);
    // The shapes' vertices are fixed; the instance attributes are pointed at each batch's part of the buffer.
    glBindVertexArray(vao_);
    // The index buffer's binding is stored in the vertex array itself, so it must be bound while
    // vao_ is, and vao_ must be unbound before that binding changes.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshes_.indices());
    glBindBuffer(GL_ARRAY_BUFFER, meshes_.vertices());
    // Seven floats a vertex: three at byte 0, three at byte 12, one at byte 24.
    const GLsizei stride = 7 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    for (int i = 0; i < kInstanceVec4; ++i) {
        glEnableVertexAttribArray(static_cast<GLuint>(3 + i));
        // Divisor 1 steps these slots once per instance instead of once per vertex.
        glVertexAttribDivisor(static_cast<GLuint>(3 + i), 1);
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    auto texture = [](int n, const std::vector<unsigned char>& px) {
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Only level 0 is uploaded, and GL's default minifying filter wants mipmaps: without this
        // the texture would count as incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, n, n, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        return id;
    };
    // Bound wherever an item or the sky has no picture, so texture unit 0 holds something valid to
    // sample.
    white_ = texture(1, {255, 255, 255, 255});
    // A soft round shadow, darkest in the middle: what stands in for sun shadows at Low.
    constexpr int n = 64;
    // Colour stays zero, which is black; only the alpha byte is written below, so blending darkens
    // what lies under it.
    std::vector<unsigned char> px(n * n * 4, 0);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Texel centres run from -0.984 to 0.984, which keeps the disc symmetric in the
            // square.
            float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
            float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
            // Full strength out to about 0.545 of the radius, then falling to nothing at the rim;
            // the corners lie beyond 1 and stay clear.
            float a = std::clamp((1.0f - d) * 2.2f, 0.0f, 1.0f);
            // Smoothstep, so the fade has no visible edge at either end. At d = 0.8, a is 0.44 and
            // the stored alpha is 104.
            px[static_cast<size_t>((y * n + x) * 4 + 3)] = static_cast<unsigned char>(a * a * (3 - 2 * a) * 255);
        }
    shadowBlob_ = texture(n, px);
    glBindTexture(GL_TEXTURE_2D, shadowBlob_);
    // The samplers used for the scene read mipmap levels, so this texture needs its full chain;
    // the 1x1 white one is a full chain already.
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    // Blending two mipmap levels costs software GL a second lookup on every textured pixel: High only.
    glGenSamplers(2, samplers_);
    // A bound sampler overrides the texture's own filter and wrap settings, so scene pictures
    // repeat even when they were created clamped. drawScene takes index 1 at High and index 0
    // otherwise.
    for (int i = 0; i < 2; ++i) {
        glSamplerParameteri(samplers_[i], GL_TEXTURE_MIN_FILTER, i ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_S, GL_REPEAT);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_T, GL_REPEAT);
        // At 1 there is nothing to ask for, and the parameter belongs to an extension, so a GL
        // without it would report an error.
        if (pictures_.anisotropy() > 1)
            glSamplerParameterf(samplers_[i], GL_TEXTURE_MAX_ANISOTROPY_EXT, pictures_.anisotropy());
    }
}

// The four arguments index the cache directly, so cascades must stay within the array. The tap
// count comes from quality_ and is not part of the index: drawScene has to empty this cache when
// the quality changes, or programs with the old count would be returned.
GLuint Renderer::sceneProgram(bool textured, bool alphaTest, int cascades, bool faceted) {
    GLuint& p = programs_.scene[textured][alphaTest][cascades][faceted];
    // Built programs are still returned after a failure elsewhere; a missing one stays 0 without a
    // new attempt, so a broken shader does not compile and log again each frame.
    if (p || programFailed_) return p;
    std::string defines = "#define CASCADES " + std::to_string(cascades) + "\n";
    defines += "#define TAPS " + std::to_string(lookOf(quality_).taps) + "\n";
    if (textured) defines += "#define TEXTURED 1\n";
    if (alphaTest) defines += "#define ALPHA_TEST 1\n";
    if (faceted) defines += "#define FACETED 1\n";
    std::string error;
    p = buildProgram("scene.vert", "scene.frag", defines, error);
    if (!p) {
        programFailed_ = true;
        log_.error("the scene's shaders do not build: " + error);
    }
    return p;
}

// Cut-outs need their own variant that reads the texture, so holes in a picture leave holes in its
// shadow; the plain one can skip that lookup.
GLuint Renderer::depthProgram(bool alphaTest) {
    GLuint& p = programs_.depth[alphaTest];
    if (p || programFailed_) return p;
    std::string error;
    p = buildProgram("depth.vert", "depth.frag", alphaTest ? "#define ALPHA_TEST 1\n" : "", error);
    if (!p) {
        programFailed_ = true;
        log_.error("the shadow shaders do not build: " + error);
    }
    return p;
}

// Keyed only by whether the sky has a picture. Nothing in it depends on the quality, so it
// outlives a change of level.
GLuint Renderer::skyProgram(bool textured) {
    GLuint& p = programs_.sky[textured];
    if (p || programFailed_) return p;
    std::string error;
    p = buildProgram("sky.vert", "sky.frag", textured ? "#define TEXTURED 1\n" : "", error);
    if (!p) {
        programFailed_ = true;
        log_.error("the sky's shaders do not build: " + error);
    }
    return p;
}

void Renderer::releaseTarget(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteRenderbuffers(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    if (t.texture) glDeleteTextures(1, &t.texture);
    // Clears the names too, so that ensureTarget sees no picture here and a second release deletes
    // nothing.
    t = {};
}

void Renderer::ensureTarget(Target& t, int w, int h, int samples, bool texture) {
    // Kept while size and sample count match. The texture flag is not compared, so each Target
    // must be asked for with the same flag every time: low_ and fxaa_ with a texture, msaa_
    // without. An early return here binds nothing, so callers bind the framebuffer themselves.
    if (t.fbo && t.width == w && t.height == h && t.samples == samples) return;
    releaseTarget(t);
    t.width = w;
    t.height = h;
    t.samples = samples;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    if (texture) {
        glGenTextures(1, &t.texture);
        glBindTexture(GL_TEXTURE_2D, t.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    } else {
        glGenRenderbuffers(1, &t.color);
        glBindRenderbuffer(GL_RENDERBUFFER, t.color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
    }
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    // Colour and depth must have equal sample counts or the framebuffer is incomplete; pictures
    // with a texture pass 0, which means plain single-sampled storage.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        log_.warn("an offscreen picture of " + std::to_string(w) + "x" + std::to_string(h) + " is not complete");
}

void Renderer::ensureShadowMap(int size, int cascades) {
    // Rebuilt only when the size or the number of cascades changes. Unlike ensureTarget it ends
    // with the window's framebuffer bound.
    if (shadowMap_ && shadowSize_ == size && shadowCascades_ == cascades) return;
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowMap_) glDeleteTextures(1, &shadowMap_);
    shadowSize_ = size;
    shadowCascades_ = cascades;
    // The cascades side by side in one depth texture, compared (and filtered) when sampled.
    glGenTextures(1, &shadowMap_);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling then returns the result of a comparison, not a depth: 1 where the given depth is no
    // farther than the stored one. The linear filter blends those results, which softens the
    // shadow's edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    // 16 bits hold the sun's few hundred metres to millimetres, at half the memory to clear and read.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size * cascades, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                 nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so drawing and reading colour are switched off; otherwise
    // older GL versions call this framebuffer incomplete.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) log_.warn("the shadow map is not complete");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Looks a location up once per program and name. A name the program does not use is cached as -1,
// which GL's uniform calls ignore, so callers may set a uniform that some variants have dropped.
GLint Renderer::uniform(GLuint program, const char* name) {
    auto key = std::make_pair(program, std::string(name));
    auto it = uniforms_.find(key);
    if (it == uniforms_.end()) it = uniforms_.emplace(key, glGetUniformLocation(program, name)).first;
    return it->second;
}

void Renderer::setVec3(GLuint program, const char* name, Vec3 v) {
    glUniform3f(uniform(program, name), v.x, v.y, v.z);
}

Renderer::Motion& Renderer::motion(GameObject& o) {
    // The first request for an object creates its entry; later frames get the same one back, until
    // drawScene empties the map on a scene change.
    return motion_[o.id().serial];
}

// Picks an object's model once and remembers it under its serial. A later change of its name or
// shape is therefore not noticed until the map is emptied.
const ModelChoice& Renderer::choice(GameObject& o) {
    auto it = choices_.find(o.id().serial);
    if (it != choices_.end()) return it->second;
    int number = trailingNumber(o.name());
    // An object without a number of its own takes its parent's, so the parts of a numbered thing
    // choose by the same number.
    if (number < 0)
        if (GameObject* p = o.parent().get()) number = trailingNumber(p->name());
    return choices_.emplace(o.id().serial, models_.choose(o.name(), o.looks().shape, number)).first->second;
}

namespace {

// Batches: one mesh, texture and GL state; the instances differ.
bool sameBatch(const Renderer::Item& a, const Renderer::Item& b, bool shadowPass) {
    // Only depth is written here, so blending, layers and groups do not split a batch, and the
    // texture matters only where its alpha cuts holes.
    if (shadowPass) return a.mesh == b.mesh && a.alphaTest == b.alphaTest && (!a.alphaTest || a.texture == b.texture);
    // drawBatches takes mesh, texture and GL state from a batch's first item alone, so each field
    // it reads that way must be compared here. Distance and instance data may differ.
    return a.mesh == b.mesh && a.texture == b.texture && a.alphaTest == b.alphaTest && a.blend == b.blend &&
           a.cull == b.cull && a.mirrored == b.mirrored && a.layer == b.layer && a.depthWrite == b.depthWrite &&
           a.group == b.group;
}

// Sorts by group first, then by the fields sameBatch compares, so that matching items end up side
// by side; a field added there belongs here too. Distance comes last, which puts the nearest item
// at the head of its batch.
bool batchLess(const Renderer::Item& a, const Renderer::Item& b) {
    if (a.group != b.group) return a.group < b.group;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.texture != b.texture) return a.texture < b.texture;
    if (a.alphaTest != b.alphaTest) return a.alphaTest < b.alphaTest;
    if (a.blend != b.blend) return a.blend < b.blend;
    if (a.cull != b.cull) return a.cull < b.cull;
    if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.depthWrite != b.depthWrite) return a.depthWrite < b.depthWrite;
    return a.dist < b.dist;
}

} // namespace

// Draws the items in as few instanced calls as their order allows. With ordered set the list is
// sorted in place; without it the caller's order is kept and only neighbours merge: A A B A makes
// three batches unsorted, two sorted.
void Renderer::drawBatches(std::vector<Item>& items, bool ordered, bool shadowPass) {
    if (items.empty()) return;
    struct Batch {
        size_t first, count;
        float nearest;
        int group;
    };
    std::vector<Batch> batches;
    if (ordered) {
        if (shadowPass)
            std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
                if (a.mesh != b.mesh) return a.mesh < b.mesh;
                if (a.alphaTest != b.alphaTest) return a.alphaTest < b.alphaTest;
                // Opaque casters compare equal whatever their textures, so one mesh gives one
                // batch.
                return a.alphaTest && a.texture < b.texture;
            });
        else
            std::sort(items.begin(), items.end(), batchLess);
    }
    for (size_t i = 0; i < items.size();) {
        size_t j = i + 1;
        while (j < items.size() && sameBatch(items[i], items[j], shadowPass)) ++j;
        // After the sort above, the first item's distance is the smallest of its batch.
        batches.push_back({i, j - i, items[i].dist, items[i].group});
        i = j;
    }
    // Nearest batch first in each group, so software GL skips the pixels they hide.
    if (ordered && !shadowPass)
        std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
            // Group outranks distance: a near batch of a later group still waits for the groups
            // before it.
            return a.group != b.group ? a.group < b.group : a.nearest < b.nearest;
        });
    // Instances are copied in the batches' final order, which lets a running count find each
    // batch's part. The vector is a member so its memory is reused between calls.
    upload_.clear();
    upload_.reserve(items.size());
    for (const Batch& b : batches)
        for (size_t k = 0; k < b.count; ++k) upload_.push_back(items[b.first + k].inst);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    // Giving the buffer fresh storage on each call keeps the driver from waiting for earlier draws
    // that still read the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload_.size() * sizeof(Instance)), upload_.data(),
                 GL_STREAM_DRAW);
    size_t at = 0;
    GLuint bound = 0;
    for (const Batch& b : batches) {
        const Item& it = items[b.first];
        const size_t offset = at * sizeof(Instance);
        // Advanced before the skip below, so a batch without a mesh still has its instances
        // stepped over and the later ones stay aligned.
        at += b.count;
        if (!it.mesh || it.mesh->count == 0) continue;
        GLuint p = 0;
        if (shadowPass) {
            p = depthProgram(it.alphaTest);
        } else {
            const bool textured = it.texture != 0;
            p = sceneProgram(textured, it.alphaTest, cascades_, it.mesh->faceted);
        }
        if (!p) return;
        if (p != bound) {
            glUseProgram(p);
            bound = p;
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, it.texture ? it.texture : white_);
        // In the shadow pass, culling, blending and offset stay as drawScene set them for the
        // whole map.
        if (!shadowPass) {
            if (it.blend) glEnable(GL_BLEND);
            else glDisable(GL_BLEND);
            glDepthMask(it.depthWrite ? GL_TRUE : GL_FALSE);
            // The view mirrors z, so a matrix that does not mirror winds its fronts clockwise on
            // screen; set for every batch, as the light turns the faces seen from behind.
            glFrontFace(it.mirrored ? GL_CCW : GL_CW);
            if (it.cull) glEnable(GL_CULL_FACE);
            else glDisable(GL_CULL_FACE);
            if (it.layer > 0) {
                glEnable(GL_POLYGON_OFFSET_FILL);
                // Negative offsets pull a surface towards the eye: layer 2 gets -2 and -8, so it
                // wins over layer 1 in the same plane instead of flickering with it.
                glPolygonOffset(-1.0f * static_cast<float>(it.layer), -4.0f * static_cast<float>(it.layer));
            } else {
                glDisable(GL_POLYGON_OFFSET_FILL);
            }
        }
        // The draw call below starts at the first instance the pointers show, so they are moved
        // for each batch: after batches of 5 and 3, the third starts at instance 8.
        for (int i = 0; i < kInstanceVec4; ++i)
            glVertexAttribPointer(static_cast<GLuint>(3 + i), 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<const void*>(offset + static_cast<size_t>(i) * 4 * sizeof(float)));
        glDrawElementsInstanced(GL_TRIANGLES, it.mesh->count, GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(it.mesh->firstIndex * sizeof(GLuint)),
                                static_cast<GLsizei>(b.count));
        ++drawCalls_;
    }
}

// Draws a whole frame, in an order that matters: quality and caches, clearing, camera, lists,
// shadow maps, scene, then the copy to the window. It ends with the window's framebuffer bound,
// the full viewport, depth test and scissor off and blending on, for whatever draws next.
void Renderer::drawScene(World& world, int width, int height, float dt) {
    drawn_ = 0;
    drawCalls_ = 0;
    // A forced quality wins over the level in the settings.
    const Quality wanted = forcedSet_ ? forced_ : qualityOfLevel(world.services().app.qualityLevel);
    if (wanted != quality_) {
        // The tap count is built into the programs.
        for (auto& a : programs_.scene)
            for (auto& b : a)
                for (auto& c : b)
                    for (GLuint& p : c)
                        if (p) {
                            glDeleteProgram(p);
                            p = 0;
                        }
        // GL may give a deleted program's number to a new one, whose locations can differ, so the
        // remembered ones must go as well.
        uniforms_.clear();
        quality_ = wanted;
    }
    const QualityLook look = lookOf(quality_);
    box_ = Letterbox::fit(static_cast<float>(width), static_cast<float>(height));
    // Both maps are keyed by object serial and grow as objects are met; a new active scene starts
    // them afresh.
    if (world.scenes().activeName() != sceneName_) {
        sceneName_ = world.scenes().activeName();
        motion_.clear();
        choices_.clear();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // glClear obeys the scissor box and the write masks, so any left over from earlier drawing are
    // reset before the first clear.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // At least one pixel each way, so a window shrunk to nothing still gives offscreen pictures a
    // legal size.
    const int vx = static_cast<int>(std::lround(box_.x)), vw = std::max(1, static_cast<int>(std::lround(box_.width)));
    const int vh = std::max(1, static_cast<int>(std::lround(box_.height)));
    // The box is measured from the top, GL's rows from the bottom: a box 40 down and 720 high in a
    // window of 800 starts at row 40.
    const int vy = height - static_cast<int>(std::lround(box_.y)) - vh;
    // Black bars where the window is not 16:9. Software GL clears part of a window with a pass
    // over it, the whole of one almost for free: a window the view fills is cleared whole, below.
    const bool bars = vx > 0 || vy > 0 || vw < width || vh < height;
    // With bars, depth was already cleared along with the whole window, so the extra bits count
    // only without them. In that case the scissor also stays on for the caller.
    auto clearView = [&](float r, float g, float b, GLbitfield also) {
        glClearColor(r, g, b, 1);
        if (bars) {
            glViewport(vx, vy, vw, vh);
            glEnable(GL_SCISSOR_TEST);
            glScissor(vx, vy, vw, vh);
            glClear(GL_COLOR_BUFFER_BIT);
        } else {
            glClear(GL_COLOR_BUFFER_BIT | also);
        }
        glClearColor(0, 0, 0, 1);
    };
    if (bars) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    Ref<Camera> cam = drawingCamera(world);
    drewWorld_ = static_cast<bool>(cam);
    if (!cam) {
        // Menus draw no world: their own panels cover a dark screen.
        clearView(0.06f, 0.08f, 0.11f, 0);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, width, height);
        return;
    }
    const GameObject& eye = cam->gameObject();
    // Near stays above zero and far at least 1 beyond it, or the projection would divide by zero:
    // planes of 0 and 0 become 0.05 and 1.05.
    const float nearP = std::max(0.05f, cam->nearClipPlane), farP = std::max(nearP + 1.0f, cam->farClipPlane);
    const float aspect = Letterbox::kRefW / Letterbox::kRefH;
    // The field of view is the full vertical angle in degrees; dividing by 360 halves it as it
    // turns to radians. 60 degrees gives 0.577.
    const float tanY = std::tan(cam->fieldOfView * kPi / 360.0f);
    const float top = nearP * tanY;
    const Mat4 proj = frustum(-top * aspect, top * aspect, -top, top, nearP, farP);
    // The game's space looks down +z; GL's looks down -z.
    const Vec3 p = eye.position();
    // Read from right to left: move the eye to the origin, undo its rotation, flip z. The flip
    // reverses the winding of triangles, which drawBatches allows for with glFrontFace.
    const Mat4 view = scaling({1, 1, -1}) * trs(Vec3{}, eye.rotation().inverse(), Vec3::one()) * translation(p * -1.0f);
    viewProj_ = proj * view;
    eyePos_ = p;
    // Fog begins at 45% of the far distance and is full at the far clip, so things fade out
    // instead of being cut off: far 200 fogs from 90 to 200.
    fogStart_ = farP * 0.45f;
    fogEnd_ = farP;
    fogColor_ = horizonOf(world.scenes().looks().skybox.name);

    // What is in view, nearest first; and, with shadows, what stands near enough to cast into it.
    solid_.clear();
    clear_.clear();
    casters_.clear();
    blobs_.clear();
    // Set before any batch is drawn, since drawBatches picks its programs by this count.
    cascades_ = look.cascades;
    const float shadowReach = quality_ == Quality::High ? std::min(90.0f, farP) : std::min(60.0f, farP);
    const Quat toEye = eye.rotation().inverse();
    const float halfY = cam->fieldOfView * kPi / 360.0f;
    // The tangent scales with the aspect, not the angle: 60 degrees high at 16:9 is about 91.5
    // across, not 107.
    const float halfX = std::atan(std::tan(halfY) * aspect);
    const float cx = std::cos(halfX), sx = std::sin(halfX), cy = std::cos(halfY), sy = std::sin(halfY);
    world.forEachObject([&](GameObject& o) {
        const Looks& l = o.looks();
        if (l.hasRect || !o.activeInHierarchy()) return;
        const bool particles = static_cast<bool>(o.getComponent<ParticleSystem>());
        if (l.shape.empty() && !particles) return;
        const Vec3 rel = o.position() - p;
        const float d = rel.length();
        bool seen = true;
        float r = 0;
        // Particles without a shape give no size to test, so they count as seen wherever they are.
        if (!(particles && l.shape.empty())) {
            // Outside the view: behind, beside, above or below it, or past the far clip.
            r = 0.5f * scale(lossyScale(o), l.size).length() * (particles ? 2.5f : 1.0f);
            const Vec3 v = toEye * rel;
            // Each side test is the signed distance from a plane through the eye; above r the
            // whole sphere is outside. With a half angle of 45 degrees, a point at x 10, z 4 is
            // 4.24 outside, so a radius of 3 is dropped and one of 5 stays.
            if (d - r > farP || v.z < -r || v.x * cx - v.z * sx > r || -v.x * cx - v.z * sx > r ||
                v.y * cy - v.z * sy > r || -v.y * cy - v.z * sy > r)
                seen = false;
        }
        // Something out of view can still throw a shadow into it, so it is kept as a caster if
        // near enough; particles are not.
        if (!seen && (cascades_ == 0 || particles || d - r > shadowReach)) return;
        // The distance is to the sphere's near side, and 0 when the eye is inside it.
        Emit e{&solid_, &clear_, &casters_, seen, std::max(0.0f, d - r)};
        emitObject(world, o, dt, p, e);
    });

    // Sun shadows: each cascade's map covers a stretch of the view, fitted round it.
    if (cascades_ > 0) {
        ensureShadowMap(look.shadowSize, cascades_);
        // One cascade covers the whole reach. Two split it at 18, which gives near shadows finer
        // texels.
        const float ends[2] = {cascades_ == 1 ? shadowReach : std::min(18.0f, shadowReach), shadowReach};
        const Vec3 zl = kSun;
        // The light's sideways axes come from the world's up, so the sun must not stand exactly
        // overhead: the cross product would be zero.
        const Vec3 xl = cross(Vec3{0, 1, 0}, zl).normalized();
        const Vec3 yl = cross(zl, xl);
        const Vec3 fwd = eye.rotation() * Vec3::forward(), right = eye.rotation() * Vec3::right(),
                   up = eye.rotation() * Vec3::up();
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, shadowSize_ * cascades_, shadowSize_);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depths away from the sun, so lit faces do not shadow themselves
        // through rounding.
        glPolygonOffset(1.5f, 3.0f);
        for (int i = 0; i < cascades_; ++i) {
            const float a = i == 0 ? nearP : ends[i - 1], b = ends[i];
            Vec3 center{};
            Vec3 corner[8];
            for (int k = 0; k < 8; ++k) {
                const float z = (k & 4) ? b : a;
                // The bits of k choose the corner: 1 right or left, 2 up or down, 4 far or near. k
                // = 5 is far, right and down.
                const Vec3 c = p + fwd * z + right * (((k & 1) ? 1.0f : -1.0f) * z * tanY * aspect) +
                               up * (((k & 2) ? 1.0f : -1.0f) * z * tanY);
                corner[k] = c;
                center = center + c * 0.125f;
            }
            float radius = 0;
            for (const Vec3& c : corner) radius = std::max(radius, (c - center).length());
            // Rounded up to the next half, 23.1 to 23.5, so small rounding changes as the eye
            // turns do not alter the texel size that the snapping below relies on.
            radius = std::ceil(radius * 2.0f) * 0.5f;
            // Snapped to whole texels, so the edges hold still while the view moves.
            const float texel = 2 * radius / static_cast<float>(shadowSize_);
            float lx = dot(center, xl), ly = dot(center, yl);
            lx = std::floor(lx / texel) * texel;
            ly = std::floor(ly / texel) * texel;
            // The extra 120 reaches beyond the stretch along the sun's direction, so casters
            // standing outside it still land in the map. The centre sits in the middle of the 0 to
            // 2 * depth range.
            const float lz = dot(center, zl), depth = radius + 120.0f;
            Mat4 lightView;
            lightView.m[0] = xl.x; lightView.m[4] = xl.y; lightView.m[8] = xl.z;
            lightView.m[1] = yl.x; lightView.m[5] = yl.y; lightView.m[9] = yl.z;
            lightView.m[2] = zl.x; lightView.m[6] = zl.y; lightView.m[10] = zl.z;
            lightView.m[12] = -lx; lightView.m[13] = -ly; lightView.m[14] = -(lz + depth);
            const Mat4 lightProj = ortho(-radius, radius, -radius, radius, 0.0f, 2 * depth);
            const Mat4 lvp = lightProj * lightView;
            // To [0,1], then into this cascade's part of the atlas.
            const float cell = 1.0f / static_cast<float>(cascades_);
            // Cascade 1 of 2 scales x by 0.25 and shifts it by 0.75, landing in 0.5 to 1; y and
            // depth fill 0 to 1.
            Mat4 bias = scaling({0.5f * cell, 0.5f, 0.5f});
            bias.m[12] = (static_cast<float>(i) + 0.5f) * cell;
            bias.m[13] = bias.m[14] = 0.5f;
            shadowMat_[static_cast<size_t>(i)] = bias * lvp;
            // The bounds lie 1.5 texels inside the cell, so a filtered lookup held to them does
            // not mix in the neighbouring cascade.
            const float margin = 1.5f / static_cast<float>(shadowSize_ * cascades_);
            shadowCell_[static_cast<size_t>(i) * 2] = static_cast<float>(i) * cell + margin;
            shadowCell_[static_cast<size_t>(i) * 2 + 1] = static_cast<float>(i + 1) * cell - margin;
            shadowEnd_[static_cast<size_t>(i)] = b;
            // Kept in world units, so a coarser cascade gets a larger offset.
            shadowOffset_[static_cast<size_t>(i)] = texel * 1.5f;
            glViewport(i * shadowSize_, 0, shadowSize_, shadowSize_);
            GLuint dp = depthProgram(false), dpa = depthProgram(true);
            // Both programs get this cascade's matrix now, because drawBatches only switches
            // between them and sets no uniforms.
            for (GLuint prog : {dp, dpa}) {
                if (!prog) continue;
                glUseProgram(prog);
                glUniformMatrix4fv(uniform(prog, "uLightViewProj"), 1, GL_FALSE, lvp.m);
                glUniform1i(uniform(prog, "uTexture"), 0);
            }
            // The first cascade sorts the casters; the next finds them in order already.
            drawBatches(casters_, i == 0, true);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // The view: into an offscreen picture at Low (smaller) and High (multisampled), else straight on.
    Target* target = nullptr;
    if (look.renderScale < 1.0f) {
        ensureTarget(low_, std::max(1, static_cast<int>(static_cast<float>(vw) * look.renderScale)),
                     std::max(1, static_cast<int>(static_cast<float>(vh) * look.renderScale)), 0, true);
        target = &low_;
    } else if (look.samples > 0 && maxSamples_ >= look.samples && !noMultisampling_) {
        ensureTarget(msaa_, vw, vh, look.samples, false);
        target = &msaa_;
    } else if (look.samples > 0) {
        // Samples are wanted but not to be had, so the scene goes into a plain texture that the
        // fxaa pass smooths.
        ensureTarget(fxaa_, vw, vh, 0, true);
        target = &fxaa_;
    }
    // The horizon's colour: what the sky shows below the horizon and fog reaches at the far clip.
    // (An offscreen picture is drawn over the whole view after, so the window needs no clear.)
    if (target) {
        glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
        glViewport(0, 0, target->width, target->height);
        glClearColor(fogColor_.r, fogColor_.g, fogColor_.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClearColor(0, 0, 0, 1);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        clearView(fogColor_.r, fogColor_.g, fogColor_.b, GL_DEPTH_BUFFER_BIT);
        // Set again because clearView touches the viewport only when there are bars.
        glViewport(vx, vy, vw, vh);
        glEnable(GL_SCISSOR_TEST);
        glScissor(vx, vy, vw, vh);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const Vec3 sunColor{1.15f, 1.08f, 0.96f}, skyLight{0.22f, 0.25f, 0.31f}, groundLight{0.12f, 0.11f, 0.10f};
    for (int textured = 0; textured < 2; ++textured)
        for (int alpha = 0; alpha < 2; ++alpha)
            for (int faceted = 0; faceted < 2; ++faceted) {
                // All eight variants are fetched and given the frame's values here, so drawBatches
                // finds them ready and none is built in the middle of a list.
                const GLuint prog = sceneProgram(textured, alpha, cascades_, faceted);
                if (!prog) continue;
                glUseProgram(prog);
                glUniformMatrix4fv(uniform(prog, "uViewProj"), 1, GL_FALSE, viewProj_.m);
                setVec3(prog, "uEye", p);
                setVec3(prog, "uSun", kSun);
                setVec3(prog, "uSunColor", sunColor);
                setVec3(prog, "uSkyLight", skyLight);
                setVec3(prog, "uGroundLight", groundLight);
                setVec3(prog, "uFogColor", {toLinear(fogColor_.r), toLinear(fogColor_.g), toLinear(fogColor_.b)});
                glUniform2f(uniform(prog, "uFog"), fogStart_, fogEnd_);
                glUniform1i(uniform(prog, "uTexture"), 0);
                if (cascades_ > 0) {
                    glUniform1i(uniform(prog, "uShadowMap"), 1);
                    // Uploads every cascade's matrix from the first one's address, so Mat4 must
                    // stay sixteen plain floats with nothing between neighbours.
                    glUniformMatrix4fv(uniform(prog, "uShadowMat"), cascades_, GL_FALSE, shadowMat_[0].m);
                    glUniform1fv(uniform(prog, "uShadowEnd"), cascades_, shadowEnd_.data());
                    glUniform1fv(uniform(prog, "uShadowOffset"), cascades_, shadowOffset_.data());
                    // A single cascade owns the whole map and needs no bounds.
                    if (cascades_ > 1) glUniform2fv(uniform(prog, "uShadowCell"), cascades_, shadowCell_.data());
                    glUniform2f(uniform(prog, "uShadowTexel"), 1.0f / static_cast<float>(shadowSize_ * cascades_),
                                1.0f / static_cast<float>(shadowSize_));
                }
            }
    if (cascades_ > 0) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowMap_);
        glActiveTexture(GL_TEXTURE0);
    }
    glBindSampler(0, samplers_[quality_ == Quality::High ? 1 : 0]);
    // Standing objects nearest first, the ground after them (software GL then shades only
    // the ground nothing covers), then the sky into what is left, then cut-outs and
    // what shows through, farthest first.
    drawBatches(solid_, true, false);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    drawBatches(blobs_, true, false);
    drawSky(world, eye, *cam);
    // Blending needs the far ones drawn first; equal distances keep their order, so they do not
    // swap from frame to frame. The list is then drawn unordered, or grouping would undo this.
    std::stable_sort(clear_.begin(), clear_.end(), [](const Item& a, const Item& b) { return a.dist > b.dist; });
    drawBatches(clear_, false, false);
    glBindSampler(0, 0);  // the UI's and the picture passes' textures keep their own filtering

    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    // The picture passes cover the view with one triangle, which a depth test could reject.
    glDisable(GL_DEPTH_TEST);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);

    if (target) {
        if (target == &fxaa_) {
            drawPicturePass(programs_.fxaa, "fxaa.frag", *target, vx, vy, vw, vh);
        } else if (target == &low_) {
            drawPicturePass(programs_.scale, "scale.frag", *target, vx, vy, vw, vh);
        } else {
            // Resolves the samples into the letterbox.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, target->fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            // A blit obeys the scissor box too. Resolving samples also needs equal sizes on both
            // sides, which holds because msaa_ is made at vw by vh.
            glDisable(GL_SCISSOR_TEST);
            glBlitFramebuffer(0, 0, target->width, target->height, vx, vy, vx + vw, vy + vh, GL_COLOR_BUFFER_BIT,
                              GL_NEAREST);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(0, 0, width, height);
    glBindVertexArray(0);
    glUseProgram(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glEnable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
}

// Takes the program by reference, so a build here fills the caller's cache and happens once.
void Renderer::drawPicturePass(GLuint& program, const char* frag, const Target& from, int vx, int vy, int vw,
                               int vh) {
    if (!program && !programFailed_) {
        std::string error;
        program = buildProgram("post.vert", frag, "", error);
        if (!program) {
            programFailed_ = true;
            log_.error("the picture pass's shaders do not build: " + error);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    // The picture replaces what is in the window, whatever alpha it holds.
    glDisable(GL_BLEND);
    if (!program) return;
    glUseProgram(program);
    glUniform1i(uniform(program, "uTexture"), 0);
    glUniform2f(uniform(program, "uTexel"), 1.0f / static_cast<float>(from.width), 1.0f / static_cast<float>(from.height));
    glBindTexture(GL_TEXTURE_2D, from.texture);
    glBindVertexArray(emptyVao_);
    // Three vertices without any buffer: the vertex shader can tell them apart only by their
    // number.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
}

void Renderer::drawSky(World& world, const GameObject& eye, const Camera& cam) {
    const std::string name = world.scenes().looks().skybox.name;
    // A sky without a name, or one whose picture is not there, is drawn from the two colours
    // below.
    const bool textured = !name.empty() && pictures_.has(name);
    const GLuint prog = skyProgram(textured);
    if (!prog) return;
    const float tanY = std::tan(cam.fieldOfView * kPi / 360.0f);
    const float aspect = Letterbox::kRefW / Letterbox::kRefH;
    // Right and up are scaled to the view's half width and height at distance 1, so fwd + x right
    // + y up, with x and y from -1 to 1, is the ray through that point.
    const Vec3 fwd = eye.rotation() * Vec3::forward(), right = eye.rotation() * Vec3::right() * (tanY * aspect),
               up = eye.rotation() * Vec3::up() * tanY;
    // A view point looks above the horizon where fwd + x right + y up climbs: y above a line,
    // lowest at one side of the view. (Upside down or straight up or down: all of it.)
    float from = -1;
    // Solves for the y where the ray is level, at both sides, and takes the lower. A level eye
    // gives 0, so only the upper half is drawn; fwd.y 0.3 with up.y 0.5 and no roll gives -0.6.
    if (up.y > 1e-4f) from = std::clamp(std::min(-(fwd.y - right.y) / up.y, -(fwd.y + right.y) / up.y), -1.0f, 1.0f);
    // The horizon is at or above the top edge, so the cleared colour already is the whole
    // background.
    if (from >= 1.0f) return;
    glUseProgram(prog);
    glUniform1f(uniform(prog, "uFrom"), from);
    setVec3(prog, "uForward", fwd);
    setVec3(prog, "uRight", right);
    setVec3(prog, "uUp", up);
    setVec3(prog, "uHorizon", {toLinear(fogColor_.r), toLinear(fogColor_.g), toLinear(fogColor_.b)});
    setVec3(prog, "uZenith", {toLinear(0.36f), toLinear(0.58f), toLinear(0.86f)});
    glUniform1i(uniform(prog, "uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textured ? pictures_.scene(name).id : white_);
    // At the far plane, after the solid objects: only the pixels nothing covers are filled.
    glEnable(GL_DEPTH_TEST);
    // Cleared depth equals the far plane's, so the usual GL_LESS would reject every sky pixel.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++drawCalls_;
    // Puts back the depth state that the see-through batches drawn next expect.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

} // namespace cw
