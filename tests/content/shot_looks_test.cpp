// The shots' sounds and the destructions' looks: every weapon's shots and the
// rockets play their clips through world sound sources, the flashes carry their
// sound and fireball, drones and turrets break into their models' pieces, and
// a file that cannot work is refused naming the field.
#include <gtest/gtest.h>

#include "battle/technology/TechnologySet.h"
#include "battle/units/Drone.h"
#include "battle/units/HitController.h"
#include "battle/units/Mech.h"
#include "battle/units/MechComponent.h"
#include "battle/units/Turret.h"
#include "content/content_paths.h"
#include "content/effects/effects_content.h"
#include "content/effects/shot_looks.h"
#include "content/models/unit_looks.h"
#include "content/units/unit_templates.h"
#include "engine/core/json_strict.h"
#include "engine/core/random.h"
#include "engine/render/particles.h"
#include "foundation/SceneResources.h"
#include "presentation/Explosions.h"
#include "presentation/FireAnimations.h"

using content::UnitTemplates;
using engine::GameObject;

namespace {

// Holds a world, the shipped technologies and the templates made during a test. Members are
// destroyed in reverse order of declaration, so the world goes before the templates in made; keep
// made declared above it.
class ShotLooksTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so the tests can use set without checking
  // it again.
  void SetUp() override {
    std::string error;
    set = content::LoadTechnologies(&error);
    ASSERT_TRUE(set) << error;
    ASSERT_EQ(content::effects::ShotLooksError(), "");
    world.CreateObject("SceneResources")->AddComponent<SceneResources>();
    world.CreateObject("HitController")->AddComponent<HitController>();
  }
  // SetLooks changes a setting that outlives the fixture, and the tests switch it off and on.
  // Putting it back to true keeps a test that stopped halfway in its headless pass from affecting
  // the next one.
  void TearDown() override { content::models::SetLooks(true); }
  /// The weapon fitted to the first platform, by name, from the first faction
  /// whose tree has it (the plasma is the pirates').
  GameObject* Weapon(const std::string& name) {
    // Walks the factions in order and takes the first weapon of that name. The position in the
    // tree's weapon list is also the column in the templates' weapons table, whose row 0 is the
    // first platform.
    for (const auto& faction : set->factions()) {
      const TechnologyTree& tree = *faction.tree;
      for (size_t w = 0; w < tree.weapons.size(); ++w) {
        if (tree.weapons[w].name() != name) continue;
        // Templates are made anew on each call, so the weapon follows the looks setting in force
        // at that moment; callers set it first. They are kept in made so that they last as long as
        // the fixture. If Make fails, a null entry is stored and the caller gets null.
        made.push_back(UnitTemplates::Make(faction));
        return made.back() ? world.Instantiate(made.back()->weapons[0][w]) : nullptr;
      }
    }
    return nullptr;
  }
  std::vector<std::unique_ptr<UnitTemplates>> made;
  // True only for a source that exists, has a clip of some length and is spatial. A null source
  // gives false, so the headless passes can compare the result directly with the looks flag.
  static bool Sounding(const engine::AudioSource* s) { return s && s->clip() && s->clip()->length() > 0 && s->spatial; }

  engine::World world;
  std::unique_ptr<TechnologySet> set;
};

TEST_F(ShotLooksTest, EveryWeaponsShotsSoundOnlyWithTheLooks) {
  for (bool looks : {false, true}) {
    SCOPED_TRACE(looks ? "drawn" : "headless");
    content::models::SetLooks(looks);
    // Made inside the loop, after SetLooks, so that the turrets below are built for the same pass
    // as the weapons.
    auto t = UnitTemplates::Make(set->factions().front());
    ASSERT_TRUE(t);
    for (const char* name : {"Cannon", "Gatling", "Plasma"}) {
      SCOPED_TRACE(name);
      GameObject* g = Weapon(name);
      ASSERT_NE(g, nullptr);
      auto* shots = g->GetComponent<MechWeapon>()->fireAnimation;
      // The three animations are tried one after another and each gives its own sounds member. A
      // weapon with any other animation leaves the pointer null and stops at the assertion.
      const FireSounds* sounds = nullptr;
      if (auto* c = dynamic_cast<CannonFireAnimation*>(shots)) sounds = &c->sounds;
      if (auto* c = dynamic_cast<GatlingFireAnimation*>(shots)) sounds = &c->sounds;
      if (auto* c = dynamic_cast<PlasmaFireAnimation*>(shots)) sounds = &c->sounds;
      ASSERT_NE(sounds, nullptr);
      // Without the looks a weapon keeps its fire animation but has no sources at all, so the
      // checks on clips do not apply.
      if (!looks) {
        EXPECT_TRUE(sounds->audioSources.empty());
        continue;
      }
      ASSERT_FALSE(sounds->audioSources.empty());
      EXPECT_GE(sounds->audioClips.size(), 3u) << "the shots vary";
      for (auto* s : sounds->audioSources) EXPECT_TRUE(s && s->spatial);
    }
    // The laser has one source of its own instead of a FireSounds set, so it is checked apart:
    // sounding when drawn, not sounding when headless.
    auto* laser = dynamic_cast<LaserFireAnimation*>(Weapon("Laser")->GetComponent<MechWeapon>()->fireAnimation);
    ASSERT_NE(laser, nullptr);
    EXPECT_EQ(Sounding(laser->audioSource), looks);
    if (looks) {
      EXPECT_TRUE(laser->audioSource->loop);
      // The start curve has to be lower at time 0 than at time 1.
      EXPECT_LT(laser->startVolumeAnimCurve.Evaluate(0), laser->startVolumeAnimCurve.Evaluate(1)) << "it swells in";
    }
    // Turrets are picked out by name among the building templates, so a turret whose name lacks
    // "Turret" would go unchecked here.
    for (const engine::Template& bt : t->buildings) {
      if (bt.name.find("Turret") == std::string::npos) continue;
      auto* turret = world.Instantiate(bt)->GetComponent<Turret>();
      auto* bolt = dynamic_cast<LightingFireAnimation*>(turret->fireAnimation);
      ASSERT_NE(bolt, nullptr);
      EXPECT_EQ(Sounding(bolt->audioSource), looks);
    }
    // The salvo has no source checked on itself. The sound is followed down the chain of
    // templates: the salvo names a rocket, and the rocket names the burst it leaves. Each is
    // instantiated in turn because the sources sit on the instances.
    auto* salvo = dynamic_cast<RocketsFireAnimation*>(Weapon("Rockets")->GetComponent<MechWeapon>()->fireAnimation);
    ASSERT_NE(salvo, nullptr);
    // Headless, only the type of the animation is required; the rocket template and what hangs
    // from it are checked in the drawn pass.
    if (!looks) continue;
    ASSERT_NE(salvo->rocketPrefab, nullptr);
    auto* rocket = world.Instantiate(*salvo->rocketPrefab)->GetComponent<RocketAnimation>();
    ASSERT_NE(rocket, nullptr);
    EXPECT_TRUE(Sounding(rocket->audioSource));
    ASSERT_NE(rocket->soundExplosionEffect, nullptr);
    auto* burst = world.Instantiate(*rocket->soundExplosionEffect)->GetComponent<ExplosionEffect>();
    ASSERT_NE(burst, nullptr);
    EXPECT_TRUE(Sounding(burst->audioSource));
  }
}

// Fires the same three shots headless and drawn and compares the delays that Fire returns, so that
// turning sounds on cannot shift the moment a shot takes effect.
TEST_F(ShotLooksTest, AFiringCannonPlaysOneOfItsClipsInTurnAndTimesItsShotAsWithout) {
  // Indexed by the looks flag: 0 holds the headless delays, 1 the drawn ones.
  std::vector<float> delays[2];
  for (bool looks : {false, true}) {
    content::models::SetLooks(looks);
    GameObject* g = Weapon("Cannon");
    ASSERT_NE(g, nullptr);
    auto* cannon = dynamic_cast<CannonFireAnimation*>(g->GetComponent<MechWeapon>()->fireAnimation);
    ASSERT_NE(cannon, nullptr);
    GameObject* target = world.CreateObject("Target");
    target->transform().SetPosition({0, 0, 10});
    auto* unit = target->AddComponent<Unit>();
    world.Frame();
    // A copy, not a reference: it keeps the state of the shared generator from before the shots,
    // for the comparison after them.
    engine::RandomGenerator before = engine::Random::Shared();
    for (int shot = 0; shot < 3; ++shot) {
      delays[looks].push_back(cannon->Fire(unit));
      if (!looks) continue;
      const auto& sources = cannon->sounds.audioSources;
      // The sources are used in rotation. With two sources, shots 0, 1 and 2 would use sources 0,
      // 1 and 0. The count starts at 0 because each pass fires a newly made cannon.
      engine::AudioSource* now = sources[static_cast<size_t>(shot) % sources.size()];
      EXPECT_TRUE(now->isPlaying()) << "shot " << shot;
      EXPECT_NE(now->clip(), nullptr);
      EXPECT_GE(now->pitch(), FireSounds::MIN_PITCH);
      EXPECT_LE(now->pitch(), FireSounds::MAX_PITCH);
    }
    // Both generators draw one number. They agree only if firing took nothing from the shared one;
    // a single draw for a clip or a pitch would put it ahead and make a drawn run diverge from a
    // headless one.
    EXPECT_EQ(engine::Random::Shared().NextU32(), before.NextU32()) << "sounds draw from the visual generator";
  }
  // Exact equality of all three delays, with no tolerance, because the two runs are meant to be
  // identical.
  EXPECT_EQ(delays[0], delays[1]);
}

TEST_F(ShotLooksTest, CannonsAndGatlingsRecoilAndSpinTheirModelsBarrelsAndShootFromTheirMuzzles) {
  for (bool looks : {false, true}) {
    SCOPED_TRACE(looks ? "drawn" : "headless");
    content::models::SetLooks(looks);
    for (const char* name : {"Cannon", "Gatling"}) {
      SCOPED_TRACE(name);
      GameObject* g = Weapon(name);
      ASSERT_NE(g, nullptr);
      auto* shots = g->GetComponent<MechWeapon>()->fireAnimation;
      auto* cannon = dynamic_cast<CannonFireAnimation*>(shots);
      auto* gatling = dynamic_cast<GatlingFireAnimation*>(shots);
      // Exactly one of the two casts is expected to succeed, so the barrels and the offset are
      // read from whichever animation the weapon has, and the checks that follow are shared.
      const std::vector<engine::Transform*>& barrels = cannon ? cannon->elements : gatling->elements;
      const float offset = cannon ? cannon->firePointOffset : gatling->firePointOffset;
      ASSERT_EQ(barrels.size(), 2u);
      for (size_t i = 0; i < barrels.size(); ++i) {
        EXPECT_EQ(barrels[i]->gameObject().name(), "Barrel" + std::to_string(i)) << "the model's barrel, drawn or not";
        // A shot leaves where the fire point that stood for the barrel was: its muzzle.
        const engine::Vector3 muzzle = barrels[i]->position() + barrels[i]->forward() * offset;
        // Fire points and barrels pair up by number: Barrel0 with FirePoint0, Barrel1 with
        // FirePoint1. Renaming or reordering either in the model breaks the pairing.
        const engine::Transform* point = g->transform().Find("Root")->Find("FirePoint" + std::to_string(i));
        ASSERT_NE(point, nullptr);
        EXPECT_LT(engine::Vector3::Distance(muzzle, point->position()), 1e-4f);
      }
      GameObject* target = world.CreateObject("Target");
      target->transform().SetPosition({0, 0, 10});
      auto* unit = target->AddComponent<Unit>();
      world.Frame();
      // The pose at rest has to be taken before Fire, since the cannon's barrel moves within that
      // call.
      const engine::Vector3 rest = barrels[0]->localPosition();
      const engine::Quaternion turned = barrels[0]->localRotation();
      shots->Fire(unit);
      if (cannon) {
        // No frame passes between Fire and this check, so the barrel has to jump by the whole of
        // animationDirection at once.
        EXPECT_LT(engine::Vector3::Distance(barrels[0]->localPosition(), rest + cannon->animationDirection), 1e-5f)
            << "thrown back";
        // Twenty frames have to be enough for the return to the rest position; a slower recoil
        // setting would fail here.
        for (int f = 0; f < 20; ++f) world.Frame();
        EXPECT_LT(engine::Vector3::Distance(barrels[0]->localPosition(), rest), 1e-5f) << "and home again";
      } else {
        for (int f = 0; f < 3; ++f) world.Frame();  // a physics step or two
        // The spin is measured on the up vector, because a turn about the barrel's own axis leaves
        // the forward vector where it was and would not show there.
        EXPECT_GT(engine::Vector3::Angle(barrels[0]->localRotation() * engine::Vector3::up(), turned * engine::Vector3::up()), 1)
            << "the cluster spins";
        // The muzzle is the barrel's position plus forward times the offset, so a forward vector
        // that wandered would move the point the shots leave from.
        EXPECT_LT(engine::Vector3::Angle(barrels[0]->localRotation() * engine::Vector3::forward(),
                                         turned * engine::Vector3::forward()), 0.01f)
            << "about its own axis, so its muzzle stays";
      }
    }
  }
}

TEST_F(ShotLooksTest, EveryDestructionFlashesWithItsSoundAndEveryFlashIsAuthored) {
  const auto& looks = content::effects::Explosions();
  // One entry for each kind of destruction checked here. A new kind has to be added to this list
  // by hand to be covered.
  for (const auto* kind : {&looks.building, &looks.lab, &looks.turret, &looks.drone, &looks.mech}) {
    SCOPED_TRACE(kind->flash);
    const engine::Template* t = content::effects::FlashTemplate(kind->flash);
    ASSERT_NE(t, nullptr);
    auto* flash = world.Instantiate(*t)->GetComponent<ExplosionEffect>();
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(Sounding(flash->audioSource));
    // The range has to be a real one: equal ends would play each flash at the same pitch.
    EXPECT_LT(flash->pitchRange.min, flash->pitchRange.max);
    EXPECT_GT(flash->delay, 0);
    // The fireball is looked for on the flash or below it, and has to have at least one burst set.
    auto* fireball = flash->gameObject().GetComponentInChildren<engine::ParticleSystem>();
    ASSERT_NE(fireball, nullptr);
    EXPECT_FALSE(fireball->bursts.empty());
    EXPECT_GT(kind->scorchSize, 0);
  }
  // An unknown name gives null and not a substitute, which is how the assertion above can tell
  // that a flash was really authored.
  EXPECT_EQ(content::effects::FlashTemplate("NoSuchFlash"), nullptr);
  EXPECT_EQ(content::effects::FlashTemplate(""), nullptr);
}

TEST_F(ShotLooksTest, DronesAndTurretsBreakIntoTheirPiecesAndTheGunFallsFromWhereItAimed) {
  auto t = UnitTemplates::Make(set->factions().front());
  ASSERT_TRUE(t);
  auto* drone = world.Instantiate(t->drone)->GetComponent<Drone>();
  ASSERT_NE(drone->explosionEffect, nullptr);
  // The effect is reached through the template the drone carries, so this also covers the link
  // between the two.
  auto* dust = world.Instantiate(*drone->explosionEffect)->GetComponent<DroneExplosionEffect>();
  ASSERT_NE(dust, nullptr);
  ASSERT_EQ(dust->explosionParticleSystems.size(), 1u);
  // The pieces are children of the particle system's object; having none would mean that nothing
  // breaks off.
  EXPECT_GT(dust->explosionParticleSystems[0]->transform().childCount(), 0);
  EXPECT_FALSE(dust->colorSchemes.empty());

  for (const engine::Template& bt : t->buildings) {
    if (bt.name.find("Turret") == std::string::npos) continue;
    auto* turret = world.Instantiate(bt)->GetComponent<Turret>();
    ASSERT_NE(turret->explosionEffect, nullptr);
    auto* e = world.Instantiate(*turret->explosionEffect)->GetComponent<TurretExplosionEffect>();
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->explosionParticleSystems.size(), 2u) << "the base and the gun";
    ASSERT_NE(e->weaponTransform, nullptr);
    // The order is fixed: 0 is the base, 1 the gun. The gun's groundHeight is relative to its
    // mount, so the mount's height has to be subtracted from the authored value: with a mount at
    // 1.2 and a ground height of 0.1 it would be -1.1.
    ExplosionParticleSystem* gun = e->explosionParticleSystems[1];
    EXPECT_GT(gun->transform().childCount(), 0);
    // The gun's pieces rest on the ground under it, not at its height.
    EXPECT_NEAR(e->weaponTransform->localPosition().y + gun->groundHeight, content::effects::Explosions().turret.debris.groundHeight, 1e-4f);
    // The gun is turned before Play so that the effect has to take over the actual aim; with an
    // unturned gun a fixed direction could pass as well.
    turret->weaponElement->SetRotation(engine::Quaternion::Euler(0, 75, 0));
    e->Play(*turret);
    EXPECT_LT(engine::Vector3::Angle(e->weaponTransform->forward(), turret->weaponElement->forward()), 0.1f);
  }
}

TEST(ShotLooksFiles, FilesThatCannotWorkAreRefusedNamingTheField) {
  std::string shots, explosions, why;
  ASSERT_TRUE(engine::json::ReadTextFile(content::Directory() / "effects" / "shots.json", 1u << 20, shots, &why));
  ASSERT_TRUE(engine::json::ReadTextFile(content::Directory() / "effects" / "explosions.json", 1u << 20, explosions, &why));
  std::string error;
  // The shipped texts have to pass untouched first. Only then does a refusal below show that the
  // edit caused it.
  ASSERT_TRUE(content::effects::CheckShots(shots, "shots.json", &error)) << error;
  ASSERT_TRUE(content::effects::CheckExplosions(explosions, "explosions.json", &error)) << error;
  // One edit of a shipped file: shotsFile chooses the text, from is replaced by to, and field is
  // the path the message has to contain.
  struct Case {
    bool shotsFile;
    std::string from, to, field;
  };
  // The from texts have to match the shipped files to the character, spaces included, and the
  // first match has to lie in the element that field names. Reformatting the files or reordering
  // their entries means updating this table. The first case makes minForce 6 with maxForce 5, so
  // the lower bound passes the upper one.
  const Case cases[] = {
      {false, "\"minForce\": 1.5, \"maxForce\": 5", "\"minForce\": 6, \"maxForce\": 5", "explosions.building.debris.minForce"},
      {false, "\"flash\": \"SmallExplosion\", \"delay\": 3", "\"flash\": \"Nothing\", \"delay\": 3", "explosions.drone.flash"},
      {false, "\"pitch\": [0.85, 1.15]", "\"pitch\": [1.15, 0.85]", "flashes[0].pitch"},
      {false, "\"rockets\": 128", "\"rockets\": -1", "pool.rockets"},
      {true, "[0, 1.35, 0, -0.9]", "[0, 1.35]", "beams[0].startPitch[0]"},
      {true, "\"sources\": 2, \"volume\": 0.8", "\"sources\": 0, \"volume\": 0.8", "projectiles[0].sources"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    std::string text = c.shotsFile ? shots : explosions;
    const size_t at = text.find(c.from);
    // Stops when the shipped file no longer has the text; otherwise replace would be given a
    // position past the end and throw.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, c.from.size(), c.to);
    error.clear();
    const bool read = c.shotsFile ? content::effects::CheckShots(text, "shots.json", &error)
                                  : content::effects::CheckExplosions(text, "explosions.json", &error);
    EXPECT_FALSE(read);
    EXPECT_NE(error.find(c.shotsFile ? "shots.json: " : "explosions.json: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
  }
}

}  // namespace
