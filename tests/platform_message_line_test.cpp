// Messages stay one line: control characters in a path or an argument are shown escaped.
#include <gtest/gtest.h>

#include <string>

#include "platform/message_line.h"

namespace {

TEST(MessageLine, ControlCharactersAreEscapedAndEverythingElseKept) {
  const struct {
    std::string text;
    const char* line;
  } cases[] = {
      {"cannot write a\nb.png: No such file", "cannot write a\\nb.png: No such file"},
      {"x\r\ty", "x\\r\\ty"},
      {"\x1b[2Jclear", "\\e[2Jclear"},
      {std::string("\x01\x1f\x7f", 3), "\\x01\\x1f\\x7f"},
      {"caf\xc3\xa9 C:\\show\\a b.mkv ~!$", "caf\xc3\xa9 C:\\show\\a b.mkv ~!$"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(oneLine(c.text), c.line);
}

}  // namespace
