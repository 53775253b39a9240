// Pictures and how they are drawn: textures, sprites, sprite atlases and materials, all packed
// resources addressed by path without extension.
//
//   Texture      a .png or .svg file; the engine reads only its size (the PNG header, or the SVG's
//                width/height or viewBox). Decoding the pixels is the front-end's business: it
//                loads `file()`.
//   Sprite       a picture cut from a texture. A sprite file is one sprite covering its whole texture.
//   SpriteAtlas  a folder of sprite files addressed by name. The atlas "ResourceImage" is the marker
//                file "ResourceImage.atlas" beside the folder "ResourceImage/"; its sprite "Enum1"
//                is the file "ResourceImage/Enum1.png" (or .svg).
//   Material     a JSON file: { "shader": "UI/Default", "mainTexture": "Image/food/meat",
//                "floats": { "_FillPhase": 0 }, "vectors": { "_Origin": [0, 0, 0, 0] },
//                "colors": { "_Color": [1, 1, 1, 1] } } (everything optional).
//
// Materials are shared and mutable, as the game relies on: `Material::Load` hands out the cached
// instance, so a texture swapped on it shows for every user. `Instantiate()` makes a private copy.
#pragma once

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fields.h"
#include "platform/resources.h"
#include "platform/transform.h"

namespace engine {

class Texture final : public Resource {
 public:
  enum class Format { Png = 0, Svg = 1 };

  static constexpr std::string_view kKind = "texture";
  static const std::vector<std::string_view>& Extensions();
  static std::shared_ptr<Texture> Parse(const std::string& file, std::string bytes, std::string& error);

  int width() const { return width_; }
  int height() const { return height_; }
  glm::vec2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  Format format() const { return format_; }
  // The file on disk, for the front-end to decode.
  const std::string& file() const { return file_; }
  // The file name without folder and extension.
  const std::string& name() const { return name_; }

 private:
  friend class Sprite;
  int width_ = 0;
  int height_ = 0;
  Format format_ = Format::Png;
  std::string file_;
  std::string name_;
};

// Reads the pixel size of a PNG or SVG file's bytes. False (and `error`) when it cannot.
bool ReadPictureSize(std::string_view bytes, int& width, int& height, Texture::Format& format, std::string& error);

class Sprite final : public Resource {
 public:
  static constexpr std::string_view kKind = "sprite";
  static const std::vector<std::string_view>& Extensions();
  static std::shared_ptr<Sprite> Parse(const std::string& file, std::string bytes, std::string& error);
  // The cached sprite at a path ("Image/food/meat"), or absent with an error line.
  static std::shared_ptr<const Sprite> Load(std::string_view path);
  // A sprite over a whole texture (for pictures made at run time, and tests).
  static std::shared_ptr<Sprite> Create(std::shared_ptr<const Texture> texture, std::string resourcePath = {});

  // The path it is addressed by: its own file's path, or atlas path + "/" + name for atlas sprites.
  const std::string& resourcePath() const { return resourcePath_.empty() ? path() : resourcePath_; }
  const std::string& name() const { return name_; }
  const std::shared_ptr<const Texture>& texture() const { return texture_; }
  // The part of the texture it shows, in texture pixels (origin bottom-left).
  Rect rect() const { return rect_; }
  // Native size in canvas units (one texture pixel is one unit).
  glm::vec2 size() const { return rect_.size(); }
  float width() const { return rect_.width; }
  float height() const { return rect_.height; }
  glm::vec2 pivot() const { return pivot_; }  // fractions of the rectangle

 private:
  friend class SpriteAtlas;
  std::string resourcePath_;
  std::string name_;
  std::shared_ptr<const Texture> texture_;
  Rect rect_;
  glm::vec2 pivot_{0.5f};
};

class SpriteAtlas final : public Resource {
 public:
  static constexpr std::string_view kKind = "atlas";
  static const std::vector<std::string_view>& Extensions();
  // Reads the folder named like the marker file; the marker itself may be empty.
  static std::shared_ptr<SpriteAtlas> Parse(const std::string& file, std::string bytes, std::string& error);
  static std::shared_ptr<const SpriteAtlas> Load(std::string_view path);

  // The sprite of that name (file name without extension), or absent. No log line: callers that
  // care say so in their own words.
  std::shared_ptr<const Sprite> GetSprite(std::string_view name) const;
  std::size_t spriteCount() const { return sprites_.size(); }
  std::vector<std::string> spriteNames() const;

 private:
  std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites_;
  std::string folder_;
};

class Material final : public Resource {
 public:
  static constexpr std::string_view kKind = "material";
  static const std::vector<std::string_view>& Extensions();
  static std::shared_ptr<Material> Parse(const std::string& file, std::string bytes, std::string& error);
  // The shared, cached material at a path ("Material/BlackWhite"), or absent with an error line.
  static std::shared_ptr<Material> Load(std::string_view path);
  // A fresh material outside the cache.
  static std::shared_ptr<Material> Create(std::string shader);
  // A private copy: changes to it touch no other user.
  std::shared_ptr<Material> Instantiate() const;

  // The path it was loaded from ("" for made ones), and its file name without folder.
  const std::string& resourcePath() const { return resourcePath_.empty() ? path() : resourcePath_; }
  const std::string& name() const { return name_; }
  void name(std::string value) { name_ = std::move(value); }
  const std::string& shader() const { return shader_; }
  void shader(std::string value) { shader_ = std::move(value); }

  const std::shared_ptr<const Texture>& mainTexture() const { return mainTexture_; }
  void mainTexture(std::shared_ptr<const Texture> texture) { mainTexture_ = std::move(texture); }

  // Named parameters, as a shader reads them. Reading an unknown one gives 0 (or zero vectors).
  bool HasFloat(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  bool HasVector(std::string_view name) const;
  glm::vec4 GetVector(std::string_view name) const;
  void SetVector(std::string_view name, glm::vec4 value);
  bool HasColor(std::string_view name) const;
  glm::vec4 GetColor(std::string_view name) const;  // unknown: opaque white
  void SetColor(std::string_view name, glm::vec4 value);

  const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
  const std::map<std::string, glm::vec4, std::less<>>& vectors() const { return vectors_; }
  const std::map<std::string, glm::vec4, std::less<>>& colors() const { return colors_; }

 private:
  std::string resourcePath_;
  std::string name_;
  std::string shader_ = "UI/Default";
  std::shared_ptr<const Texture> mainTexture_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, glm::vec4, std::less<>> vectors_;
  std::map<std::string, glm::vec4, std::less<>> colors_;
};

// Prefab fields holding a shared material: its path, read through Material::Load.
bool ReadField(const nlohmann::json& j, std::shared_ptr<Material>& v, FieldContext&);
void WriteField(nlohmann::json& j, const std::shared_ptr<Material>& v, const FieldContext&);

}  // namespace engine
