/*
 * Copies single files between the page's in-memory file system and the player's device through two
 * JavaScript snippets. Offering a file is finished within the call, but a pick is spread over
 * time: Pick parks its callback, the snippet writes the chosen file and calls the exported C
 * function, and Picked then queues the callback as a one-shot engine system.
 */
#include "platform/device_files.h"

#include <memory>
#include <utility>

#include "platform/engine.h"
#include "platform/web_storage_settings.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace engine {
namespace {

std::function<void()>& WaitingPick() {
  static std::function<void()> waiting;
  return waiting;
}

#ifdef __EMSCRIPTEN__
// clang-format off
EM_JS(int, jiachu_offer_file, (const char* path, const char* name), {
  try {
    const data = FS.readFile(UTF8ToString(path));
    const url = URL.createObjectURL(new Blob([data], { type: "application/json" }));
    const link = document.createElement("a");
    link.href = url;
    link.download = UTF8ToString(name);
    document.body.appendChild(link);
    link.click();
    link.remove();
    // The click only starts the download, so the URL stays valid for 60000 ms, one minute, before
    // the blob is released.
    setTimeout(() => URL.revokeObjectURL(url), 60000);
    return 1;
  } catch (e) {
    // FS.readFile throws on a missing file; the 0 makes Offer return false.
    return 0;
  }
});

// The browser opens its picker only shortly after a touch or a click: the game's tap comes within
// a frame or two of it, well inside that time.
EM_JS(void, jiachu_pick_file, (const char* path), {
  const target = UTF8ToString(path);
  const input = document.createElement("input");
  input.type = "file";
  input.accept = ".json,application/json";
  input.addEventListener("change", () => {
    const file = input.files && input.files[0];
    if (!file) return;
    file.arrayBuffer().then((bytes) => {
      FS.writeFile(target, new Uint8Array(bytes));
      Module._jiachu_file_picked(1);
    }, () => Module._jiachu_file_picked(0));
  });
  input.click();
});
// clang-format on
#endif

}  // namespace

bool DeviceFiles::Available() { return Application::IsWebBuild() && RunsInBrowser(); }

bool DeviceFiles::Offer(const std::filesystem::path& file, const std::string& name) {
  if (!Available()) return false;
#ifdef __EMSCRIPTEN__
  return jiachu_offer_file(file.string().c_str(), name.c_str()) != 0;
#else
  (void)file;
  (void)name;
  return false;
#endif
}

bool DeviceFiles::Pick(const std::filesystem::path& to, std::function<void()> picked) {
  if (!Available()) return false;
  WaitingPick() = std::move(picked);
#ifdef __EMSCRIPTEN__
  jiachu_pick_file(to.string().c_str());
#else
  (void)to;
#endif
  return true;
}

void DeviceFiles::Picked(bool ok) {
  // Emptied before the checks, so a failed read also drops the request and a repeated call finds
  // nothing to run.
  std::function<void()> picked = std::exchange(WaitingPick(), nullptr);
  Engine* engine = Engine::TryCurrent();
  if (!ok || !picked || engine == nullptr) return;
  // Once, in the next frame: the system takes itself out before it runs.
  auto id = std::make_shared<int>(0);
  *id = engine->AddSystem(FramePhase::AfterUpdate, [id, run = std::move(picked)] {
    // The id is shared because AddSystem returns it only after this lambda is built.
    Engine::Current().RemoveSystem(*id);
    run();
  });
}

}  // namespace engine

#ifdef __EMSCRIPTEN__
// C linkage and KEEPALIVE preserve the name that the picker script calls through Module.
extern "C" EMSCRIPTEN_KEEPALIVE void jiachu_file_picked(int ok) { engine::DeviceFiles::Picked(ok != 0); }
#endif
