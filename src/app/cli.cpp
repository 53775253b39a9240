/*
 * Turns the command line into one run and its exit code: a subcommand, play in a window, or
 * headless play. Main declares the options, lets CLI11 parse them, handles the subcommands first
 * because each returns at once, and then chooses how to play; a missing display can still turn a
 * windowed run into a headless one. RunWindowed keeps the engine, the optional bot and the
 * settings watch in one heap session that the window's callbacks point into. The engine has to be
 * destroyed before the watch is asked for its result, because the last try at storing settings
 * happens in the engine's destructor.
 */
#include "app/cli.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/app_identity.h"
#include "app/bot.h"
#include "app/headless.h"
#include "app/page_state.h"
#include "app/record_file.h"
#include "app/registration.h"
#include "app/report.h"
#include "app/validate.h"
#include "frontend/window.h"
#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/web_storage_settings.h"

namespace app {
namespace {

// A variable that is set but empty counts as unset, so an empty JIACHU_ASSETS falls back to the
// folder compiled in.
std::filesystem::path DefaultAssets() {
  if (const char* env = std::getenv("JIACHU_ASSETS"); env != nullptr && *env != '\0') return env;
  return JIACHU_DEFAULT_ASSETS_DIR;
}

// The build's generated resources (sounds), for a program run away from its build tree.
std::filesystem::path DefaultGeneratedAssets() {
  if (const char* env = std::getenv("JIACHU_GENERATED_ASSETS"); env != nullptr && *env != '\0') return env;
  // Taken from a default-constructed HeadlessOptions, so the built-in folder is defined in one
  // place for windowed and headless runs.
  return HeadlessOptions{}.generatedAssetsDir;
}

// Plays the main scene in a window on the real frame clock. Leaving the block destroys the
// engine, which runs every OnDestroy (the stored timestamps are written there). In a browser page
// the frames come after this returns: the engine, the bot and the options stay for the page's life.
int RunWindowed(const HeadlessOptions& runOptions, frontend::WindowOptions window) {
  // Members are destroyed in reverse order: bot, engine, watch, options. The engine's settings
  // store holds a listener that writes into the watch, so moving the watch below the engine would
  // leave that listener pointing at a dead object during the engine's last store.
  struct Session {
    HeadlessOptions options;
    SettingsWatch watch;  // before the engine, which it outlives
    std::unique_ptr<engine::Engine> game;
    std::unique_ptr<Bot> bot;
  };
  // On the heap because in a browser page the callbacks go on using it after this function's stack
  // frame is gone.
  auto session = std::make_unique<Session>();
  session->options = runOptions;
  const HeadlessOptions& options = session->options;
  std::shared_ptr<engine::ConsoleSink> console;
  if (options.verbose) {
    console = std::make_shared<engine::ConsoleSink>();
    engine::Log::AddSink(console);
  }
  frontend::WindowResult result;
  SettingsWatch& watch = session->watch;
  {
    engine::EngineOptions engineOptions;
    engineOptions.assetsDir = options.assetsDir;
    engineOptions.generatedAssetsDir = options.generatedAssetsDir;
    engineOptions.dataDir = options.dataDir;
    engineOptions.logFileName = kAppLogFileName;
    engineOptions.logMaxBytes = options.logMaxBytes;
    engineOptions.frameClock = std::make_unique<engine::RealFrameClock>();
    engineOptions.seed = options.seed;
    // The page keeps its settings in the browser's own storage (see engine/web_storage_settings.h).
    if (engine::RunsInBrowser())
      engineOptions.settings = std::make_unique<engine::WebStorageSettings>(engine::BrowserLocalStorage());
    session->game = std::make_unique<engine::Engine>(std::move(engineOptions));
    engine::Engine& game = *session->game;
    // Components are registered before onOpen loads the first scene.
    RegisterComponents(game.registry());
    // The listener added here captures the watch's address, so the watch must not be moved or
    // copied afterwards. It is attached before the settings are checked, so Finish can also report
    // damaged settings that were moved aside when no window opens.
    watch.Attach(game);
    // With unusable settings no window is opened, yet control still reaches the teardown and the
    // watch's report below.
    if (!game.settingsProblem().empty()) {
      result.exitCode = 1;
      result.error = "cannot open the stored settings: " + game.settingsProblem();
    } else {
      if (options.bot) session->bot = std::make_unique<Bot>(options.seed);
      // A plain pointer to the session itself. Capturing the local unique_ptr by reference would
      // dangle in a page, and it is emptied by release() there anyway.
      Session* live = session.get();
      // StartGame already runs one frame, so the cut-outs are applied before it and that frame
      // sees the right safe area. An empty error means the game started; otherwise the callback
      // returns false with the reason filled in.
      window.onOpen = [live](std::string& error) {
        ApplyCutOuts(live->options.cutOuts);
        error = StartGame(*live->game, live->options.assetsDir, live->options.fillBag);
        return error.empty();
      };
      // The main scene may find its design data broken on its first frame: stop there.
      window.beforeFrame = [live] {
        // Asked again before each frame, since the first scene may be a loading scene and the main
        // scene's data is only judged later. The early return keeps the bot from tapping in a game
        // that is about to quit.
        if (!StartupProblem().empty()) {
          live->game->RequestQuit();
          return;
        }
        if (live->bot) live->bot->BeforeFrame();
      };
      result = frontend::RunWindow(game, window);
      // The page takes over here. SetPageBot gets a null pointer when no bot was asked for, and it
      // must come before release(), which leaves `session` null. Giving up ownership on purpose
      // keeps the engine and the callbacks' pointer valid, and it skips the teardown and the
      // reports below.
      if (result.inPage) {
        SetPageBot(session->bot.get());
        (void)session.release();
        return result.exitCode;
      }
      // A quit requested by beforeFrame can end the window with exit code 0, so the cause is
      // looked up again and made a failure. This must happen while the engine lives, because
      // StartupProblem reads the active scene. An earlier failure keeps its own code and message.
      if (std::string problem = StartupProblem(); !problem.empty() && result.exitCode == 0) {
        result.exitCode = 1;
        result.error = std::move(problem);
      }
    }
    // The bot goes first, then the engine, whose destructor makes the last try to store settings
    // and tells the watch the outcome. Calling Finish before this would miss changes that fail to
    // store at the end.
    session->bot.reset();
    session->game.reset();
  }
  if (console) engine::Log::RemoveSink(console);
  std::vector<std::string> warnings;
  // Changes only an exit code of 0, to kExitUnsaved when changes were left unstored; a run that
  // already failed keeps its code.
  watch.Finish(result.exitCode, warnings);
  for (const std::string& warning : warnings) std::cerr << "jiachu: warning: " << warning << '\n';
  // kExitUnsaved means the game was played, so it passes on to the frame counts and the screenshot
  // message and is returned at the end.
  if (result.exitCode != 0 && result.exitCode != kExitUnsaved) {
    std::cerr << "jiachu: " << result.error << '\n';
    return result.exitCode;
  }
  if (options.verbose)
    std::cerr << "jiachu: " << result.frames << " frames, " << result.drawnFrames << " drawn (" << result.renderer
              << ", " << result.redrawnMegapixels << " Mpx redrawn), " << result.lateFrames
              << " late, first frame after " << static_cast<int>(result.firstFrameSeconds * 1000) << " ms\n";
  if (options.verbose && window.checkKept) {
    const frontend::KeptCheck& kept = result.kept;
    std::cerr << "jiachu: kept picture against the whole frame: " << kept.wrongFrames << " of " << kept.checked
              << " frames wrong (" << kept.inPart << " drawn in part, " << kept.wrongPixels << " px wrong, "
              << kept.unsettled << " not compared)";
    if (!kept.firstWrong.empty()) std::cerr << ", first " << kept.firstWrong;
    std::cerr << '\n';
  }
  if (!window.screenshot.empty()) std::cout << "wrote " << window.screenshot.string() << std::endl;
  return result.exitCode;
}

}  // namespace

// The start time is taken before parsing, so the window's startedAt covers the whole of the
// program's own start-up.
int Main(int argc, char** argv) {
  const auto startedAt = std::chrono::steady_clock::now();
  CLI::App cli{"家厨 jiachu: a casual idle kitchen game"};
  HeadlessOptions options;
  bool headless = false;
  std::string dataDir;
  std::string assetsDir = DefaultAssets().string();
  cli.add_flag("--headless", headless, "play without a window, on a manual clock, as fast as possible");
  // The option itself is kept because the value alone cannot tell a default from a given number:
  // options.seconds holds the headless default, which a window must not take over. Its count() is
  // tested further down.
  CLI::Option* seconds =
      cli.add_option(
             "--seconds", options.seconds,
             "seconds to play: game seconds headless (default 600), or before the screenshot (default 2; 0: the "
             "first frame)")
          ->check(CLI::NonNegativeNumber);
  std::string screenshot, script;
  cli.add_option("--screenshot", screenshot, "play in a window (hidden), then write it to this PNG file and exit");
  cli.add_option("--script", script, "with --screenshot: timed taps and keys to play (\"at 1.5 click 360 1100\")")
      ->check(CLI::ExistingFile);
  cli.add_option("--seed", options.seed, "seed of the random draws");
  cli.add_option("--data-dir", dataDir, "the persistent data folder (default: $XDG_DATA_HOME/jiachu)");
  cli.add_option("--assets", assetsDir, "the folder of packed resources")->check(CLI::ExistingDirectory);
  cli.add_flag("--verbose", options.verbose, "print log lines on the console too");
  cli.add_option("--fill-bag", options.fillBag, "start with this many of every ingredient in the bag")
      ->check(CLI::NonNegativeNumber);
  bool checkKept = false;
  cli.add_flag("--check-kept", checkKept,
               "in the window: compare the picture kept between frames with each frame drawn whole (slow); "
               "--verbose prints the count of frames that differ");
  cli.add_flag("--bot", options.bot, "a player taps through the screens (headless or in the window)");
  cli.add_option("--log-max-bytes", options.logMaxBytes,
                 "cap of jiachu.log in bytes (default 4 MiB, 0: none); a full file moves to jiachu.1.log");
  std::string startAt;
  cli.add_option("--now", startAt,
                 "headless: the local time the run starts at, \"YYYY-MM-DD HH:MM:SS\" (the clock then follows game "
                 "time), to replay the days of a week in one data folder")
      ->check([](const std::string& text) {
        // Read back to the same text: no 30th of February, no hour skipped by daylight saving.
        const auto moment = engine::LocalClock::Parse(text);
        // For a CLI11 check an empty string means the value passes; other text is the error shown
        // to the user. The checks below work the same way.
        return moment && engine::LocalClock::Format(*moment) == text
                   ? std::string()
                   : std::string("expected a local date and time \"YYYY-MM-DD HH:MM:SS\"");
      });
  std::string windowSize;
  cli.add_option("--window-size", windowSize,
                 "the window's size in points, WxH (e.g. 720x1600 for a 20:9 phone); screenshots are this size")
      ->check([](const std::string& text) {
        // The numbers are only tested here and parsed again once a window is wanted. 720x1600
        // gives w = 720 and h = 1600; an upper-case X works too, and a side above 16384 is
        // refused.
        int w = 0, h = 0;
        return ParseWindowSize(text, w, h) ? std::string() : std::string("expected WxH, two whole numbers from 1");
      });
  cli.add_option("--timeline", options.timeline,
                 "headless: write a CSV line of the run's progress every game second to this file");
  std::string cutOuts;
  cli.add_option("--safe-area", cutOuts,
                 "the screen's cut-outs in pixels, TOP,BOTTOM,LEFT,RIGHT (a phone's notch and rounded corners)")
      ->check([](const std::string& text) {
        // All four numbers are required: "80,0,0,0" passes, while "80,0" fails because no second
        // comma is found after the 0. Negative numbers are refused.
        std::array<int, 4> parsed{};
        return ParseCutOuts(text, parsed) ? std::string() : std::string("expected TOP,BOTTOM,LEFT,RIGHT in pixels");
      });
  CLI::App* validate =
      cli.add_subcommand("validate",
                         "check the balance data and every scene, prefab, animation, skeleton, material, "
                         "picture and sound the game reads");
  // Copied before parsing, so without ASSETS_DIR the subcommand checks the default folder, not one
  // given with --assets.
  std::string validateDir = assetsDir;
  validate->add_option("ASSETS_DIR", validateDir, "the folder of packed resources to check")
      ->check(CLI::ExistingDirectory);
  std::string recordFile;
  CLI::App* exportCmd = cli.add_subcommand("export", "write the player record of the data folder to FILE");
  exportCmd->add_option("FILE", recordFile, "the file to write (the PlayerData.json format)")->required();
  // Lets the main command's options, such as --data-dir, also be written after the subcommand's
  // name.
  exportCmd->fallthrough();
  CLI::App* importCmd =
      cli.add_subcommand("import", "replace the player record of the data folder with the one in FILE");
  importCmd->add_option("FILE", recordFile, "an exported record")->required()->check(CLI::ExistingFile);
  importCmd->fallthrough();
  ReportOptions report;
  std::string seeds = "1-5";
  // The option is bound to a string, so the path is copied out here for the default and put back
  // into the report after parsing.
  std::string reportOut = report.out.string();
  CLI::App* reportCmd =
      cli.add_subcommand("report",
                         "the balance report: the bot plays each seed headless from a fresh data folder; writes the "
                         "timelines, a summary (summary.md, summary.csv) and plots of gold, level and pieces (PNG)");
  reportCmd->add_option("--seconds", report.seconds, "game seconds each run plays (default 3600)")
      ->check(CLI::PositiveNumber);
  reportCmd->add_option("--seeds", seeds, "the seeds: 1-5, 3 or 1,4,7-9 (default 1-5)")
      ->check([](const std::string& text) {
        std::vector<uint64_t> parsed;
        return ParseSeeds(text, parsed) ? std::string() : std::string("expected seeds as 1-5, 3 or 1,4,7-9");
      });
  reportCmd->add_option("--out", reportOut, "the folder to write (default report)");
  reportCmd->add_option("--jobs", report.jobs, "runs at once (default one per core)")->check(CLI::NonNegativeNumber);
  reportCmd->fallthrough();
  cli.footer(
      "Exit codes: 0 played, every change stored; 1 could not start (unusable stored settings, broken data); "
      "2 a script that cannot be read; 3 played, but changes could not be stored (is the disk full?) and the "
      "next start will not have them; 100 and up: a bad command line.");
  // This macro returns from Main on a bad command line and also after printing help. Code below
  // can rely on every given value having passed its check.
  CLI11_PARSE(cli, argc, argv);
  engine::Log::FlushOnCrashSignals();
  // Comes before the data folder is worked out, since a check of the packed files needs none.
  if (validate->parsed()) return RunValidate(validateDir, std::cout, DefaultGeneratedAssets());

  if (reportCmd->parsed()) {
    // The result is not tested: given text has passed the option's check, and otherwise the text
    // is the default 1-5.
    ParseSeeds(seeds, report.seeds);
    report.out = reportOut;
    // An absolute path stays good whatever working directory it is later used from.
    report.assetsDir = std::filesystem::absolute(assetsDir);
    std::error_code ec;
    // On Linux this link names the running program even when it was found through PATH. Where it
    // cannot be read, the name the program was started with is used.
    report.executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) report.executable = argv[0];
    return RunReport(report, std::cout, std::cerr);
  }
  // An empty --data-dir counts as not given. Export, import and both ways of playing share this
  // folder; the report returned earlier because its runs use fresh ones.
  options.dataDir = dataDir.empty() ? engine::Application::DefaultDataDir(kAppName) : std::filesystem::path(dataDir);
  if (exportCmd->parsed()) return RunExport(options.dataDir, recordFile, std::cout, std::cerr);
  if (importCmd->parsed()) return RunImport(options.dataDir, assetsDir, recordFile, std::cout, std::cerr);
  options.assetsDir = assetsDir;
  options.generatedAssetsDir = DefaultGeneratedAssets();
  if (!cutOuts.empty()) ParseCutOuts(cutOuts, options.cutOuts);
  // Only RunHeadless reads this time; a windowed run gives the engine no time source of its own.
  if (!startAt.empty()) options.now = engine::LocalClock::Parse(startAt);
  // This block may itself set `headless` when there is no display, so the flag is tested again
  // inside it, and such a run falls through to RunHeadless below.
  if (!headless) {
    frontend::WindowOptions window;
    window.startedAt = startedAt;
    if (!frontend::HasDisplay()) {
      if (screenshot.empty()) {
        std::cerr << "jiachu: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); playing headless\n";
        headless = true;
      } else {
        std::cerr << "jiachu: no display; drawing the screenshot off-screen\n";
        window.offscreen = true;
      }
    }
    if (!headless) {
      if (!screenshot.empty()) {
        window.screenshot = screenshot;
        window.hidden = true;
        // Only a default: an explicit --seconds replaces it just below. A screenshot alone plays 2
        // seconds, and with --seconds 5 it plays 5.
        window.seconds = 2.0;
      }
      if (seconds->count() > 0) window.seconds = options.seconds;
      window.checkKept = checkKept;
      // "--seconds 0" with a screenshot: the first frame, then the picture (without a screenshot, 0
      // plays until the window closes).
      if (!screenshot.empty() && seconds->count() > 0 && options.seconds <= 0) window.maxFrames = 1;
      if (!windowSize.empty()) ParseWindowSize(windowSize, window.width, window.height);
      if (!script.empty()) {
        std::ifstream in(script);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        // The script is read before any engine or window exists, so a mistake in it ends with code
        // 2 and leaves the data folder untouched.
        if (!frontend::ParseScript(text.str(), window.script, error)) {
          std::cerr << "jiachu: " << script << ", " << error << '\n';
          return 2;
        }
      }
      return RunWindowed(options, std::move(window));
    }
  }
  // Reached with --headless or when no display was found. Here options.seconds counts game
  // seconds, so the default of 600 applies unless --seconds was given.
  const HeadlessResult result = RunHeadless(options);
  for (const std::string& warning : result.warnings) std::cerr << "jiachu: warning: " << warning << '\n';
  // As in a windowed run, unstored changes do not count as a failure to play: the summary is still
  // printed and the code returned after it.
  if (result.exitCode != 0 && result.exitCode != kExitUnsaved) {
    std::cerr << "jiachu: " << result.error << '\n';
    return result.exitCode;
  }
  // The summary still describes the run; the exit code says its end is not stored. A damaged
  // stored text may hold bytes that are not UTF-8: they are shown as U+FFFD.
  std::cout << result.summary.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << std::endl;
  return result.exitCode;
}

}  // namespace app
