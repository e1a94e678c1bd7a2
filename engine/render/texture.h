// Textures: pixels kept on the CPU side, uploaded by the renderer when changed.
// Rows run bottom to top (v = 0 is the bottom row), sampled bilinear, clamped
// at the edges unless the texture repeats.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/asset_serial.h"
#include "engine/render/mesh.h"

namespace engine {

enum class TextureFormat { RGBA32, Alpha8 };
/// Clamp stops at the edge texels; Repeat tiles the texture (scrolling water).
enum class TextureWrapMode { Clamp, Repeat };

class Texture {
 public:
  Texture() = default;
  Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32);
  virtual ~Texture() = default;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  std::string name;
  TextureWrapMode wrapMode = TextureWrapMode::Clamp;
  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  int bytesPerPixel() const { return format_ == TextureFormat::RGBA32 ? 4 : 1; }
  virtual bool isRenderTexture() const { return false; }

  /// Replaces the pixels with raw bytes, bottom row first; false (and unchanged)
  /// when the size does not match width x height x bytes per pixel.
  bool LoadRawTextureData(const uint8_t* data, size_t size);
  /// Decodes a PNG (or another format stb_image reads) into RGBA32; false, leaving the
  /// texture as it was, when it is not one or claims a side beyond MAX_IMAGE_SIDE.
  bool LoadImage(const uint8_t* data, size_t size);
  /// The longest side an image file may claim: 16384 pixels (1 GiB of RGBA at most).
  static constexpr int MAX_IMAGE_SIDE = 16384;
  bool LoadImageFile(const std::string& path);
  void SetPixel(int x, int y, Color c);
  Color GetPixel(int x, int y) const;
  /// Bilinear, clamped at the edges; u and v in [0, 1].
  Color GetPixelBilinear(float u, float v) const;
  void Fill(Color c);
  /// New size and format; the pixels become zero.
  void Resize(int width, int height, TextureFormat format);
  /// Marks the pixels for upload.
  void Apply() { ++version_; }
  /// PNG bytes of the pixels (top row first, as image files keep them).
  std::vector<uint8_t> EncodeToPNG() const;
  bool WritePNG(const std::string& path) const;

  const std::vector<uint8_t>& pixels() const { return pixels_; }
  std::vector<uint8_t>& editPixels() { return pixels_; }
  uint64_t version() const { return version_; }
  /// Order of creation.
  uint64_t serial() const { return serial_.value(); }
  mutable std::unique_ptr<GpuResource> gpu;

  static std::shared_ptr<Texture> White();

 protected:
  AssetSerial serial_;
  int width_ = 0, height_ = 0;
  TextureFormat format_ = TextureFormat::RGBA32;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 1;
};

/// A square target that cameras render into, with a 16-bit depth buffer; usable
/// as any material's texture. ReadPixels copies the last render to the CPU side.
class RenderTexture : public Texture {
 public:
  explicit RenderTexture(int size, int depthBits = 16) : Texture(size, size), depthBits_(depthBits) {}
  RenderTexture(int width, int height, int depthBits) : Texture(width, height), depthBits_(depthBits) {}
  bool isRenderTexture() const override { return true; }
  int depthBits() const { return depthBits_; }
  /// Fills pixels() with the GPU contents (a no-op without a renderer).
  void ReadPixels();

 private:
  int depthBits_;
};

}  // namespace engine
