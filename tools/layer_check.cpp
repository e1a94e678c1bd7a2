// Checks that every quoted #include goes in a direction the layer table of
// docs/architecture.md allows, and names each file and include that does not.
//
//   layer-check [ROOT]      ROOT is the source tree (default: the working folder)
//
// The table is the one that follows the line "<!-- layer table -->" in
// docs/architecture.md. Its first column names a layer by one or more folder or
// file paths in backquotes, its last column the layers it may include, also in
// backquotes. A file belongs to the layer of its longest matching path; a layer
// may always include itself. Every source file under engine/, src/, content/,
// tools/, tests/ and bench/ must belong to a layer, and every quoted include
// must be a file of the tree; a folder holding a docs/architecture.md of its
// own is another tree and is left out. Exit code 0 when all is well, 1 on a wrong
// include, 2 when the table or the tree cannot be read.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Layer {
  std::vector<std::string> paths;
  std::vector<std::string> allowed;
};

std::vector<std::string> Quoted(const std::string& cell) {
  std::vector<std::string> out;
  size_t at = 0;
  while ((at = cell.find('`', at)) != std::string::npos) {
    size_t end = cell.find('`', at + 1);
    if (end == std::string::npos) break;
    out.push_back(cell.substr(at + 1, end - at - 1));
    at = end + 1;
  }
  return out;
}

std::vector<std::string> Cells(const std::string& row) {
  std::vector<std::string> cells;
  std::string cell;
  for (size_t i = 1; i < row.size(); ++i) {
    if (row[i] == '|') {
      cells.push_back(cell);
      cell.clear();
    } else {
      cell += row[i];
    }
  }
  return cells;
}

std::optional<std::vector<Layer>> ReadTable(const fs::path& doc, std::string& error) {
  std::ifstream in(doc);
  if (!in) {
    error = doc.string() + ": cannot be read";
    return std::nullopt;
  }
  std::vector<Layer> layers;
  std::string line;
  bool found = false, inTable = false;
  while (std::getline(in, line)) {
    if (!found) {
      found = line.find("<!-- layer table -->") != std::string::npos;
      continue;
    }
    if (line.empty() && !inTable) continue;
    if (line.empty() || line[0] != '|') break;
    inTable = true;
    std::vector<std::string> cells = Cells(line);
    if (cells.size() < 2 || line.find("---") != std::string::npos) continue;
    Layer layer{Quoted(cells.front()), Quoted(cells.back())};
    if (!layer.paths.empty()) layers.push_back(std::move(layer));
  }
  if (layers.empty()) {
    error = doc.string() + ": no layer table after \"<!-- layer table -->\"";
    return std::nullopt;
  }
  return layers;
}

bool Under(const std::string& file, const std::string& path) {
  if (file == path) return true;
  return file.size() > path.size() && file.compare(0, path.size(), path) == 0 && file[path.size()] == '/';
}

/// The layer of a file (by its longest path), or -1.
int LayerOf(const std::vector<Layer>& layers, const std::string& file, std::string* path = nullptr) {
  int best = -1;
  size_t bestLength = 0;
  for (size_t i = 0; i < layers.size(); ++i)
    for (const std::string& p : layers[i].paths)
      if (Under(file, p) && p.size() > bestLength) {
        best = static_cast<int>(i);
        bestLength = p.size();
        if (path) *path = p;
      }
  return best;
}

bool Allowed(const Layer& from, const std::string& target) {
  for (const std::string& p : from.paths)
    if (Under(target, p)) return true;
  for (const std::string& p : from.allowed)
    if (Under(target, p)) return true;
  return false;
}

/// Where an include names a file of the tree: beside the including file, then
/// under src/, the tree's root and tests/ (the include folders the build sets).
std::optional<std::string> Resolve(const fs::path& root, const std::string& file, const std::string& include) {
  const fs::path candidates[] = {fs::path(file).parent_path() / include, fs::path("src") / include,
                                 fs::path(include), fs::path("tests") / include};
  for (const fs::path& c : candidates) {
    fs::path normal = c.lexically_normal();
    if (fs::is_regular_file(root / normal)) return normal.generic_string();
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path root = argc > 1 ? fs::path(argv[1]) : fs::current_path();
  std::string error;
  auto layers = ReadTable(root / "docs" / "architecture.md", error);
  if (!layers) {
    std::fprintf(stderr, "layer-check: %s\n", error.c_str());
    return 2;
  }

  std::vector<std::string> files;
  for (const char* top : {"engine", "src", "content", "tools", "tests", "bench"}) {
    if (!fs::is_directory(root / top)) continue;
    for (auto it = fs::recursive_directory_iterator(root / top); it != fs::recursive_directory_iterator(); ++it) {
      const fs::directory_entry& entry = *it;
      // A folder with a layer table of its own is another tree (the check's own test fixture).
      if (entry.is_directory() && fs::exists(entry.path() / "docs" / "architecture.md")) {
        it.disable_recursion_pending();
        continue;
      }
      const std::string ext = entry.path().extension().string();
      if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp" || ext == ".hpp"))
        files.push_back(fs::relative(entry.path(), root).generic_string());
    }
  }
  std::sort(files.begin(), files.end());

  const std::regex includeLine(R"(^\s*#\s*include\s*"([^"]+)\")");
  int faults = 0;
  for (const std::string& file : files) {
    int layer = LayerOf(*layers, file);
    if (layer < 0) {
      std::printf("%s: belongs to no layer of docs/architecture.md\n", file.c_str());
      ++faults;
      continue;
    }
    std::ifstream in(root / file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch m;
      if (!std::regex_search(line, m, includeLine)) continue;
      const std::string include = m[1];
      auto target = Resolve(root, file, include);
      if (!target) {
        std::printf("%s:%d: includes \"%s\", which is no file of the tree\n", file.c_str(), number, include.c_str());
        ++faults;
        continue;
      }
      if (Allowed((*layers)[static_cast<size_t>(layer)], *target)) continue;
      std::string fromPath, toPath;
      LayerOf(*layers, file, &fromPath);
      int to = LayerOf(*layers, *target, &toPath);
      std::printf("%s:%d: includes \"%s\": %s may not use %s\n", file.c_str(), number, include.c_str(),
                  fromPath.c_str(), to < 0 ? target->c_str() : toPath.c_str());
      ++faults;
    }
  }
  if (faults) {
    std::printf("layer-check: %d include%s against the layer table of docs/architecture.md\n", faults,
                faults == 1 ? "" : "s");
    return 1;
  }
  std::printf("layer-check: %zu files, every include goes the way the layer table allows\n", files.size());
  return 0;
}
