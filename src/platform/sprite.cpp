/*
 * Reads the pixel size of PNG and SVG pictures from their bytes and builds the shareable texture,
 * sprite, atlas and material objects from files. ReadPictureSize tells the two formats apart;
 * Texture::Parse relies on it, Sprite::Parse wraps the resulting texture, and SpriteAtlas::Parse
 * runs Sprite::Parse over a folder of pictures. Materials take a separate path: JSON is checked
 * and sorted into named floats, vectors and colours, which the Get and Set methods then work on. A
 * parse that fails outright returns null with `error` filled, while a bad item inside an atlas or
 * a material section is reported and left out.
 */
#include "platform/sprite.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/json_text.h"
#include "platform/log.h"
#include "platform/parse_decimal.h"
#include "platform/parse_int.h"

namespace engine {

using nlohmann::json;

namespace {

std::string StemOf(const std::string& file) { return std::filesystem::path(file).stem().string(); }

// The caller must make sure that four bytes exist from `at`. The cast to unsigned char keeps bytes
// of 0x80 and above from being sign-extended into the higher bits. Bytes 00 00 01 00 give 256.
uint32_t BigEndian32(std::string_view b, std::size_t at) {
  uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
  return v;
}

// ---- SVG: the root element's width and height, else its viewBox ----

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ','; }

// The value of attribute `name` inside the tag text, if present.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
  std::size_t at = 0;
  while ((at = tag.find(name, at)) != std::string_view::npos) {
    // The name must follow a separator, so looking for "width" skips the tail of "stroke-width". A
    // name at the very start of the text never counts, which is fine for a tag that begins with
    // "<svg".
    const bool startsWord = at > 0 && IsSpace(tag[at - 1]);
    std::size_t i = at + name.size();
    while (i < tag.size() && IsSpace(tag[i])) ++i;
    if (startsWord && i < tag.size() && tag[i] == '=') {
      ++i;
      while (i < tag.size() && IsSpace(tag[i])) ++i;
      if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
        const char quote = tag[i];
        const std::size_t end = tag.find(quote, i + 1);
        if (end == std::string_view::npos) return std::nullopt;
        return tag.substr(i + 1, end - i - 1);
      }
    }
    // Not an attribute here, so the search goes on behind this occurrence.
    at += name.size();
  }
  return std::nullopt;
}

// Leaves the text behind the number in `rest`, so that calls can be chained through a list. `text`
// is a copy of the view, which lets a caller pass the same variable as both input and `rest`.
// IsSpace counts commas, so "0,0 24,24" reads as four numbers.
bool ParseNumber(std::string_view text, double& value, std::string_view& rest) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  const auto number = ParseDecimalPrefix(text.substr(i));
  if (!number) return false;
  value = number->value;
  rest = text.substr(i + number->length);
  return true;
}

// A length in pixels; percentages and unknown units give nothing.
std::optional<double> Length(std::string_view text) {
  double v = 0;
  std::string_view unit;
  if (!ParseNumber(text, v, unit)) return std::nullopt;
  while (!unit.empty() && IsSpace(unit.back())) unit.remove_suffix(1);
  while (!unit.empty() && IsSpace(unit.front())) unit.remove_prefix(1);
  // Units convert at 96 pixels to the inch, 72 points to the inch and 6 picas to the inch: "72pt"
  // gives 96 and "2pc" gives 32. A value such as "100%" gives nothing, which sends ReadSvgSize to
  // the viewBox.
  if (unit.empty() || unit == "px") return v;
  if (unit == "pt") return v * 96.0 / 72.0;
  if (unit == "pc") return v * 16.0;
  if (unit == "in") return v * 96.0;
  if (unit == "cm") return v * 96.0 / 2.54;
  if (unit == "mm") return v * 96.0 / 25.4;
  return std::nullopt;
}

bool ReadSvgSize(std::string_view b, int& width, int& height, std::string& error) {
  std::size_t at = 0;
  std::string_view tag;
  while ((at = b.find("<svg", at)) != std::string_view::npos) {
    // The character after "<svg" has to end the element name; a longer name that merely starts
    // with it is passed over.
    const char next = at + 4 < b.size() ? b[at + 4] : '\0';
    if (IsSpace(next) || next == '>' || next == '/') {
      const std::size_t end = b.find('>', at);
      if (end == std::string_view::npos) break;
      // The tag text stops before '>', so a self-closing element leaves '/' as its last character.
      // The check for a closing tag below depends on that.
      tag = b.substr(at, end - at);
      break;
    }
    at += 4;
  }
  if (tag.empty()) {
    error = "no <svg> element";
    return false;
  }
  // A file cut short still has its size in the first tag; only the end shows the loss.
  if (tag.back() != '/' && b.find("</svg>", at) == std::string_view::npos) {
    error = "the <svg> element is never closed: the file is cut short";
    return false;
  }
  std::optional<double> w, h;
  if (auto a = Attribute(tag, "width")) w = Length(*a);
  if (auto a = Attribute(tag, "height")) h = Length(*a);
  // The viewBox holds min-x, min-y, width and height, so only v[2] and v[3] matter here. With
  // width="48" and viewBox="0 0 24 12" the height becomes 48 * 12 / 24 = 24.
  if ((!w || !h)) {
    if (auto box = Attribute(tag, "viewBox")) {
      double v[4];
      std::string_view rest = *box;
      bool ok = true;
      // Once one number fails, `ok` stops further parsing and the rest of `v` stays unset; it is
      // read only when all four succeeded.
      for (double& x : v) ok = ok && ParseNumber(rest, x, rest);
      if (ok) {
        // One given side keeps the viewBox's proportions.
        if (w && !h && v[2] > 0)
          h = *w * v[3] / v[2];
        else if (h && !w && v[3] > 0)
          w = *h * v[2] / v[3];
        else if (!w && !h) {
          w = v[2];
          h = v[3];
        }
      }
    }
  }
  if (!w || !h || *w <= 0 || *h <= 0) {
    error = "the <svg> element gives no size (width and height, or viewBox)";
    return false;
  }
  width = static_cast<int>(std::lround(*w));
  height = static_cast<int>(std::lround(*h));
  // A positive size below half a pixel rounds to 0; it is raised to 1 so that a successful read
  // never reports an empty picture.
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  return true;
}

}  // namespace

bool ReadPictureSize(std::string_view bytes, int& width, int& height, Texture::Format& format, std::string& error) {
  static constexpr unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The length is tested first because the comparison reads eight bytes.
  if (bytes.size() >= 8 && std::equal(kPng, kPng + 8, reinterpret_cast<const unsigned char*>(bytes.data()))) {
    format = Texture::Format::Png;
    // The eight signature bytes are followed by the first chunk: its length at 8, its type at 12,
    // then width at 16 and height at 20. 24 bytes are therefore needed before either size can be
    // read.
    if (bytes.size() < 24 || bytes.compare(12, 4, "IHDR") != 0) {
      error = "PNG file without an IHDR header";
      return false;
    }
    const uint32_t w = BigEndian32(bytes, 16);
    const uint32_t h = BigEndian32(bytes, 20);
    // The limit of 16777216 keeps both values within int, and within the whole numbers a float
    // holds exactly, which matters when Sprite::Create turns them into a rectangle.
    if (w == 0 || h == 0 || w > 1u << 24 || h > 1u << 24) {
      error = "PNG header gives the size " + std::to_string(w) + " x " + std::to_string(h);
      return false;
    }
    // The last chunk of every PNG; without it the file was cut short.
    static constexpr std::string_view kEnd("IEND\xae\x42\x60\x82", 8);
    // An IEND chunk takes 12 bytes: four of length, then the eight compared here. They must be the
    // very last bytes, so data appended after the chunk fails too.
    if (bytes.size() < 24 + 12 || bytes.substr(bytes.size() - kEnd.size()) != kEnd) {
      error = "PNG file without its IEND chunk at the end: the file is cut short";
      return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
  }
  if (bytes.find("<svg") != std::string_view::npos) {
    format = Texture::Format::Svg;
    return ReadSvgSize(bytes, width, height, error);
  }
  error = "neither a PNG nor an SVG file";
  return false;
}

// ---- Texture ---------------------------------------------------------------------------------

const std::vector<std::string_view>& Texture::Extensions() {
  static const std::vector<std::string_view> extensions{".png", ".svg"};
  return extensions;
}

// The bytes serve only to find format and size; the texture keeps the file name, not the picture
// data.
std::shared_ptr<Texture> Texture::Parse(const std::string& file, std::string bytes, std::string& error) {
  auto texture = std::make_shared<Texture>();
  if (!ReadPictureSize(bytes, texture->width_, texture->height_, texture->format_, error)) return nullptr;
  texture->file_ = file;
  texture->name_ = StemOf(file);
  return texture;
}

// ---- Sprite ----------------------------------------------------------------------------------

const std::vector<std::string_view>& Sprite::Extensions() { return Texture::Extensions(); }

std::shared_ptr<Sprite> Sprite::Parse(const std::string& file, std::string bytes, std::string& error) {
  std::shared_ptr<Texture> texture = Texture::Parse(file, std::move(bytes), error);
  if (!texture) return nullptr;
  return Create(std::move(texture));
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<const Texture> texture, std::string resourcePath) {
  auto sprite = std::make_shared<Sprite>();
  sprite->resourcePath_ = std::move(resourcePath);
  // Without a texture the sprite is still made, with its name and rectangle left at their
  // defaults. This block has to run before the texture is moved into the sprite below.
  if (texture) {
    sprite->name_ = texture->name();
    sprite->rect_ = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  }
  sprite->texture_ = std::move(texture);
  return sprite;
}

std::shared_ptr<const Sprite> Sprite::Load(std::string_view path) { return Resources::Load<Sprite>(path); }

// ---- SpriteAtlas -----------------------------------------------------------------------------

const std::vector<std::string_view>& SpriteAtlas::Extensions() {
  static const std::vector<std::string_view> extensions{".atlas"};
  return extensions;
}

// The content of the atlas file is ignored; its name alone points to the pictures, so
// "ui/cook.atlas" collects those in the folder "ui/cook".
std::shared_ptr<SpriteAtlas> SpriteAtlas::Parse(const std::string& file, std::string, std::string& error) {
  namespace fs = std::filesystem;
  fs::path folder = fs::path(file);
  folder.replace_extension();
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    error = "no sprite folder " + folder.string() + " beside the atlas file";
    return nullptr;
  }
  auto atlas = std::make_shared<SpriteAtlas>();
  atlas->folder_ = folder.string();
  std::vector<fs::path> files;
  // Only files directly in the folder are taken, not those in subfolders. A folder that cannot be
  // opened yields no entries, and so an empty atlas instead of an error.
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec)) files.push_back(entry.path());
  // Sorted, so that of two files with one name the PNG (".png" < ".svg") is the one kept.
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    const std::string ext = f.extension().string();
    if (ext != ".png" && ext != ".svg") continue;
    const std::string name = f.stem().string();
    // Only sprites that parsed are in the map, so when "arm.png" is broken, "arm.svg" still gets
    // its turn and takes the name.
    if (atlas->sprites_.count(name) != 0) continue;
    std::ifstream in(f, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string problem;
    std::shared_ptr<Sprite> sprite = Sprite::Parse(f.string(), std::move(bytes), problem);
    if (!sprite) {
      // One bad picture does not take the atlas down with it.
      ReportFileProblem("sprite " + f.string() + " in atlas " + file + " is broken: " + problem);
      continue;
    }
    atlas->sprites_.emplace(name, std::move(sprite));
  }
  return atlas;
}

std::shared_ptr<const SpriteAtlas> SpriteAtlas::Load(std::string_view path) {
  return Resources::Load<SpriteAtlas>(path);
}

std::shared_ptr<const Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
  auto it = sprites_.find(name);
  if (it == sprites_.end()) return nullptr;
  // The sprite's own path is filled in at the first request made once the atlas has a path: "arm"
  // in the atlas "Atlas/Cook" becomes "Atlas/Cook/arm". A path already set is left alone.
  if (it->second->resourcePath_.empty() && !path().empty()) it->second->resourcePath_ = path() + "/" + it->first;
  return it->second;
}

std::vector<std::string> SpriteAtlas::spriteNames() const {
  std::vector<std::string> names;
  names.reserve(sprites_.size());
  for (const auto& [name, sprite] : sprites_) names.push_back(name);
  return names;
}

// ---- Material --------------------------------------------------------------------------------

const std::vector<std::string_view>& Material::Extensions() {
  static const std::vector<std::string_view> extensions{".json"};
  return extensions;
}

namespace {

// Components the list does not give come from `fill`: [2, 3] with a zero fill reads as (2, 3, 0,
// 0). On failure `out` may already be partly overwritten, so callers must use it only when the
// result is true.
bool ReadNumbers(const json& j, glm::vec4& out, std::size_t least, glm::vec4 fill) {
  if (!j.is_array() || j.size() < least || j.size() > 4) return false;
  out = fill;
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return false;
    out[static_cast<int>(i)] = j[i].get<float>();
  }
  return true;
}

bool ReadHexColor(std::string_view text, glm::vec4& out) {
  if (text.empty() || text.front() != '#' || (text.size() != 7 && text.size() != 9)) return false;
  const auto digits = ParseInt<unsigned>(text.substr(1), 16);
  if (!digits) return false;
  unsigned value = *digits;
  // Six digits are shifted up and given full alpha, so both forms unpack alike: "#FF8000" becomes
  // 0xFF8000FF, that is about (1, 0.5, 0, 1).
  if (text.size() == 7) value = value << 8 | 0xffu;
  out = {static_cast<float>(value >> 24 & 0xffu) / 255.0f, static_cast<float>(value >> 16 & 0xffu) / 255.0f,
         static_cast<float>(value >> 8 & 0xffu) / 255.0f, static_cast<float>(value & 0xffu) / 255.0f};
  return true;
}

}  // namespace

std::shared_ptr<Material> Material::Parse(const std::string& file, std::string bytes, std::string& error) {
  json j;
  if (!ParseJson(bytes, j, error)) return nullptr;
  if (!j.is_object()) {
    error = "the top level is not a JSON object";
    return nullptr;
  }
  // Another kind of file in a material's place reads as an empty material otherwise.
  for (const auto& [key, value] : j.items()) {
    if (key != "shader" && key != "mainTexture" && key != "floats" && key != "vectors" && key != "colors") {
      error = "unknown member " + QuoteText(key) + " (a material has shader, mainTexture, floats, vectors, colors)";
      return nullptr;
    }
  }
  auto material = std::make_shared<Material>();
  material->name_ = StemOf(file);
  if (auto it = j.find("shader"); it != j.end()) {
    // Unlike the entries handled further down, a shader of the wrong type rejects the whole
    // material.
    if (!it->is_string()) {
      error = "\"shader\" is not text";
      return nullptr;
    }
    material->shader_ = it->get<std::string>();
  }
  // Bad entries are reported and left out; the rest of the material still serves.
  auto problem = [&](const std::string& what) { ReportFileProblem("material " + file + ": " + what); };
  // A null or empty "mainTexture" means no texture and is not reported.
  if (auto it = j.find("mainTexture"); it != j.end() && !it->is_null()) {
    if (!it->is_string()) {
      problem("\"mainTexture\" is not a path");
    } else if (!it->get_ref<const std::string&>().empty()) {
      material->mainTexture_ = Resources::Load<Texture>(it->get_ref<const std::string&>());
    }
  }
  // A missing section is silent and one of the wrong type is reported; both give null and are
  // skipped. The pointer leads into `j`, so it must not outlive the document.
  auto section = [&](const char* key) -> const json* {
    auto it = j.find(key);
    if (it == j.end()) return nullptr;
    if (!it->is_object()) {
      problem(std::string("\"") + key + "\" is not an object");
      return nullptr;
    }
    return &*it;
  };
  if (const json* floats = section("floats")) {
    for (const auto& [name, value] : floats->items()) {
      if (value.is_number())
        material->floats_[name] = value.get<float>();
      else
        problem("float \"" + name + "\" is not a number");
    }
  }
  if (const json* vectors = section("vectors")) {
    for (const auto& [name, value] : vectors->items()) {
      glm::vec4 v;
      if (ReadNumbers(value, v, 1, glm::vec4(0.0f)))
        material->vectors_[name] = v;
      else
        problem("vector \"" + name + "\" is not a list of one to four numbers");
    }
  }
  if (const json* colors = section("colors")) {
    for (const auto& [name, value] : colors->items()) {
      glm::vec4 c;
      // A colour needs at least three numbers, and a missing alpha becomes 1, so [1, 0.5, 0] is
      // opaque.
      const bool ok = value.is_string() ? ReadHexColor(value.get_ref<const std::string&>(), c)
                                        : ReadNumbers(value, c, 3, glm::vec4(1.0f));
      if (ok)
        material->colors_[name] = c;
      else
        problem("colour \"" + name + "\" is neither [r, g, b(, a)] nor \"#RRGGBB(AA)\"");
    }
  }
  return material;
}

// A Set call on the result is seen by everyone holding the same instance; call Instantiate first
// for a change that should stay private.
std::shared_ptr<Material> Material::Load(std::string_view path) {
  // The cache holds materials as they were made, not const: handing out the shared instance for
  // change is how materials are meant to be used.
  return std::const_pointer_cast<Material>(Resources::Load<Material>(path));
}

std::shared_ptr<Material> Material::Create(std::string shader) {
  auto material = std::make_shared<Material>();
  material->shader_ = std::move(shader);
  return material;
}

// The value tables are copied, so later Set calls do not reach the source, while the texture stays
// shared. The copy keeps the source's resource path, so WriteField saves it as that path and
// values changed on the copy are not written.
std::shared_ptr<Material> Material::Instantiate() const {
  auto copy = std::make_shared<Material>();
  copy->resourcePath_ = resourcePath();
  copy->name_ = name_ + " (Instance)";
  copy->shader_ = shader_;
  copy->mainTexture_ = mainTexture_;
  copy->floats_ = floats_;
  copy->vectors_ = vectors_;
  copy->colors_ = colors_;
  return copy;
}

bool Material::HasFloat(std::string_view name) const { return floats_.find(name) != floats_.end(); }
// A missing name reads as 0, the same as a stored 0; HasFloat tells them apart.
float Material::GetFloat(std::string_view name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}
void Material::SetFloat(std::string_view name, float value) { floats_.insert_or_assign(std::string(name), value); }
bool Material::HasVector(std::string_view name) const { return vectors_.find(name) != vectors_.end(); }
glm::vec4 Material::GetVector(std::string_view name) const {
  auto it = vectors_.find(name);
  return it == vectors_.end() ? glm::vec4(0.0f) : it->second;
}
void Material::SetVector(std::string_view name, glm::vec4 value) {
  vectors_.insert_or_assign(std::string(name), value);
}
bool Material::HasColor(std::string_view name) const { return colors_.find(name) != colors_.end(); }
// A missing colour reads as opaque white, which changes nothing when multiplied in, whereas a
// missing vector reads as zeros.
glm::vec4 Material::GetColor(std::string_view name) const {
  auto it = colors_.find(name);
  return it == colors_.end() ? glm::vec4(1.0f) : it->second;
}
void Material::SetColor(std::string_view name, glm::vec4 value) { colors_.insert_or_assign(std::string(name), value); }

// Null and the empty string both clear the field and count as read. Any other type that is not
// text returns false and leaves `v` as it was.
bool ReadField(const json& j, std::shared_ptr<Material>& v, FieldContext&) {
  if (j.is_null()) {
    v.reset();
    return true;
  }
  if (!j.is_string()) return false;
  const std::string& path = j.get_ref<const std::string&>();
  v = path.empty() ? nullptr : Material::Load(path);
  return true;
}

// Only the path is stored, never the values. A material without a path, such as one fresh from
// Create, is written as null and so reads back as no material.
void WriteField(json& j, const std::shared_ptr<Material>& v, const FieldContext&) {
  if (v && !v->resourcePath().empty()) {
    j = v->resourcePath();
  } else {
    j = nullptr;
  }
}

}  // namespace engine
