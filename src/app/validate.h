// `jiachu validate [ASSETS_DIR]`: the balance data check a designer runs before shipping.
#pragma once

#include <filesystem>
#include <ostream>

namespace app {

// Loads every design record and text table under `assetsDir` as the game does at start-up and
// writes one line per problem (file, list, row, what is wrong) to `out`. Returns 0 when there is
// none, 1 otherwise.
int RunValidate(const std::filesystem::path& assetsDir, std::ostream& out);

}  // namespace app
