// `jiachu validate [ASSETS_DIR]`: the check a designer runs before shipping.
#pragma once

#include <filesystem>
#include <ostream>

namespace app {

// Loads every design record and text table under `assetsDir` as the game does at start-up, then
// starts the game on those files in an engine of its own and reads every packed file with the
// reader the game uses for its kind (config/file_checks.h); `generatedAssetsDir` holds the
// sounds the build makes. Writes one line per problem (file, and where in it, and what is wrong)
// to `out`. Returns 0 when there is none, 1 otherwise: exactly when the game would refuse to start.
int RunValidate(const std::filesystem::path& assetsDir, std::ostream& out,
                const std::filesystem::path& generatedAssetsDir = {});

}  // namespace app
