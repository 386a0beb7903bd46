// The question before a save in the page's format: what the format has no room for, or would
// lose, of the picture or the brush.
#pragma once

namespace kelvra::dialogs {

// Before a save of the picture (or the brush) in the page's format: a size the format has no room
// for is refused with a warning, and when the format would lose part of it (its size, colours
// or transparency) the user is asked. True when the save may go on.
bool format_may_take(bool picture);

}  // namespace kelvra::dialogs
