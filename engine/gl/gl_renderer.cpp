/*
 * Draws cameras with OpenGL into an off-screen colour and depth target the size of Screen, then
 * copies that target to the window. BeginFrame readies the target, RenderCamera turns a camera's
 * draw list into planned batches and issues instanced calls for them, and EndFrame publishes the
 * call count, blits and swaps. Meshes and textures get their GL objects on first use and own them
 * through their gpu pointer, so those objects can outlive the renderer; a shared token tells them
 * whether deleting is still possible. The GL context must be current from construction through
 * destruction.
 */
#include "engine/gl/gl_renderer.h"

#include <epoxy/gl.h>

#include <array>
#include <string>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/gl/gl_device.h"

namespace engine {
namespace {

// Marks the GL objects of one context; objects from a dead context are not deleted.
struct ContextToken {
  // Set to false at the end of ~GlRenderer. Resources hold the token by shared_ptr, so they can
  // still read it after the renderer is gone.
  bool alive = true;
};

// The four vertex buffers hold positions, normals, texture coordinates and colours, in the order
// of attribute locations 0 to 3.
struct GlMesh : GpuResource {
  std::shared_ptr<ContextToken> ctx;
  GLuint vao = 0, ebo = 0;
  std::array<GLuint, 4> vbo{};
  // Counts the indices left after ValidIndices, so it may be smaller than the mesh's own list; at
  // 0 the draw is skipped.
  GLsizei indexCount = 0;
  ~GlMesh() override {
    // After the renderer's end these names may mean nothing, or name other objects in a newer
    // context, so they are simply forgotten.
    if (!ctx || !ctx->alive) return;
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(4, vbo.data());
    glDeleteBuffers(1, &ebo);
  }
};

// For an ordinary texture fbo and depth stay 0; MakeTarget creates them for render textures.
struct GlTexture : GpuResource {
  std::shared_ptr<ContextToken> ctx;
  GLuint tex = 0, fbo = 0, depth = 0;
  // The pixel version last uploaded. TextureFor uploads again when this or the size differs from
  // the texture's.
  uint64_t version = 0;
  int width = 0, height = 0;
  ~GlTexture() override {
    if (!ctx || !ctx->alive) return;
    glDeleteTextures(1, &tex);
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (depth) glDeleteRenderbuffers(1, &depth);
  }
};

// Taken from Text's value, so a kind numbered above Text would index past the programs array.
constexpr int kKinds = static_cast<int>(ShaderKind::Text) + 1;

// A mat4 attribute takes four locations, so aModel fills 4 to 7 and aTint follows at 8;
// SetupInstanceAttributes relies on these numbers. vMaskUv skips uMainST, so a mask stays in place
// while the main texture is scaled or scrolled.
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec4 aTint;
uniform mat4 uViewProj;
uniform vec4 uMainST;
out vec3 vNormal;
out vec2 vUv;
out vec2 vMaskUv;
out vec4 vColor;
out vec4 vTint;
void main() {
  vTint = aTint;
  vec4 world = aModel * vec4(aPos, 1.0);
  gl_Position = uViewProj * world;
  vNormal = mat3(aModel) * aNormal;
  vUv = aUv * uMainST.xy + uMainST.zw;
  vMaskUv = aUv;
  vColor = aColor;
}
)";

// One source serves every kind, cut to shape by the macros from Defines. uLightDir points the way
// the light travels, hence the minus sign in the dot product. With TINT_MASK, a vertex alpha of
// 0.25 and a red tint (1, 0, 0) give a factor of (1, 0.75, 0.75). Under FOG a mask alpha of 1
// makes the pixel fully transparent.
const char* kFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec2 vMaskUv;
in vec4 vColor;
in vec4 vTint;
uniform sampler2D uMainTex;
uniform sampler2D uMaskTex;
uniform int uHasMask;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
#if defined(TINT_MASK)
  // A vertex's alpha says how far the material's colour tints it: one mesh
  // carries a model's fixed colours and its owner-coloured parts.
  vec4 c = texture(uMainTex, vUv) * vec4(vColor.rgb, 1.0) * mix(vec4(1.0), vTint, vColor.a);
#else
  vec4 c = texture(uMainTex, vUv) * vTint * vColor;
#endif
#if defined(LIT)
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, -uLightDir), 0.0);
  c.rgb *= uAmbient + uLightColor * diffuse;
#endif
#if defined(FOG)
  if (uHasMask != 0) c.a *= 1.0 - texture(uMaskTex, vMaskUv).a;
#elif defined(MINIMAP)
  if (uHasMask != 0) c.rgb *= texture(uMaskTex, vMaskUv).a;
#endif
#if defined(OPAQUE)
  c.a = 1.0;
#endif
  fragColor = c;
}
)";

// Kinds without a case draw texture times tint times vertex colour; Additive is one, and differs
// by the blend function chosen in Use. Only LitOpaque gets TINT_MASK, and Tinted has to make the
// same distinction.
std::string Defines(ShaderKind k) {
  switch (k) {
    case ShaderKind::LitOpaque: return "#define LIT\n#define OPAQUE\n#define TINT_MASK\n";
    case ShaderKind::Unlit: return "#define OPAQUE\n";
    case ShaderKind::Water: return "#define LIT\n";
    case ShaderKind::FogOfWar: return "#define FOG\n";
    case ShaderKind::MinimapMask: return "#define MINIMAP\n";
    default: return "";
  }
}

// A failed compile is logged and the shader is still returned, so Build goes on to link and logs
// that failure too.
GLuint Compile(GLenum type, const std::string& src) {
  GLuint s = glCreateShader(type);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error(std::string("shader: ") + log);
  }
  return s;
}

// A uniform that a variant doesn't use, such as uLightDir in Unlit, has location -1. GL ignores
// writes to -1, so Use can set them all without asking which kind it has.
struct Program {
  GLuint id = 0;
  GLint viewProj, mainST, mainTex, maskTex, hasMask, lightDir, lightColor, ambient;
};

// GLSL wants #version ahead of everything but comments and blank space, so the defines go between
// it and the shared source.
Program Build(ShaderKind k) {
  std::string head = "#version 330 core\n" + Defines(k);
  GLuint vs = Compile(GL_VERTEX_SHADER, head + kVertex);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, head + kFragment);
  Program p;
  p.id = glCreateProgram();
  glAttachShader(p.id, vs);
  glAttachShader(p.id, fs);
  glLinkProgram(p.id);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
    Log::Error(std::string("shader link: ") + log);
  }
  // The shaders are still attached, so GL only marks them here and frees them along with the
  // program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  p.viewProj = glGetUniformLocation(p.id, "uViewProj");
  p.mainST = glGetUniformLocation(p.id, "uMainST");
  p.mainTex = glGetUniformLocation(p.id, "uMainTex");
  p.maskTex = glGetUniformLocation(p.id, "uMaskTex");
  p.hasMask = glGetUniformLocation(p.id, "uHasMask");
  p.lightDir = glGetUniformLocation(p.id, "uLightDir");
  p.lightColor = glGetUniformLocation(p.id, "uLightColor");
  p.ambient = glGetUniformLocation(p.id, "uAmbient");
  // Sampler units are stored in the program and glUniform writes to the current one, so it is
  // bound once here. Units 0 and 1 must match those Use passes to BindTexture.
  glUseProgram(p.id);
  glUniform1i(p.mainTex, 0);
  glUniform1i(p.maskTex, 1);
  return p;
}

// The other kinds show both sides, so a quad turned away from the camera or mirrored by a negative
// scale still appears.
bool Culls(ShaderKind k) { return k == ShaderKind::LitOpaque || k == ShaderKind::Water; }

// What each instance of a call carries: its model matrix and its material's colour.
struct Instance {
  // GL reads this struct raw as five vec4s: the matrix in bytes 0 to 63, the colour in 64 to 79. A
  // new or moved field needs a matching change in SetupInstanceAttributes.
  Matrix4x4 model;
  Color tint;
};

// The pointers are recorded in the vertex array bound at the time, so the caller binds it first.
// They refer to the buffer by name and stay valid when its contents are replaced before a draw.
void SetupInstanceAttributes(GLuint instanceVbo) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  // Steps 0 to 3 are the matrix columns at offsets 0, 16, 32 and 48; step 4 is the tint at offset
  // 64, location 8.
  for (GLuint i = 0; i < 5; ++i) {
    glEnableVertexAttribArray(4 + i);
    glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<const void*>(static_cast<uintptr_t>(16 * i)));
    // A divisor of 1 moves to the next element once per instance instead of once per vertex.
    glVertexAttribDivisor(4 + i, 1);
  }
}

// A vertex colour with its material's colour applied as the shader would, for merged streams.
Color Tinted(ShaderKind kind, Color vertex, Color tint) {
  // Must agree with the fragment shader, or a mesh would change colour when merged. For LitOpaque,
  // a grey vertex (0.5, 0.5, 0.5) with alpha 0.5 and a red tint gives t = (1, 0.5, 0.5) and so
  // (0.5, 0.25, 0.25). The alpha of 1 is harmless later, because the merged call's own tint is
  // white.
  if (kind != ShaderKind::LitOpaque) return vertex * tint;
  Color t = Color::Lerp(Color::white(), tint, vertex.a);
  return {vertex.r * t.r, vertex.g * t.g, vertex.b * t.b, 1};
}

// Works on the bound vertex array. The stride is sizeof(T), so T must hold its float components
// first. A stream switched off leaves the shader reading the constant attribute set in the
// GlRenderer constructor.
template <class T>
void Upload(GLuint vbo, const std::vector<T>& data, GLuint location, GLint components, bool use) {
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  if (!use) {
    glDisableVertexAttribArray(location);
    return;
  }
  // Replaces the whole store, which lets the driver hand out new memory instead of waiting for
  // draws that still read the old one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(), GL_DYNAMIC_DRAW);
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, sizeof(T), nullptr);
}

// Triangles that point past the vertices are dropped rather than read out of bounds.
void ValidIndices(const std::vector<uint32_t>& in, size_t vertexCount, std::vector<uint32_t>& out) {
  // The list is whole triangles only: with 4 vertices, {0,1,2, 0,2,7, 3} becomes {0,1,2}, as 7 is
  // out of range and the last 3 has no partners.
  out.clear();
  for (size_t i = 0; i + 2 < in.size(); i += 3)
    if (in[i] < vertexCount && in[i + 1] < vertexCount && in[i + 2] < vertexCount)
      out.insert(out.end(), {in[i], in[i + 1], in[i + 2]});
}

}  // namespace

// Holds the GL names plus working vectors, which are kept between calls so that their memory is
// reused.
struct GlRenderer::Impl {
  std::shared_ptr<ContextToken> token = std::make_shared<ContextToken>();
  std::array<Program, kKinds> programs;
  // Shared by every vertex array made here and refilled before each draw, so it must exist before
  // SetupInstanceAttributes is first called.
  GLuint instanceVbo = 0;
  GLuint batchVao = 0, batchEbo = 0;
  std::array<GLuint, 4> batchVbo{};
  GLuint screenFbo = 0, screenTex = 0, screenDepth = 0;
  int screenW = 0, screenH = 0;
  DrawList list;
  std::vector<Instance> instances;
  std::vector<DrawBatch> batches;
  std::vector<uint32_t> indices;
  std::vector<Vector3> bPos, bNor;
  std::vector<Vector2> bUv;
  std::vector<Color> bCol;
  std::vector<uint32_t> bIdx;
  std::shared_ptr<Texture> white = Texture::White();

  // Returns the mesh's GL buffers, made or brought up to date as needed. A clean mesh returns
  // early with nothing bound, so the caller has to bind the vertex array itself.
  GlMesh* Prepare(const Mesh& m) {
    // Null both when there is no resource yet and when the resource is of another type; either way
    // a new one replaces it.
    auto* g = dynamic_cast<GlMesh*>(m.gpu.get());
    uint32_t dirty = m.dirty();
    // A different token means the buffers came from another renderer, so their names can't be used
    // here.
    if (!g || g->ctx != token) {
      auto fresh = std::make_unique<GlMesh>();
      fresh->ctx = token;
      glGenVertexArrays(1, &fresh->vao);
      glGenBuffers(4, fresh->vbo.data());
      glGenBuffers(1, &fresh->ebo);
      glBindVertexArray(fresh->vao);
      SetupInstanceAttributes(instanceVbo);
      g = fresh.get();
      m.gpu = std::move(fresh);
      // The new buffers are empty, so every stream must be filled whatever the mesh reports.
      dirty = Mesh::kAll;
    }
    if (!dirty) return g;
    glBindVertexArray(g->vao);
    size_t n = m.vertices().size();
    if (dirty & Mesh::kPositions) Upload(g->vbo[0], m.vertices(), 0, 3, true);
    // A change of positions can change the vertex count, which decides whether the other streams
    // still fit. If a mesh grows from 4 to 6 vertices but keeps 4 normals, the normals are
    // switched off instead of being read past their end. That is why kPositions appears in each
    // test.
    if (dirty & (Mesh::kNormals | Mesh::kPositions)) Upload(g->vbo[1], m.normals(), 1, 3, m.normals().size() == n);
    if (dirty & (Mesh::kUv | Mesh::kPositions)) Upload(g->vbo[2], m.uv(), 2, 2, m.uv().size() == n);
    if (dirty & (Mesh::kColors | Mesh::kPositions)) Upload(g->vbo[3], m.colors(), 3, 4, m.colors().size() == n);
    if (dirty & (Mesh::kIndices | Mesh::kPositions)) {
      ValidIndices(m.triangles(), n, indices);
      // The element buffer binding is part of the vertex array, so this line also attaches the
      // indices to the mesh.
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ebo);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(),
                   GL_DYNAMIC_DRAW);
      g->indexCount = static_cast<GLsizei>(indices.size());
    }
    m.ClearDirty();
    return g;
  }

  // Binds on whichever texture unit is active when it creates or uploads, and may bind a
  // framebuffer through MakeTarget. Callers pick the unit beforehand and bind their framebuffer
  // afterwards.
  GlTexture* TextureFor(const Texture& t) {
    auto* g = dynamic_cast<GlTexture*>(t.gpu.get());
    if (!g || g->ctx != token) {
      auto fresh = std::make_unique<GlTexture>();
      fresh->ctx = token;
      glGenTextures(1, &fresh->tex);
      glBindTexture(GL_TEXTURE_2D, fresh->tex);
      // GL's default minifying filter expects mipmaps, and none are made here; without this line
      // the texture would count as incomplete and sample as black.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      GLint wrap = t.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
      g = fresh.get();
      t.gpu = std::move(fresh);
    }
    // A render texture's contents are drawn on the GPU, so pixels are not uploaded and only a new
    // size calls for work.
    if (t.isRenderTexture()) {
      if (!g->fbo || g->width != t.width() || g->height != t.height()) MakeTarget(*g, t.width(), t.height());
      return g;
    }
    if (g->version != t.version() || g->width != t.width() || g->height != t.height()) {
      glBindTexture(GL_TEXTURE_2D, g->tex);
      // Rows are packed without padding. With GL's default alignment of 4, a one-byte texture 5
      // wide would be read as if its rows were 8 bytes apart.
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      bool a8 = t.format() == TextureFormat::Alpha8;
      glTexImage2D(GL_TEXTURE_2D, 0, a8 ? GL_R8 : GL_RGBA8, t.width(), t.height(), 0, a8 ? GL_RED : GL_RGBA,
                   GL_UNSIGNED_BYTE, t.pixels().empty() ? nullptr : t.pixels().data());
      // One-byte textures read as white with that alpha, like an alpha map.
      GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
      // Set for four-channel textures too, since the same GL texture may have held one-byte data
      // before.
      GLint plain[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
      glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, a8 ? swizzle : plain);
      g->version = t.version();
      g->width = t.width();
      g->height = t.height();
    }
    return g;
  }

  // Allocates or resizes the colour and depth storage and clears both, so a resize loses the old
  // picture. Leaves the target's framebuffer bound.
  void MakeTarget(GlTexture& g, int w, int h) {
    glBindTexture(GL_TEXTURE_2D, g.tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // A resize keeps the names and replaces only the storage behind them.
    if (!g.fbo) glGenFramebuffers(1, &g.fbo);
    if (!g.depth) glGenRenderbuffers(1, &g.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.tex, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    g.width = w;
    g.height = h;
  }

  // Also called by RenderCamera and ReadScreen, since Screen may change size after BeginFrame.
  // When it does, the target starts again as black and its framebuffer is left bound.
  void EnsureScreen() {
    int w = Screen::width(), h = Screen::height();
    if (screenFbo && w == screenW && h == screenH) return;
    if (!screenFbo) {
      glGenFramebuffers(1, &screenFbo);
      glGenTextures(1, &screenTex);
      glGenRenderbuffers(1, &screenDepth);
    }
    glBindTexture(GL_TEXTURE_2D, screenTex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindRenderbuffer(GL_RENDERBUFFER, screenDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, screenTex, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, screenDepth);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    screenW = w;
    screenH = h;
  }

  void BindTexture(int unit, const std::shared_ptr<Texture>& t) {
    // Select the unit before TextureFor, which may bind textures itself and would otherwise
    // disturb the previous unit.
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    GlTexture* g = TextureFor(t ? *t : *white);
    glBindTexture(GL_TEXTURE_2D, g->tex);
  }

  // Sets up the program, state and uniforms of a material.
  const Program& Use(const Material& m, const Matrix4x4& viewProj, const Light* light) {
    const Program& p = programs[static_cast<size_t>(m.shader)];
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &viewProj.m[0][0]);
    glUniform4f(p.mainST, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x, m.mainTextureOffset.y);
    // With no light the colour is black, so the direction has no effect and lit kinds show ambient
    // light alone.
    Vector3 dir = light ? light->transform().forward() : Vector3::down();
    Color lc = light ? light->color * light->intensity : Color::black();
    Color amb = RenderSettings::ambientLight();
    glUniform3f(p.lightDir, dir.x, dir.y, dir.z);
    glUniform3f(p.lightColor, lc.r, lc.g, lc.b);
    glUniform3f(p.ambient, amb.r, amb.g, amb.b);
    auto mask = m.GetTexture("_MaskTex");
    glUniform1i(p.hasMask, mask ? 1 : 0);
    // The mask goes first so that unit 0 is the active one afterwards.
    BindTexture(1, mask);
    BindTexture(0, m.mainTexture());
    if (m.depthTest)
      glEnable(GL_DEPTH_TEST);
    else
      glDisable(GL_DEPTH_TEST);
    if (Culls(m.shader))
      glEnable(GL_CULL_FACE);
    else
      glDisable(GL_CULL_FACE);
    if (m.blended()) {
      glEnable(GL_BLEND);
      // Blended surfaces are still tested against depth but don't write it, so they can't hide one
      // another.
      glDepthMask(GL_FALSE);
      // Additive leaves the target's alpha alone and adds colour: 0.4 at alpha 0.5 over 0.3 gives
      // 0.5. The other case builds alpha up: 0.5 over 0.5 gives 0.75.
      if (m.shader == ShaderKind::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
      glDisable(GL_BLEND);
      // Undoes the mask an earlier blended material may have left off.
      glDepthMask(GL_TRUE);
    }
    return p;
  }
};

// The instance buffer is generated before the batch vertex array is set up, because the attribute
// pointers record its name.
GlRenderer::GlRenderer(GlDevice* device) : impl_(std::make_unique<Impl>()), device_(device) {
  for (int k = 0; k < kKinds; ++k) impl_->programs[static_cast<size_t>(k)] = Build(static_cast<ShaderKind>(k));
  glGenBuffers(1, &impl_->instanceVbo);
  glGenVertexArrays(1, &impl_->batchVao);
  glGenBuffers(4, impl_->batchVbo.data());
  glGenBuffers(1, &impl_->batchEbo);
  glBindVertexArray(impl_->batchVao);
  SetupInstanceAttributes(impl_->instanceVbo);
  glBindVertexArray(0);
  // Attributes a mesh lacks read these: no normal light, no texture offset, white.
  glVertexAttrib4f(1, 0, 1, 0, 0);
  glVertexAttrib4f(2, 0, 0, 0, 1);
  glVertexAttrib4f(3, 1, 1, 1, 1);
  glFrontFace(GL_CW);  // the game's fronts wind clockwise on screen
  glCullFace(GL_BACK);
  glEnable(GL_DEPTH_TEST);
  // Equal depth passes, so a surface drawn again at the same depth isn't rejected.
  glDepthFunc(GL_LEQUAL);
}

GlRenderer::~GlRenderer() {
  // Withdraws only itself; a different backend that has become current stays in place.
  if (RenderBackend* cur = &RenderBackend::Current(); cur == this) RenderBackend::SetCurrent(nullptr);
  Impl& s = *impl_;
  for (auto& p : s.programs) glDeleteProgram(p.id);
  glDeleteBuffers(1, &s.instanceVbo);
  glDeleteVertexArrays(1, &s.batchVao);
  glDeleteBuffers(4, s.batchVbo.data());
  glDeleteBuffers(1, &s.batchEbo);
  if (s.screenFbo) {
    glDeleteFramebuffers(1, &s.screenFbo);
    glDeleteTextures(1, &s.screenTex);
    glDeleteRenderbuffers(1, &s.screenDepth);
  }
  // From here on, surviving meshes and textures skip their GL deletes; GL frees those objects when
  // the context goes.
  s.token->alive = false;
}

void GlRenderer::BeginFrame() {
  // The finished frame's count stays in lastDrawCalls_ until EndFrame replaces it.
  drawCalls_ = 0;
  impl_->EnsureScreen();
}

void GlRenderer::RenderCamera(Camera& camera) {
  Impl& s = *impl_;
  s.EnsureScreen();
  // The framebuffer is bound after TextureFor, which may have bound another.
  if (camera.targetTexture) {
    GlTexture* g = s.TextureFor(*camera.targetTexture);
    glBindFramebuffer(GL_FRAMEBUFFER, g->fbo);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, s.screenFbo);
  }
  Rect r = camera.pixelRect();
  GLint x = Mathf::RoundToInt(r.x), y = Mathf::RoundToInt(r.y);
  GLsizei w = Mathf::RoundToInt(r.width), h = Mathf::RoundToInt(r.height);
  // An empty rectangle leaves before any clear or draw and before the scissor is switched on.
  if (w <= 0 || h <= 0) return;
  glViewport(x, y, w, h);
  // glClear ignores the viewport but obeys the scissor; without it, a camera covering half the
  // screen would wipe the other half.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  // glClear also obeys the depth mask, so with it off the old depth would remain.
  glDepthMask(GL_TRUE);
  if (camera.clearFlags == CameraClearFlags::SolidColor) {
    Color c = camera.backgroundColor;
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (camera.clearFlags == CameraClearFlags::Depth) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }

  BuildDrawList(camera, s.list);
  Matrix4x4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
  const Light* light = nullptr;
  // Picks the strongest active directional light whose mask shares a bit with the camera's. The
  // strict comparison keeps the first of equals: of 0.8, 1.2 and 1.2 the second wins.
  for (const Light* l : RenderRegistry::lights())
    if (l->isActiveAndEnabled() && l->type == LightType::Directional && (l->cullingMask & camera.cullingMask) &&
        (!light || l->intensity > light->intensity))
      light = l;

  // Each batch is the half-open range begin to end of items and leads to at most one draw call.
  auto drawRuns = [&](const std::vector<DrawItem>& items) {
    PlanDrawCalls(items, batchVertexLimit, s.batches);
    // Null at the start of each pass, so the first batch always sets its state; later ones do so
    // only when it differs. Colour needs no new state, as it travels with the instance or the
    // vertices.
    const Material* state = nullptr;
    for (const DrawBatch& batch : s.batches) {
      const Material& first = *items[batch.begin].material;
      if (!state || !SameDrawState(*state, first)) {
        s.Use(first, viewProj, light);
        state = &first;
      }
      if (batch.merged) {
        // Different small meshes: merged into one stream in world space, each
        // with its material's colour baked into its vertices.
        s.bPos.clear(), s.bNor.clear(), s.bUv.clear(), s.bCol.clear(), s.bIdx.clear();
        for (size_t b = batch.begin; b < batch.end; ++b) {
          const Mesh& m = *items[b].mesh;
          const Matrix4x4& model = items[b].model;
          const Color tint = items[b].material->color;
          const ShaderKind kind = items[b].material->shader;
          // Each mesh counts its indices from 0, so they are shifted by the vertices already
          // merged: after a 4-vertex quad, 0, 1, 2 become 4, 5, 6.
          auto base = static_cast<uint32_t>(s.bPos.size());
          size_t vn = m.vertices().size();
          // A stream without exactly one entry per vertex is replaced by up, zero or white, the
          // same values an unmerged mesh reads from the constant attributes.
          bool hasN = m.normals().size() == vn, hasUv = m.uv().size() == vn, hasC = m.colors().size() == vn;
          for (size_t v = 0; v < vn; ++v) {
            s.bPos.push_back(model.MultiplyPoint3x4(m.vertices()[v]));
            s.bNor.push_back(hasN ? model.MultiplyVector(m.normals()[v]) : Vector3::up());
            s.bUv.push_back(hasUv ? m.uv()[v] : Vector2{});
            s.bCol.push_back(Tinted(kind, hasC ? m.colors()[v] : Color::white(), tint));
          }
          // The check comes before base is added; afterwards a bad index could quietly land on a
          // neighbouring mesh's vertices.
          const auto& t = m.triangles();
          for (size_t q = 0; q + 2 < t.size(); q += 3)
            if (t[q] < vn && t[q + 1] < vn && t[q + 2] < vn)
              s.bIdx.insert(s.bIdx.end(), {base + t[q], base + t[q + 1], base + t[q + 2]});
        }
        glBindVertexArray(s.batchVao);
        Upload(s.batchVbo[0], s.bPos, 0, 3, true);
        Upload(s.batchVbo[1], s.bNor, 1, 3, true);
        Upload(s.batchVbo[2], s.bUv, 2, 2, true);
        Upload(s.batchVbo[3], s.bCol, 3, 4, true);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.batchEbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.bIdx.size() * 4), s.bIdx.data(),
                     GL_STREAM_DRAW);
        // The vertices are already in world space with their tint applied, so one default instance
        // with a white tint serves the whole batch.
        Instance plain{Matrix4x4(), Color::white()};
        glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof(Instance), &plain, GL_STREAM_DRAW);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(s.bIdx.size()), GL_UNSIGNED_INT, nullptr, 1);
        ++drawCalls_;
        continue;
      }
      // An unmerged batch repeats one mesh, so the first item's buffers serve all. Prepare may
      // bind a vertex array and use the array buffer, so both are bound again below.
      GlMesh* g = s.Prepare(*items[batch.begin].mesh);
      s.instances.clear();
      for (size_t q = batch.begin; q < batch.end; ++q) s.instances.push_back({items[q].model, items[q].material->color});
      glBindVertexArray(g->vao);
      glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.instances.size() * sizeof(Instance)),
                   s.instances.data(), GL_STREAM_DRAW);
      if (g->indexCount > 0) {
        glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(s.instances.size()));
        ++drawCalls_;
      }
    }
  };
  // Opaque surfaces go first and fill the depth buffer that blended ones are tested against.
  drawRuns(s.list.opaque);
  drawRuns(s.list.blended);
  // The last material may have left the depth test or depth writes off. The scissor must go off as
  // well, since it would clip the blit in EndFrame.
  glEnable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::EndFrame() {
  lastDrawCalls_ = drawCalls_;
  // With no device there is no window to show, and the picture stays in the screen target for
  // ReadScreen.
  if (!device_) return;
  Impl& s = *impl_;
  int w = 0, h = 0;
  device_->DrawableSize(w, h);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, s.screenFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Stretches when the sizes differ: a 1280x720 target fills a 2560x1440 drawable at double size.
  glBlitFramebuffer(0, 0, s.screenW, s.screenH, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  device_->Swap();
}

// Waits until the GPU has finished the drawing it reads, so it is costly in mid-frame. Rows arrive
// bottom first, as GL stores them.
void GlRenderer::ReadPixels(RenderTexture& t) {
  GlTexture* g = impl_->TextureFor(t);
  glBindFramebuffer(GL_FRAMEBUFFER, g->fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, t.width(), t.height(), GL_RGBA, GL_UNSIGNED_BYTE, t.editPixels().data());
}

bool GlRenderer::ReadScreen(Texture& out) {
  Impl& s = *impl_;
  // Makes the framebuffer and size valid even before a first frame; after a change of Screen size
  // the result is black until something is drawn.
  s.EnsureScreen();
  out.Resize(s.screenW, s.screenH, TextureFormat::RGBA32);
  glBindFramebuffer(GL_FRAMEBUFFER, s.screenFbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, s.screenW, s.screenH, GL_RGBA, GL_UNSIGNED_BYTE, out.editPixels().data());
  return true;
}

}  // namespace engine
