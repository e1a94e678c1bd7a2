// Beams: the mesh tables of a laser with two starts and of a lightning of three
// segments, the ends and widths Show puts in place, Hide's collapse, the inner
// joints that wait for the next physics step, and a beam along its own normal.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "presentation/BeamEffects.h"

using engine::Vector3;

namespace {

template <class T>
T* MakeBeam(engine::World& world, std::vector<Vector3> points) {
  engine::GameObject* o = world.CreateObject("Beam");
  auto* filter = o->AddComponent<engine::MeshFilter>();
  auto* beam = o->AddComponent<T>();
  beam->meshFilter = filter;
  beam->points = std::move(points);
  return beam;
}

std::vector<uint32_t> Triangles(std::initializer_list<uint32_t> t) { return t; }

TEST(LaserEffectTest, TwoStartsMakeTwoQuadsFromTheirStartsToThePulledBackTarget) {
  engine::World world;
  auto* laser = MakeBeam<LaserEffect>(world, {{-1, 0, 0}, {1, 0, 0}});
  laser->startWidth = 0.4f;
  laser->endWidth = 0.2f;
  laser->color = {0, 1, 0, 1};
  laser->bounds = {Vector3(0, 1, 0), Vector3(8, 8, 8)};
  laser->transform().SetPosition({10, 0, 0});
  EXPECT_TRUE(laser->isHidden());
  EXPECT_EQ(laser->mesh(), nullptr) << "built on first Show";

  laser->Show({10, 0, 5}, 1);
  const engine::Mesh& m = *laser->mesh();
  EXPECT_EQ(laser->meshFilter->sharedMesh.get(), &m);
  ASSERT_EQ(m.vertexCount(), 8);
  EXPECT_EQ(m.triangles(), Triangles({0, 2, 1, 2, 3, 1, 4, 6, 5, 6, 7, 5}));
  EXPECT_EQ(m.uv()[4], engine::Vector2(0, 0));
  EXPECT_EQ(m.uv()[7], engine::Vector2(1, 1));
  EXPECT_EQ(m.colors()[5], engine::Color(0, 1, 0, 1));
  EXPECT_EQ(m.bounds().center, Vector3(0, 1, 0)) << "fixed bounds, not the vertices'";
  EXPECT_FALSE(laser->isHidden());
  EXPECT_EQ(laser->target(), Vector3(10, 0, 5));
  EXPECT_EQ(laser->GetStartPoint(1), Vector3(11, 0, 0));

  // Ray 1 runs from (1, 0, 0) local towards the target, ending 1 short of it.
  const Vector3 s = (m.vertices()[4] + m.vertices()[5]) * 0.5f;
  const Vector3 e = (m.vertices()[6] + m.vertices()[7]) * 0.5f;
  EXPECT_NEAR((s - Vector3(1, 0, 0)).magnitude(), 0, 1e-5f);
  const Vector3 target{0, 0, 5};
  EXPECT_NEAR((target - e).magnitude(), 1, 1e-4f);
  // Edges a quarter of the width from the centre line: strips half the width wide.
  EXPECT_NEAR((m.vertices()[4] - m.vertices()[5]).magnitude(), 0.2f, 1e-5f);
  EXPECT_NEAR((m.vertices()[6] - m.vertices()[7]).magnitude(), 0.1f, 1e-5f);
  EXPECT_NEAR(m.vertices()[4].y, m.vertices()[5].y, 1e-6f) << "a level beam lies flat";

  const engine::Mesh* built = laser->mesh();
  laser->Hide();
  EXPECT_TRUE(laser->isHidden());
  for (const Vector3& v : m.vertices()) EXPECT_EQ(v, Vector3::zero());
  laser->Show({10, 0, 5}, 0);
  EXPECT_EQ(laser->mesh(), built) << "the mesh is kept, only its positions change";
}

TEST(LaserEffectTest, ABeamAlongItsNormalKeepsItsWidthAndAFullOffsetCollapsesIt) {
  engine::World world;
  auto* laser = MakeBeam<LaserEffect>(world, {{0, 0, 0}});
  laser->startWidth = laser->endWidth = 0.4f;
  laser->Show({0, 5, 0}, 0);  // straight up: n x d is zero
  const auto& v = laser->mesh()->vertices();
  EXPECT_NEAR((v[0] - v[1]).magnitude(), 0.2f, 1e-5f);
  EXPECT_NEAR((v[2] - v[3]).magnitude(), 0.2f, 1e-5f);
  EXPECT_NEAR(v[2].y, 5, 1e-5f);

  laser->Show({0, 0, 3}, 3);  // the offset is the whole distance
  const Vector3 s = (v[0] + v[1]) * 0.5f, e = (v[2] + v[3]) * 0.5f;
  EXPECT_NEAR((e - s).magnitude(), 0, 1e-5f);
  for (const Vector3& p : v) EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
}

TEST(LightingEffectTest, ThreeSegmentsMakeAStripWhoseInnerJointsFollowAtTheNextStep) {
  engine::World world;
  auto* bolt = MakeBeam<LightingEffect>(world, {{0, 1, 0}});
  bolt->segmentsCount = 3;
  bolt->width = 0.4f;
  bolt->animationWidth = {0.2f, 0.2f};
  bolt->animationDelta = 0;
  bolt->Show({0, 1, 6}, 0);
  const engine::Mesh& m = *bolt->mesh();
  ASSERT_EQ(m.vertexCount(), 8);
  EXPECT_EQ(m.triangles(), Triangles({0, 2, 1, 2, 3, 1, 2, 4, 3, 4, 5, 3, 4, 6, 5, 6, 7, 5}));
  // Only the ends are placed by Show; the joints wait at the origin.
  EXPECT_NEAR((m.vertices()[0] - m.vertices()[1]).magnitude(), 0.2f, 1e-5f);
  EXPECT_NEAR(m.vertices()[7].z, 6, 1e-5f);
  for (int i = 2; i < 6; ++i) EXPECT_EQ(m.vertices()[static_cast<size_t>(i)], Vector3::zero());

  world.Frame(0.05f);  // one physics step
  // Joint 1 sits a third of the way along, with the jittered width (half of 0.2 across).
  const Vector3 joint = (m.vertices()[2] + m.vertices()[3]) * 0.5f;
  EXPECT_NEAR((joint - Vector3(0, 1, 2)).magnitude(), 0, 1e-4f);
  EXPECT_NEAR((m.vertices()[2] - m.vertices()[3]).magnitude(), 0.1f, 1e-5f);

  bolt->Hide();
  for (const Vector3& v : m.vertices()) EXPECT_EQ(v, Vector3::zero());
  world.Frame(0.05f);
  for (const Vector3& v : m.vertices()) EXPECT_EQ(v, Vector3::zero()) << "a hidden bolt does not jitter";
  bolt->Show({0, 1, 6}, 0);
  for (int i = 2; i < 6; ++i)
    EXPECT_EQ(m.vertices()[static_cast<size_t>(i)], Vector3::zero()) << "until the next physics step";
  EXPECT_NE(m.vertices()[6], Vector3::zero());
}

TEST(LightingEffectTest, FewerThanOneSegmentIsRefused) {
  std::string why;
  EXPECT_TRUE(LightingEffect::CheckSettings(1, &why));
  EXPECT_FALSE(LightingEffect::CheckSettings(0, &why));
  EXPECT_NE(why.find("segmentsCount"), std::string::npos);
  engine::World world;
  auto* bolt = MakeBeam<LightingEffect>(world, {{0, 0, 0}});
  bolt->segmentsCount = 0;
  int errors = 0;
  auto previous = engine::Log::SetSink([&](engine::Log::Level, const std::string&) { ++errors; });
  bolt->Show({0, 0, 4}, 0);  // draws nothing, never divides by zero
  bolt->Show({0, 0, 4}, 0);
  engine::Log::SetSink(previous);
  EXPECT_EQ(errors, 1) << "told once";
  EXPECT_EQ(bolt->mesh(), nullptr);
  EXPECT_TRUE(bolt->isHidden());
}

}  // namespace
