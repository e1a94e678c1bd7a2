/*
 * Assembles the menu scene in code: the space backdrop with its camera rig, the screens with the
 * states that show them, and the controllers for the quick game, custom game, tutorial and
 * campaign. BuildMainScene sets the order. The space scene comes first because the domination
 * screen takes its camera; the screens follow, then their sounds, then the controllers. MenuParts
 * carries the finished screens to the controllers that use them. The technology renderer has to be
 * made before AddCampaign, which copies the controller's pointer to it into the research screen
 * and the campaign menu.
 */
#include "game/MainScene.h"

#include "battle/technology/TechnologySet.h"
#include "battle/technology/TechnologyTree.h"
#include "content/battle/FactionTemplates.h"
#include "content/campaign/CampaignContent.h"
#include "content/campaign/PlanetLooks.h"
#include "content/models/icon_stages.h"
#include "content/models/faction_colors.h"
#include "content/models/model_kit.h"
#include "content/ui/ButtonLooks.h"
#include "content/ui/InterfaceRoot.h"
#include "content/ui/ScreenBuilder.h"
#include "content/ui/UIFactory.h"
#include "content/ui/Widgets.h"
#include "engine/render/camera.h"
#include "engine/core/log.h"
#include "game/AppStoreController.h"
#include "game/CampaignLayouts.h"
#include "game/CampaignScreens.h"
#include "game/GameController.h"
#include "game/MenuDomination.h"
#include "presentation/ModelIcons.h"
#include "game/GameModes.h"
#include "game/MainSceneView.h"
#include "campaign/SpaceCamera.h"
#include "game/InterfaceSounds.h"
#include "engine/core/random.h"
#include "game/MenuLayout.h"
#include "game/MenuResearch.h"
#include "game/MenuScreens.h"
#include "game/ResearchLayout.h"
#include "game/ResearchScreen.h"
#include "ui/UIPlanetView.h"
#include "ui/UIManager.h"

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using A = RelativeLayout::Rule::Alignment;

using menu_layout::kDim;
using menu_layout::kText;
using menu_layout::Label;
using menu_layout::Text;

// Lays out a column of four buttons pinned to the left and a version label pinned to the lower
// right. The label is created empty, so its text has to be set later through versionLabel.
MainScreen* BuildMainScreen(engine::Transform* root, UIStatesController* states) {
  auto* screen = MenuScreen<MainScreen>(root, "MainScreen", states, 2);
  engine::Transform* t = &screen->view->transform();
  engine::GameObject* column = content::ui::CreateElementObject(t, "Buttons", {0, 0, 0.5f});
  content::ui::Pin(*column, A::Left, 200);
  content::ui::AddLayer(*column, {320, 340}, true);
  engine::Transform* c = &column->transform();
  const Vector2 size{300, 60};
  // Centres 80 apart with buttons 60 high leave gaps of 20. The column runs from 150 down to -150,
  // which is 300 of the 340 units given to its layer.
  screen->quickGameButton = content::ui::MakeTextButton(c, "QuickGame", {0, 120, 0}, size, Text("QuickGame"));
  screen->dominationButton = content::ui::MakeTextButton(c, "Domination", {0, 40, 0}, size, Text("DominationGame"));
  screen->customGameButton = content::ui::MakeTextButton(c, "CustomGame", {0, -40, 0}, size, Text("CustomGame"));
  screen->moreGamesButton = content::ui::MakeTextButton(c, "MoreGames", {0, -120, 0}, size, Text("MoreGames"));
  engine::GameObject* version = content::ui::CreateElementObject(t, "Version", {0, 0, 0.5f});
  content::ui::Pin(*version, A::Right, 70);
  content::ui::Pin(*version, A::Bottom, 24);
  screen->versionLabel = Label(&version->transform(), "label", {}, "", 16, kDim);
  // Comes after the last element has been added; the other screen builders here keep the same
  // order.
  FinishScreen(*screen);
  return screen;
}

// Settles the sizes and captions but not the final arrangement: the header, the message and both
// buttons are created at the same point, so Confirm and Cancel overlap until something moves them.
// The header and message start empty, to be filled for each question.
ConfirmDialog* BuildConfirmDialog(engine::Transform* root, UIStatesController* states) {
  auto* dialog = MenuScreen<ConfirmDialog>(root, "ConfirmDialog", states, 3);
  engine::Transform* t = &dialog->view->transform();
  UIView* background = content::ui::AddPanel(t, "background", {0, 0, 1}, {400, 240});
  // The dialog keeps the panel's mesh editor, so the background can still be changed after it is
  // built at 400 by 240.
  dialog->backgroundEditor = background->meshEditor();
  dialog->headerLabel = Label(t, "header", {0, 0, 0.5f}, "", 24, kText, engine::TextAnchor::UpperLeft,
                              engine::TextAlignment::Left);
  dialog->messageView = content::ui::MakeMessageView(t, "message", {0, 0, 0.5f}, content::ui::FitText({20, 10}), 18);
  // The message view may have no text view, so the colour is set only when there is one.
  if (UIText* text = dialog->messageView->textView.get()) text->SetColor(kText);
  dialog->confirmButton = content::ui::MakeTextButton(t, "Confirm", {0, 0, 0.5f}, {160, 50}, Text("Yes"));
  dialog->cancelButton = content::ui::MakeTextButton(t, "Cancel", {0, 0, 0.5f}, {160, 50}, Text("No"));
  FinishScreen(*dialog);
  return dialog;
}

// Covers the view with a nearly black sheet and one line of text. As in the dialog and the custom
// game screen, the backing lies at depth 1 and the content on it at 0.5.
LoadingScreen* BuildLoadingScreen(engine::Transform* root, UIStatesController* states) {
  auto* loading = MenuScreen<LoadingScreen>(root, "LoadingScreen", states, 1);
  engine::Transform* t = &loading->view->transform();
  // The sheet is made far larger than any window, so it needs no fitting when the window's size or
  // shape changes.
  content::ui::AddPanel(t, "cover", {0, 0, 1}, {100000, 100000}, "white", {0.02f, 0.03f, 0.06f, 1});
  Label(t, "text", {0, 0, 0.5f}, Text("Loading"), 28);
  FinishScreen(*loading);
  return loading;
}

// Builds the screen for choosing a corporation, mode, difficulty and planet. The corporation tabs
// follow the order of the factions passed in, so a tab's index is also the index of its faction in
// that list.
CustomGameScreen* BuildCustomGameScreen(engine::Transform* root, UIStatesController* states,
                                        const std::vector<const engine::Template*>& factions) {
  auto* screen = MenuScreen<CustomGameScreen>(root, "CustomGameScreen", states, 3);
  engine::Transform* t = &screen->view->transform();
  // Narrow enough for a 4:3 window: the choices in rows, the planet
  // between its arrows under them.
  content::ui::AddPanel(t, "panel", {0, 0, 1}, {840, 620});
  Label(t, "title", {0, 270, 0.5f}, Text("CustomGame"), 26);
  std::vector<std::string> corporations;
  // A null template still adds an empty caption. Skipping it would shift every later tab away from
  // its faction's index.
  for (const engine::Template* f : factions) corporations.push_back(f ? Text(f->name.c_str()) : std::string());
  screen->corporationTabPanel = content::ui::MakeTabPanel(t, "Corporations", {0, 205, 0.5f}, {170, 48}, corporations);
  screen->modeTabPanel = content::ui::MakeTabPanel(t, "Modes", {0, 140, 0.5f}, {230, 48},
                                                   {Text("Duel"), Text("FreeForAll"), Text("Alliance")});
  screen->difficultyTabPanel = content::ui::MakeTabPanel(t, "Difficulties", {0, 75, 0.5f}, {200, 48},
                                                         {Text("Easy"), Text("Normal"), Text("Hard")});
  engine::GameObject* picture = content::ui::CreateElementObject(t, "PlanetView", {0, -45, 0.5f});
  auto* planet = picture->AddComponent<UIPlanetView>();
  // A large planet's sphere reaches 65 units towards the viewer, within the interface camera's range.
  content::BuildPlanetPicture(*planet, 65);
  screen->planetView = planet;
  // Both arrows are level with the planet. They are 60 wide and centred 150 to either side, so
  // their inner edges lie 120 from the middle, which leaves 55 clear of a sphere of radius 65.
  screen->leftButton = content::ui::MakeTextButton(t, "Left", {-150, -45, 0.5f}, {60, 60}, "<");
  screen->rightButton = content::ui::MakeTextButton(t, "Right", {150, -45, 0.5f}, {60, 60}, ">");
  // The type and size values start empty; only their captions are fixed here. They change with the
  // chosen planet, so they are reached through the screen's fields.
  screen->planetTypeParam = content::ui::MakeParamField(t, "PlanetType", {-175, -160, 0.5f}, 320, Text("Planet"), "", 18);
  screen->planetSizeParam = content::ui::MakeParamField(t, "PlanetSize", {175, -160, 0.5f}, 320, Text("Size"), "", 18);
  screen->closeButton = content::ui::MakeTextButton(t, "Close", {-150, -245, 0.5f}, {220, 56}, Text("Back"));
  screen->startButton = content::ui::MakeTextButton(t, "Start", {150, -245, 0.5f}, {220, 56}, Text("Start"));
  FinishScreen(*screen);
  return screen;
}

/// The corporations in the battle scene's order, with every technology of each one's tree.
void FillFactions(GameController& controller) {
  // The set may be null. The corporations are then still listed, each with an empty list of
  // technologies.
  const TechnologySet* set = content::Technologies();
  for (const engine::Template* faction : content::FactionTemplates()) {
    controller.factions.push_back(faction);
    std::vector<std::string> names;
    // Trees are matched to corporations by name, not by position, so the set may list them in
    // another order. If two entries share a name, the later one with a tree wins.
    if (set && faction)
      for (const TechnologySet::FactionTechnologies& f : set->factions())
        if (f.name == faction->name && f.tree) names = f.tree->GetTechnologies();
    // Pushed even when empty, because factions and factionTechnologies are read side by side:
    // entry i of one belongs to entry i of the other.
    controller.factionTechnologies.push_back(std::move(names));
  }
}

/// A small low-poly spaceship, nose along +x: a bevelled hull, swept wings, a
/// glass canopy and two engines with glowing nozzles; the hull and wings take
/// the owner's colour.
std::shared_ptr<engine::Mesh> SpaceshipMesh() {
  using namespace content::models;
  content::models::MeshBuilder b;
  b.Bevel({0, 0, 0}, {3.2f, 0.7f, 1.1f}, 0.2f, Paint::Team());
  b.Box({1.9f, 0, 0}, {0.8f, 0.45f, 0.7f}, Paint::Team(0.8f));
  b.Box({0.6f, 0.45f, 0}, {0.9f, 0.3f, 0.6f}, Paint::Glass());
  // Each pass builds one wing and one engine. Multiplying z by side mirrors them across the hull,
  // so a change to one side reaches the other.
  for (float side : {-1.0f, 1.0f}) {
    // A wing is a flat sheet with no thickness, so it needs two faces: this one looking up, and
    // one below with the same corners in reverse order looking down. The chord narrows from 2.0 at
    // the root, x 0.6 to -1.4, to 0.3 at the tip, x -1.3 to -1.6.
    b.Polygon({{0.6f, 0, side * 0.55f}, {-1.3f, 0, side * 2.4f}, {-1.6f, 0, side * 2.4f}, {-1.4f, 0, side * 0.55f}},
              {0, 1, 0}, Paint::Team(0.9f));
    b.Polygon({{0.6f, 0, side * 0.55f}, {-1.4f, 0, side * 0.55f}, {-1.6f, 0, side * 2.4f}, {-1.3f, 0, side * 2.4f}},
              {0, -1, 0}, Paint::Team(0.6f));
    // The quarter turn about z carries local +y to -x, so cylinders stacked along y point out of
    // the tail. The glowing disc set at 0.6, the casing's length, therefore ends up behind the
    // casing.
    b.Push({-1.6f, 0, side * 0.45f}, {0, 0, 90});
    b.Cylinder({0, 0, 0}, 0.3f, 0.6f, 8, Paint::DarkMetal());
    b.Cylinder({0, 0.6f, 0}, 0.22f, 0.05f, 8, Paint::Light());
    // Restores the frame, so the second pass places its wing and engine from the hull's own origin
    // and not from the first engine's.
    b.Pop();
  }
  return b.Finish("Spaceship");
}

/// Stars on a far plane behind the ship, scattered by the presentation's own draws.
std::shared_ptr<engine::Mesh> StarfieldMesh() {
  content::models::MeshBuilder b;
  // Drawing from the visual generator keeps these 260 stars from using up numbers of any other
  // random stream.
  engine::RandomGenerator& random = engine::Random::Visual();
  for (int i = 0; i < 260; ++i) {
    // The field reaches 8 up and down, beyond the camera's orthographic size of 6, and 14 to
    // either side for wide windows. The stars share one plane here; the object that carries the
    // mesh sets their distance.
    const float x = random.Range(-14.0f, 14.0f), y = random.Range(-8.0f, 8.0f);
    const float s = random.Range(0.02f, 0.07f);
    b.Box({x, y, 0}, {s, s, s}, content::models::Paint::Light());
  }
  return b.Finish("Stars");
}

// Builds the rig, the backdrop, the ship, the light and the planets map, and returns the view that
// ties them together. The camera hangs from an eye that hangs from the rig, so turning the rig
// swings the camera around the scene's centre instead of turning it on the spot.
MainSceneView* BuildSpaceScene(engine::World& world) {
  engine::GameObject* rigObject = world.CreateObject("SpaceCamera");
  auto* rig = rigObject->AddComponent<SpaceCamera>();
  // A fling's last step fades over about half a second, so the map glides on visibly.
  rig->damping = 1.5f;
  engine::GameObject* cameraObject = world.CreateObject("MainCamera", &rigObject->transform());
  cameraObject->transform().SetLocalPosition({0, 0, 0});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 6;
  camera->backgroundColor = {0.01f, 0.015f, 0.04f, 1};
  // Clears bits 30 and 31, so this camera draws every layer except those two.
  camera->cullingMask = ~((1u << 30) | (1u << 31));
  rig->spaceCamera = camera;
  // The camera stands back from the scene's centre along the rig's -z.
  engine::GameObject* eye = world.CreateObject("Eye", &rigObject->transform());
  eye->transform().SetLocalPosition({0, 0, -30});
  cameraObject->transform().SetParent(&eye->transform());
  // Set again after the change of parent, so that the camera sits exactly at the eye whatever
  // local offset the move left it with.
  cameraObject->transform().SetLocalPosition({0, 0, 0});

  const content::FactionColors& colors = content::FactionColors::Default();
  engine::GameObject* stars = world.CreateObject("Stars");
  // With the rig unturned the eye is at z -30, so the stars lie 70 units in front of it and the
  // ship, near z 0, passes before them.
  stars->transform().SetPosition({0, 0, 40});
  stars->AddComponent<engine::MeshFilter>()->sharedMesh = StarfieldMesh();
  stars->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
      colors.Material(content::FactionColors::Role::Main, -1));

  // The anchor holds the ship's resting place and tilt, while the hull below it starts at zero.
  // The animation is given the hull, so its floating can move the ship without overwriting the
  // pose.
  engine::GameObject* anchor = world.CreateObject("Spaceship");
  anchor->transform().SetPosition({3.5f, -0.3f, 0});
  anchor->transform().SetEulerAngles({-25, -35, 10});
  engine::GameObject* ship = world.CreateObject("Hull", &anchor->transform());
  ship->AddComponent<engine::MeshFilter>()->sharedMesh = SpaceshipMesh();
  // No material is set here. The view receives this renderer together with the main materials and
  // colours of the schemes, from which the ship can be dressed for its owner.
  auto* renderer = ship->AddComponent<engine::MeshRenderer>();

  engine::GameObject* sun = world.CreateObject("Sun");
  sun->transform().SetEulerAngles({30, -50, 0});
  auto* light = sun->AddComponent<engine::Light>();
  light->color = {1, 0.97f, 0.92f, 1};
  light->intensity = 0.9f;
  engine::RenderSettings::SetAmbientLight({0.3f, 0.32f, 0.4f, 1});

  auto* view = world.CreateObject("MainSceneView")->AddComponent<MainSceneView>();
  view->spaceCamera = rig;
  view->spaceshipRenderer = renderer;
  view->spaceshipAnimation.transform = ship;
  view->spaceshipAnimation.floatingVector = {0, 1, 0.3f};
  view->spaceshipAnimation.floatingSpeed = 1.2f;
  view->spaceshipAnimation.floatingRange = 0.15f;
  view->materials = colors.Materials(content::FactionColors::Role::Main);
  for (const auto& scheme : colors.schemes) view->colorSchemes.push_back(scheme.main);
  // The menu looks at the ship; the campaign looks down on the planets map above it, whose
  // backdrop hides the ship and the menu's stars. The map lies in the rig's frame at that
  // viewpoint: the camera pans over it in map coordinates.
  view->viewpoints = {{{0, 0, 0}}, {{90, 0, 0}}};
  // Reads viewpoint 1, so the viewpoints must be filled first. That viewpoint turns the rig 90
  // degrees about x, which carries the eye from z -30 to y 30, looking down. The map at y 16 then
  // lies 14 below the eye and hides the ship near y 0.
  view->planetsMap = content::BuildPlanetsMap(world, {0, 16, 0}, view->viewpoints[1].rotation());
  return view;
}

/// The menu's screens and the states that show them.
struct MenuParts {
  // All of these are null until BuildMenuScreens fills them. They are plain pointers to components
  // of the world's objects, and nothing here deletes them.
  MainScreen* mainScreen = nullptr;
  ConfirmDialog* dialog = nullptr;
  LoadingScreen* loading = nullptr;
  CustomGameScreen* custom = nullptr;
  CorporationScreen* corporations = nullptr;
  DominationScreen* domination = nullptr;
  // Shown with two screens, the campaign's and the research's, so it is built without the states
  // controller and listed in both states.
  DominationResourcesBar* resourcesBar = nullptr;
  CongratulationScreen* congratulation = nullptr;
  ResearchScreen* research = nullptr;
};

// Makes the screens first and the states after them, since a state is a name with pointers to the
// screens it shows. The names are how a state is asked for, so renaming one here means changing
// whoever shows it.
MenuParts BuildMenuScreens(engine::Transform* root, UIStatesController* states, SpaceCamera* rig) {
  MenuParts parts;
  parts.mainScreen = BuildMainScreen(root, states);
  parts.dialog = BuildConfirmDialog(root, states);
  parts.loading = BuildLoadingScreen(root, states);
  parts.custom = BuildCustomGameScreen(root, states, content::FactionTemplates());
  parts.corporations = campaign_layouts::BuildCorporationScreen(root, states, content::FactionTemplates());
  // A missing rig is passed on as a null camera, so the other screens can still be built without a
  // space scene.
  parts.domination = campaign_layouts::BuildDominationScreen(root, states, rig ? rig->spaceCamera : nullptr);
  parts.resourcesBar = campaign_layouts::BuildDominationResourcesBar(root);
  parts.congratulation = campaign_layouts::BuildCongratulationScreen(root, states);
  // A state with no screens in it, for when the menu should show nothing.
  content::ui::AddState(*states, "None", {});
  content::ui::AddState(*states, "CorporationScreen", {parts.corporations});
  content::ui::AddState(*states, "DominationScreen", {parts.domination, parts.resourcesBar});
  content::ui::AddState(*states, "CongratulationScreen", {parts.congratulation});
  // A row per tier and a tab per upgrade for the deepest chain of every corporation; its
  // pictures come from the icon stage the scene makes.
  parts.research = BuildResearchScreen(root, states, content::CorporationTrees(), nullptr);
  content::ui::AddState(*states, "ResearchScreen", {parts.research, parts.resourcesBar});
  content::ui::AddState(*states, "CustomGameScreen", {parts.custom});
  content::ui::AddState(*states, "MainScreen", {parts.mainScreen});
  content::ui::AddState(*states, "ConfirmDialog", {parts.dialog});
  content::ui::AddState(*states, "LoadingScreen", {parts.loading});
  return parts;
}

/// The quick game, the custom game and the tutorial, set up from the game modes' settings.
TutorialGameController* AddGameModes(engine::GameObject& o, GameController* controller, const MenuParts& parts) {
  // The modes sit on the game controller's own object and are linked both ways: each gets the
  // controller, and the controller gets each of them. The tutorial is also returned, because the
  // campaign menu needs it.
  const GameModesData& modes = GameModes();
  auto* quick = o.AddComponent<QuickGameController>();
  quick->controller = controller;
  quick->loadingScreen = parts.loading;
  quick->startResources = modes.quickGame.startResources;
  quick->maxResources = modes.quickGame.maxResources;
  quick->minPiratesDifficulty = modes.quickGame.minPiratesDifficulty;
  quick->settings = modes.quickGame.settings;
  quick->levels = modes.quickGame.levels;
  controller->quickGameController = quick;

  auto* customGame = o.AddComponent<CustomGameController>();
  customGame->controller = controller;
  customGame->customGameScreen = parts.custom;
  customGame->loadingScreen = parts.loading;
  // The custom game borrows the quick game's resources and lowest pirate difficulty, so tuning
  // those values changes both modes. It takes no settings or levels, as the player picks the
  // battle on its screen.
  customGame->startResources = modes.quickGame.startResources;
  customGame->maxResources = modes.quickGame.maxResources;
  customGame->minPiratesDifficulty = modes.quickGame.minPiratesDifficulty;
  controller->customGameController = customGame;

  auto* tutorial = o.AddComponent<TutorialGameController>();
  tutorial->controller = controller;
  tutorial->loadingScreen = parts.loading;
  tutorial->startResources = modes.tutorial.startResources;
  tutorial->maxResources = modes.tutorial.maxResources;
  tutorial->setting = modes.tutorial.setting;
  controller->tutorialController = tutorial;
  return tutorial;
}

/// The campaign, played on the map of planets, with its screens and its research in the menu.
void AddCampaign(engine::World& world, engine::GameObject& o, GameController* controller, const MenuParts& parts,
                 TutorialGameController* tutorial, MainSceneView* spaceScene, UIManager* ui) {
  // The campaign itself gets an object of its own, while its menu side, MenuDomination and
  // MenuResearch, joins the game controller's object.
  auto* campaign = world.CreateObject("DominationController")->AddComponent<DominationController>();
  CampaignSettings campaignSettings;
  std::string error;
  // A failed load is logged but does not stop the building: the objects below are still made and
  // linked, using the settings as the load left them.
  if (!content::LoadCampaignSettings(campaignSettings, &error))
    engine::Log::Error(error + " The campaign cannot start.");
  campaign->settings = campaignSettings.domination;
  // The same trees the research screen was laid out from, so its tiers and tabs fit what the
  // campaign can research.
  campaign->factions = content::CorporationTrees();
  campaign->planetsMap = spaceScene->planetsMap.get();
  // The generator's settings reach the map only when there is one; without a map the campaign
  // keeps a null pointer.
  if (campaign->planetsMap) campaign->planetsMap->generator = campaignSettings.generator;
  controller->dominationController = campaign;

  SpaceCamera* rig = spaceScene->spaceCamera.get();
  auto* menuDomination = o.AddComponent<MenuDomination>();
  menuDomination->Attach(campaign);
  menuDomination->dominationScreen = parts.domination;
  menuDomination->resourcesBar = parts.resourcesBar;
  menuDomination->congratulationScreen = parts.congratulation;
  menuDomination->confirmDialog = parts.dialog;
  menuDomination->loadingScreen = parts.loading;
  menuDomination->tutorialController = tutorial;
  menuDomination->technologyRenderer = controller->technologyRenderer;
  menuDomination->space.camera = rig;
  // The campaign screen's offset spot is an interface point, put on the screen by this camera.
  menuDomination->space.interfaceCamera = ui->uiCamera.get();

  // Fills in the renderer that was null when the screen was built. It is a copy of the
  // controller's pointer as it stands now, so a renderer assigned to the controller later would
  // not reach this screen.
  parts.research->technologyRenderer = controller->technologyRenderer;
  auto* menuResearch = o.AddComponent<MenuResearch>();
  menuResearch->screen = parts.research;
  menuResearch->controller = campaign;
  menuDomination->research = menuResearch;
  // Copied in order as rotations: index 0 looks at the ship and index 1 down on the map.
  // Reordering the viewpoints in BuildSpaceScene would swap the two here as well.
  for (const MainSceneView::Viewpoint& v : spaceScene->viewpoints) menuDomination->space.viewpoints.push_back(v.rotation());
}

}  // namespace

// The entry point, called with the world to fill. Each step uses what earlier ones returned, so
// the order of the calls matters.
void BuildMainScene(engine::World& world) {
  MainSceneView* spaceScene = BuildSpaceScene(world);

  UIManager* ui = content::ui::BuildInterfaceRoot(world);
  engine::Transform* root = &ui->transform();
  UIStatesController* states = content::ui::MakeStatesController(root, "MenuStates");
  // The controller shows the first screen.
  states->showAtStart = false;
  // Needs the space scene's camera, and has to come before the sounds below, which bind only the
  // elements that exist when they are built.
  const MenuParts parts = BuildMenuScreens(root, states, spaceScene->spaceCamera.get());
  // Every button, tab and screen of the menu sounds as the battle's do.
  InterfaceSounds::Build(*root);

  engine::GameObject* o = world.CreateObject("GameController");
  auto* controller = o->AddComponent<GameController>();
  controller->mainScreen = parts.mainScreen;
  controller->confirmDialog = parts.dialog;
  controller->mainSceneView = spaceScene;
  controller->corporationScreen = parts.corporations;
  controller->appStoreController = AppStoreController::Load();
  FillFactions(*controller);
  // Without technologies no renderer is made, and AddCampaign passes on the controller's pointer
  // as it was.
  if (const TechnologySet* technologies = content::Technologies())
    controller->technologyRenderer = content::models::BuildTechnologyRenderer(world, *technologies);

  // The modes come before the campaign because AddCampaign hands the tutorial to the campaign's
  // menu.
  TutorialGameController* tutorial = AddGameModes(*o, controller, parts);
  AddCampaign(world, *o, controller, parts, tutorial, spaceScene, ui);
}
