// The text form of a shortcut, such as Ctrl+'Z' or Shift+F1: the names of the keys that have one,
// and the conversions between a text and a key code.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace kelvra::settings {

struct KeyName {
    int code;  // virtual-key code; "Shift", "Ctrl" and "Alt" stand for the modifier bits in a text
    const char* name;
};

// In this order: a name is matched as a prefix, so "F12", "F11" and "F10" come before "F1".
inline constexpr std::array<KeyName, 45> key_names{{
    {0x7B, "F12"},      {0x7A, "F11"},      {0x79, "F10"},          {0x78, "F9"},           {0x77, "F8"},
    {0x76, "F7"},       {0x75, "F6"},       {0x74, "F5"},           {0x73, "F4"},           {0x72, "F3"},
    {0x71, "F2"},       {0x70, "F1"},       {0x1B, "Escape"},       {0x09, "Tab"},          {0x10, "Shift"},
    {0x11, "Ctrl"},     {0x12, "Alt"},      {0x08, "BackSpace"},    {0x0D, "Return"},       {0x20, "Space"},
    {0x21, "PageUp"},   {0x22, "PageDown"}, {0x23, "End"},          {0x24, "Home"},         {0x25, "Left"},
    {0x27, "Right"},    {0x26, "Up"},       {0x28, "Down"},         {0x2D, "Insert"},       {0x2E, "Delete"},
    {0x60, "Kpad0"},    {0x61, "Kpad1"},    {0x62, "Kpad2"},        {0x63, "Kpad3"},        {0x64, "Kpad4"},
    {0x65, "Kpad5"},    {0x66, "Kpad6"},    {0x67, "Kpad7"},        {0x68, "Kpad8"},        {0x69, "Kpad9"},
    {0x6A, "KpadMultiply"}, {0x6B, "KpadPlus"}, {0x6D, "KpadMinus"}, {0x6E, "KpadDecimal"}, {0x6F, "KpadDivide"},
}};

// The key code a shortcut text names, nullopt for an empty text. Key names match without regard
// to ASCII letter case; a character in single quotes gives its byte value, and a quoted letter
// a-z is written back upper case. Words that name no key are skipped.
std::optional<platform::KeyCode> read_shortcut_text(std::string& text);

// The text of a key code: the modifiers in the order Shift, Ctrl, Alt, then the key's name, or
// the key's byte in single quotes when it has no name. It reads back to the same code.
std::string shortcut_text_of(platform::KeyCode key);

}  // namespace kelvra::settings
