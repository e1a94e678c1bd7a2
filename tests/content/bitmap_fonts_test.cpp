// The interface's bitmap font as the build writes it, and files in its place
// that are not one: each refused naming the file, none blocking the start.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "content/ui/BitmapFonts.h"

namespace fs = std::filesystem;

namespace {

TEST(BitmapFonts, TheBuiltFontLoadsAndFilesThatAreNoFontAreRefusedNamingThem) {
  const fs::path built = content::ui::GeneratedDirectory() / "fonts";
  std::string error;
  auto font = content::ui::LoadBitmapFont(built / "dejavu-sans.json", built / "dejavu-sans.png", &error);
  ASSERT_TRUE(font) << error;
  EXPECT_EQ(font->texture->width() % font->data.xCount, 0);

  const fs::path dir = fs::temp_directory_path() / ("ironfield-font-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // A FIFO where the image should be would block a plain read for ever.
  ASSERT_EQ(::mkfifo((dir / "fifo.png").c_str(), 0600), 0);
  EXPECT_FALSE(content::ui::LoadBitmapFont(built / "dejavu-sans.json", dir / "fifo.png", &error));
  EXPECT_NE(error.find("fifo.png: is not a regular file"), std::string::npos) << error;
  std::ofstream(dir / "junk.png", std::ios::binary) << "not an image";
  EXPECT_FALSE(content::ui::LoadBitmapFont(built / "dejavu-sans.json", dir / "junk.png", &error));
  EXPECT_NE(error.find("junk.png: not a readable image"), std::string::npos) << error;
  fs::remove_all(dir);
}

}  // namespace
