#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "e2e/programs.h"
#include "engine/files.h"

// The local server as `./run` starts it: every line kept in its log file, and only what a player
// needs on its standard output.

namespace zerov::e2e {
namespace {

TEST(DevServerOutputTest, AQuietServerKeepsEveryLineInItsFileAndShowsThePortsAndTheCodes) {
  ScratchFolder folder;
  const std::string log = folder / "devserver.log";
  Program server(ZEROV_DEVSERVER_PROGRAM, {"--api-port", "0", "--game-port", "0", "--db",
                                           folder / "server.sqlite", "--log-file", log, "--quiet"});
  // The first line still names the ports, for whatever reads them.
  const auto first = server.line_with("zerov-devserver: API at");
  ASSERT_TRUE(first);
  std::smatch port;
  ASSERT_TRUE(std::regex_search(*first, port, std::regex(R"(127\.0\.0\.1:(\d+)/Qelva)")));

  httplib::Client api("127.0.0.1", std::stoi(port[1]));
  ASSERT_TRUE(api.Get("/Qelva/api.php?action=GetCode&email=ana%40example.com"));
  // The code is what a player waits for on the terminal.
  const auto code = server.line_with("security code for ana@example.com: ");
  ASSERT_TRUE(code);

  server.kill();
  const std::string kept = read_file(log).value_or("");
  EXPECT_NE(kept.find("zerov-devserver: API at"), std::string::npos) << kept;
  EXPECT_NE(kept.find("api: GetCode"), std::string::npos) << kept;
  EXPECT_NE(kept.find(*code), std::string::npos) << kept;
}

}  // namespace
}  // namespace zerov::e2e
