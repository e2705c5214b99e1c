// The server's messages while the player waits in the lobby.

#include "fuzz/fuzz_client.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zerov::fuzz;
  sign_in_afresh();
  open_lobby();
  Bytes input(data, size);
  deliver_messages(input);
  return 0;
}
