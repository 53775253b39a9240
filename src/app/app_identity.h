// What the engine is told about the application: the name of its data folder and of its log file.
#pragma once

#include <string_view>

inline constexpr std::string_view kAppName = "jiachu";             // $XDG_DATA_HOME/jiachu
inline constexpr std::string_view kAppLogFileName = "jiachu.log";  // in the data folder
