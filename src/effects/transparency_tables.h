// The weights that Transparency mixes the painted colour and the picture with.
#pragma once

namespace kelvra::effects {

// opacity is the painted colour's share in per cent (0..100); the picture gets the rest.
void build_transparency_tables(int opacity);

}  // namespace kelvra::effects
