/*
 * Stores texture pixels as bytes: it sizes the storage, fills it from raw data or image files,
 * reads and writes single texels, and encodes the result as PNG. Changes to the whole texture end
 * in Apply, which bumps the version that marks the pixels for upload. SetPixel does not, so the
 * caller must call Apply after a batch of calls. Rows are stored bottom first, so stb is told to
 * flip them both when decoding and when encoding.
 */
#include "engine/render/texture.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/render/render_backend.h"

namespace engine {
namespace {
uint8_t ToByte(float f) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(f) * 255.0f)); }
}  // namespace

Texture::Texture(int width, int height, TextureFormat format)
{
  Resize(width, height, format);
}

void Texture::Resize(int width, int height, TextureFormat format) {
  width_ = width < 0 ? 0 : width;
  height_ = height < 0 ? 0 : height;
  format_ = format;
  // format_ must be set by now, as bytesPerPixel() reads it: 4 x 2 pixels need 32 bytes in RGBA32
  // but 8 in Alpha8.
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(bytesPerPixel()), 0);
  Apply();
}

bool Texture::LoadRawTextureData(const uint8_t* data, size_t size) {
  if (!data || size != pixels_.size()) return false;
  std::memcpy(pixels_.data(), data, size);
  Apply();
  return true;
}

bool Texture::LoadImage(const uint8_t* data, size_t size) {
  // stb takes the length as an int, so a larger size has to be refused before the cast.
  if (!data || size == 0 || size > static_cast<size_t>(INT32_MAX)) return false;
  int w = 0, h = 0, n = 0;
  // The header's size is checked before anything is decoded: a few bytes can claim any size.
  if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &n) || w <= 0 || h <= 0 || w > MAX_IMAGE_SIDE ||
      h > MAX_IMAGE_SIDE)
    return false;
  stbi_set_flip_vertically_on_load_thread(1);  // image files keep the top row first
  uint8_t* img = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
  if (!img) return false;
  width_ = w;
  height_ = h;
  format_ = TextureFormat::RGBA32;
  pixels_.assign(img, img + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(img);
  Apply();
  return true;
}

bool Texture::LoadImageFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return LoadImage(bytes.data(), bytes.size());
}

void Texture::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // In an RGBA32 texture 4 pixels wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) *
             static_cast<size_t>(bytesPerPixel());
  if (format_ == TextureFormat::Alpha8) {
    pixels_[i] = ToByte(c.a);
    return;
  }
  pixels_[i] = ToByte(c.r);
  pixels_[i + 1] = ToByte(c.g);
  pixels_[i + 2] = ToByte(c.b);
  pixels_[i + 3] = ToByte(c.a);
}

Color Texture::GetPixel(int x, int y) const {
  if (width_ == 0 || height_ == 0) return Color::clear();
  // Coordinates outside read the nearest edge texel; GetPixelBilinear relies on this when it asks
  // for column -1 or width_.
  x = Mathf::Clamp(x, 0, width_ - 1);
  y = Mathf::Clamp(y, 0, height_ - 1);
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) *
             static_cast<size_t>(bytesPerPixel());
  if (format_ == TextureFormat::Alpha8) return {1, 1, 1, pixels_[i] / 255.0f};
  return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, pixels_[i + 3] / 255.0f};
}

Color Texture::GetPixelBilinear(float u, float v) const {
  // Texel centres lie at half steps: with width 4, u = 0.5 gives x = 1.5, an even mix of columns 1
  // and 2, while u = 0 gives -0.5, where both columns clamp to 0.
  float x = Mathf::Clamp01(u) * static_cast<float>(width_) - 0.5f;
  float y = Mathf::Clamp01(v) * static_cast<float>(height_) - 0.5f;
  int x0 = Mathf::FloorToInt(x), y0 = Mathf::FloorToInt(y);
  float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  Color a = Color::Lerp(GetPixel(x0, y0), GetPixel(x0 + 1, y0), fx);
  Color b = Color::Lerp(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), fx);
  return Color::Lerp(a, b, fy);
}

void Texture::Fill(Color c) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) SetPixel(x, y, c);
  Apply();
}

std::vector<uint8_t> Texture::EncodeToPNG() const {
  std::vector<uint8_t> out;
  if (width_ == 0 || height_ == 0) return out;
  int comp = bytesPerPixel();
  int stride = width_ * comp;
  stbi_flip_vertically_on_write(1);  // PNG keeps the top row first
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        auto* o = static_cast<std::vector<uint8_t>*>(ctx);
        auto* d = static_cast<uint8_t*>(data);
        o->insert(o->end(), d, d + size);
      },
      &out, width_, height_, comp, pixels_.data(), stride);
  return out;
}

bool Texture::WritePNG(const std::string& path) const {
  std::vector<uint8_t> png = EncodeToPNG();
  // Checked before opening, so an empty texture neither creates nor truncates a file.
  if (png.empty()) return false;
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(f);
}

std::shared_ptr<Texture> Texture::White() {
  // Built once on the first call and then shared, so editing its pixels changes it for every
  // holder.
  static std::shared_ptr<Texture> white = [] {
    auto t = std::make_shared<Texture>(1, 1);
    t->name = "white";
    t->Fill(Color::white());
    return t;
  }();
  return white;
}

void RenderTexture::ReadPixels() { RenderBackend::Current().ReadPixels(*this); }

}  // namespace engine
