// Messages stay one line whatever text they carry (a path or an argument can hold any byte
// but the null byte).
//
//   oneLine(text)  text with every control character written as an escape: "\n", "\r",
//                  "\t", "\e", or "\xHH" for the others (bytes 0x01 to 0x1f and 0x7f).
//                  Everything else, UTF-8 included, is kept as it is.
#pragma once
#include <string>

std::string oneLine(const std::string& text);
