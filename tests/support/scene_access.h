// Reaching into a loaded scene the way the scene tests do: objects by path, the text of a label,
// and a tap on an object as a finger would make it.
#pragma once

#include <string>

#include "platform/object.h"
#include "test_engine.h"

namespace testing_support {

// An object by its path from a top-level object ("PanelCanvas/MainLable/Gold"), inactive included.
engine::GameObject* ObjectAt(const std::string& path);
// The text of the label at `path` (a BaseText, else a plain Text), or a note saying what is missing.
std::string LabelAt(const std::string& path);
// A tap in the middle of the object at `path`, routed by the event dispatcher in the next frame,
// then 0.3 s more so the next tap is past the click guard. Fails the test when nothing is there.
void TapAt(TestEngine& t, const std::string& path);

}  // namespace testing_support
