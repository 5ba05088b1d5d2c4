/*
 * Rewrites text byte by byte so control characters cannot break a message's line.
 */
#include "platform/message_line.h"

#include <cstdio>

std::string oneLine(const std::string& text) {
  std::string line;
  line.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, UTF-8 bytes would compare below 0x20 and be escaped.
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
      line += c;
    } else if (c == '\n') {
      line += "\\n";
    } else if (c == '\r') {
      line += "\\r";
    } else if (c == '\t') {
      line += "\\t";
    } else if (byte == 0x1b) {
      line += "\\e";
    } else {
      // Four characters and the terminator: 0x07 gives \x07.
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      line += escape;
    }
  }
  return line;
}
