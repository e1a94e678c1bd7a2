/*
 * Loads a bitmap font from a JSON description and a PNG grid of glyph cells, and makes text labels
 * that draw with it. LoadBitmapFont checks both files and builds the texture and material;
 * InterfaceBitmapFont keeps one loaded font for the whole run. SceneBitmapFont copies its metrics
 * into a UIFont component in the current world, and AddBitmapLabel joins that component and the
 * shared material in a label.
 */
#include "content/ui/BitmapFonts.h"

#include <cstdlib>

#include "content/ui/UIFactory.h"
#include "engine/core/json_strict.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace content::ui {

template <class V>
void BitmapFontRecord::Kerning::Fields(V& v) {
  // The upper limit is the last Unicode code point.
  v("character", character, engine::json::Range(0, 0x10FFFF));
  v("kerning", kerning, engine::json::Range(0, 4));
}

template <class V>
void BitmapFontRecord::Fields(V& v) {
  // The lower limit of 1 matters beyond the file check: LoadBitmapFont takes remainders by both
  // counts, and a zero there would be a division by zero.
  v("xCount", xCount, engine::json::Range(1, 256));
  v("yCount", yCount, engine::json::Range(1, 256));
  v("kerning", kerning, engine::json::Range(0, 4));
  v("offset", offset, engine::json::Range(0, 0x10FFFF));
  v("perCharacterKerning", perCharacterKerning, engine::json::Optional());
}

std::filesystem::path GeneratedDirectory() {
  // A variable that is set but empty counts as unset, so the directory fixed at build time is used
  // instead of an empty path.
  if (const char* env = std::getenv("IRONFIELD_GENERATED"); env && *env) return env;
  return IRONFIELD_GENERATED_DIR;
}

// Returns null on the first failure and describes it in error, which may itself be null. The
// description is read before the image because the cell counts are needed to check the image's
// size.
std::unique_ptr<BitmapFont> LoadBitmapFont(const std::filesystem::path& json, const std::filesystem::path& png,
                                           std::string* error) {
  auto font = std::make_unique<BitmapFont>();
  if (!engine::json::LoadStrict(json, font->data, error)) return nullptr;
  // Read as any outside file is: a regular file of bounded size, never a FIFO that would block.
  std::string bytes, why;
  if (!engine::json::ReadTextFile(png, MAX_IMAGE_BYTES, bytes, &why)) {
    if (error) *error = png.string() + ": " + why;
    return nullptr;
  }
  font->texture = std::make_shared<engine::Texture>();
  if (!font->texture->LoadImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
    if (error) *error = png.string() + ": not a readable image";
    return nullptr;
  }
  const auto& d = font->data;
  // Each cell must be a whole number of pixels: 512 pixels in 16 columns give 32 each, while 500
  // leave a remainder of 4 and are refused.
  if (font->texture->width() % d.xCount != 0 || font->texture->height() % d.yCount != 0) {
    if (error)
      *error = png.string() + ": " + std::to_string(font->texture->width()) + " x " +
               std::to_string(font->texture->height()) + " pixels do not split into the " + std::to_string(d.xCount) +
               " x " + std::to_string(d.yCount) + " cells of " + json.string();
    return nullptr;
  }
  font->texture->name = png.filename().string();
  font->material = std::make_shared<engine::Material>(engine::ShaderKind::AlphaBlended);
  font->material->name = "bitmap font";
  font->material->SetMainTexture(font->texture);
  return font;
}

const BitmapFont* InterfaceBitmapFont() {
  // Loaded on the first call only. A failure is kept as well: it is logged once, and later calls
  // return null without trying again.
  static const std::unique_ptr<BitmapFont> font = [] {
    std::filesystem::path dir = GeneratedDirectory() / "fonts";
    std::string error;
    auto f = LoadBitmapFont(dir / "dejavu-sans.json", dir / "dejavu-sans.png", &error);
    if (!f) engine::Log::Error("interface bitmap font: " + error);
    return f;
  }();
  return font.get();
}

UIFont* SceneBitmapFont() {
  engine::World& world = engine::World::current();
  // The component belongs to the world, not to this function, so it is looked up by object name on
  // each call. A new world gets its own copy, and later labels in that world reuse it.
  if (engine::GameObject* o = world.Find("BitmapFont"))
    if (auto* f = o->GetComponent<UIFont>()) return f;
  const BitmapFont* source = InterfaceBitmapFont();
  if (!source) return nullptr;
  auto* f = world.CreateObject("BitmapFont")->AddComponent<UIFont>();
  f->xCount = source->data.xCount;
  f->yCount = source->data.yCount;
  f->kerning = source->data.kerning;
  f->offset = source->data.offset;
  for (const auto& k : source->data.perCharacterKerning) f->perCharacterKerning.push_back({k.character, k.kerning});
  return f;
}

// Makes a label even when the font could not be loaded. It then gets no material from here, and
// its font is null unless the world already holds one.
UITextRenderer* AddBitmapLabel(engine::Transform* parent, const std::string& name, engine::Vector3 localPosition,
                               const std::string& text, float fontSize, TextParser::Anchor anchor,
                               TextParser::Alignment alignment, engine::Color color) {
  engine::GameObject* o = CreateElementObject(parent, name, localPosition);
  o->AddComponent<engine::MeshFilter>();
  auto* r = o->AddComponent<engine::MeshRenderer>();
  r->frustumCulled = false;
  const BitmapFont* source = InterfaceBitmapFont();
  if (source) r->SetSharedMaterial(source->material);
  // Built disabled, so the first render comes with every setting in place.
  auto* label = o->AddComponent<UITextRenderer>();
  label->SetEnabled(false);
  label->font = SceneBitmapFont();
  label->fontSize = fontSize;
  // Spacing scales with the size: at 20 the lines are 24 apart and a space is 6 wide.
  label->lineSpace = fontSize * 1.2f;
  label->spaceWidth = fontSize * 0.3f;
  label->anchor = anchor;
  label->alignment = alignment;
  label->SetColor(color);
  label->RenderText(text);
  label->SetEnabled(true);
  return label;
}

}  // namespace content::ui
