// Help texts in their markup: cut into segments, then laid out and drawn by the viewer. The texts
// are our own, so a picture or a font they name that is not there is their fault, not the
// viewer's: only crashes, leaks, undefined behaviour and hangs count.

#include "core/help_markup.h"

#include "core/scene.h"
#include "core/ui_help_and_explain.h"
#include "fuzz/fuzz_client.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zerov;
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const HelpSegment& segment : meke_right_str(text)) {
    for (const HelpCommand& command : segment.commands) {
      for (std::size_t index = 0; index < command.parameters.size(); ++index) {
        (void)help_number(command.parameters, index);
        (void)help_given(command.parameters, index);
      }
    }
  }
  fuzz::let_error_lines_pass();
  fuzz::client();
  Scene::create();
  the<UIHelp_and_explain>().show(text);
  fuzz::client().wait(0.05);
  the<UIHelp_and_explain>().hide();
  return 0;
}
