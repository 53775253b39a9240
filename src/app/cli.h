// The command line of the `jiachu` executable.
#pragma once

namespace app {

int Main(int argc, char** argv);

}  // namespace app
