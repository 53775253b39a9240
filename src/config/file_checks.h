// Every packed file read once with the reader the game uses for its kind, so that a broken one
// is found before a player meets it: the game checks them on its first frame and does not start
// on a problem, and `jiachu validate` lists them.
#pragma once

#include <cstddef>

namespace filecheck {

// Reads every file under the engine's resource folders by its place and kind: prefabs under
// "Prefab/" are built out of sight (engine::CheckPrefab), except parts that other files include
// (built where they are included); scene parts are read; animation controllers ("Anim/"),
// skeletons ("Veltrik/") with the picture of every part, materials ("Material/"), sprite atlases
// (".atlas" and their folders), pictures and sounds are loaded. Scenes of the build list are built
// by loading them and the design data has its own check (CfgManager), so neither is read here.
// What is wrong goes to the cache's problems (resources.h). Returns the number of files read.
std::size_t CheckPackedFiles();

}  // namespace filecheck
