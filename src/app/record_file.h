// `jiachu export FILE` and `jiachu import FILE`: the player record of a data folder written to, or
// read from, a file in the "PlayerData.json" format.
#pragma once

#include <filesystem>
#include <ostream>

namespace app {

// Writes the stored record of `dataDir` to `file`. 0 when written; 1 (and why, on `err`) when
// there is no record there or the file cannot be written.
int RunExport(const std::filesystem::path& dataDir, const std::filesystem::path& file, std::ostream& out,
              std::ostream& err);

// Replaces the stored record of `dataDir` with the one in `file`, checked against the design data
// under `assetsDir`. A file that is malformed or holds a value out of range changes nothing: 1,
// with the member named on `err`.
int RunImport(const std::filesystem::path& dataDir, const std::filesystem::path& assetsDir,
              const std::filesystem::path& file, std::ostream& out, std::ostream& err);

}  // namespace app
