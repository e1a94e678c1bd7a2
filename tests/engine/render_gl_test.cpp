// Pixel tests on small offscreen frames: what the draw order, cameras and
// layers promise, read back from the GPU.
#include <cmath>
#include <cstdio>

#include "engine/render/camera.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "gl_fixture.h"

using namespace engine;

namespace {

class RenderTest : public enginetest::GlFrameTest {
 protected:
  Camera* MakeCamera(Vector3 pos, Color clear = Color::black()) {
    GameObject* o = world.CreateObject("Main Camera");
    o->transform().SetPosition(pos);
    auto* c = o->AddComponent<Camera>();
    c->backgroundColor = clear;
    c->fieldOfView = 60;
    c->cullingMask = ~(1u << kInterfaceLayer);
    return c;
  }
  MeshRenderer* Make(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, Vector3 pos, Vector3 scale = Vector3::one(),
                     int layer = 0) {
    GameObject* o = world.CreateObject("thing");
    o->SetLayer(layer);
    o->transform().SetPosition(pos);
    o->transform().SetLocalScale(scale);
    o->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::move(mat));
    return r;
  }
  static std::shared_ptr<Material> Mat(ShaderKind k, Color c) {
    auto m = std::make_shared<Material>(k);
    m->color = c;
    return m;
  }
  void AddLight() {
    GameObject* o = world.CreateObject("Sun");
    o->transform().SetForward({0, 0, 1});  // shining the way the camera looks
    o->AddComponent<Light>();
    RenderSettings::SetAmbientLight({0.25f, 0.25f, 0.25f, 1});
  }
  std::shared_ptr<Mesh> cube = Meshes::Cube();
  std::shared_ptr<Mesh> quad = Meshes::Quad();
};

TEST_F(RenderTest, LitOpaqueMeshOverTheClearColourAndBlendedQuadsOverIt) {
  MakeCamera({0, 0, -5}, Color(0.1f, 0.2f, 0.3f));
  AddLight();
  auto* box = Make(cube, Mat(ShaderKind::LitOpaque, {0.5f, 0.5f, 0, 1}), {0, 0, 0}, {2, 2, 2});
  Frame();
  ExpectColor(Pixel(1, 1), {0.1f, 0.2f, 0.3f});
  // The face toward the camera is lit head-on: albedo times (ambient + light).
  // Were the winding wrong, the unlit back face would show (albedo times ambient).
  ExpectColor(Pixel(32, 32), {0.5f * 1.25f, 0.5f * 1.25f, 0});
  EXPECT_TRUE(box->isVisible());

  // A half-transparent blue quad in front blends over the box.
  Make(quad, Mat(ShaderKind::AlphaBlended, {0, 0, 1, 0.5f}), {0, 0, -2}, {1, 1, 1});
  Frame();
  ExpectColor(Pixel(32, 32), {0.3125f, 0.3125f, 0.5f});
  ExpectColor(Pixel(1, 1), {0.1f, 0.2f, 0.3f});

  // Screenshots write the frame as shown.
  std::string path = ::testing::TempDir() + "/render_test_shot.png";
  ASSERT_TRUE(RenderSystem::CaptureScreenshot(path));
  Texture shot;
  ASSERT_TRUE(shot.LoadImageFile(path));
  EXPECT_EQ(shot.width(), kSize);
  ExpectColor(shot.GetPixel(32, 32), {0.3125f, 0.3125f, 0.5f});
  std::remove(path.c_str());
}

TEST_F(RenderTest, BlendedQuadsDrawBackToFrontWhateverTheirCreationOrder) {
  MakeCamera({0, 0, -5});
  // Nearer one made first: a renderer that drew in creation order would put blue on top.
  Make(quad, Mat(ShaderKind::AlphaBlended, {0, 1, 0, 0.5f}), {0, 0, 1}, {4, 4, 1});
  Make(quad, Mat(ShaderKind::AlphaBlended, {0, 0, 1, 0.5f}), {0, 0, 2}, {4, 4, 1});
  Frame();
  ExpectColor(Pixel(32, 32), {0, 0.5f, 0.25f});
}

TEST_F(RenderTest, InterfaceCameraDrawsOverTheSceneAfterADepthOnlyClear) {
  MakeCamera({0, 0, -5}, Color(0.1f, 0.2f, 0.3f));
  // A box right in front of the scene camera fills its depth buffer with near values.
  Make(cube, Mat(ShaderKind::Unlit, Color::red()), {0, 0, -3}, {1, 1, 1});
  GameObject* uiObj = world.CreateObject("Interface Camera");
  uiObj->transform().SetPosition({0, 0, -100});
  auto* ui = uiObj->AddComponent<Camera>();
  ui->orthographic = true;
  ui->orthographicSize = kSize / 2.0f;  // one unit per pixel
  ui->depth = 1;
  ui->clearFlags = CameraClearFlags::Depth;
  ui->cullingMask = 1u << kInterfaceLayer;
  auto* panel = Make(quad, Mat(ShaderKind::Unlit, Color::white()), {0, 0, 0}, {16, 16, 1}, kInterfaceLayer);
  panel->frustumCulled = false;
  Frame();
  ExpectColor(Pixel(32, 32), Color::white());
  // The scene stays under the interface; a depth-only clear keeps its colours.
  ExpectColor(Pixel(20, 32), Color::red());
  ExpectColor(Pixel(1, 1), {0.1f, 0.2f, 0.3f});
}

TEST_F(RenderTest, ACameraIsLitOnlyByLightsOfTheLayersItDraws) {
  // A bright light kept to layer 5 shines head-on; a dim one of every layer shines from behind.
  Camera* c = MakeCamera({0, 0, -5});
  GameObject* stage = world.CreateObject("Stage Light");
  stage->transform().SetForward({0, 0, 1});
  auto* stageLight = stage->AddComponent<Light>();
  stageLight->cullingMask = 1u << 5;
  GameObject* back = world.CreateObject("Sun");
  back->transform().SetForward({0, 0, -1});
  back->AddComponent<Light>()->intensity = 0.5f;
  RenderSettings::SetAmbientLight({0.25f, 0.25f, 0.25f, 1});
  Make(cube, Mat(ShaderKind::LitOpaque, {0.5f, 0.5f, 0, 1}), {0, 0, 0}, {2, 2, 2}, 5);
  Make(cube, Mat(ShaderKind::LitOpaque, {0.5f, 0.5f, 0, 1}), {0, 0, 0}, {2, 2, 2}, 0);
  c->cullingMask = 1u;
  Frame();
  ExpectColor(Pixel(32, 32), {0.5f * 0.25f, 0.5f * 0.25f, 0});  // the sun from behind: ambient only
  c->cullingMask = 1u << 5;
  Frame();
  ExpectColor(Pixel(32, 32), {0.5f * 1.25f, 0.5f * 1.25f, 0});  // the stage's own light, head-on
}

TEST_F(RenderTest, HiddenLayerIsNeverDrawn) {
  Camera* c = MakeCamera({0, 0, -5});
  c->cullingMask = 0xFFFFFFFFu;
  auto* hidden = Make(quad, Mat(ShaderKind::Unlit, Color::white()), {0, 0, 0}, {4, 4, 1}, kHiddenLayer);
  Frame();
  ExpectColor(Pixel(32, 32), Color::black());
  EXPECT_FALSE(hidden->isVisible());
}

TEST_F(RenderTest, RenderTextureServesAsAMaterialTexture) {
  // An inset camera renders a green quad on a red background into a texture.
  auto target = std::make_shared<RenderTexture>(16);
  GameObject* insetObj = world.CreateObject("Inset");
  insetObj->transform().SetPosition({100, 0, -5});
  auto* inset = insetObj->AddComponent<Camera>();
  inset->targetTexture = target;
  inset->backgroundColor = Color::red();
  inset->orthographic = true;
  inset->orthographicSize = 1;
  inset->cullingMask = 1u << 5;
  Make(quad, Mat(ShaderKind::Unlit, Color::green()), {100.5f, 0, 0}, {1, 2, 1}, 5);

  Camera* main = MakeCamera({0, 0, -5});
  main->cullingMask = 1u;
  auto shown = Mat(ShaderKind::Unlit, Color::white());
  shown->SetMainTexture(target);
  Make(quad, shown, {0, 0, 0}, {4, 4, 1});
  Frame();
  // The texture's left half is red, its right half green.
  ExpectColor(Pixel(24, 32), Color::red());
  ExpectColor(Pixel(40, 32), Color::green());
  target->ReadPixels();
  ExpectColor(target->GetPixel(2, 8), Color::red());
  ExpectColor(target->GetPixel(13, 8), Color::green());
}

TEST_F(RenderTest, IdenticalMeshesShareADrawCallAndSmallOnesMerge) {
  MakeCamera({0, 0, -30});
  auto mat = Mat(ShaderKind::LitOpaque, Color::white());
  for (int i = 0; i < 200; ++i) Make(cube, mat, {float(i % 20) - 10, float(i / 20) - 5, 0}, {0.5f, 0.5f, 0.5f});
  auto blend = Mat(ShaderKind::AlphaBlended, Color::white());
  for (int i = 0; i < 50; ++i) {
    auto own = std::make_shared<Mesh>(*quad);  // each its own mesh, as interface elements are
    Make(own, blend, {float(i % 10) - 5, float(i / 10), -1}, {0.5f, 0.5f, 1});
  }
  Frame();
  EXPECT_EQ(renderer_->drawCalls(), 2);
}

TEST_F(RenderTest, AdditiveGlowsAddUpAndParticlesFaceTheCamera) {
  MakeCamera({0, 0, -5});
  Make(quad, Mat(ShaderKind::Additive, {0.4f, 0, 0, 1}), {-1, 0, 0}, {1, 4, 1});
  Make(quad, Mat(ShaderKind::Additive, {0.4f, 0, 0, 1}), {-1, 0, 0.5f}, {1, 4, 1});
  GameObject* fx = world.CreateObject("sparks");
  auto* ps = fx->AddComponent<ParticleSystem>();
  ps->Stop();
  ps->SetSharedMaterial(Mat(ShaderKind::Particles, Color::white()));
  ParticleSystem::EmitParams e;
  e.position = {1, 0, 0};
  e.startSize = 1;
  e.startLifetime = 5;
  e.startColor = Color::green();
  ps->Emit(e, 1);
  Frame();
  float unit = kSize / (2 * 5 * std::tan(30 * Mathf::Deg2Rad));  // pixels per unit at the quads' depth
  int glowX = 32 - static_cast<int>(unit);
  int sparkX = 32 + static_cast<int>(unit);
  ExpectColor(Pixel(glowX, 32), {0.8f, 0, 0});
  ExpectColor(Pixel(sparkX, 32), Color::green());
  ExpectColor(Pixel(32, 32), Color::black());
  EXPECT_TRUE(ps->isVisible());
}

TEST_F(RenderTest, CopiesOfOneMeshInManyColoursShareACallAndVertexAlphaMasksTheTint) {
  MakeCamera({0, 0, -10});
  RenderSettings::SetAmbientLight(Color::white());  // no light: the lit shader shows albedo times ambient
  // A quad whose left half takes the material's colour and whose right half keeps its own blue.
  auto twoTone = std::make_shared<Mesh>("two tone");
  twoTone->SetVertices({{-1, -0.5f, 0}, {-1, 0.5f, 0}, {0, 0.5f, 0}, {0, -0.5f, 0},
                        {0, -0.5f, 0}, {0, 0.5f, 0}, {1, 0.5f, 0}, {1, -0.5f, 0}});
  twoTone->SetNormals(std::vector<Vector3>(8, Vector3::back()));
  twoTone->SetColors({Color::white(), Color::white(), Color::white(), Color::white(), {0, 0, 1, 0}, {0, 0, 1, 0},
                      {0, 0, 1, 0}, {0, 0, 1, 0}});
  twoTone->SetTriangles({0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7});
  twoTone->RecalculateBounds();
  const Color colours[4] = {Color::red(), Color::green(), {1, 1, 0, 1}, {1, 0, 1, 1}};
  for (int i = 0; i < 4; ++i)
    Make(twoTone, Mat(ShaderKind::LitOpaque, colours[i]), {-3.0f + 2.0f * static_cast<float>(i), 2, 0});
  // Three different small meshes in three colours merge into one call, colours kept.
  for (int i = 0; i < 3; ++i)
    Make(std::make_shared<Mesh>(*quad), Mat(ShaderKind::LitOpaque, colours[i]),
         {-2.0f + 2.0f * static_cast<float>(i), -2, 0}, {1.5f, 1.5f, 1});
  Frame();
  EXPECT_EQ(renderer_->drawCalls(), 2);
  const float unit = kSize / (2 * 10 * std::tan(30 * Mathf::Deg2Rad));  // pixels per unit at the quads' depth
  auto px = [&](float x, float y) { return Pixel(32 + static_cast<int>(x * unit), 32 + static_cast<int>(y * unit)); };
  for (int i = 0; i < 4; ++i) {
    const float x = -3.0f + 2.0f * static_cast<float>(i);
    ExpectColor(px(x - 0.5f, 2), colours[i]);
    ExpectColor(px(x + 0.5f, 2), Color::blue());
  }
  for (int i = 0; i < 3; ++i) ExpectColor(px(-2.0f + 2.0f * static_cast<float>(i), -2), colours[i]);
  // The null renderer plans the same calls without a GPU.
  NullRenderer null;
  RenderBackend::SetCurrent(&null);
  Frame();
  EXPECT_EQ(null.drawCalls(), 2);
}

}  // namespace

namespace {

class OverlayTest : public RenderTest {};

TEST_F(OverlayTest, WithoutTheDepthTestAQuadBehindABoxStillCoversIt) {
  MakeCamera({0, 0, -5}, Color::black());
  AddLight();
  Make(cube, Mat(ShaderKind::LitOpaque, {0.8f, 0.8f, 0.8f, 1}), {0, 0, 0}, {2, 2, 2});
  // Far behind the box, half transparent black, like the fog over a plateau.
  auto fog = Mat(ShaderKind::FogOfWar, {0, 0, 0, 0.5f});
  auto* cover = Make(quad, fog, {0, 0, 3}, {4, 4, 1});
  Frame();
  const float lit = 0.8f * 1.25f;
  ExpectColor(Pixel(32, 32), {lit, lit, lit});  // depth-tested: hidden behind the box
  fog->depthTest = false;
  Frame();
  ExpectColor(Pixel(32, 32), {lit * 0.5f, lit * 0.5f, lit * 0.5f});
  // Later things draw with the depth test again.
  cover->SetEnabled(false);
  Make(quad, Mat(ShaderKind::AlphaBlended, {1, 0, 0, 1}), {0, 0, 3}, {4, 4, 1});
  Frame();
  ExpectColor(Pixel(32, 32), {lit, lit, lit});
}

TEST_F(OverlayTest, ARepeatingTextureTilesAndAClampedOneStretchesItsEdge) {
  MakeCamera({0, 0, -5}, Color::black());
  // Left half white, right half black, drawn twice across the quad: past u = 0.5
  // a clamped texture keeps its black edge, a repeating one starts white again.
  auto stripes = std::make_shared<Texture>(8, 1);
  for (int x = 0; x < 8; ++x) stripes->SetPixel(x, 0, x < 4 ? Color::white() : Color::black());
  stripes->Apply();
  auto mat = Mat(ShaderKind::Unlit, Color::white());
  mat->SetMainTexture(stripes);
  mat->mainTextureScale = {2, 1};
  auto* r = Make(quad, mat, {0, 0, 0}, {6, 6, 1});
  r->frustumCulled = false;
  // A pixel either side of the middle, where u is about 0.3 and 0.7.
  auto brightest = [&] { return std::max(Pixel(20, 32).r, Pixel(44, 32).r); };
  Frame();
  EXPECT_LT(brightest(), 0.2f);
  stripes->wrapMode = TextureWrapMode::Repeat;
  stripes->gpu.reset();  // the sampler is set when the texture first goes up
  Frame();
  EXPECT_GT(brightest(), 0.8f);
}

}  // namespace
