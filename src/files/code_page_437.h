// The program's texts are in code page 437, the character set of its font; text that other
// programs put in files is often Latin-1 (PNG's tEXt and zTXt chunks) or UTF-8 (iTXt). These turn
// one into the other: a character with no counterpart becomes "?", and control characters are
// dropped, so that no file ever receives bytes its readers take for control codes.
#pragma once

#include <string>
#include <string_view>

namespace kelvra::files {

std::string latin1_to_cp437(std::string_view text);
std::string utf8_to_cp437(std::string_view text);
std::string cp437_to_latin1(std::string_view text);

}  // namespace kelvra::files
